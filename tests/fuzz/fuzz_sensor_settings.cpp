// The sensor settings file ("Загрузить настройки датчика…" and `orvanta-cli set --from`).
// Input: the file's bytes, loaded for each family in turn.

#include <QString>
#include <QtGlobal>

#include <map>
#include <variant>

#include "calibration/sensor_settings_file.h"
#include "fuzz_support.h"

using namespace orv;
using orv::fuzz::require;

namespace {

// The form alone: what was put into it, and whether anything was.
class FormOnly : public Display {
 public:
  // Banners, the find look, the level bar, entry lists and the layout are not counted; only label,
  // text, number and visibility changes raise changes.
  void showBanner(Banner) override {}
  void setFindLook(FindLook) override {}
  void setLabel(Label, const QString&) override { ++changes; }
  void setLevelBar(double) override {}
  // Reading an unset field inserts and returns an empty string, and number returns 0 in the same
  // way, so the loader sees a blank form.
  QString text(Field field) override { return texts[field]; }
  void setText(Field field, const QString& text) override {
    texts[field] = text;
    ++changes;
  }
  int number(Field field) override { return numbers[field]; }
  void setNumber(Field field, int value) override {
    numbers[field] = value;
    ++changes;
  }
  void setShown(Control, bool) override { ++changes; }
  void setEntries(Field, const QStringList&) override {}
  void applyFamilyLayout(SensorFamily) override {}

  std::map<Field, QString> texts;
  std::map<Field, int> numbers;
  int changes = 0;
};

// Swallows Qt log messages so that the loader's warnings do not flood the run on every input.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(quiet);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  int loaded = 0;
  // The same bytes are offered to each family with a fresh form, so a refusal is judged against an
  // untouched form.
  for (SensorFamily family : {SensorFamily::Addressed, SensorFamily::Digital, SensorFamily::Analog}) {
    FormOnly form;
    const auto error = loadSensorSettings(file, family, form);
    const auto read = readSensorSettings(file, family);
    if (error) {
      require(form.changes == 0, "a refused file changes nothing");
      require(!error->isEmpty(), "a refusal says why");
      continue;
    }
    // Counts the families that accepted the file; the final check allows at most one.
    ++loaded;
    require(std::holds_alternative<std::vector<FileSetting>>(read), "a loaded file reads as settings");
    require(std::get<std::vector<FileSetting>>(read).size() == settingRules(family).size(),
            "a loaded file holds every setting of its family");

    // What was loaded saves to a file that loads again and saves alike.
    const QByteArray saved = sensorSettingsJson(form, family);
    // A new blank form, so the reload cannot rely on values left over from the first load.
    FormOnly again;
    const auto reloadError = loadSensorSettings(saved, family, again);
    require(!reloadError, "a saved file loads");
    // Saving, loading and saving again must be a fixed point: the JSON is the same byte for byte.
    require(sensorSettingsJson(again, family) == saved, "save, load, save gives the same file");
  }
  require(loaded <= 1, "a file fits one family at most");
  return 0;
}
