/*
 * Keeps each translatable text's {context, source} pair on the object it was shown on, so a later
 * retranslate() can show it again in the newly installed language. Each setter stores the pair and
 * shows the current translation in one step. Tab and header texts are kept as flat lists of pairs
 * in one property, and combo entries keep their source as item data. retranslate() visits the root
 * and every descendant and reapplies whatever each one kept. It also refreshes screen reader names
 * of captioned fields and tab bar scroll buttons, and resizes widgets flagged with
 * keepSizedToText.
 */
#include "ui/live_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVariant>

namespace orv {
namespace {

// Dynamic properties holding {context, source} pairs (lists for tabs and headers).
constexpr const char* kTextProperty = "orvText";
constexpr const char* kTitleProperty = "orvWindowTitle";
constexpr const char* kToolTipProperty = "orvToolTip";
constexpr const char* kPlaceholderProperty = "orvPlaceholder";
constexpr const char* kAccessibleProperty = "orvAccessibleName";
// The tab and header properties hold pair i at indexes 2i and 2i+1. For example, tab 1's context
// is at index 2 and its source at index 3.
constexpr const char* kTabsProperty = "orvTabTexts";
constexpr const char* kHeadersProperty = "orvHeaders";
constexpr const char* kSizedProperty = "orvSizedToText";

// Both halves are decoded from UTF-8, so the kept list always has the context first and the source
// second.
QStringList pair(UiText text) { return {QString::fromUtf8(text.context), QString::fromUtf8(text.source)}; }

void keep(QObject* object, const char* property, UiText text) { object->setProperty(property, pair(text)); }

// The translation of pair `i` of a kept list.
QString translatedPair(const QStringList& kept, qsizetype i) {
  // An index past the list yields an empty text. For a list of 4 entries (two pairs), i = 2 gives
  // 5 >= 4, so the result is empty.
  if (2 * i + 1 >= kept.size()) return {};
  // translated() takes the context as a const char*, so the QByteArray is held in a local for the
  // whole call.
  const QByteArray context = kept[2 * i].toUtf8();
  return translated(context.constData(), kept[2 * i + 1]);
}

// False when the property was never set or holds less than one pair. `out` is overwritten even
// then.
bool kept(const QObject* object, const char* property, QStringList& out) {
  const QVariant v = object->property(property);
  if (!v.isValid()) return false;
  out = v.toStringList();
  return out.size() >= 2;
}

// Objects of other types are left unchanged.
void showText(QObject* object, const QString& text) {
  if (auto* label = qobject_cast<QLabel*>(object)) {
    label->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
    button->setText(text);
  } else if (auto* action = qobject_cast<QAction*>(object)) {
    action->setText(text);
  } else if (auto* box = qobject_cast<QGroupBox*>(object)) {
    box->setTitle(text);
  } else if (auto* menu = qobject_cast<QMenu*>(object)) {
    menu->setTitle(text);
  }
}

// Runs once per object. Each kind of kept text is checked on its own, so one object can have its
// text, tooltip and accessible name all refreshed.
void retranslateObject(QObject* object) {
  QStringList k;
  if (kept(object, kTextProperty, k)) showText(object, translatedPair(k, 0));
  if (kept(object, kToolTipProperty, k)) {
    // A QAction is not a QWidget, so its tooltip needs its own branch.
    if (auto* action = qobject_cast<QAction*>(object)) {
      action->setToolTip(translatedPair(k, 0));
    } else if (auto* widget = qobject_cast<QWidget*>(object)) {
      widget->setToolTip(translatedPair(k, 0));
    }
  }
  auto* widget = qobject_cast<QWidget*>(object);
  // Everything below applies to widgets only, so an action stops here.
  if (!widget) return;
  if (kept(object, kTitleProperty, k)) widget->setWindowTitle(translatedPair(k, 0));
  if (kept(object, kPlaceholderProperty, k)) {
    if (auto* edit = qobject_cast<QLineEdit*>(object)) edit->setPlaceholderText(translatedPair(k, 0));
  }
  if (kept(object, kAccessibleProperty, k)) widget->setAccessibleName(translatedPair(k, 0));
  if (auto* tabs = qobject_cast<QTabWidget*>(object); tabs && kept(object, kTabsProperty, k)) {
    for (int i = 0; i < tabs->count(); ++i) {
      // A tab past the kept list gets an empty text and keeps what it shows now.
      const QString text = translatedPair(k, i);
      if (!text.isEmpty()) tabs->setTabText(i, text);
    }
  }
  if (auto* table = qobject_cast<QTableWidget*>(object); table && kept(object, kHeadersProperty, k)) {
    QStringList headers;
    // The headers are rebuilt from every kept pair in order, replacing the whole header list.
    for (qsizetype i = 0; 2 * i + 1 < k.size(); ++i) headers << translatedPair(k, i);
    table->setHorizontalHeaderLabels(headers);
  }
  if (auto* combo = qobject_cast<QComboBox*>(object)) {
    for (int i = 0; i < combo->count(); ++i) {
      // Only entries added with a source under kEntrySourceRole are retranslated. Entries added
      // any other way keep their text.
      const QVariant source = combo->itemData(i, kEntrySourceRole);
      if (source.isValid()) combo->setItemText(i, translated(kEntryContext, source.toString()));
    }
  }
  // A caption's field is known to screen readers by the caption.
  if (auto* label = qobject_cast<QLabel*>(object); label && label->buddy() &&
                                                    !label->buddy()->property(kAccessibleProperty).isValid()) {
    // This runs after the label's own text was refreshed above, so the buddy gets the new caption
    // with line breaks removed. A buddy that kept its own accessible name is skipped, so
    // setLiveAccessibleName wins.
    label->buddy()->setAccessibleName(label->text().remove(QLatin1Char('\n')));
  }
  // Qt names a tab bar's scroll buttons once, when it makes them, in the language of that moment.
  if (auto* bar = qobject_cast<QTabBar*>(object)) {
    const auto name = [bar](const char* button, const char* text) {
      // Only direct children with these object names are renamed. A bar without them is left as it
      // is.
      if (auto* b = bar->findChild<QWidget*>(QLatin1String(button), Qt::FindDirectChildrenOnly))
        b->setAccessibleName(QTabBar::tr(text));
    };
    name("ScrollLeftButton", "Scroll Left");
    name("ScrollRightButton", "Scroll Right");
  }
  // Runs last, after every text of this widget has changed, so the size fits the new caption.
  if (widget->property(kSizedProperty).toBool()) widget->adjustSize();
}

}  // namespace

void setLiveText(QLabel* label, UiText text) {
  keep(label, kTextProperty, text);
  label->setText(text.text());
}

void setLiveText(QAbstractButton* button, UiText text) {
  keep(button, kTextProperty, text);
  button->setText(text.text());
}

void setLiveText(QAction* action, UiText text) {
  keep(action, kTextProperty, text);
  action->setText(text.text());
}

void setLiveText(QGroupBox* box, UiText text) {
  keep(box, kTextProperty, text);
  box->setTitle(text.text());
}

void setLiveTitle(QMenu* menu, UiText text) {
  keep(menu, kTextProperty, text);
  menu->setTitle(text.text());
}

void setLiveWindowTitle(QWidget* window, UiText text) {
  keep(window, kTitleProperty, text);
  window->setWindowTitle(text.text());
}

void setLiveToolTip(QWidget* widget, UiText text) {
  keep(widget, kToolTipProperty, text);
  widget->setToolTip(text.text());
}

void setLiveToolTip(QAction* action, UiText text) {
  keep(action, kToolTipProperty, text);
  action->setToolTip(text.text());
}

void setLivePlaceholder(QLineEdit* edit, UiText text) {
  keep(edit, kPlaceholderProperty, text);
  edit->setPlaceholderText(text.text());
}

void setLiveAccessibleName(QWidget* widget, UiText text) {
  keep(widget, kAccessibleProperty, text);
  widget->setAccessibleName(text.text());
}

// Missing earlier tabs are padded with empty pairs. Setting tab 3 first gives a list of 8 entries
// with pairs 0 to 2 empty.
void setLiveTabText(QTabWidget* tabs, int index, UiText text) {
  QStringList k = tabs->property(kTabsProperty).toStringList();
  while (k.size() < 2 * (index + 1)) k << QString() << QString();
  k[2 * index] = QString::fromUtf8(text.context);
  k[2 * index + 1] = QString::fromUtf8(text.source);
  tabs->setProperty(kTabsProperty, k);
  tabs->setTabText(index, text.text());
}

void setLiveHeaders(QTableWidget* table, const std::vector<UiText>& headers) {
  QStringList k;
  QStringList shown;
  for (const UiText& h : headers) {
    k << pair(h);
    shown << h.text();
  }
  table->setProperty(kHeadersProperty, k);
  table->setHorizontalHeaderLabels(shown);
}

// Only sets the flag. The resize happens in retranslateObject.
void keepSizedToText(QWidget* widget) { widget->setProperty(kSizedProperty, true); }

void setLiveEntries(QComboBox* combo, const QStringList& sources) {
  combo->clear();
  for (const QString& source : sources) {
    // Each source is stored on the entry just added, at index count() - 1.
    combo->addItem(translated(kEntryContext, source));
    combo->setItemData(combo->count() - 1, source, kEntrySourceRole);
  }
}

QString entrySource(const QComboBox* combo, int index) {
  const QVariant source = combo->itemData(index, kEntrySourceRole);
  // Entries without a kept source fall back to their shown text.
  return source.isValid() ? source.toString() : combo->itemText(index);
}

int findEntry(const QComboBox* combo, const QString& text) {
  // A match by source wins. An entry added without source data, such as a port name, is found by
  // its shown text instead.
  const int bySource = combo->findData(text, kEntrySourceRole, Qt::MatchExactly);
  return bySource >= 0 ? bySource : combo->findText(text, Qt::MatchExactly);
}

void retranslate(QWidget* root) {
  retranslateObject(root);
  // findChildren searches recursively, so nested widgets, their actions and their menus are all
  // reached.
  const auto children = root->findChildren<QObject*>();
  for (QObject* child : children) retranslateObject(child);
}

}  // namespace orv
