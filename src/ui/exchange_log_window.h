#pragma once
// "Журнал обмена": every frame the monitor sends and receives, as it happens, with its time, its
// direction, the port, the bytes and their meaning. It listens to the tap only while shown, so a
// closed log costs the line nothing. It keeps the newest kMaxLines lines.
//
// Thread rule: UI thread only; the tap's lines are handed over through queued calls.

#include <QString>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>

#include "link/exchange_tap.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orv {

class ExchangeLogWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::size_t kMaxLines = 5000;
  static constexpr int kWidth = 760;
  static constexpr int kHeight = 420;

  // Return at once in tests; the defaults are the platform's modal dialogs.
  using SaveDialog = std::function<QString(QWidget* parent)>;
  using Message = std::function<void(QWidget* parent, const QString& title, const QString& text)>;

  ExchangeLogWindow(std::shared_ptr<ExchangeTap> tap, QWidget* parent = nullptr);
  ~ExchangeLogWindow() override;

  void setSaveDialog(SaveDialog dialog) { saveDialog_ = std::move(dialog); }
  void setMessage(Message message) { tell_ = std::move(message); }

  // Adds a line as if the tap had told it (also what the tap's queued calls run).
  void append(const ExchangeLine& line);
  // The lines the filter lets through, oldest first, as the view shows them.
  QStringList shownLines() const;
  // "Сохранить…": the shown lines as a UTF-8 text file.
  void save();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  bool passes(const QString& text) const;
  void refill();

  std::shared_ptr<ExchangeTap> tap_;
  std::deque<QString> lines_;  // newest last, at most kMaxLines
  QPlainTextEdit* view_ = nullptr;
  QLineEdit* filter_ = nullptr;
  QPushButton* pause_ = nullptr;
  SaveDialog saveDialog_;
  Message tell_;
};

}  // namespace orv
