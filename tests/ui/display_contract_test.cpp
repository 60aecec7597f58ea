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
  // Each reading method below reads through the subject's own means: the recording display's
  // record, or the window's widgets. One test body can therefore check both. A test compares only
  // results taken from the same subject.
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
  // The banner reads back as the number of the recorded Banner value, not as the window's text.
  // That is enough because the banner test only compares readings of the same subject with each
  // other.
  QString banner() override { return QString::number(static_cast<int>(display_.banner())); }
  QString label(Label label) override { return display_.label(label); }
  // The last recorded setShown call for this control wins; earlier ones are overwritten. With no
  // call for the control at all, it counts as shown. For example, false, true, false in turn reads
  // false.
  bool shown(Control control) override {
    bool last = true;
    for (const auto& [c, shown] : display_.shownCalls())
      if (c == control) last = shown;
    return last;
  }
  QStringList entries(Field field) override { return display_.entries(field); }
  // The recorded layout reads back as its number; a None layout must leave this number as it was.
  QString layout() override { return QString::number(int(display_.layout())); }
  // After this, every Display call is expected to throw DisplayGone.
  void goAway() override { display_.setGone(); }

 private:
  RecordingDisplay display_;
};

class WindowSubject : public Subject {
 public:
  // The comma expression runs ensureApplication() before MainWindow is built. Because window_ is
  // declared before display_, the window exists when WindowDisplay binds to it; swapping the two
  // members would bind to an empty pointer.
  WindowSubject() : window_((ensureApplication(), std::make_unique<MainWindow>())), display_(*window_) {}
  Display& display() override { return display_; }
  QString banner() override { return window_->bannerLabel()->text(); }
  QString label(Label label) override { return window_->label(label)->text(); }
  // Only pullUpCheck is looked up on the window; any other control reads as not shown.
  bool shown(Control control) override {
    switch (control) {
      case Control::pullUpCheck:
        return !window_->settingsPage()->pullUpCheck()->isHidden();
    }
    return false;
  }
  QStringList entries(Field field) override { return window_->form().entries(field); }
  QString layout() override {
    // The trace is the restore button's background colour name followed by one digit per child
    // widget in findChildren order, 0 for hidden and 1 for shown. Two layouts match only if the
    // colour and every visibility match.
    QString trace = buttonBackground(window_->servicePage()->restoreButton()).name();
    for (const QWidget* w : window_->findChildren<QWidget*>()) trace += w->isHidden() ? u'0' : u'1';
    return trace;
  }
  // Only the display is marked gone; the MainWindow object stays alive until the subject is
  // destroyed.
  void goAway() override { display_.markGone(); }

 private:
  std::unique_ptr<MainWindow> window_;
  WindowDisplay display_;
};

enum class Kind { Recording, Window };
// gtest uses this to print the parameter by name in failure messages instead of its bytes.
void PrintTo(Kind k, std::ostream* os) { *os << (k == Kind::Window ? "window" : "recording display"); }

class DisplayContract : public ::testing::TestWithParam<Kind> {
 protected:
  // A fresh subject is built for each test, so no field, label or layout carries over from another
  // test.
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
  // Each row lists the field, the text set, the text expected back and the number expected back.
  // For example, " 7 " reads back unchanged but as the number 7, and "abc" reads as 0. A radio
  // group given "abc" reads "0". A check box given "2" reads "0", and " 1 " reads "1".
  const Case cases[] = {
      {Field::fullValue, "12", "12", 12},              // line edit
      {Field::fullValue, " 7 ", " 7 ", 7},
      {Field::fullValue, "abc", "abc", 0},
      {Field::restorePassword, "12345678", "12345678", 12345678},
      {Field::analogMinimum, "4.0", "4.0", 0},             // kept without a control
      {Field::filterLevel, "Средняя", "Средняя", 0},        // combo box of text
      {Field::lineSpeed, "9600", "9600", 9600},    // combo box of numbers
      {Field::lineSpeed, "abc", "abc", 0},
      {Field::range, "1", "1", 1},                    // radio group
      {Field::range, "7", "7", 7},                    // no radio of the group: still the value
      {Field::requestRange, "abc", "0", 0},
      {Field::thermalCompensation, "1", "1", 1},                    // check box
      {Field::thermalCompensation, "2", "0", 0},
      {Field::remoteMode, " 1 ", "1", 1},
  };
  // The cases run in turn on the same display, so each one overwrites what the previous case left
  // in that field.
  for (const auto& c : cases) {
    display().setText(c.field, c.set);
    EXPECT_EQ(display().text(c.field), c.text) << name(c.field) << " set to " << c.set.toStdString();
    EXPECT_EQ(display().number(c.field), c.number) << name(c.field) << " set to " << c.set.toStdString();
  }
}

