#pragma once
// Builders for the controls of the tab pages: each places one control at a fixed position, names
// it, and gives it the look of its kind (flat fields with their underline, masked combo boxes,
// flat buttons).

#include <QRect>
#include <QString>
#include <QStringList>

#include "texts/ui_text.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace orv {

class FlatCombo;

// Sizes shared by the pages.
inline constexpr int kButtonWidth = 190;
inline constexpr int kButtonHeight = 30;
inline constexpr int kSmallButtonWidth = 100;
inline constexpr int kFieldHeight = 26;
inline constexpr int kSmallFont = 10;  // remote-configuration controls
inline constexpr int kListFont = 14;   // the tank table

// The UiText forms keep the text's source, so the control follows a language switch (live_texts.h);
// the QString forms show a text that is no translated word (a number, a name).
QLabel* makeCaption(QWidget* parent, const QString& name, UiText text, const QRect& place);
QLabel* makeCaption(QWidget* parent, const QString& name, const QString& text, const QRect& place);
// A frameless text field, right-aligned unless told otherwise, with its underline.
QLineEdit* makeEntry(QWidget* parent, const QString& name, const QRect& place,
                     Qt::Alignment alignment = Qt::AlignRight);
// A read-only combo box with its entries (untranslated; each shows in the interface's language), its
// underline and the white masks of its edges.
FlatCombo* makeCombo(QWidget* parent, const QString& name, const QStringList& entries, const QRect& place);
QPushButton* makeButton(QWidget* parent, const QString& name, UiText text, const QRect& place);
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, const QRect& place);
// Sized to their caption; a point size other than 0 replaces the common one. The font is set before
// the first sizing, as the style sheet keeps the font a widget had when it was first styled.
QCheckBox* makeCheck(QWidget* parent, const QString& name, UiText text, const QPoint& place,
                     int pointSize = 0);
QRadioButton* makeRadio(QWidget* parent, const QString& name, UiText text, const QPoint& place,
                        int pointSize = 0);
QCheckBox* makeCheck(QWidget* parent, const QString& name, const QString& text, const QPoint& place,
                     int pointSize = 0);
QRadioButton* makeRadio(QWidget* parent, const QString& name, const QString& text, const QPoint& place,
                        int pointSize = 0);

// Ties a caption to its field for keyboard and screen-reader users.
void tie(QLabel* caption, QWidget* field);
// Sets the point size of the widget's font, keeping the family.
void setPointSize(QWidget* widget, int points);

}  // namespace orv
