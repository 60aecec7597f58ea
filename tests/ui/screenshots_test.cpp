// Renders the window in each layout and mode to PNG files for a look by eye: into the folder named
// by ORVANTA_SCREENSHOTS, or build/screenshots.

#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>

#include "ui/calibration_page.h"
#include "ui/chart_canvas.h"
#include "ui/form_model.h"
#include "ui/service_page.h"
#include "ui/settings_page.h"
#include "ui/tank_page.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

// Fills the window step by step and grabs it after each step, so every picture shows the state
// left by all earlier steps, not a fresh window. SetUp takes the folder from ORVANTA_SCREENSHOTS
// or the build default and creates it. shoot switches the notebook to the given tab, renders the
// whole window and saves it as name.png. The single test walks the three sensor families, then
// calibration, tank and service modes in order, and the numbered names keep the files sorted in
// that order.
class Screenshots : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // An unset variable falls back to the default, which is a relative path and so resolves
    // against the working directory of the test run.
    folder_ = qEnvironmentVariable("ORVANTA_SCREENSHOTS", QStringLiteral("build/screenshots"));
    // mkpath also returns true when the folder already exists, so a rerun writes over the earlier
    // pictures.
    ASSERT_TRUE(QDir().mkpath(folder_));
  }

  void shoot(const QString& name, QWidget* tab) {
    window().notebook()->setCurrentWidget(tab);
    const QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
    // The grab covers the whole window, header and left column included, not just the tab; a
    // failed save marks the test failed and prints the path, and the remaining shots still run.
    EXPECT_TRUE(window().grab().save(path)) << path.toStdString();
  }

  QString folder_;
};

TEST_F(Screenshots, EveryLayoutAndMode) {
  FormModel& form = window().form();
  shoot("01_start", window().settingsPage());

  // The banner changes at each step too, so the pictures show each banner text beside a different
  // layout.
  window().showBanner(Banner::Connected);
  window().applyFamilyLayout(SensorFamily::Addressed);
  form.setText(Field::address, "1");
  form.setNumber(Field::range, 1);
  form.setNumber(Field::thermalCompensation, 1);
  window().setLabel(Label::port, "COM3");
  window().setLabel(Label::counter, "31247");
  window().setLabel(Label::level, "2048");
  window().setLabel(Label::temperature, "23");
  window().setLevelBar(50);
  shoot("02_addressed", window().settingsPage());

  window().showBanner(Banner::SettingsWritten);
  window().applyFamilyLayout(SensorFamily::Digital);
  form.setText(Field::maximum, "4095");
  form.setText(Field::minimum, "0");
  form.setText(Field::generationInterval, "10");
  shoot("03_digital", window().settingsPage());

  window().showBanner(Banner::Stabilising);
  window().applyFamilyLayout(SensorFamily::Analog);
  form.setText(Field::analogMaximum, "20.0");
  form.setText(Field::analogMinimum, "4.0");
  form.setText(Field::frequencyMaximum, "2000");
  form.setText(Field::frequencyMinimum, "30");
  pickEntry(window().settingsPage()->optionOutputType(), "Аналоговый");
  // 120 lies above the bar's range, so this picture shows the bar held at full.
  window().setLevelBar(120);
  shoot("04_analog_analog_output", window().settingsPage());
  // Only the output type changes between shots 04 and 05; pickEntry selects by the shown text, so
  // these strings must match the combo's entries exactly.
  pickEntry(window().settingsPage()->optionOutputType(), "Частотный");
  shoot("05_analog_frequency_output", window().settingsPage());

  window().showBanner(Banner::PleaseWait);
  form.setText(Field::fullValue, "4095000");
  form.setText(Field::emptyValue, "12000");
  shoot("06_calibration", window().calibrationPage());
  // Edit mode is entered by a click, as a user would, before the probe length is filled for the
  // edit view.
  window().calibrationPage()->editModeCheck()->click();
  form.setText(Field::probeLength, "70");
  shoot("07_calibration_edit", window().calibrationPage());

  TankPage* tank = window().tankPage();
  // Each row pads with spaces so the second number starts at the same column: 1 + 17, 2 + 15 and 3
  // + 13 all give 18 characters before it.
  const QStringList rows{"0" + QString(17, ' ') + "1000", "50" + QString(15, ' ') + "2000",
                         "100" + QString(13, ' ') + "2900"};
  tank->portionList()->addItems(rows);
  // The second segment starts at (87.21, 170), where the first ends, so the chart shows one joined
  // line in two colours.
  tank->chart()->addSegment(43.61, 180, 87.21, 170, QColor("green"));
  tank->chart()->addSegment(87.21, 170, 126.46, 160, QColor("#ff6f18"));
  form.setText(Field::portionLitres, "50");
  shoot("08_tank", tank);

  window().showBanner(Banner::NoPorts);
  form.setEntries(Field::restorePort, {"COM1", "COM3"});
  shoot("09_service_normal", window().servicePage());

  // The page is fetched once for remote mode, and its three request shots then differ only in the
  // request type and fields.
  ServicePage* service = window().servicePage();
  service->remoteModeCheck()->click();
  form.setText(Field::requestAddress, "1");
  pickEntry(service->optionRequestType(), "Текущие настройки и сотояние");
  form.setText(Field::requestText, "3101F0A4");
  shoot("10_remote_status", service);
  pickEntry(service->optionRequestType(), "Установить полный");
  form.setText(Field::requestLevel, "4095");
  shoot("11_remote_level", service);
  pickEntry(service->optionRequestType(), "Изменение настроек");
  shoot("12_remote_settings", service);
}

}  // namespace
}  // namespace orv::test
