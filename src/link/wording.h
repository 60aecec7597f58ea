#pragma once
// Which form of a put-together text a caller wants: shown to a person in the interface's language,
// or the untranslated Russian that files, logs and --json keep whatever the language.

#include <QString>
#include <QStringList>

#include "texts/ui_text.h"

namespace orv {

enum class Wording { Shown, Source };

inline QString worded(UiText text, Wording wording) {
  return wording == Wording::Shown ? text.text() : text.sourceText();
}

// A text with values put in at run time, kept as its source: said in the interface's language
// when shown, said again after a language switch, and untranslated for logs.
struct WordedText {
  UiText text;
  QStringList values;  // for %1, %2, ... in order

  QString say(Wording wording) const {
    QString said = worded(text, wording);
    for (const QString& value : values) said = said.arg(value);
    return said;
  }
};

inline QString worded(CountText text, int n, Wording wording) {
  return wording == Wording::Shown ? text.text(n) : text.sourceText(n);
}

}  // namespace orv
