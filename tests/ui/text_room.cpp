/*
 * Measures whether each visible text under a root widget fits the room its widget gives it, and
 * where that text lands. measureTexts walks the root and all its descendants and hands each
 * visible label, push button, check box, radio button or tab bar to its own measuring function.
 * Each function reduces the text to what is drawn (rich text flattened, mnemonic ampersands
 * removed), picks the widest line with widestLine, and appends one TextFit with the needed size,
 * the advance, the room and, for labels and buttons, the landing rectangle. TextFit::fits and
 * spare compare needed with room within kNoise. overlaps then checks the recorded landing
 * rectangles against sibling widgets; tab captions carry no widget, so overlaps skips them.
 */
#include "text_room.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTextDocumentFragment>

#include <algorithm>

namespace orv::test {

namespace {

// Text layout works in fractions of a pixel; a hundredth is rounding noise, not a cut glyph.
constexpr double kNoise = 0.01;

// The text as drawn: with a mnemonic, "&x" shows "x" and "&&" shows "&".
QString shownText(const QString& text, bool mnemonic) {
  // Without mnemonics the text is drawn as given. Otherwise each ampersand is dropped and the
  // character after it kept, so "Sa&ve && Exit" becomes "Save & Exit". A lone ampersand at the
  // very end is kept, because nothing follows it.
  if (!mnemonic) return text;
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

// The zero defaults matter: when no line has ink, the result keeps an empty text and zero widths,
// and callers test for that.
struct Line {
  QString text;
  qreal width = 0;    // from the line's start to the end of its last glyph's ink
  qreal advance = 0;  // to where a next glyph would start
};

// The advance of each line, less the last glyph's right bearing: the room that a colon or a
// period leaves empty after its dot is not cut off when it falls outside the widget.
Line widestLine(const QFontMetricsF& metrics, const QString& text) {
  Line widest;
  // Each line of a multi-line text is measured on its own, and only the widest one counts.
  for (QString line : text.split(QLatin1Char('\n'))) {
    while (!line.isEmpty() && line.back().isSpace()) line.chop(1);  // spaces draw nothing
    // Blank lines, and lines made only of spaces, are never candidates for the widest line.
    if (line.isEmpty()) continue;
    const qreal advance = metrics.horizontalAdvance(line);
    // A positive right bearing means the ink ends before the advance, so the width is smaller: an
    // advance of 30.0 with a bearing of 1.5 gives 28.5. A negative bearing means the glyph
    // overhangs, and then the width exceeds the advance.
    const qreal width = advance - metrics.rightBearing(line.back());
    // The comparison is strict, so of two equally wide lines the first is kept, and a line of zero
    // width is never chosen.
    if (width > widest.width) widest = {line, width, advance};
  }
  return widest;
}

// The nearest ancestor with an object name, then the widget's own name or class.
QString widgetName(const QWidget* widget) {
  // A widget's own object name is used alone. Otherwise the class name is prefixed by the nearest
  // named ancestor, for example "panel/QLabel", or stands alone when no ancestor has a name.
  QString name = widget->objectName();
  if (!name.isEmpty()) return name;
  name = QString::fromLatin1(widget->metaObject()->className());
  for (const QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
    if (!up->objectName().isEmpty()) return up->objectName() + QLatin1Char('/') + name;
  }
  return name;
}

QRectF landing(const QSizeF& needed, const QRectF& room, Qt::Alignment alignment, const QWidget* widget) {
  // The needed size is placed inside the room by alignment, mirrored for right-to-left layouts,
  // with both sizes rounded to whole pixels. The result is clipped to the widget, so it is in the
  // widget's coordinates and is empty when the text would fall outside.
  const QRect placed = QStyle::alignedRect(widget->layoutDirection(), alignment, needed.toSize(), room.toRect());
  return QRectF(placed).intersected(QRectF(widget->rect()));
}

void measureLabel(const QLabel* label, const QString& screen, std::vector<TextFit>& out) {
  QString text = label->text();
  // Returning early here also skips labels whose text is only blank lines.
  if (text.isEmpty()) return;  // picture labels and empty readouts
  // With AutoText, Qt's own guess decides whether the text is rich, and rich text is measured as
  // the plain text it displays.
  const bool rich = label->textFormat() == Qt::RichText ||
                    (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
  if (rich) text = QTextDocumentFragment::fromHtml(text).toPlainText();
  // Ampersands are treated as mnemonics only for plain text on a label with a buddy. In any other
  // label they are drawn as they are.
  text = shownText(text, !rich && label->buddy());

  // The room is the contents rectangle shrunk by the margin on every side. A positive indent is
  // then taken off the left edge only.
  QRectF room = label->contentsRect();
  const int margin = label->margin();
  room.adjust(margin, margin, -margin, -margin);
  if (label->indent() > 0) room.setLeft(room.left() + label->indent());

  const QFontMetricsF metrics(label->font(), label);
  const Line widest = widestLine(metrics, text);
  // Nothing is recorded when every line is blank.
  if (widest.text.isEmpty()) return;
  // Heights in whole pixels, as Qt sizes its own widgets: a line box a fraction over its room
  // loses no ink.
  const int flags = label->alignment().toInt() | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
  // Whole-pixel metrics lay the text out in the room with the label's own alignment and wrapping,
  // and this layout yields the height.
  const QRect laid = QFontMetrics(label->font(), label).boundingRect(room.toRect(), flags, text);
  // A wrapped label's width comes from the layout, because its lines break to fit. An unwrapped
  // label's width is the ink of its widest line.
  const QSizeF needed(label->wordWrap() ? laid.width() : widest.width, laid.height());
  // A wrapped label keeps its whole text and its layout width as the advance. An unwrapped one
  // keeps only its widest line and that line's advance.
  out.push_back({screen + QStringLiteral(": ") + widgetName(label), label->wordWrap() ? text : widest.text, needed,
                 label->wordWrap() ? laid.width() : widest.advance, room.size(), label,
                 landing(needed, room, label->alignment(), label)});
}

void measureButton(const QAbstractButton* button, const QString& screen, std::vector<TextFit>& out) {
  // Push buttons center their caption. Check boxes and radio buttons keep it left-aligned and
  // vertically centered.
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  QStyleOptionButton option;
  option.initFrom(button);
  if (const auto* push = qobject_cast<const QPushButton*>(button)) {
    alignment = Qt::AlignCenter;
    // The flat feature is passed on, so the style measures the contents rectangle as it would for
    // a flat button.
    if (push->isFlat()) option.features |= QStyleOptionButton::Flat;
  } else if (qobject_cast<const QCheckBox*>(button)) {
    contents = QStyle::SE_CheckBoxContents;
  } else if (qobject_cast<const QRadioButton*>(button)) {
    contents = QStyle::SE_RadioButtonContents;
  } else {
    // Any other QAbstractButton is never measured.
    return;  // tool buttons carry icons, not captions
  }
  // Buttons always treat ampersands as mnemonics, with or without a buddy.
  const QString text = shownText(button->text(), true);
  if (text.isEmpty()) return;
  // The style receives the raw caption, ampersands included, as it would when painting the button.
  option.text = button->text();
  option.icon = button->icon();
  option.iconSize = button->iconSize();

  QRectF room = button->style()->subElementRect(contents, &option, button);
  // When an icon is present, its width plus a 4 px gap is taken off the left of the room before
  // the caption.
  if (!option.icon.isNull()) room.setLeft(room.left() + option.iconSize.width() + 4);
  const QFontMetricsF metrics(button->font(), button);
  const Line widest = widestLine(metrics, text);
  const QRect laid = QFontMetrics(button->font(), button).boundingRect(room.toRect(), alignment.toInt(), text);
  // Button captions do not wrap, so the width is the widest line's ink and the height comes from
  // the whole-pixel layout.
  const QSizeF needed(widest.width, laid.height());
  out.push_back({screen + QStringLiteral(": ") + widgetName(button), widest.text, needed, widest.advance, room.size(),
                 button, landing(needed, room, alignment, button)});
}

void measureTabs(const QTabBar* bar, const QString& screen, std::vector<TextFit>& out) {
  const QFontMetricsF metrics(bar->font(), bar);
  for (int i = 0; i < bar->count(); ++i) {
    // Hidden tabs are skipped. Each visible tab gets its own style option built from its rectangle
    // and caption.
    if (!bar->isTabVisible(i)) continue;
    QStyleOptionTab option;
    option.initFrom(bar);
    option.rect = bar->tabRect(i);
    option.text = bar->tabText(i);
    option.shape = bar->shape();
    option.documentMode = bar->documentMode();
    // A tab pushed past the bar's end is cut with its caption.
    const QRectF room = QRectF(bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar))
                            .intersected(QRectF(bar->rect()));
    const Line widest = widestLine(metrics, shownText(option.text, true));
    // A tab caption is given a single line height from whole-pixel metrics.
    const QSizeF needed(widest.width, QFontMetrics(bar->font(), bar).height());
    // Tabs are numbered from 1 in the description. The widget is null and the landing rectangle is
    // empty, so overlaps never inspects tab captions.
    out.push_back({screen + QStringLiteral(": tab %1 of ").arg(i + 1) + widgetName(bar), widest.text, needed,
                   widest.advance, room.size(), nullptr, {}});
  }
}

}  // namespace

// Shortfalls up to a hundredth of a pixel still count as fitting. A spare of -0.005 fits, while
// -0.02 does not.
bool TextFit::fits() const { return spare() >= -kNoise; }

// The worse of the two dimensions decides. A room of 80×20 with a need of 60×22 gives min(20, -2)
// = -2.
double TextFit::spare() const { return std::min(room.width() - needed.width(), room.height() - needed.height()); }

QString TextFit::describe() const {
  // QString::arg fills the lowest-numbered marker left, so the advance passed last lands in %7
  // even though %7 appears before %5 in the pattern.
  return QStringLiteral("%1 «%2» needs %3×%4 px (advance %7), has %5×%6")
      .arg(where, text)
      .arg(needed.width(), 0, 'f', 2)
      .arg(needed.height(), 0, 'f', 2)
      .arg(room.width(), 0, 'f', 2)
      .arg(room.height(), 0, 'f', 2)
      .arg(advance, 0, 'f', 2);
}

std::vector<TextFit> measureTexts(const QWidget* root, const QString& screen) {
  std::vector<TextFit> out;
  // The root is checked first, then every descendant, because findChildren searches recursively.
  QList<const QWidget*> widgets{root};
  for (const QWidget* w : root->findChildren<QWidget*>()) widgets.append(w);
  for (const QWidget* w : widgets) {
    // A widget that is hidden, or that sits under a hidden ancestor such as a tab page that is not
    // current, is skipped.
    if (!w->isVisible()) continue;
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
      measureLabel(label, screen, out);
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
      measureButton(button, screen, out);
    } else if (const auto* bar = qobject_cast<const QTabBar*>(w)) {
      measureTabs(bar, screen, out);
    }
  }
  return out;
}

QStringList overlaps(const std::vector<TextFit>& fits) {
  QStringList found;
  for (const TextFit& fit : fits) {
    // The search skips tab captions, top-level widgets and texts that land nowhere.
    if (!fit.widget || !fit.widget->parentWidget() || fit.drawn.isEmpty()) continue;
    // Moving the landing rectangle by the widget's position puts it in the parent's coordinates,
    // the same ones sibling geometry uses.
    const QRectF text = fit.drawn.translated(fit.widget->pos());
    for (const QObject* object : fit.widget->parentWidget()->children()) {
      const auto* sibling = qobject_cast<const QWidget*>(object);
      if (!sibling || sibling == fit.widget || !sibling->isVisible() || sibling->isWindow()) continue;
      const QRectF common = text.intersected(QRectF(sibling->geometry()));
      // Overlaps must be at least one pixel in both directions, so edges that only touch and
      // fractional slivers are ignored.
      if (common.width() < 1 || common.height() < 1) continue;
      // One line is reported per sibling, so a single text can produce several findings.
      found << QStringLiteral("%1 «%2» lies over %3 by %4×%5 px")
                   .arg(fit.where, fit.text, widgetName(sibling))
                   .arg(common.width())
                   .arg(common.height());
    }
  }
  return found;
}

}  // namespace orv::test
