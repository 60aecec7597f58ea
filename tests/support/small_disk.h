#pragma once
// A real file system that fills up: a tmpfs of a few pages mounted on a temporary folder for as
// long as the object lives. Mounting needs root (the CI runs the tests as root); where it is not
// permitted, mounted() is false and the test skips.

#include <sys/mount.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace orv::test {

class SmallDisk {
 public:
  explicit SmallDisk(int kilobytes = 16) {
    if (!dir_.isValid()) return;
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0700";
    mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       options.c_str()) == 0;
  }
  ~SmallDisk() {
    // Before the folder itself goes.
    if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  QString filePath(const QString& name) const { return dir_.filePath(name); }

  // Takes up every byte left with one file, so that the next write of any file finds no room.
  void fill() const {
    QFile filler(filePath(QStringLiteral(".filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
    const QByteArray page(4096, 'x');
    while (filler.write(page) > 0) {
    }
    // The last partial page, a byte at a time.
    while (filler.write("x", 1) == 1) {
    }
  }

 private:
  QTemporaryDir dir_;
  bool mounted_ = false;
};

}  // namespace orv::test
