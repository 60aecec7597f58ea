// The recording display that the link, calibration and service tests use and the window's own
// display take the same calls and must show the same: each case here runs against both.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/window_display.h"
#include "support/recording_display.h"
#include "ui/button_look.h"
#include "ui/form_model.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

// A display and the means to read what it shows, whichever display it is.
class Subject {
 public:
  virtual ~Subject() = default;
  virtual Display& display() = 0;
  virtual QString banner() = 0;  // what the banner shows now
  virtual QString label(Label label) = 0;
  virtual bool shown(Control control) = 0;
  virtual QStringList entries(Field field) = 0;
  virtual QString layout() = 0;  // a trace of the family layout applied now
  virtual void goAway() = 0;     // the window closes
};

class RecordingSubject : public Subject {
 public:
  Display& display() override { return display_; }
  QString banner() override { return QString::number(static_cast<int>(display_.banner())); }
  QString label(Label label) override { return display_.label(label); }
  bool shown(Control control) override {
    bool last = true;
    for (const auto& [c, shown] : display_.shownCalls())
      if (c == control) last = shown;
    return last;
  }
  QStringList entries(Field field) override { return display_.entries(field); }
  QString layout() override { return QString::number(int(display_.layout())); }
  void goAway() override { display_.setGone(); }

 private:
  RecordingDisplay display_;
};

class WindowSubject : public Subject {
 public:
  WindowSubject() : window_((ensureApplication(), std::make_unique<MainWindow>())), display_(*window_) {}
  Display& display() override { return display_; }
  QString banner() override { return window_->textConnect()->text(); }
  QString label(Label label) override { return window_->label(label)->text(); }
  bool shown(Control control) override {
    switch (control) {
      case Control::RezPodtCheckbutton:
        return !window_->settingsPage()->rezPodtCheckbutton()->isHidden();
    }
    return false;
  }
  QStringList entries(Field field) override { return window_->form().entries(field); }
  QString layout() override {
    QString trace = buttonBackground(window_->servicePage()->btnInstallFrimware()).name();
    for (const QWidget* w : window_->findChildren<QWidget*>()) trace += w->isHidden() ? u'0' : u'1';
    return trace;
  }
  void goAway() override { display_.markGone(); }

 private:
  std::unique_ptr<MainWindow> window_;
  WindowDisplay display_;
};

enum class Kind { Recording, Window };

class DisplayContract : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    if (GetParam() == Kind::Window) {
      subject_ = std::make_unique<WindowSubject>();
    } else {
      subject_ = std::make_unique<RecordingSubject>();
    }
  }
  Subject& subject() { return *subject_; }
  Display& display() { return subject_->display(); }

  static std::string name(Field field) { return fieldName(field).toStdString(); }

 private:
  std::unique_ptr<Subject> subject_;
};

// One value per field: what is set as text reads back as a number and the other way round, as the
// control bound to the field holds it.
TEST_P(DisplayContract, TextReadsBackAsTextAndNumber) {
  struct Case { Field field; QString set; QString text; int number; };
  const Case cases[] = {
      {Field::valueF, "12", "12", 12},              // line edit
      {Field::valueF, " 7 ", " 7 ", 7},
      {Field::valueF, "abc", "abc", 0},
      {Field::PasswordEntry, "12345678", "12345678", 12345678},
      {Field::varMinA, "4.0", "4.0", 0},             // kept without a control
      {Field::varS, "Средняя", "Средняя", 0},        // combo box of text
      {Field::VarComSpeed, "9600", "9600", 9600},    // combo box of numbers
      {Field::VarComSpeed, "abc", "abc", 0},
      {Field::varD, "1", "1", 1},                    // radio group
      {Field::varD, "7", "7", 7},                    // no radio of the group: still the value
      {Field::NewVarD, "abc", "0", 0},
      {Field::varT, "1", "1", 1},                    // check box
      {Field::varT, "2", "0", 0},
      {Field::VarDistance, " 1 ", "1", 1},
  };
  for (const auto& c : cases) {
    display().setText(c.field, c.set);
    EXPECT_EQ(display().text(c.field), c.text) << name(c.field) << " set to " << c.set.toStdString();
    EXPECT_EQ(display().number(c.field), c.number) << name(c.field) << " set to " << c.set.toStdString();
  }
}

TEST_P(DisplayContract, NumberReadsBackAsTextAndNumber) {
  struct Case { Field field; int set; QString text; int number; };
  const Case cases[] = {
      {Field::valueF, 42, "42", 42},
      {Field::varMinI, -3, "-3", -3},
      {Field::VarComSpeed, 115200, "115200", 115200},
      {Field::varD, 0, "0", 0},
      {Field::varD, 5, "5", 5},
      {Field::varT, 1, "1", 1},
      {Field::varT, 5, "0", 0},                      // a check box is ticked by 1 only
      {Field::NewvarG, -1, "0", 0},
  };
  for (const auto& c : cases) {
    display().setNumber(c.field, c.set);
    EXPECT_EQ(display().text(c.field), c.text) << name(c.field) << " set to " << c.set;
    EXPECT_EQ(display().number(c.field), c.number) << name(c.field) << " set to " << c.set;
  }
}

