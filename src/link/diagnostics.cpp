#include "link/diagnostics.h"

#include <QString>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace orv {

Q_LOGGING_CATEGORY(diagnosticsCategory, "orvanta.diagnostics")

namespace {

std::mutex diagMutex;
bool capturing = false;                 // guarded by diagMutex
std::vector<std::string> capturedLines; // guarded by diagMutex

// Set once, before the first diagnostic line; read by the handler on any thread after that.
QtMessageHandler previousHandler = nullptr;
std::once_flag handlerOnce;

// Our category's lines go to standard output bare, as they always have; every other message
// goes on to whatever handler was there before.
void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (context.category == nullptr ||
      std::strcmp(context.category, diagnosticsCategory().categoryName()) != 0) {
    if (previousHandler != nullptr) previousHandler(type, context, message);
    return;
  }
  const QByteArray bytes = message.toUtf8();
  std::lock_guard lock(diagMutex);
  std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

void diag(std::string_view line) {
  {
    std::lock_guard lock(diagMutex);
    if (capturing) capturedLines.emplace_back(line);
  }
  if (!diagnosticsCategory().isInfoEnabled()) return;
  std::call_once(handlerOnce, [] { previousHandler = qInstallMessageHandler(messageHandler); });
  qCInfo(diagnosticsCategory).noquote() << QString::fromUtf8(line.data(), qsizetype(line.size()));
}
DiagnosticCapture::DiagnosticCapture() {
  std::lock_guard lock(diagMutex);
  capturing = true;
  capturedLines.clear();
}

DiagnosticCapture::~DiagnosticCapture() {
  std::lock_guard lock(diagMutex);
  capturing = false;
  capturedLines.clear();
}

std::vector<std::string> DiagnosticCapture::lines() const {
  std::lock_guard lock(diagMutex);
  return capturedLines;
}

bool DiagnosticCapture::contains(std::string_view line) const {
  std::lock_guard lock(diagMutex);
  for (const auto& l : capturedLines)
    if (l == line) return true;
  return false;
}

}  // namespace orv
