#pragma once
// The named form values, each bound to the control that shows it. The control is the value: setting
// a value updates its control at once, and editing the control is the new value. Values without a
// control (the stored analog and frequency limits, the fixed port) are kept here.
//
// Thread rule: UI thread only. Other threads go through the Display, which hands their calls here.

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "link/display.h"

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace orv {

class FlatCombo;

inline constexpr int kFieldCount = static_cast<int>(Field::requestSelfGeneration) + 1;

// The value's name as the other layers know it ("varD", "valueIP", ...).
QString fieldName(Field field);
// Whole-number values; the rest hold text.
bool isNumberField(Field field);

class FormModel : public QObject {
  Q_OBJECT
 public:
  // What a new list of entries does to the combo box's value.
  enum class Entries { FirstBecomesValue, KeepValue };

  explicit FormModel(QObject* parent = nullptr);

  void bindText(Field field, QLineEdit* edit);
  void bindCombo(Field field, FlatCombo* combo);
  // A check button: 1 while ticked, 0 when not.
  void bindCheck(Field field, QAbstractButton* check);
  // One radio button of the field's group; picking it stores `value`.
  void bindRadio(Field field, QAbstractButton* radio, int value);

  QString text(Field field) const;
  // A whole-number value takes the text's number (0 when it is none).
  void setText(Field field, const QString& text);
  // A text value reads as its number (0 when it is none).
  int number(Field field) const;
  // A text value stores the decimal text.
  void setNumber(Field field, int value);
  // Combo boxes only.
  void setEntries(Field field, const QStringList& entries, Entries mode = Entries::FirstBecomesValue);
  // Tooltips of the combo box's entries, in entry order (extra text that is not the value).
  void setEntryTips(Field field, const QStringList& tips);
  QStringList entries(Field field) const;

  // The control bound to the field (the first radio of a group); nullptr for a plain value.
  QWidget* widget(Field field) const;

 signals:
  // After any change of the value, by the user or by a setter.
  void changed(orv::Field field);

 private:
  enum class Kind { Plain, Text, Combo, Check, Radio };
  struct Binding {
    Kind kind = Kind::Plain;
    QLineEdit* edit = nullptr;
    FlatCombo* combo = nullptr;
    QAbstractButton* check = nullptr;
    std::vector<std::pair<QAbstractButton*, int>> radios;
    QString plainText;   // Plain text values
    int number = 0;      // Plain whole-number values and radio groups
  };

  Binding& at(Field field) { return bindings_[static_cast<std::size_t>(field)]; }
  const Binding& at(Field field) const { return bindings_[static_cast<std::size_t>(field)]; }
  void selectRadio(Field field, int value);

  std::array<Binding, kFieldCount> bindings_;
};

}  // namespace orv