// One read of many fields gives each as text() and number() give it, whatever its control.
TEST_P(DisplayContract, ReadFormGivesEachFieldAsSingleReadsDo) {
  display().setText(Field::valueIP, " 12 ");
  display().setText(Field::varS, "Средняя");
  display().setText(Field::varMinA, "4.0");
  display().setNumber(Field::VarComSpeed, 9600);
  display().setNumber(Field::varD, 1);
  display().setNumber(Field::varT, 1);
  display().setText(Field::NewVarD, "abc");
  const std::vector<Field> fields = {Field::valueIP, Field::varS, Field::varMinA, Field::VarComSpeed,
                                     Field::varD, Field::varT, Field::NewVarD, Field::valueE};

  const FormValues values = display().readForm(fields);

  for (const Field f : fields) {
    ASSERT_TRUE(values.has(f)) << name(f);
    EXPECT_EQ(values.text(f), display().text(f)) << name(f);
    EXPECT_EQ(values.number(f), display().number(f)) << name(f);
  }
  EXPECT_EQ(values.number(Field::valueIP), 12);
  EXPECT_FALSE(values.has(Field::valueF));
  EXPECT_THROW(values.text(Field::valueF), std::logic_error);  // never read: a caller's fault
}

TEST_P(DisplayContract, EntriesFillComboBoxesAndTheFirstBecomesTheValue) {
  display().setText(Field::varS, "прежнее");
  display().setEntries(Field::varS, {"Нет", "Слабая"});
  EXPECT_EQ(display().text(Field::varS), "Нет");
  EXPECT_EQ(subject().entries(Field::varS), QStringList({"Нет", "Слабая"}));

  display().setEntries(Field::VarComSpeed, {"9600", "19200"});
  EXPECT_EQ(display().number(Field::VarComSpeed), 9600);

  display().setEntries(Field::comFWUP, {});
  EXPECT_EQ(display().text(Field::comFWUP), "");

  // A text that is no entry is still what the combo box shows.
  display().setText(Field::varS, "Другая");
  EXPECT_EQ(display().text(Field::varS), "Другая");

  // Only combo boxes take entries.
  display().setText(Field::valueF, "keep");
  display().setEntries(Field::valueF, {"x"});
  EXPECT_EQ(display().text(Field::valueF), "keep");
  EXPECT_TRUE(subject().entries(Field::valueF).isEmpty());
}

TEST_P(DisplayContract, LabelsShowTheirText) {
  const Label labels[] = {Label::labelCom, Label::textComSpeed, Label::LabelCNT, Label::Labellevel,
                          Label::LabelTemp, Label::textlevel, Label::textN, Label::textMaxD, Label::textMinD};
  for (const Label l : labels) {
    const QString text = QStringLiteral("подпись %1").arg(int(l));
    display().setLabel(l, text);
    EXPECT_EQ(subject().label(l), text) << int(l);
  }
}

TEST_P(DisplayContract, ShownControlsFollowTheLastCall) {
  for (const bool shown : {false, true, false}) {
    display().setShown(Control::RezPodtCheckbutton, shown);
    EXPECT_EQ(subject().shown(Control::RezPodtCheckbutton), shown);
  }
}

TEST_P(DisplayContract, BannerStatesOutOfRangeChangeNothing) {
  display().showBanner(Banner::Connected);
  const QString connected = subject().banner();
  for (const int state : {0, 15, -1, 1000}) {
    display().showBanner(static_cast<Banner>(state));
    EXPECT_EQ(subject().banner(), connected) << state;
  }
  display().showBanner(Banner::AddressChange);
  EXPECT_NE(subject().banner(), connected);
  display().showBanner(Banner::NotConnected);
  EXPECT_NE(subject().banner(), connected);
}

TEST_P(DisplayContract, EachFamilyHasItsLayoutAndNoneKeepsTheLast) {
  QStringList seen;
  for (const auto family : {SensorFamily::ADDRESSED, SensorFamily::DIGITAL, SensorFamily::ANALOG}) {
    display().changeintrf(family);
    const QString layout = subject().layout();
    EXPECT_FALSE(seen.contains(layout)) << int(family);
    seen << layout;
    display().changeintrf(SensorFamily::NONE);
    EXPECT_EQ(subject().layout(), layout) << int(family);
  }
}

TEST_P(DisplayContract, EveryCallThrowsOnceTheWindowHasGone) {
  subject().goAway();
  const std::function<void()> calls[] = {
      [&] { display().showBanner(Banner::Connected); },
      [&] { display().setFindLook(FindLook::Busy); },
      [&] { display().setLabel(Label::LabelCNT, "1"); },
      [&] { display().setLevelBar(50); },
      [&] { display().text(Field::valueF); },
      [&] { display().setText(Field::valueF, "1"); },
      [&] { display().number(Field::varD); },
      [&] { display().setNumber(Field::varD, 1); },
      [&] { display().readForm({Field::valueF, Field::varD}); },
      [&] { display().setShown(Control::RezPodtCheckbutton, true); },
      [&] { display().setEntries(Field::varS, {"a"}); },
      [&] { display().changeintrf(SensorFamily::DIGITAL); },
  };
  for (std::size_t i = 0; i < std::size(calls); ++i) EXPECT_THROW(calls[i](), DisplayGone) << "call " << i;
}

INSTANTIATE_TEST_SUITE_P(Displays, DisplayContract, ::testing::Values(Kind::Recording, Kind::Window),
                         [](const ::testing::TestParamInfo<Kind>& param) {
                           return std::string(param.param == Kind::Window ? "Window" : "Recording");
                         });

}  // namespace
}  // namespace orv::test
