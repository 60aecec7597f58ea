#include "texts/ui_text.h"

#include <QCoreApplication>

namespace orv {

QString UiText::text() const { return QCoreApplication::translate(context, source); }

std::string UiText::utf8() const { return text().toStdString(); }

QString translated(const char* context, const QString& source) {
  if (source.isEmpty()) return source;
  const QByteArray key = source.toUtf8();
  return QCoreApplication::translate(context, key.constData());
}

}  // namespace orv
