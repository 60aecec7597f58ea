/*
 * Shows the exchange log. The tap is attached in showEvent and detached in hideEvent and the
 * destructor. Each tap line crosses from the link thread to the UI thread by a queued call to
 * append, which formats it, keeps it in a bounded deque and adds it to the read-only view. Pause
 * and the filter affect only what the view shows: lines_ keeps every line, and refill rebuilds the
 * view from it. save writes the view's lines with writeFileAtomically and reports a failure
 * through the replaceable message function.
 */
#include "ui/exchange_log_window.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/atomic_file.h"
#include "ui/live_texts.h"

namespace orv {
namespace {

constexpr UiText kTitle = tx("ExchangeLogWindow", "Журнал обмена");

// An empty result means the user cancelled, and save then returns without writing.
QString platformSaveDialog(QWidget* parent) {
  return QFileDialog::getSaveFileName(parent, tx("ExchangeLogWindow", "Сохранить журнал"),
                                      tx("ExchangeLogWindow", "журнал.txt"),
                                      tx("ExchangeLogWindow", "Текстовые файлы (*.txt);;Все файлы (*)"));
}

void showInformation(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox::information(parent, title, text);
}

}  // namespace

ExchangeLogWindow::ExchangeLogWindow(std::shared_ptr<ExchangeTap> tap, QWidget* parent)
    : QWidget(parent, Qt::Window),
      tap_(std::move(tap)),
      saveDialog_(platformSaveDialog),
      tell_(showInformation) {
  setObjectName(QStringLiteral("exchangeLogWindow"));
  setLiveWindowTitle(this, kTitle);
  resize(kWidth, kHeight);

  pause_ = new QPushButton(this);
  setLiveText(pause_, tx("ExchangeLogWindow", "Пауза"));
  pause_->setObjectName(QStringLiteral("btnLogPause"));
  pause_->setCheckable(true);
  auto* clear = new QPushButton(this);
  setLiveText(clear, tx("ExchangeLogWindow", "Очистить"));
  clear->setObjectName(QStringLiteral("btnLogClear"));
  filter_ = new QLineEdit(this);
  filter_->setObjectName(QStringLiteral("logFilterEntry"));
  setLivePlaceholder(filter_, tx("ExchangeLogWindow", "Фильтр"));
  filter_->setClearButtonEnabled(true);
  auto* saveButton = new QPushButton(this);
  setLiveText(saveButton, tx("ExchangeLogWindow", "Сохранить…"));
  saveButton->setObjectName(QStringLiteral("btnLogSave"));

  view_ = new QPlainTextEdit(this);
  view_->setObjectName(QStringLiteral("logView"));
  view_->setReadOnly(true);
  view_->setLineWrapMode(QPlainTextEdit::NoWrap);
  view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Same cap as lines_. The view holds only lines that passed the filter, so it never holds more.
  view_->setMaximumBlockCount(static_cast<int>(kMaxLines));

  auto* bar = new QHBoxLayout;
  bar->addWidget(pause_);
  bar->addWidget(clear);
  bar->addWidget(filter_, 1);
  bar->addWidget(saveButton);
  auto* column = new QVBoxLayout(this);
  column->addLayout(bar);
  column->addWidget(view_, 1);

  // While paused, the button reads "Продолжить".
  connect(pause_, &QPushButton::toggled, this, [this](bool paused) {
    setLiveText(pause_, paused ? tx("ExchangeLogWindow", "Продолжить") : tx("ExchangeLogWindow", "Пауза"));
    // Lines kept during the pause come into view at once.
    if (!paused) refill();
  });
  // Both the stored lines and the view are emptied, so a later refill after unpausing or a filter
  // change cannot bring old lines back.
  connect(clear, &QPushButton::clicked, this, [this] {
    lines_.clear();
    view_->clear();
  });
  // Each edit of the filter rebuilds the whole view from lines_, up to kMaxLines lines.
  connect(filter_, &QLineEdit::textChanged, this, [this] { refill(); });
  connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
}

// The tap holds a callback that captures `this`; detaching before destruction ends those calls.
ExchangeLogWindow::~ExchangeLogWindow() { tap_->detach(); }

void ExchangeLogWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Called on the link thread; the queued call is dropped if this window is gone by then.
  tap_->attach([this](const ExchangeLine& line) {
    // The line is copied into the lambda, so it lives until the UI thread runs the call.
    QMetaObject::invokeMethod(this, [this, line] { append(line); }, Qt::QueuedConnection);
  });
}

void ExchangeLogWindow::hideEvent(QHideEvent* event) {
  tap_->detach();
  QWidget::hideEvent(event);
}

void ExchangeLogWindow::append(const ExchangeLine& line) {
  QString text = exchangeLineText(line);
  lines_.push_back(text);
  // The 5001st line pushes the oldest one out, so lines_ never holds more than kMaxLines.
  if (lines_.size() > kMaxLines) lines_.pop_front();
  // While paused, a line is stored but not shown; unpausing runs refill.
  if (!pause_->isChecked() && passes(text)) view_->appendPlainText(text);
}

bool ExchangeLogWindow::passes(const QString& text) const {
  const QString wanted = filter_->text().trimmed();
  // An empty or whitespace-only filter lets every line through. Otherwise the check is a
  // case-insensitive substring match, so "rx" matches "RX".
  return wanted.isEmpty() || text.contains(wanted, Qt::CaseInsensitive);
}

void ExchangeLogWindow::refill() {
  QStringList shown;
  for (const QString& line : lines_)
    if (passes(line)) shown << line;
  // setPlainText replaces the whole view, then the cursor moves to the end so the newest lines are
  // in sight.
  view_->setPlainText(shown.join(QLatin1Char('\n')));
  view_->moveCursor(QTextCursor::End);
}

QStringList ExchangeLogWindow::shownLines() const {
  const QString all = view_->toPlainText();
  // Splitting an empty string gives one empty element, so an empty view is returned as no lines
  // rather than [""].
  return all.isEmpty() ? QStringList{} : all.split(QLatin1Char('\n'));
}

void ExchangeLogWindow::save() {
  const QString path = saveDialog_(this);
  if (path.isEmpty()) return;
  QByteArray text = shownLines().join(QLatin1Char('\n')).toUtf8();
  // A trailing newline is added only when there is text, so an empty view saves an empty file.
  if (!text.isEmpty()) text += '\n';
  // The message is the translated lead line followed by fileWriteErrorText's reason for the path.
  if (const FileWriteError error = writeFileAtomically(path, text); error != FileWriteError::None)
    tell_(this, kTitle, tx("ExchangeLogWindow", "Не удалось сохранить журнал:\n").text() + fileWriteErrorText(error, path));
}

}  // namespace orv
