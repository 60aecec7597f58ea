#pragma once
// Texts that follow a language switch. Each setter shows the text now and keeps its source on the
// object, so that retranslate() shows it again in the language installed later. Widgets whose texts
// are put together at run time (values, counts, states) say them again themselves on
// QEvent::LanguageChange.
//
// Thread rule: UI thread only.

#include <vector>

#include "texts/ui_text.h"

class QAbstractButton;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QObject;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace orv {

// The item data role that holds a combo entry's untranslated text.
inline constexpr int kEntrySourceRole = 0x0100 + 77;  // Qt::UserRole + 77

void setLiveText(QLabel* label, UiText text);
void setLiveText(QAbstractButton* button, UiText text);
void setLiveText(QAction* action, UiText text);
void setLiveText(QGroupBox* box, UiText text);
void setLiveTitle(QMenu* menu, UiText text);
// The window title of a window or dialog.
void setLiveWindowTitle(QWidget* window, UiText text);
void setLiveToolTip(QWidget* widget, UiText text);
void setLiveToolTip(QAction* action, UiText text);
void setLivePlaceholder(QLineEdit* edit, UiText text);
void setLiveAccessibleName(QWidget* widget, UiText text);
void setLiveTabText(QTabWidget* tabs, int index, UiText text);
void setLiveHeaders(QTableWidget* table, const std::vector<UiText>& headers);
// Check boxes and radio buttons sized to their caption keep that after a switch.
void keepSizedToText(QWidget* widget);

// Replaces the combo box's entries: each shows translated (kEntryContext) and keeps its source
// under kEntrySourceRole. Texts that are no translated word (numbers, port names) show as they are.
void setLiveEntries(QComboBox* combo, const QStringList& sources);
// The untranslated text of entry `index` (its shown text when it has none).
QString entrySource(const QComboBox* combo, int index);
// The entry whose source or shown text is `text`; -1 when none.
int findEntry(const QComboBox* combo, const QString& text);

// Shows every kept text of `root`, its children, their actions and menus in the language now.
void retranslate(QWidget* root);

}  // namespace orv
