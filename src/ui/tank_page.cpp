/*
 * Lays out the tank table tab at fixed pixel positions: a list of litres and readings with a
 * scroll bar beside it, the chart canvas, the portion field bound to the form, and three buttons.
 * The page only builds and exposes these widgets. TankController connects the buttons and switches
 * their text and look as the table fills and empties. A delegate lets rows that carry a foreground
 * colour keep that colour when selected.
 */
#include "ui/tank_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "ui/button_look.h"
#include "ui/chart_canvas.h"
#include "ui/colours.h"
#include "ui/controls.h"
#include "ui/form_model.h"
#include "ui/live_texts.h"

namespace orv {

namespace {

constexpr int kListX = 10;
constexpr int kListY = 35;
constexpr int kListWidth = 150;
constexpr int kListHeight = 333;
constexpr int kScrollBarWidth = 20;
constexpr int kHeadingY = 8;
constexpr int kReadingHeadingX = 110;

constexpr int kRightX = 205;
constexpr int kChartY = 10;
constexpr int kPortionY = 205;
constexpr int kPortionCaptionWidth = 65;
constexpr int kPortionFieldX = 270;
constexpr int kPortionFieldWidth = 130;
constexpr int kFirstButtonY = 250;
constexpr int kButtonPitch = 42;

// A row marked by its text colour (a reading that did not grow) keeps the mark while selected,
// as the row just added always is: its highlight takes that colour.
class MarkedRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // The base class fills the option first, so the colours set here replace the style's default
  // highlight. Rows with no foreground role keep the normal highlight.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant mark = index.data(Qt::ForegroundRole);
    if (!mark.isValid()) return;
    option->palette.setColor(QPalette::Highlight, mark.value<QBrush>().color());
    // White text stays readable on the marked colour now used as the highlight.
    option->palette.setColor(QPalette::HighlightedText, Qt::white);
  }
};

}  // namespace

TankPage::TankPage(FormModel& form, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TankPage"));

  makeCaption(this, "textLitres", tx("TankPage", "Литры"), {kListX + 5, kHeadingY, 80, kFieldHeight});
  // Only this caption is kept in a member; the litres caption is left to its parent.
  tankReadingUnit_ = makeCaption(this, "textN", "N", {kReadingHeadingX, kHeadingY, 50, kFieldHeight});

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("Portion_listbox"));
  list_->setGeometry(kListX, kListY, kListWidth, kListHeight);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The list's own vertical bar stays hidden; scrollBar_ stands beside the list and mirrors it.
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setPointSize(list_, kListFont);
  list_->setItemDelegate(new MarkedRowDelegate(list_));

  // The list's own bar is off; this one stands beside it and the two follow each other.
  scrollBar_ = new QScrollBar(Qt::Vertical, this);
  scrollBar_->setObjectName(QStringLiteral("PortionScrollbar"));
  // The bar sits flush against the list's right edge: x = 10 + 150 = 160, with the same top and
  // height as the list.
  scrollBar_->setGeometry(kListX + kListWidth, kListY, kScrollBarWidth, kListHeight);
  QScrollBar* inner = list_->verticalScrollBar();
  // The range is copied once here; later changes arrive through rangeChanged.
  scrollBar_->setRange(inner->minimum(), inner->maximum());
  // The page step is copied only when the range changes, so the thumb size follows the list
  // whenever rows are added or removed.
  connect(inner, &QScrollBar::rangeChanged, scrollBar_, [this, inner](int min, int max) {
    scrollBar_->setRange(min, max);
    scrollBar_->setPageStep(inner->pageStep());
  });
  // The two bars follow each other both ways. QScrollBar::setValue emits valueChanged only when
  // the value actually changes, so the echo stops after one round.
  connect(inner, &QScrollBar::valueChanged, scrollBar_, &QScrollBar::setValue);
  connect(scrollBar_, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);

  chart_ = new ChartCanvas(this);
  chart_->move(kRightX, kChartY);

  auto* textPortion =
      makeCaption(this, "textPortion", tx("TankPage", "Порция:"), {kRightX - 5, kPortionY, kPortionCaptionWidth, kFieldHeight});
  auto* portionEntry = makeEntry(this, "PortionEntry",
                                 {kPortionFieldX, kPortionY, kPortionFieldWidth, kFieldHeight}, Qt::AlignHCenter);
  tie(textPortion, portionEntry);
  // The bound field is the text that TankController reads as Field::portionLitres when a row is
  // added.
  form.bindText(Field::portionLitres, portionEntry);

  addRowButton_ = makeButton(this, "btnPortion", tx("TankPage", "Начать"), {kRightX, kFirstButtonY, kButtonWidth, kButtonHeight});
  // Button tops go down by kButtonPitch: 250, 292 and 334.
  deleteRowButton_ = makeButton(this, "btnPortionDel", tx("TankPage", "Удалить"),
                              {kRightX, kFirstButtonY + kButtonPitch, kButtonWidth, kButtonHeight});
  // Grey while the table is empty: nothing to delete.
  setButtonLook(deleteRowButton_, QColor(colours::kIdle), QColor(colours::kIdle));
  saveTableButton_ = makeButton(this, "btnSaveLog", tx("TankPage", "Сохранить"),
                           {kRightX, kFirstButtonY + 2 * kButtonPitch, kButtonWidth, kButtonHeight});

  // Quicker than the mouse with fuel on the hands: Enter in the portion field presses
  // "Начать"/"Добавить"; Ctrl+S is the "Таблица" menu's.
  connect(portionEntry, &QLineEdit::returnPressed, addRowButton_, &QPushButton::click);
  setLiveToolTip(addRowButton_, tx("TankPage", "Enter в поле «Порция»"));
  setLiveToolTip(saveTableButton_, tx("TankPage", "Сохранить таблицу (Ctrl+S)"));
}

}  // namespace orv
