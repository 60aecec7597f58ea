#include "ui/tab_order.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace orv {
namespace {

struct Placed {
  QWidget* widget;
  QPoint at;
};

bool takesTab(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }

// A control inside another control that takes focus (a spin box's line edit) is that control's.
bool partOfAnother(const QWidget* w, const QWidget& page) {
  for (const QWidget* p = w->parentWidget(); p && p != &page; p = p->parentWidget())
    if (takesTab(p)) return true;
  return false;
}

}  // namespace

void orderTabsByPlace(QWidget& page) {
  std::vector<Placed> controls;
  for (QWidget* w : page.findChildren<QWidget*>()) {
    if (!takesTab(w) || partOfAnother(w, page)) continue;
    controls.push_back({w, w->mapTo(&page, QPoint(0, 0))});
  }
  std::sort(controls.begin(), controls.end(), [](const Placed& a, const Placed& b) {
    return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
  });
  // Rows: each starts at the highest control not yet placed; then left to right.
  for (auto row = controls.begin(); row != controls.end();) {
    const int top = row->at.y();
    const auto end = std::find_if(row, controls.end(), [top](const Placed& p) { return p.at.y() - top >= kSameRow; });
    std::stable_sort(row, end, [](const Placed& a, const Placed& b) { return a.at.x() < b.at.x(); });
    row = end;
  }
  for (std::size_t i = 1; i < controls.size(); ++i) QWidget::setTabOrder(controls[i - 1].widget, controls[i].widget);
}

}  // namespace orv
