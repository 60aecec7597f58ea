#pragma once
// A text the user sees. The Russian text is its own source; `context` groups it for the translator.
// Written as tx("Group", "Текст") — the build tells lupdate that tx is a translate call, so every
// such text lands in translations/orvanta_en.ts. It is translated when it is shown, not when it is
// written down, so a window can show it again after a language switch.
//
// Thread rule: translating is safe on any thread (Qt guards its translators); installing a
// language is the main thread's job (language.h).

#include <QString>

#include <string>

namespace orv {

struct UiText {
  const char* context = "";
  const char* source = "";  // UTF-8

  // In the interface's language now.
  QString text() const;
  // The same, as UTF-8 for the command line's streams.
  std::string utf8() const;
  // The untranslated Russian text: what files and --json keep whatever the language.
  QString sourceText() const { return QString::fromUtf8(source); }

  operator QString() const { return text(); }  // NOLINT: a text is used where a string is
};

// The context of the combo boxes' entries: the form's value tables and the pages' lists alike.
// lupdate reads contexts only as literals: entries are written tx("Form", "...").
inline constexpr const char* kEntryContext = "Form";

constexpr UiText tx(const char* context, const char* source) { return UiText{context, source}; }

// A text said of a count, written txn("Group", "%n строк") with %n where the number goes: each language
// says it in its own plural forms ("1 строка", "3 строки", "5 строк"; "1 line", "5 lines"). The build
// tells lupdate that txn is a numerus text: the English forms are in translations/orvanta_en.ts, the
// Russian ones in translations/orvanta_ru.ts (which holds these texts only).
struct CountText {
  const char* context = "";
  const char* source = "";  // UTF-8, in the form lupdate lists; the Russian forms come from the table

  // In the interface's language now.
  QString text(int n) const;
  // In Russian whatever the language: what files, logs and --json keep.
  QString sourceText(int n) const;
};

constexpr CountText txn(const char* context, const char* source) { return CountText{context, source}; }

// A text known only at run time (a table's entry handed on as a string) in `context`.
QString translated(const char* context, const QString& source);

}  // namespace orv
