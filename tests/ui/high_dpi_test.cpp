// At each display scale every text of the windows fits the room its widget gives it and lies over
// no other widget. Qt reads QT_SCALE_FACTOR once, when the application is made, so each scale runs
// this program again as a child; at 2× the child also takes screenshots beside the others.

#include <QCheckBox>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>

#include "app/interface_language.h"
#include "calibration/auto_record.h"
#include "link/banner.h"
#include "link/exchange_tap.h"
#include "ui/act_details_dialog.h"
#include "ui/auto_record_dialog.h"
#include "ui/calibration_page.h"
#include "ui/exchange_log_window.h"
#include "ui/form_model.h"
#include "ui/level_chart_history.h"
#include "ui/level_chart_window.h"
#include "ui/line_window.h"
#include "ui/service_page.h"
#include "ui/settings_page.h"
#include "ui/table_sensors_dialog.h"
#include "ui/tank_page.h"
#include "text_room.h"
#include "other_language.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kChildRun = 240s;  // the sanitizer builds are slow to make the windows
constexpr const char* kLanguageVariable = "ORVANTA_TEST_LANGUAGE";
constexpr const char* kScreenshotScale = "2";

const char* const kLanguages[] = {"ru", "en"};
// 1 is the layout as drawn: an English text must fit it as the Russian one does.
const char* const kScales[] = {"1", "1.25", "1.5", "2"};

// Captions the fixed layout already cuts at 100 %, by their language. Neither the text nor the
// widget may change, so they are listed here; any other cut fails, and so does one of these once
// it fits again.
struct KnownCut {
  const char* language;
  const char* widget;
  const char* text;
};
const KnownCut kKnownCuts[] = {
    // The ink of the colon ends 0.19 px past the caption's 230 px, at every scale.
    {"ru", "textIPforGen", "Установленный сетевой адрес:"},
};

bool isKnownCut(const QString& language, const TextFit& fit) {
  return std::any_of(std::begin(kKnownCuts), std::end(kKnownCuts), [&](const KnownCut& known) {
    return language == QLatin1String(known.language) &&
           fit.where.endsWith(QStringLiteral(": ") + QString::fromLatin1(known.widget)) &&
           fit.text == QString::fromUtf8(known.text);
  });
}

// Makes the windows speak `language` from now on. Russian texts are the source texts.
bool useLanguage(const QString& language) {
  const auto chosen = languageFromCode(language);
  if (!chosen) return false;
  showInterfaceIn(*qApp, *chosen);
  return currentLanguage() == *chosen;
}

