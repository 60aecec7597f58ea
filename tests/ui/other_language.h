#pragma once
// Another interface language for a test: a stand-in translator turns every Cyrillic letter into
// 'x', so any text that bypasses the translation still shows Russian letters.

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

#include <algorithm>

namespace orv::test {

inline bool hasCyrillic(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x0400 && c.unicode() <= 0x04FF; });
}

class CyrillicAsLatin : public QTranslator {
 public:
  bool isEmpty() const override { return false; }
  QString translate(const char*, const char* source, const char*, int) const override {
    QString text = QString::fromUtf8(source);
    for (QChar& c : text)
      if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) c = u'x';
    return text;
  }
};

// Installed for its lifetime; Qt tells every window of the switch both ways.
class OtherLanguage {
 public:
  OtherLanguage() {
    QCoreApplication::installTranslator(&translator_);
    deliverSwitch();
  }
  ~OtherLanguage() {
    QCoreApplication::removeTranslator(&translator_);
    deliverSwitch();
  }
  OtherLanguage(const OtherLanguage&) = delete;
  OtherLanguage& operator=(const OtherLanguage&) = delete;

 private:
  static void deliverSwitch() { QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange); }
  CyrillicAsLatin translator_;
};

}  // namespace orv::test