TEST_P(DisplayContract, NumberReadsBackAsTextAndNumber) {
  struct Case { Field field; int set; QString text; int number; };
  // A check box given 5 reads 0 both ways, and requestSelfGeneration given -1 reads 0.
  const Case cases[] = {
      {Field::fullValue, 42, "42", 42},
      {Field::frequencyMinimum, -3, "-3", -3},
      {Field::lineSpeed, 115200, "115200", 115200},
      {Field::range, 0, "0", 0},
      {Field::range, 5, "5", 5},
      {Field::thermalCompensation, 1, "1", 1},
      {Field::thermalCompensation, 5, "0", 0},                      // a check box is ticked by 1 only
      {Field::requestSelfGeneration, -1, "0", 0},
  };
  for (const auto& c : cases) {
    display().setNumber(c.field, c.set);
    EXPECT_EQ(display().text(c.field), c.text) << name(c.field) << " set to " << c.set;
    EXPECT_EQ(display().number(c.field), c.number) << name(c.field) << " set to " << c.set;
  }
}

// One read of many fields gives each as text() and number() give it, whatever its control.
TEST_P(DisplayContract, ReadFormGivesEachFieldAsSingleReadsDo) {
  // Fields of several control kinds are set through both setText and setNumber. emptyValue is
  // never set but is still requested, so it must be present too.
  display().setText(Field::address, " 12 ");
  display().setText(Field::filterLevel, "Средняя");
  display().setText(Field::analogMinimum, "4.0");
  display().setNumber(Field::lineSpeed, 9600);
  display().setNumber(Field::range, 1);
  display().setNumber(Field::thermalCompensation, 1);
  display().setText(Field::requestRange, "abc");
  const std::vector<Field> fields = {Field::address, Field::filterLevel, Field::analogMinimum, Field::lineSpeed,
                                     Field::range, Field::thermalCompensation, Field::requestRange, Field::emptyValue};

  const FormValues values = display().readForm(fields);

  for (const Field f : fields) {
    ASSERT_TRUE(values.has(f)) << name(f);
    EXPECT_EQ(values.text(f), display().text(f)) << name(f);
    EXPECT_EQ(values.number(f), display().number(f)) << name(f);
  }
  EXPECT_EQ(values.number(Field::address), 12);
  // fullValue was not in the requested list, so it is absent and reading it throws.
  EXPECT_FALSE(values.has(Field::fullValue));
  EXPECT_THROW(values.text(Field::fullValue), std::logic_error);  // never read: a caller's fault
}

TEST_P(DisplayContract, EntriesFillComboBoxesAndTheFirstBecomesTheValue) {
  // The old text is set first to show that setEntries replaces it with the first entry.
  display().setText(Field::filterLevel, "прежнее");
  display().setEntries(Field::filterLevel, {"Нет", "Слабая"});
  EXPECT_EQ(display().text(Field::filterLevel), "Нет");
  EXPECT_EQ(subject().entries(Field::filterLevel), QStringList({"Нет", "Слабая"}));

  display().setEntries(Field::lineSpeed, {"9600", "19200"});
  EXPECT_EQ(display().number(Field::lineSpeed), 9600);

  // An empty entry list leaves an empty text.
  display().setEntries(Field::restorePort, {});
  EXPECT_EQ(display().text(Field::restorePort), "");

  // A text that is no entry is still what the combo box shows.
  display().setText(Field::filterLevel, "Другая");
  EXPECT_EQ(display().text(Field::filterLevel), "Другая");

  // Only combo boxes take entries.
  display().setText(Field::fullValue, "keep");
  // fullValue is not a combo box, so its text stays "keep" and it reports no entries.
  display().setEntries(Field::fullValue, {"x"});
  EXPECT_EQ(display().text(Field::fullValue), "keep");
  EXPECT_TRUE(subject().entries(Field::fullValue).isEmpty());
}