QString scaleName() { return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")); }

class HighDpi : public WindowTest {
 protected:
  void SetUp() override {
    language_ = qEnvironmentVariable(kLanguageVariable, QStringLiteral("ru"));
    ensureApplication();
    ASSERT_TRUE(useLanguage(language_)) << "no interface language " << language_.toStdString();
    WindowTest::SetUp();
    if (scaleName() == QLatin1String(kScreenshotScale)) {
      folder_ = qEnvironmentVariable("ORVANTA_SCREENSHOTS", QStringLiteral("build/screenshots"));
      ASSERT_TRUE(QDir().mkpath(folder_));
    }
  }

  // Measures what `root`'s window shows now; at 2× also saves the window's picture.
  void look(QWidget* root, const QString& screen) {
    QWidget* shown = root->window();
    if (!shown->isVisible()) shown->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    QCoreApplication::processEvents();
    const QString name = language_ + QLatin1Char('/') + screen;
    std::vector<TextFit> fits = measureTexts(shown, name);
    over_ << overlaps(fits);
    for (TextFit& fit : fits) {
      fit.widget = nullptr;  // closed dialogs are deleted before the end
      fits_.push_back(std::move(fit));
    }
    if (!folder_.isEmpty()) {
      const QString path = QDir(folder_).filePath(QStringLiteral("x2_%1_%2.png").arg(language_, screen));
      EXPECT_TRUE(shown->grab().save(path)) << path.toStdString();
    }
  }

  void lookAtEveryTab(const QString& layout) {
    for (int i = 0; i < window().notebook()->count(); ++i) {
      window().notebook()->setCurrentIndex(i);
      look(&window(), QStringLiteral("%1_tab%2").arg(layout).arg(i + 1));
    }
  }

  void fillLikeAWorkingLine() {
    FormModel& form = window().form();
    window().showBanner(Banner::Connected);
    form.setText(Field::address, "1");
    form.setText(Field::maximum, "4095");
    form.setText(Field::minimum, "0");
    form.setText(Field::generationInterval, "10");
    form.setText(Field::fullValue, "4095000");
    form.setText(Field::emptyValue, "12000");
    form.setText(Field::portionLitres, "50");
    form.setEntries(Field::restorePort, {"COM1", "COM3"});
    window().setLabel(Label::port, "/dev/ttyUSB0");
    window().setLabel(Label::counter, "31247");
    window().setLabel(Label::level, "4095");
    window().setLabel(Label::temperature, "-23");
    window().setLevelBar(50);
    window().tankPage()->portionList()->addItems(
        {"0" + QString(17, ' ') + "1000", "50" + QString(15, ' ') + "2000", "100" + QString(13, ' ') + "2900"});
  }

  QString language_;
  QString folder_;
  std::vector<TextFit> fits_;
  QStringList over_;
};

TEST_F(HighDpi, TextsFitTheirRoom) {
  // The parent reads this line to know the child really ran at the scale it asked for.
  std::printf("device pixel ratio %s\n", qPrintable(QString::number(window().devicePixelRatioF())));
  std::printf("font %s %g pt = %g px at %d dpi\n", qPrintable(QFontInfo(window().font()).family()),
              window().font().pointSizeF(), QFontInfo(window().font()).pixelSize() * 1.0, window().logicalDpiY());
  fillLikeAWorkingLine();

  struct Layout {
    const char* name;
    SensorFamily family;
    const char* outputType;  // picked by the user in the ANALOG layout
  };
  const Layout layouts[] = {
      {"addressed", SensorFamily::Addressed, nullptr},
      {"digital", SensorFamily::Digital, nullptr},
      {"analog", SensorFamily::Analog, "Аналоговый"},
      {"analog_frequency", SensorFamily::Analog, "Частотный"},
  };
  for (const Layout& layout : layouts) {
    window().applyFamilyLayout(layout.family);
    if (layout.outputType) pickEntry(window().settingsPage()->optionOutputType(), QString::fromUtf8(layout.outputType));
    lookAtEveryTab(QString::fromLatin1(layout.name));
  }

  // Every banner state in the header's one caption.
  for (int state = int(Banner::NotConnected); isBannerState(Banner(state)); ++state) {
    window().showBanner(Banner(state));
    for (TextFit& fit : measureTexts(window().bannerLabel(), language_ + QStringLiteral("/banner")))
      fits_.push_back(std::move(fit));
  }
  window().showBanner(Banner::Connected);

  window().notebook()->setCurrentWidget(window().calibrationPage());
  window().calibrationPage()->editModeCheck()->click();
  look(&window(), "calibration_edit");

  ServicePage* service = window().servicePage();
  window().notebook()->setCurrentWidget(service);
  service->remoteModeCheck()->click();
  const char* const requests[] = {"Текущие настройки и сотояние", "Установить полный", "Изменение настроек"};
  for (int i = 0; i < 3; ++i) {
    pickEntry(service->optionRequestType(), QString::fromUtf8(requests[i]));
    look(&window(), QStringLiteral("service_remote%1").arg(i + 1));
  }

  QMessageBox* about = window().openAboutBox();
  look(about, "about");
  about->close();

  LineWindow line{LineWindow::Hooks{}};
  look(&line, "line");
  ExchangeLogWindow log(std::make_shared<ExchangeTap>());
  look(&log, "exchange_log");
  LevelHistory history;
  LevelChartWindow chart(history);
  look(&chart, "level_chart");
  AutoRecordDialog autoRecord{AutoRecordRule{}};
  look(&autoRecord, "auto_record_parameters");
  ActDetailsDialog act{ActDetails{}};
  look(&act, "act_details");
  TableSensorsDialog tableSensors({2, 3, 17}, {3});
  look(&tableSensors, "table_sensors");

  ASSERT_FALSE(fits_.empty());
  // Every text on screen speaks the language (the Russian name of the language menu's entry aside).
  QStringList untranslated;
  for (const TextFit& fit : fits_)
    if (language_ != QLatin1String("ru") && hasCyrillic(fit.text)) untranslated << fit.describe();
  EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join('\n').toStdString();
  QStringList cut;
  QSet<QString> knownSeen;
  for (const TextFit& fit : fits_) {
    if (fit.fits()) continue;
    if (isKnownCut(language_, fit)) {
      knownSeen.insert(fit.text);
    } else {
      cut << fit.describe();
    }
  }
  for (const KnownCut& known : kKnownCuts) {
    if (language_ != QLatin1String(known.language)) continue;
    EXPECT_TRUE(knownSeen.contains(QString::fromUtf8(known.text))) << known.widget << " fits now: take it off the list";
  }
  EXPECT_TRUE(cut.isEmpty()) << "at scale " << scaleName().toStdString() << ":\n" << cut.join('\n').toStdString();
  EXPECT_TRUE(over_.isEmpty()) << "at scale " << scaleName().toStdString() << ":\n" << over_.join('\n').toStdString();

  // The closest fits, for a look at how much a scale takes from them.
  std::sort(fits_.begin(), fits_.end(), [](const TextFit& a, const TextFit& b) { return a.spare() < b.spare(); });
  for (std::size_t i = 0; i < std::min<std::size_t>(5, fits_.size()); ++i) {
    std::printf("closest: %s\n", qPrintable(fits_[i].describe()));
  }
  std::printf("measured %zu texts\n", fits_.size());
}

TEST(HighDpiScales, TextsFitAtEveryScale) {
  ensureApplication();
  for (const char* language : kLanguages) {
    for (const char* scale : kScales) {
      SCOPED_TRACE(std::string(language) + " at " + scale);
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
      environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
      environment.insert(QString::fromLatin1(kLanguageVariable), QString::fromLatin1(language));
      QProcess child;
      child.setProcessEnvironment(environment);
      child.setProcessChannelMode(QProcess::MergedChannels);
      child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=HighDpi.TextsFitTheirRoom")});
      ASSERT_TRUE(child.waitForFinished(int(std::chrono::milliseconds(kChildRun).count())));
      const QString output = QString::fromUtf8(child.readAll());
      EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
      EXPECT_TRUE(output.contains(QStringLiteral("device pixel ratio ") + QString::fromLatin1(scale)))
          << output.toStdString();
      EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << output.toStdString();
    }
  }
}

}  // namespace
}  // namespace orv::test
