/*
 * FormModel keeps one Binding per Field in a fixed array indexed by the enum's value. Each bind
 * call turns a slot into a Text, Combo, Check or Radio binding and wires the control's own change
 * signal to changed(field); an unbound slot stays Plain and holds its value here. Every getter and
 * setter switches on the kind: bound kinds read or write the widget, and Plain falls back to
 * plainText or number depending on isNumberField. setText and setNumber convert through each
 * other: text to number with toNumber, number to text as decimal. Where a control raises no signal
 * for a real change, changed is emitted by hand.
 */
#include "ui/form_model.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "ui/flat_combo.h"
#include "ui/live_texts.h"

namespace orv {

namespace {

// The form values by the names the settings and the layout tests know them by.
constexpr std::array<const char*, kFieldCount> kNames = {
    "valueIP", "varS", "varMaxD", "varMinD", "varAutoGenint", "varAutoGenType", "varTypeA",
    "varMinA", "varMaxA", "varMinI", "varMaxI", "valueF", "valueE", "lengthFUEL", "valuePortion",
    "comFWUP", "valueCOM", "Zapr", "valueIPforGen", "Newlevel", "NewvarS", "StrZapr", "DecodeEntry",
    "PasswordEntry", "varD", "varT", "varFrequency", "varG", "VarComSpeed", "varRez", "Varedit",
    "VarDistance", "NewVarD", "NewvarT", "NewvarFreq", "NewvarG",
};

// Trims before parsing and maps any failure to 0, so " 42 " gives 42 while "4x" and "" both give
// 0, the same as a real "0".
int toNumber(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok ? value : 0;
}

}  // namespace

// Indexes kNames by the field's underlying value, so the order of kNames has to follow the
// declaration order of Field.
QString fieldName(Field field) { return QString::fromLatin1(kNames[static_cast<std::size_t>(field)]); }

// Relies on every whole-number field being declared at or after Field::range in the enum; every
// field declared before it holds text.
bool isNumberField(Field field) { return static_cast<int>(field) >= static_cast<int>(Field::range); }

FormModel::FormModel(QObject* parent) : QObject(parent) {}

void FormModel::bindText(Field field, QLineEdit* edit) {
  Binding& b = at(field);
  b.kind = Kind::Text;
  b.edit = edit;
  // textChanged also fires for the setText call in FormModel::setText, so the Text case there
  // emits nothing itself.
  connect(edit, &QLineEdit::textChanged, this, [this, field] { emit changed(field); });
}

void FormModel::bindCombo(Field field, FlatCombo* combo) {
  Binding& b = at(field);
  b.kind = Kind::Combo;
  b.combo = combo;
  // currentIndexChanged fires only when the index moves, which is why setText and setEntries emit
  // changed by hand for the cases that keep the index.
  connect(combo, &QComboBox::currentIndexChanged, this, [this, field] { emit changed(field); });
}

void FormModel::bindCheck(Field field, QAbstractButton* check) {
  Binding& b = at(field);
  b.kind = Kind::Check;
  b.check = check;
  // Made checkable so that a plain push button can serve as a check as well.
  check->setCheckable(true);
  connect(check, &QAbstractButton::toggled, this, [this, field] { emit changed(field); });
}

void FormModel::bindRadio(Field field, QAbstractButton* radio, int value) {
  Binding& b = at(field);
  b.kind = Kind::Radio;
  b.radios.emplace_back(radio, value);
  radio->setCheckable(true);
  // A radio bound after the value was set starts in step with it; because number starts at 0, a
  // radio bound with value 0 starts checked.
  radio->setChecked(b.number == value);
  // Only the radio that turns on stores its value. The toggled(false) from the radio it replaces
  // is ignored, so one pick gives one changed.
  connect(radio, &QAbstractButton::toggled, this, [this, field, value](bool on) {
    if (on) {
      at(field).number = value;
      emit changed(field);
    }
  });
}

QString FormModel::text(Field field) const {
  const Binding& b = at(field);
  switch (b.kind) {
    case Kind::Text:
      return b.edit->text();
    case Kind::Combo:
      return b.combo->value();
    case Kind::Check:
    case Kind::Radio:
      return QString::number(number(field));
    case Kind::Plain:
      break;
  }
  // A Plain number field reports its stored number as decimal text; a Plain text field reports its
  // stored text.
  return isNumberField(field) ? QString::number(b.number) : b.plainText;
}

void FormModel::setText(Field field, const QString& text) {
  Binding& b = at(field);
  switch (b.kind) {
    case Kind::Text:
      b.edit->setText(text);
      // Show the start of a long text, as a freshly typed field would.
      b.edit->setCursorPosition(0);
      return;
    case Kind::Combo: {
      // Both the value and the index are taken before showText. For example, a combo that shows
      // the free text "x" at index -1 and is then given "y" stays at -1 and raises no index
      // signal, so the comparison below has to emit.
      const QString before = b.combo->value();
      const int indexBefore = b.combo->currentIndex();
      b.combo->showText(text);
      // A change between two texts that are no entry moves no index: say it here.
      if (indexBefore == -1 && b.combo->currentIndex() == -1 && before != text) emit changed(field);
      return;
    }
    case Kind::Check:
    case Kind::Radio:
      // For a check, "1" ticks it and any other text, "abc" included, unticks it through 0.
      setNumber(field, toNumber(text));
      return;
    case Kind::Plain:
      break;
  }
  if (isNumberField(field)) {
    setNumber(field, toNumber(text));
  } else if (b.plainText != text) {
    b.plainText = text;
    emit changed(field);
  }
}

int FormModel::number(Field field) const {
  const Binding& b = at(field);
  switch (b.kind) {
    case Kind::Check:
      return b.check->isChecked() ? 1 : 0;
    case Kind::Radio:
      return b.number;
    case Kind::Text:
    case Kind::Combo:
      // A Text or Combo field reads the number from its current text, so an empty or non-numeric
      // text gives 0.
      return toNumber(text(field));
    case Kind::Plain:
      break;
  }
  return isNumberField(field) ? b.number : toNumber(b.plainText);
}

void FormModel::setNumber(Field field, int value) {
  Binding& b = at(field);
  switch (b.kind) {
    case Kind::Check:
      // Only exactly 1 ticks; 2 or -1 untick, just as 0 does.
      b.check->setChecked(value == 1);
      return;
    case Kind::Radio:
      selectRadio(field, value);
      return;
    case Kind::Text:
    case Kind::Combo:
      // For example, 7 becomes "7". The change signal then comes from the line edit or from the
      // combo path of setText.
      setText(field, QString::number(value));
      return;
    case Kind::Plain:
      break;
  }
  if (!isNumberField(field)) {
    // A Plain text field stores the decimal text through setText, which emits only if the text
    // differs.
    setText(field, QString::number(value));
  } else if (b.number != value) {
    b.number = value;
    emit changed(field);
  }
}

void FormModel::selectRadio(Field field, int value) {
  Binding& b = at(field);
  // Decided before number is overwritten, because the loop below may make the old and new values
  // look the same.
  const bool differs = b.number != value;
  b.number = value;
  // A value that belongs to no radio of the group leaves none of them selected.
  bool matched = false;
  for (auto& [radio, radioValue] : b.radios) {
    // Auto-exclusive buttons cannot be unchecked directly. Turning exclusivity off around
    // setChecked lets the loop clear the checked radio, and lets a value that matches no radio
    // leave all of them clear.
    const bool exclusive = radio->autoExclusive();
    radio->setAutoExclusive(false);
    radio->setChecked(radioValue == value);
    radio->setAutoExclusive(exclusive);
    matched = matched || radioValue == value;
  }
  // A selected radio has said it through its own signal.
  if (differs && !matched) emit changed(field);
}

void FormModel::setEntries(Field field, const QStringList& entries, Entries mode) {
  Binding& b = at(field);
  if (b.kind != Kind::Combo) return;
  // Taken before the entries are replaced, because the combo's value is lost when its list
  // changes.
  const QString kept = b.combo->value();
  {
    // Blocks the index signals while the list is rebuilt, so the rebuild itself emits no changed.
    const QSignalBlocker quiet(b.combo);
    setLiveEntries(b.combo, entries);
  }
  if (mode == Entries::KeepValue) {
    b.combo->showText(kept);
  } else {
    // An empty list shows an empty text with no entry selected.
    b.combo->showText(entries.isEmpty() ? QString() : entries.first());
  }
  // Emitted even when the kept value comes back unchanged, so listeners always hear about a new
  // list.
  emit changed(field);
}

void FormModel::setEntryTips(Field field, const QStringList& tips) {
  Binding& b = at(field);
  if (b.kind != Kind::Combo) return;
  // Pairs tips with entries by index and stops at the shorter list: extra tips are dropped, and
  // entries without a tip keep the tooltip they had.
  for (int i = 0; i < b.combo->count() && i < tips.size(); ++i) b.combo->setItemData(i, tips[i], Qt::ToolTipRole);
}

QStringList FormModel::entries(Field field) const {
  const Binding& b = at(field);
  QStringList list;
  if (b.kind != Kind::Combo) return list;
  // Lists each entry through entrySource rather than the shown item text, in line with what
  // value() reports.
  for (int i = 0; i < b.combo->count(); ++i) list << entrySource(b.combo, i);
  return list;
}

QWidget* FormModel::widget(Field field) const {
  const Binding& b = at(field);
  switch (b.kind) {
    case Kind::Text:
      return b.edit;
    case Kind::Combo:
      return b.combo;
    case Kind::Check:
      return b.check;
    case Kind::Radio:
      // A radio group reports its first bound radio, or nullptr if none was bound.
      return b.radios.empty() ? nullptr : b.radios.front().first;
    case Kind::Plain:
      break;
  }
  return nullptr;
}

}  // namespace orv
