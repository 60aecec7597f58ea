#include "link/diagnostics.h"

#include <cstdio>
#include <mutex>

namespace orv {
namespace {

std::mutex diagMutex;
bool capturing = false;                 // guarded by diagMutex
std::vector<std::string> capturedLines; // guarded by diagMutex

}  // namespace

void diag(std::string_view line) {
  std::lock_guard lock(diagMutex);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  if (capturing) capturedLines.emplace_back(line);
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
