#pragma once
// What a command prints: records of named values, as "key=value" text lines or one JSON object per
// line, and the failure line on standard error.
//
// Thread rule: used by the thread that runs the command only.

#include <QString>
#include <QStringList>

#include <cstdio>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cli/outcome.h"

namespace orv::cli {

struct Null {
  bool operator==(const Null&) const = default;
};
using Value = std::variant<Null, bool, long long, double, QString, QStringList>;

class Record {
 public:
  Record& add(std::string key, Value value) {
    fields_.emplace_back(std::move(key), std::move(value));
    return *this;
  }
  const std::vector<std::pair<std::string, Value>>& fields() const { return fields_; }

 private:
  std::vector<std::pair<std::string, Value>> fields_;  // in the order they are printed
};

// One JSON object on one line, keys in record order.
std::string toJson(const Record& record);
// "key=value key=value"; strings with blanks are quoted.
std::string toText(const Record& record);

class Printer {
 public:
  // `out` is where results go (the saved standard output), `err` the failure channel.
  Printer(std::FILE* out, std::FILE* err, bool json) : out_(out), err_(err), json_(json) {}

  bool json() const { return json_; }
  void record(const Record& record);
  // A bare text line in the text mode; in the JSON mode the record is printed instead.
  void line(const QString& text, const Record& asJson);
  // The one failure line on standard error; in the JSON mode also {"error": ...} on stdout.
  void failure(const Failure& failure);
  // A note for the person at the station, on standard error, never in the JSON stream.
  void note(const QString& text);
  // A result line could not be written: whoever read standard output has gone.
  bool outputClosed() const { return outputClosed_; }

 private:
  std::FILE* out_;
  std::FILE* err_;
  const bool json_;
  bool outputClosed_ = false;
};

}  // namespace orv::cli
