#pragma once
// Diagnostic lines on standard output. The user never sees them; nothing goes to a file.
// They go through the logging category "orvanta.diagnostics" at info level, so
// QT_LOGGING_RULES="orvanta.diagnostics=false" silences them; by default each line reaches
// standard output as it stands, with no category prefix. Other categories keep their handler.
// Tests may capture them with DiagnosticCapture. Thread rule: diag() may be called from any thread.

#include <QLoggingCategory>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

Q_DECLARE_LOGGING_CATEGORY(diagnosticsCategory)

void diag(std::string_view line);

// While alive, every diagnostic line is also recorded here (one capture at a time), whether or
// not the logging rules let it reach standard output.
class DiagnosticCapture {
 public:
  DiagnosticCapture();
  ~DiagnosticCapture();
  DiagnosticCapture(const DiagnosticCapture&) = delete;
  DiagnosticCapture& operator=(const DiagnosticCapture&) = delete;

  std::vector<std::string> lines() const;
  bool contains(std::string_view line) const;
};

}  // namespace orv
