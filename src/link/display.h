#pragma once
// The one door from the link, calibration and service layers to the screen.
//
// Thread rule: every method may be called from any thread. The window's implementation carries the
// call out on the UI thread while the caller waits, so calls take effect in the order they are made
// and a read sees every earlier write. Once the window has gone, every call throws DisplayGone at
// once; the link thread lets it rise to its top and ends its work there.

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "link/line_scan.h"
#include "link/sensor_family.h"
#include "link/banner.h"
#include "link/search_report.h"
#include "link/wording.h"

namespace orv {

struct DisplayGone : std::runtime_error {
  DisplayGone() : std::runtime_error("display gone") {}
};

// Named form values of the tab forms and the main window. Text values hold text; whole-number
// values (marked) hold a number. answerText and restorePassword are the two unbound text fields.
enum class Field {
  // text values
  address, filterLevel, maximum, minimum, generationInterval, generationMode, outputType,
  analogMinimum, analogMaximum, frequencyMinimum, frequencyMaximum, fullValue, emptyValue,
  probeLength, portionLitres, restorePort, fixedPort, requestType, requestAddress, requestLevel,
  requestFilter, requestText, answerText, restorePassword,
  // whole-number values
  range, thermalCompensation, frequencyOutput, selfGeneration, lineSpeed, pullUp, editMode,
  remoteMode, requestRange, requestThermal, requestFrequency, requestSelfGeneration,
};

// Form values read together (Display::readForm): each field as text and as number, as the form
// held them at one moment.
class FormValues {
 public:
  void put(Field field, QString text, int number) {
    values_.push_back({field, std::move(text), number});
  }
  bool has(Field field) const { return find(field) != nullptr; }
  // Asking for a field that was not read is a fault of the caller.
  QString text(Field field) const { return get(field).text; }
  int number(Field field) const { return get(field).number; }

 private:
  struct Value {
    Field field;
    QString text;
    int number;
  };
  const Value* find(Field field) const {
    for (const Value& v : values_)
      if (v.field == field) return &v;
    return nullptr;
  }
  const Value& get(Field field) const {
    if (const Value* v = find(field)) return *v;
    throw std::logic_error("form field " + std::to_string(static_cast<int>(field)) + " was not read");
  }
  std::vector<Value> values_;  // a handful of fields: a search beats a map
};

// Captions and live labels that the logic layers set.
enum class Label {
  port, speed, counter, level, temperature, levelUnit, tankReadingUnit, maximumCaption,
  minimumCaption,
};

// Controls whose visibility the logic layers change (the rest follows the layout switches).
enum class Control { pullUpCheck };

// Looks of the find-device button.
enum class FindLook { Start, Busy, Idle };

class Display {
 public:
  virtual ~Display() = default;

  // Sets the status banner; a value without a state (Banner::None) changes nothing.
  virtual void showBanner(Banner state) = 0;
  virtual void setFindLook(FindLook look) = 0;
  virtual void setLabel(Label label, const QString& text) = 0;
  // levelBarPercent: the level bar, 0 to 100 for a full bar, not limited.
  virtual void setLevelBar(double value) = 0;

  virtual QString text(Field field) = 0;
  virtual void setText(Field field, const QString& text) = 0;
  virtual int number(Field field) = 0;
  virtual void setNumber(Field field, int value) = 0;
  // Reads every field listed, as text and as number, in one call: the window makes one trip to
  // its UI thread for all of them, where reading them one by one would make a trip each.
  virtual FormValues readForm(const std::vector<Field>& fields) {
    FormValues values;
    for (const Field field : fields) values.put(field, text(field), number(field));
    return values;
  }

  virtual void setShown(Control control, bool shown) = 0;
  // The entries of the combo box bound to the field; the first entry becomes its value.
  virtual void setEntries(Field field, const QStringList& entries) = 0;
  // Tooltips of those entries, in their order (what is known of each port's adapter).
  virtual void setEntryTips(Field field, const QStringList& tips) {
    (void)field;
    (void)tips;
  }
  // Applies the settings-tab layout of a family (NONE changes nothing).
  virtual void applyFamilyLayout(SensorFamily family) = 0;
  // Why the last search found nothing, one line per port tried, untranslated (the exchange log and
  // --json keep them so); empty after a search that found a sensor. The window shows it (the
  // banner's tooltip, in the interface's language from searchOutcomes); orvanta-cli prints it.
  virtual void searchReport(const QStringList& lines) { (void)lines; }
  // What the last search met on each port, as values (called just before searchReport; empty after
  // a search that found a sensor), for callers that act on the kind rather than show the words.
  virtual void searchOutcomes(const std::vector<PortTrial>& trials) { (void)trials; }
  // Why the banner shows what it shows: the banner's tooltip says it in the interface's language
  // (again after a switch), the exchange log keeps it untranslated as the search report.
  virtual void explainBanner(const WordedText& reason) { searchReport({reason.say(Wording::Source)}); }
  // A new reading of another sensor of the line, taken by the poll while one is connected.
  virtual void showLineSensor(const LineSensor& sensor) { (void)sensor; }
};

}  // namespace orv
