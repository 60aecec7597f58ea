// The yes/no question: the real box, answered by a key as a hurried technician would.

#include "ui/ask.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/theme.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

constexpr int kLookPeriodMs = 10;

struct BoxSeen {
  QString defaultCaption;
  QColor defaultFrame;  // at the left edge of the default button
  QColor otherFrame;    // the same place on the other button
  bool defaultBold = false;
  bool otherBold = false;
};

// Asks, then presses `key` in the box once it is up, noting how its two buttons look.
bool askAndPress(SafeAnswer keepsWork, Qt::Key key, BoxSeen& seen) {
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    timer.stop();
    auto* chosen = qobject_cast<QPushButton*>(box->defaultButton());
    if (chosen) {
      QPushButton* other = nullptr;
      for (QAbstractButton* b : box->buttons())
        if (b != chosen) other = qobject_cast<QPushButton*>(b);
      seen.defaultCaption = chosen->text();
      seen.defaultFrame = pixelAt(chosen, {1, chosen->height() / 2});
      seen.defaultBold = chosen->font().bold();
      if (other) {
        seen.otherFrame = pixelAt(other, {1, other->height() / 2});
        seen.otherBold = other->font().bold();
      }
    }
    QTest::keyClick(box, key);
  });
  timer.start(kLookPeriodMs);
  return askYesNo(nullptr, QStringLiteral("Вопрос"), QStringLiteral("Текст"), keepsWork);
}

TEST(AskYesNo, EnterAndEscapeGiveTheAnswerThatKeepsTheWork) {
  ensureApplication();
  applyTheme(*qApp);
  struct Case {
    const char* name;
    SafeAnswer keepsWork;
    Qt::Key key;
    bool yes;
    const char* caption;
  };
  const Case cases[] = {
      {"Enter on a question whose Да keeps", SafeAnswer::Yes, Qt::Key_Return, true, "Да"},
      {"Escape on a question whose Да keeps", SafeAnswer::Yes, Qt::Key_Escape, true, "Да"},
      {"Enter on a question whose Нет keeps", SafeAnswer::No, Qt::Key_Return, false, "Нет"},
      {"Escape on a question whose Нет keeps", SafeAnswer::No, Qt::Key_Escape, false, "Нет"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxSeen seen;
    EXPECT_EQ(askAndPress(c.keepsWork, c.key, seen), c.yes);
    EXPECT_EQ(seen.defaultCaption, QString::fromUtf8(c.caption));
    // The flat look shows no default of its own: a dark frame and a bold caption mark it.
    EXPECT_EQ(seen.defaultFrame, QColor("#2f3c8b"));
    EXPECT_EQ(seen.otherFrame, QColor("#0062ae"));
    EXPECT_TRUE(seen.defaultBold);
    EXPECT_FALSE(seen.otherBold);
  }
}

// A stop signal rejects an open question without a button: the answer is the one that keeps the
// work, or a declined recovery offer would delete the rows it was asking about.
TEST(AskYesNo, AQuestionClosedUnansweredKeepsTheWork) {
  ensureApplication();
  for (const SafeAnswer keepsWork : {SafeAnswer::Yes, SafeAnswer::No}) {
    SCOPED_TRACE(keepsWork == SafeAnswer::Yes ? "Да keeps" : "Нет keeps");
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      timer.stop();
      box->reject();
    });
    timer.start(kLookPeriodMs);
    EXPECT_EQ(askYesNo(nullptr, QStringLiteral("Вопрос"), QStringLiteral("Текст"), keepsWork),
              keepsWork == SafeAnswer::Yes);
  }
}

}  // namespace
}  // namespace orv::test
