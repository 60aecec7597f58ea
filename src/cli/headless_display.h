#pragma once
// The form without a window: keeps every value the operations write so that the very same
// search, poll, write and calibration code runs from the command line.
//
// Thread rule: called only by the thread that runs the operations (the command's own thread), so
// nothing here is shared and no lock is needed.

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "link/display.h"

namespace orv::cli {

class HeadlessDisplay : public Display {
 public:
  // The form as the window starts: the first entry of each combo box, the default line speed.
  HeadlessDisplay();

  void showBanner(Banner state) override;
  void setFindLook(FindLook) override {}
  void setLabel(Label label, const QString& text) override { labels_[label] = text; }
  void setLevelBar(double value) override;
  QString text(Field field) override;
  void setText(Field field, const QString& text) override { texts_[field] = text; }
  int number(Field field) override;
  void setNumber(Field field, int value) override { numbers_[field] = value; }
  void setShown(Control, bool) override {}
  void setEntries(Field field, const QStringList& entries) override;
  void applyFamilyLayout(SensorFamily) override {}
  void searchReport(const QStringList& lines) override { searchLines_ = lines; }
  void searchOutcomes(const std::vector<PortTrial>& trials) override { searchTrials_ = trials; }

  // Banner state now (0 before the first), and every state in order.
  Banner banner() const { return banner_; }
  const std::vector<Banner>& banners() const { return banners_; }
  // Live labels; nothing when the operations never set it.
  std::optional<QString> label(Label label) const;
  // Forgets the live labels, so that a poll pass shows which ones it set.
  void clearLabels() { labels_.clear(); }
  double levelBar() const { return levelBar_; }
  QStringList entries(Field field) const;
  // What the last search met on each port it tried ("ttyS0: не отвечает"); empty after a find.
  const QStringList& searchLines() const { return searchLines_; }
  // The same, as values.
  const std::vector<PortTrial>& searchTrials() const { return searchTrials_; }

  // Called after every banner change and level bar change (the flash reports progress with them).
  void onBanner(std::function<void(Banner)> observer) { bannerObserver_ = std::move(observer); }
  void onLevelBar(std::function<void(double)> observer) { barObserver_ = std::move(observer); }

 private:
  Banner banner_ = Banner::None;
  std::vector<Banner> banners_;
  double levelBar_ = 0;
  std::map<Label, QString> labels_;
  std::map<Field, QString> texts_;
  std::map<Field, int> numbers_;
  std::map<Field, QStringList> entries_;
  QStringList searchLines_;
  std::vector<PortTrial> searchTrials_;
  std::function<void(Banner)> bannerObserver_;
  std::function<void(double)> barObserver_;
};

}  // namespace orv::cli
