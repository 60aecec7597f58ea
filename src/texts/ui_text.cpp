#include "texts/ui_text.h"

#include <QCoreApplication>
#include <QTranslator>

namespace orv {

QString UiText::text() const { return QCoreApplication::translate(context, source); }

std::string UiText::utf8() const { return text().toStdString(); }

namespace {

constexpr const char* kRussianForms = ":/i18n/orvanta_ru.qm";

QString withNumber(QString text, int n) { return text.replace(QLatin1String("%n"), QString::number(n)); }

// Loaded once, on whichever thread asks first; only read after that.
struct RussianForms {
  QTranslator table;
  RussianForms() { (void)table.load(QString::fromLatin1(kRussianForms)); }
};

const QTranslator& russianForms() {
  static const RussianForms forms;
  return forms.table;
}

}  // namespace

QString CountText::sourceText(int n) const {
  const QString forms = russianForms().translate(context, source, nullptr, n);
  return withNumber(forms.isEmpty() ? QString::fromUtf8(source) : forms, n);
}

QString CountText::text(int n) const {
  const QString shown = QCoreApplication::translate(context, source, nullptr, n);
  // No installed language has it: the interface speaks Russian, in its own forms.
  if (shown == withNumber(QString::fromUtf8(source), n)) return sourceText(n);
  return withNumber(shown, n);
}

QString translated(const char* context, const QString& source) {
  if (source.isEmpty()) return source;
  const QByteArray key = source.toUtf8();
  return QCoreApplication::translate(context, key.constData());
}

}  // namespace orv
