/*
 * Turns what the search met on each port into lines of text, each starting with the port's name.
 * trialLines maps every trial through trialText, which picks the wording by outcome. For a port in
 * use, trialText asks portHolder, which scans /proc for a process holding a descriptor on the
 * device. For a denied port it asks deniedText, which goes from portGroup to a group to name. On
 * Windows both lookups give empty strings, so the plainer wording is used.
 */
#include "link/search_report.h"

#include <QFile>

#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "link/port_details.h"
#include "link/qt_serial_port.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

QString portName(const PortTrial& t) { return QString::fromStdString(t.port); }

}  // namespace

// Denied maps to Denied, both InUse and AlreadyOpen map to InUse, and every other error, None
// included, maps to Vanished.
PortOutcome outcomeOf(PortError error) {
  switch (error) {
    case PortError::Denied: return PortOutcome::Denied;
    case PortError::InUse:
    case PortError::AlreadyOpen: return PortOutcome::InUse;
    default: return PortOutcome::Vanished;
  }
}

QString trialText(const PortTrial& t, Wording wording, LineListing listing) {
  const auto say = [wording](UiText text) { return worded(text, wording); };
  const QString port = portName(t);
  switch (t.outcome) {
    case PortOutcome::Silent: return port + say(tx("SearchReport", ": открыт, ответа нет"));
    case PortOutcome::Unusable:
      return port + worded(txn("SearchReport", ": ответ не распознан (%n байт)"), static_cast<int>(t.answerBytes), wording);
    case PortOutcome::Garbled: return port + QStringLiteral(": ") + garbledAnswerText(wording, listing);
    case PortOutcome::Denied: return port + QStringLiteral(": ") + deniedText(t.port, wording);
    case PortOutcome::InUse: {
      const std::string holder = portHolder(t.port);
      // An empty holder means the process table named none, and the line then leaves out the
      // parenthesis.
      if (holder.empty()) return port + say(tx("SearchReport", ": занят другой программой"));
      return port + say(tx("SearchReport", ": занят другой программой (%1)")).arg(QString::fromStdString(holder));
    }
    case PortOutcome::Vanished: return port + say(tx("SearchReport", ": порт исчез"));
  }
  return port;
}

QString deniedText(const std::string& port, Wording wording) {
  const auto say = [wording](UiText text) { return worded(text, wording); };
  // The device file's owner group goes through serialGroupToJoin; an empty result gives the text
  // that names no group.
  const std::string group = serialGroupToJoin(portGroup(port));
  if (group.empty()) return say(tx("SearchReport", "нет прав на открытие порта"));
  return say(tx("SearchReport",
                "нет доступа — пользователь должен входить в группу %1, которой принадлежит порт, "
                "и войти в систему заново"))
      .arg(QString::fromStdString(group));
}

QString garbledAnswerText(Wording wording, LineListing listing) {
  // The command's name is the same in every language.
  const QString where = listing == LineListing::Window ? worded(tx("SearchReport", "Настройка → Датчики на линии…"), wording)
                                                       : QStringLiteral("orvanta-cli scan");
  return worded(tx("SearchReport", "ответ искажён: возможно, на линии несколько датчиков (%1)"), wording).arg(where);
}

QStringList trialLines(const std::vector<PortTrial>& trials, Wording wording, LineListing listing) {
  QStringList lines;
  for (const PortTrial& t : trials) lines << trialText(t, wording, listing);
  return lines;
}

std::string portHolder(const std::string& name) {
#ifdef _WIN32
  (void)name;
  return {};
#else
  std::error_code ec;
  // The fd links under /proc point at this canonical path; if it cannot be resolved, no holder can
  // be found.
  const fs::path device = fs::canonical(portKey(name), ec);
  if (ec) return {};
  const std::string self = std::to_string(::getpid());
  for (const fs::directory_entry& process : fs::directory_iterator("/proc", ec)) {
    const std::string pid = process.path().filename().string();
    // Only all-digit entries are processes, and this process's own descriptors are skipped.
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
    std::error_code fdError;
    // An fd folder that cannot be read, as for another user's process, leaves this loop empty.
    for (const fs::directory_entry& fd : fs::directory_iterator(process.path() / "fd", fdError)) {
      std::error_code linkError;
      if (fs::read_symlink(fd.path(), linkError) != device) continue;
      QFile comm(QString::fromStdString((process.path() / "comm").string()));
      // The first matching descriptor ends the search, even when that process's name cannot be
      // read.
      if (!comm.open(QIODevice::ReadOnly)) return {};
      return comm.readAll().trimmed().toStdString();
    }
  }
  return {};
#endif
}

std::string portGroup(const std::string& name) {
#ifdef _WIN32
  (void)name;
  return {};
#else
  struct stat st {};
  if (::stat(portKey(name).c_str(), &st) != 0) return {};
  const group* g = ::getgrgid(st.st_gid);
  return g ? g->gr_name : std::string();
#endif
}

}  // namespace orv