TEST_P(DisplayContract, LabelsShowTheirText) {
  const Label labels[] = {Label::port,          Label::speed,     Label::counter,         Label::level,
                          Label::temperature,   Label::levelUnit, Label::tankReadingUnit, Label::maximumCaption,
                          Label::minimumCaption};
  for (const Label l : labels) {
    // Each label gets a text made unique by its enum number, so a label that shows another label's
    // text fails.
    const QString text = QStringLiteral("подпись %1").arg(int(l));
    display().setLabel(l, text);
    EXPECT_EQ(subject().label(l), text) << int(l);
  }
}

TEST_P(DisplayContract, ShownControlsFollowTheLastCall) {
  // The sequence ends on false after a true, so a subject that kept the first call, or any true,
  // would fail.
  for (const bool shown : {false, true, false}) {
    display().setShown(Control::pullUpCheck, shown);
    EXPECT_EQ(subject().shown(Control::pullUpCheck), shown);
  }
}

TEST_P(DisplayContract, BannerStatesOutOfRangeChangeNothing) {
  display().showBanner(Banner::Connected);
  const QString connected = subject().banner();
  // These states are meant to fall outside Banner's values. Each must leave the Connected banner
  // as it was.
  for (const int state : {0, 16, -1, 1000}) {
    display().showBanner(static_cast<Banner>(state));
    EXPECT_EQ(subject().banner(), connected) << state;
  }
  // A valid state must change the banner, so the equality checks above are not met by a banner
  // that never changes.
  display().showBanner(Banner::AddressChange);
  EXPECT_NE(subject().banner(), connected);
  display().showBanner(Banner::NotConnected);
  EXPECT_NE(subject().banner(), connected);
}

TEST_P(DisplayContract, EachFamilyHasItsLayoutAndNoneKeepsTheLast) {
  // Each family's layout must differ from the layouts seen before it.
  QStringList seen;
  for (const auto family : {SensorFamily::Addressed, SensorFamily::Digital, SensorFamily::Analog}) {
    display().applyFamilyLayout(family);
    const QString layout = subject().layout();
    EXPECT_FALSE(seen.contains(layout)) << int(family);
    seen << layout;
    // None applied right after a family must leave that family's layout in place.
    display().applyFamilyLayout(SensorFamily::None);
    EXPECT_EQ(subject().layout(), layout) << int(family);
  }
}

TEST_P(DisplayContract, EveryCallThrowsOnceTheWindowHasGone) {
  subject().goAway();
  const std::function<void()> calls[] = {
      [&] { display().showBanner(Banner::Connected); },
      [&] { display().setFindLook(FindLook::Busy); },
      [&] { display().setLabel(Label::counter, "1"); },
      [&] { display().setLevelBar(50); },
      [&] { display().text(Field::fullValue); },
      [&] { display().setText(Field::fullValue, "1"); },
      [&] { display().number(Field::range); },
      [&] { display().setNumber(Field::range, 1); },
      [&] { display().readForm({Field::fullValue, Field::range}); },
      [&] { display().setShown(Control::pullUpCheck, true); },
      [&] { display().setEntries(Field::filterLevel, {"a"}); },
      [&] { display().applyFamilyLayout(SensorFamily::Digital); },
  };
  // The index in the message names which call did not throw.
  for (std::size_t i = 0; i < std::size(calls); ++i) EXPECT_THROW(calls[i](), DisplayGone) << "call " << i;
}

INSTANTIATE_TEST_SUITE_P(Displays, DisplayContract, ::testing::Values(Kind::Recording, Kind::Window),
                         [](const ::testing::TestParamInfo<Kind>& param) {
                           // The two instances get the suffixes Window and Recording.
                           return std::string(param.param == Kind::Window ? "Window" : "Recording");
                         });

}  // namespace
}  // namespace orv::test
