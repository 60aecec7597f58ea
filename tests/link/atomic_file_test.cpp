// The one whole-file writer: a failure of any kind leaves the old file byte for byte and no
// temporary file beside it; a full disk is told apart from other failures.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "link/atomic_file.h"
#include "support/file_size_limit.h"
#include "support/small_disk.h"

namespace orv {
namespace {

QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The settings file the monitor had before a full disk emptied it: several kilobytes of lines.
QByteArray settingsText(int lines) {
  QByteArray text = "; bench 4\n[sensor]\naccess_password=87654321\n[ports]\n";
  for (int i = 0; i < lines; ++i) text += "extra" + QByteArray::number(i) + "=/dev/ttyV" + QByteArray::number(i) + "\n";
  return text;
}

TEST(AtomicFileWrite, ReplacesTheWholeFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.ini");
  ASSERT_EQ(writeFileAtomically(path, settingsText(400)), FileWriteError::None);
  ASSERT_EQ(writeFileAtomically(path, "short\n"), FileWriteError::None);
  EXPECT_EQ(contents(path), "short\n");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.ini"});
}

TEST(AtomicFileWrite, AFailedWriteKeepsTheOldFile) {
  struct Case {
    const char* name;
    // Sets the failure up for the file at `path`; what it returns lives for the write.
    std::function<std::shared_ptr<void>(const QString& path)> fail;
    const char* target;  // the name written to, beside the old file "old.ini"
  };
  const QByteArray longer = settingsText(400);
  const Case cases[] = {
      {"the file size limit is reached",
       [](const QString&) { return std::make_shared<test::FileSizeLimit>(1024); }, "old.ini"},
      {"the folder is missing", [](const QString&) { return nullptr; }, "missing/old.ini"},
      {"a folder stands where the file goes",
       [](const QString& path) {
         QDir().mkpath(path);
         return nullptr;
       },
       "folder.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString old = dir.filePath("old.ini");
    ASSERT_EQ(writeFileAtomically(old, "[ui]\nlanguage=ru\n"), FileWriteError::None);
    const QString target = dir.filePath(c.target);
    {
      const auto failure = c.fail(target);
      EXPECT_EQ(writeFileAtomically(target, longer), FileWriteError::NotWritten);
    }
    EXPECT_EQ(contents(old), "[ui]\nlanguage=ru\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.ini"}) << "no temporary left";
  }
}

TEST(AtomicFileWrite, AFullDiskKeepsTheOldFileAndIsToldApart) {
  test::SmallDisk disk(16);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small tmpfs is not permitted here";
  const QString path = disk.filePath("orvanta-monitor.ini");
  const QByteArray before = settingsText(300);
  ASSERT_GT(before.size(), 6000);
  ASSERT_EQ(writeFileAtomically(path, before), FileWriteError::None);
  disk.fill();

  for (const QByteArray& after : {before + "[ui]\nlanguage=en\n", QByteArray("[ui]\nlanguage=en\n")}) {
    SCOPED_TRACE(after.size());
    EXPECT_EQ(writeFileAtomically(path, after), FileWriteError::DiskFull);
    EXPECT_EQ(contents(path), before);
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{".filler", "orvanta-monitor.ini"}))
        << "no temporary left";
  }
}

}  // namespace
}  // namespace orv
