#pragma once
// The level readings of the poll, as the live display shows them, over the last ten minutes, with
// the moments the banner said "Стабилизирован". Fed by the window's display on every level label
// and banner change; the level chart window draws it.
//
// Recording is one append per poll into a bounded deque, whether the chart is open or not, so the
// chart shows the minutes before it was opened; with the chart closed nothing is drawn.
//
// Thread rule: UI thread only (the display carries every change there).

#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>
#include "link/banner.h"

namespace orv {

class LevelHistory : public QObject {
  Q_OBJECT
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::minutes kSpan{10};

  struct Sample {
    Clock::time_point at;
    double value = 0;
    bool afterGap = false;  // the connection was lost before it: no line from the previous one
  };

  explicit LevelHistory(QObject* parent = nullptr) : QObject(parent) {}

  // The level label's text: "1234", or "57%" for the ANALOG family.
  void levelShown(const QString& text, Clock::time_point at = Clock::now());
  // Banner states: 6 marks a settled reading; 1 (disconnected) starts a gap, and the "0" that
  // the disconnect then shows is no reading; 2 (connected) ends it.
  void bannerShown(Banner state, Clock::time_point at = Clock::now());

  const std::deque<Sample>& samples() const { return samples_; }
  const std::deque<Clock::time_point>& settled() const { return settled_; }

  // The other sensors of the line that the tank table records: each gets a line of its own, fed
  // by the poll's reading of it. `first` is the connected sensor's address, for the legend.
  struct Series {
    std::uint8_t address = 0;
    std::deque<Sample> samples;  // oldest first
    bool gapPending = false;
  };
  void setSensors(std::uint8_t first, const std::vector<std::uint8_t>& ticked);
  // A reading of another sensor of the line; kept only for a sensor set above.
  void otherLevelShown(std::uint8_t address, double value, Clock::time_point at = Clock::now());
  std::uint8_t firstAddress() const { return firstAddress_; }
  const std::vector<Series>& others() const { return others_; }

 signals:
  void changed();

 private:
  void forgetBefore(Clock::time_point oldest);

  std::deque<Sample> samples_;            // oldest first
  std::deque<Clock::time_point> settled_;  // oldest first
  std::uint8_t firstAddress_ = 0;
  std::vector<Series> others_;
  bool connected_ = false;
  bool gapPending_ = false;
};

// A level label's text as a number; nullopt for anything else (an empty label, a space).
std::optional<double> levelValue(const QString& text);

}  // namespace orv
