#pragma once
// Which form of a put-together text a caller wants: shown to a person in the interface's language,
// or the untranslated Russian that files, logs and --json keep whatever the language.

#include <QString>

#include "texts/ui_text.h"

namespace orv {

enum class Wording { Shown, Source };

inline QString worded(UiText text, Wording wording) {
  return wording == Wording::Shown ? text.text() : text.sourceText();
}

inline QString worded(CountText text, int n, Wording wording) {
  return wording == Wording::Shown ? text.text(n) : text.sourceText(n);
}

}  // namespace orv
