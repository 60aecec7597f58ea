#pragma once
// Remote configuration strings: the request frames of the addressed family written as
// hexadecimal text, and the summary of a status answer pasted back as text. No port, no display:
// text in, text out, callable from any thread.

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "protocol/bytes.h"
#include "protocol/status_record.h"
#include "link/wording.h"
#include "texts/ui_text.h"

namespace orv {

// Request types as the type combo box holds them untranslated ("сотояние" is how the box spells it).
inline constexpr std::string_view kRequestStatus = tx("Form", "Текущие настройки и сотояние").source;
inline constexpr std::string_view kRequestSetFull = tx("Form", "Установить полный").source;
inline constexpr std::string_view kRequestSetEmpty = tx("Form", "Установить пустой").source;
inline constexpr std::string_view kRequestChangeSettings = tx("Form", "Изменение настроек").source;

struct RequestInputs {
  QString type;      // requestType: one of the four texts above; anything else builds nothing
  QString address;   // requestAddress
  QString level;     // requestLevel (set full / set empty)
  int range = 1;     // requestRange: 1 = readings 1..4095, 0 = 1..1023
  int thermal = 0;   // requestThermal
  int frequency = 0; // requestFrequency
  int selfGeneration = 0;  // requestSelfGeneration
  QString filter;    // requestFilter: an entry of the filter level table of the form
};

struct RequestResult {
  // The new requestText; nullopt when the inputs build nothing and requestText keeps its text.
  std::optional<QString> request;
  // Self-generation and frequency were both ticked: the caller unticks requestSelfGeneration.
  bool selfGenerationCleared = false;
};

// Upper-case hexadecimal, two digits per byte, no separators.
QString hexString(std::span<const std::uint8_t> bytes);

// A whole decimal number with optional blanks around the digits, within [low, high].
std::optional<std::uint32_t> parseWholeNumber(const QString& text, std::uint32_t low,
                                              std::uint32_t high);

RequestResult buildRequest(const RequestInputs& inputs, const WriteGuard& guard);

// The message box for a pasted status answer. NotHex shows nothing.
struct DecodeResult {
  enum class Kind { NotFound, TooShort, NotHex, Lines } kind;
  QString title;
  QString text;
  std::optional<StatusFields> fields = std::nullopt;  // Lines: the record the text describes
};

inline constexpr UiText kDecodeTitle = tx("RemoteStrings", "Текущие настройки");

// Source: the texts as written, the same in every language (what --json carries).
DecodeResult decodeStatusAnswer(const QString& answer, Wording wording = Wording::Shown);

}  // namespace orv
