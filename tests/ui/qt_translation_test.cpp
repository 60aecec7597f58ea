// Qt's own texts (standard buttons, file dialogs) follow the interface's language instead of
// staying in Qt's built-in English inside a Russian window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "app/qt_translations.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

QStringList buttonTexts(QMessageBox::StandardButtons buttons) {
  QMessageBox box;
  box.setStandardButtons(buttons);
  QStringList texts;
  for (QAbstractButton* b : box.buttons()) texts << b->text();
  texts.sort();
  return texts;
}

QStringList fileDialogCaptions() {
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  QStringList texts;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
  return texts;
}

class QtTranslation : public ::testing::Test {
 protected:
  void SetUp() override { ensureApplication(); }
  // The other tests expect Qt's built-in texts.
  void TearDown() override { useQtTranslation(*qApp, QStringLiteral("en")); }
};

TEST_F(QtTranslation, RussianButtonsAndFileDialogAndBackToEnglish) {
  ASSERT_TRUE(useQtTranslation(*qApp, QStringLiteral("ru")));
  EXPECT_EQ(buttonTexts(QMessageBox::Save | QMessageBox::Cancel), (QStringList{"Отмена", "Сохранить"}));
  EXPECT_TRUE(fileDialogCaptions().contains("&Имя файла:")) << fileDialogCaptions().join('|').toStdString();
  EXPECT_TRUE(fileDialogCaptions().contains("Типы файлов:"));

  // A second call replaces the first translation instead of stacking on it.
  ASSERT_TRUE(useQtTranslation(*qApp, QStringLiteral("en")));
  EXPECT_EQ(buttonTexts(QMessageBox::Save | QMessageBox::Cancel), (QStringList{"Cancel", "Save"}));
}

TEST_F(QtTranslation, UnknownLanguageLeavesQtsOwnTexts) {
  EXPECT_FALSE(useQtTranslation(*qApp, QStringLiteral("xx")));
  EXPECT_EQ(buttonTexts(QMessageBox::Cancel), (QStringList{"Cancel"}));
}

}  // namespace
}  // namespace orv::test
