/*
 * Turns records into printed lines: toJson and toText walk a Record's fields in the order they
 * were added, and the Printer picks one of them by its mode. Every line goes through put, which
 * adds the newline, flushes and reports a stream error. A failed write of a result sets
 * outputClosed_, which stays set for the rest of the run. A failure always goes to the error
 * stream, and in the JSON mode it also goes to the results as an error object.
 */
#include "cli/output.h"

#include <cmath>
#include <cstdio>

namespace orv::cli {
namespace {

std::string jsonString(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  std::string out = "\"";
  for (const char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char cell[8];
          std::snprintf(cell, sizeof cell, "\\u%04x", static_cast<unsigned>(c));
          out += cell;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string number(double v) {
  if (!std::isfinite(v)) return "null";
  char cell[32];
  std::snprintf(cell, sizeof cell, "%.10g", v);
  return cell;
}

std::string jsonValue(const Value& value) {
  if (std::holds_alternative<Null>(value)) return "null";
  if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (const long long* n = std::get_if<long long>(&value)) return std::to_string(*n);
  if (const double* d = std::get_if<double>(&value)) return number(*d);
  if (const QString* text = std::get_if<QString>(&value)) return jsonString(*text);
  std::string out = "[";
  // After the five checks above, a QStringList is the only alternative left, so this get cannot
  // fail.
  for (const QString& item : std::get<QStringList>(value)) {
    // A size above 1 means an item already follows the "[", so every item but the first gets a
    // comma.
    if (out.size() > 1) out += ',';
    out += jsonString(item);
  }
  return out + "]";
}

std::string textValue(const Value& value) {
  if (const QString* s = std::get_if<QString>(&value)) {
    // A non-empty string with no blank prints bare (port=ttyS0). An empty string or one with a
    // blank is quoted, so "" and "a b" each stay one field.
    if (!s->contains(u' ') && !s->isEmpty()) return s->toStdString();
    return jsonString(*s);
  }
  return jsonValue(value);
}

// False when the line could not be written (a reader that went away: SIGPIPE is ignored).
bool put(std::FILE* f, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), f);
  std::fputc('\n', f);
  std::fflush(f);  // a runner reading the pipe sees each pass as it happens
  return !std::ferror(f);
}

}  // namespace

std::string toJson(const Record& record) {
  std::string out = "{";
  for (const auto& [key, value] : record.fields()) {
    if (out.size() > 1) out += ',';
    out += jsonString(QString::fromStdString(key)) + ':' + jsonValue(value);
  }
  return out + "}";
}

std::string toText(const Record& record) {
  std::string out;
  for (const auto& [key, value] : record.fields()) {
    if (!out.empty()) out += ' ';
    out += key + '=' + textValue(value);
  }
  return out;
}

void Printer::record(const Record& record) {
  // Only the result stream sets outputClosed_; notes and failure lines do not.
  if (!put(out_, json_ ? toJson(record) : toText(record))) outputClosed_ = true;
}

void Printer::line(const QString& text, const Record& asJson) {
  if (!put(out_, json_ ? toJson(asJson) : text.toStdString())) outputClosed_ = true;
}

void Printer::failure(const Failure& failure) {
  // The message goes to standard error in both modes, and each detail line is indented by two
  // spaces under it.
  put(err_, "orvanta-cli: " + failure.message.toStdString());
  for (const QString& detail : failure.details) put(err_, "  " + detail.toStdString());
  if (!json_) return;
  const std::string_view code = errorCodeName(failure.kind);
  Record r;
  r.add("error", failure.message)
      .add("code", QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size())))
      .add("exit", static_cast<long long>(failure.code));
  // The details key appears only when there are details.
  if (!failure.details.isEmpty()) r.add("details", failure.details);
  put(out_, toJson(r));
}

void Printer::note(const QString& text) { put(err_, text.toStdString()); }

}  // namespace orv::cli
