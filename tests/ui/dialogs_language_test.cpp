// Texts composed at run time follow the interface's language: the line window's status and its
// paged sensor's name after a switch, and the calibration act made while another language is on.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>

#include "other_language.h"
#include "pdf_tools.h"
#include "ui/calibration_act.h"
#include "ui/line_window.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

TEST(DialogsLanguage, LineWindowSaysItsStatusAndPagedSensorAgainAfterASwitch) {
  ensureApplication();
  LineWindow window(LineWindow::Hooks{});
  LineScan scan;
  scan.sensors.push_back({SensorFamily::Digital, 0, -1, std::nullopt});
  scan.garbled = {7, 9};
  scan.stopped = true;
  window.scanFinished(QString(), scan, true);
  const QString status = window.statusLabel()->text();
  const QTableWidgetItem* paged = window.table()->item(0, LineWindow::kColumnFirmware);
  ASSERT_NE(paged, nullptr);
  ASSERT_TRUE(hasCyrillic(status));
  ASSERT_EQ(paged->text(), "цифровой датчик");
  {
    OtherLanguage other;
    EXPECT_FALSE(hasCyrillic(window.statusLabel()->text())) << window.statusLabel()->text().toStdString();
    EXPECT_TRUE(window.statusLabel()->text().contains("7, 9"));
    EXPECT_FALSE(hasCyrillic(paged->text())) << paged->text().toStdString();
  }
  EXPECT_EQ(window.statusLabel()->text(), status);
  EXPECT_EQ(paged->text(), "цифровой датчик");
}

// Every caption, header, footer and signature line of the act, on more than one page and with a
// sensor of unknown family, is in the interface's language; the customer's own words stay.
TEST(DialogsLanguage, ActIsWrittenInTheInterfaceLanguage) {
  ensureApplication();
  CalibrationAct act;
  act.organisation = QStringLiteral("Fuel Control Ltd");
  act.technician = QStringLiteral("Peters");
  act.vehicle = QStringLiteral("KAMAZ 65115");
  act.plate = QStringLiteral("A123BC");
  act.note = QStringLiteral("Right tank");
  act.made = QDateTime(QDate(2026, 3, 14), QTime(9, 26));
  act.sensors = {{SensorFamily::Addressed, 5, 23, QStringLiteral("/dev/ttyUSB0"), "3900", "40"},
                 {SensorFamily::None, -1, -1, QString(), QString(), QString()}};
  constexpr int kRows = 80;  // the table runs over onto a second page
  for (int r = 0; r < kRows; ++r) act.rows.push_back({r * 5, {1000 + r * 10, std::nullopt}});
  act.rows[3].readings[0] = 1000;  // a marked fall and its note

  QTemporaryDir dir;
  const QString path = dir.filePath("act.pdf");
  {
    OtherLanguage other;
    ASSERT_EQ(writeCalibrationAct(path, act), ActWriteError::None);
  }
  const QString text = pdfText(path);
  ASSERT_FALSE(text.isEmpty());
  EXPECT_GE(pdfInfo(path, "Pages").toInt(), 2);
  EXPECT_FALSE(hasCyrillic(text)) << text.toStdString();
  EXPECT_TRUE(text.contains("Fuel Control Ltd"));
  const QString title = pdfInfo(path, "Title");
  EXPECT_FALSE(title.isEmpty());
  EXPECT_FALSE(hasCyrillic(title)) << title.toStdString();
}

}  // namespace
}  // namespace orv::test
