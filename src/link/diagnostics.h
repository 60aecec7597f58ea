#pragma once
// Diagnostic lines on standard output. The user never sees them; nothing goes to a file.
// Tests may capture them with DiagnosticCapture. Thread rule: diag() may be called from any thread.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

void diag(std::string_view line);

// While alive, every diagnostic line is also recorded here (one capture at a time).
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
