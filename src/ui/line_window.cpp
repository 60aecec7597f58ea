/*
 * LineWindow runs an address scan of an RS-485 line and lets the user connect to a found addressed
 * sensor. It reaches the rest of the program only through hooks_, whose function objects are each
 * tested before they are called, and it is driven back through scanTrying, scanFinished,
 * sensorRead, showPorts and connectionChanged. While scanning_ is set, the port list, address
 * range and Connect button are frozen. Status lines are kept as closures rather than as text, so a
 * language change can render them again along with the paged-sensor and garbled rows of the table.
 */
#include "ui/line_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/live_texts.h"

namespace orv {
namespace {

// The spin boxes accept addresses 1 to 255; by default a scan covers 1 to 254.
constexpr int kLowestAddress = 1;
constexpr int kHighestAddress = 255;
constexpr int kDefaultFrom = 1;
constexpr int kDefaultTo = 254;
constexpr int kWidth = 560;
constexpr int kHeight = 420;

QString readingText(const std::optional<LineReading>& reading, int column) {
  // A sensor with no reading shows a dash in each reading column; any other column gets an empty
  // text.
  if (!reading) return QStringLiteral("—");
  switch (column) {
    case LineWindow::kColumnLevel: return QString::number(reading->level);
    case LineWindow::kColumnCounter: return QString::number(reading->counter);
    case LineWindow::kColumnTemperature: return QString::number(reading->temperature);
    default: return {};
  }
}

QString pagedName(SensorFamily family) {
  return family == SensorFamily::Digital ? tx("LineWindow", "цифровой датчик").text()
                                         : tx("LineWindow", "аналоговый датчик").text();
}

// The role of the firmware cell that keeps a paged sensor's family, to name it again in another
// language.
constexpr int kFamilyRole = Qt::UserRole + 1;

// The role of the address cell of an address whose answers were garbled: it holds the address,
// and there is no one sensor there to connect to.
constexpr int kGarbledRole = Qt::UserRole + 2;

QString garbledText(int address) {
  return tx("LineWindow", "возможно, несколько датчиков с адресом %1").text().arg(address);
}

// The address cell stores 0 in UserRole, like a paged sensor, and the address itself under
// kGarbledRole. The explanation spans the columns from firmware through temperature.
void addGarbledRow(QTableWidget* table, int address) {
  const int row = table->rowCount();
  table->insertRow(row);
  auto* cell = new QTableWidgetItem(QString::number(address));
  cell->setData(Qt::UserRole, 0);
  cell->setData(kGarbledRole, address);
  table->setItem(row, LineWindow::kColumnAddress, cell);
  table->setItem(row, LineWindow::kColumnFirmware, new QTableWidgetItem(garbledText(address)));
  table->setSpan(row, LineWindow::kColumnFirmware, 1, LineWindow::kColumnTemperature - LineWindow::kColumnFirmware + 1);
}

// Shared by a refused scan start and a refused connect.
constexpr UiText kPortBusy = tx("LineWindow", "Порт занят другой операцией, повторите позже");
// %v is the address asked now, %m the last one.
// %m would be the count of steps, one less than the last address.
constexpr UiText kProgress = tx("LineWindow", "Адрес %v из %1");

}  // namespace

LineWindow::LineWindow(Hooks hooks, QWidget* parent) : QWidget(parent, Qt::Window), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("lineWindow"));
  setLiveWindowTitle(this, tx("LineWindow", "Датчики на линии"));
  resize(kWidth, kHeight);

  auto* portCaption = new QLabel(this);
  setLiveText(portCaption, tx("LineWindow", "Порт:"));
  port_ = new MiddleElidedCombo(this);
  port_->setObjectName(QStringLiteral("linePort"));
  portCaption->setBuddy(port_);
  auto* fromCaption = new QLabel(this);
  setLiveText(fromCaption, tx("LineWindow", "Адреса с:"));
  from_ = new QSpinBox(this);
  from_->setObjectName(QStringLiteral("lineFrom"));
  from_->setRange(kLowestAddress, kHighestAddress);
  from_->setValue(kDefaultFrom);
  fromCaption->setBuddy(from_);
  auto* toCaption = new QLabel(this);
  setLiveText(toCaption, tx("LineWindow", "по:"));
  to_ = new QSpinBox(this);
  to_->setObjectName(QStringLiteral("lineTo"));
  to_->setRange(kLowestAddress, kHighestAddress);
  to_->setValue(kDefaultTo);
  toCaption->setBuddy(to_);
  scan_ = new QPushButton(this);
  setLiveText(scan_, tx("LineWindow", "Искать"));
  scan_->setObjectName(QStringLiteral("lineScan"));

  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("lineProgress"));
  setLiveAccessibleName(progress_, tx("LineWindow", "Проверяемый адрес"));
  // The starting range matches the default spin box values until the first scan sets the real
  // range.
  progress_->setRange(kDefaultFrom, kDefaultTo);
  progress_->setValue(kDefaultFrom);
  showProgressFormat();

  table_ = new QTableWidget(0, 5, this);
  table_->setObjectName(QStringLiteral("lineTable"));
  setLiveAccessibleName(table_, tx("LineWindow", "Найденные датчики"));
  setLiveHeaders(table_, {tx("LineWindow", "Адрес"), tx("LineWindow", "Прошивка"), tx("LineWindow", "Уровень"),
                         tx("LineWindow", "Счётчик"), tx("LineWindow", "Температура")});
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

  connect_ = new QPushButton(this);
  setLiveText(connect_, tx("LineWindow", "Подключить"));
  connect_->setObjectName(QStringLiteral("lineConnect"));
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("lineStatus"));
  auto* help = new QLabel(this);
  setLiveText(help, tx("LineWindow",
                       "На одной линии RS-485 может работать несколько адресных датчиков, каждый со своим "
                       "сетевым адресом. Цифровой или аналоговый датчик отвечает на широковещательный адрес, "
                       "поэтому на линии он может быть только один."));
  help->setObjectName(QStringLiteral("lineHelp"));
  help->setWordWrap(true);

  auto* top = new QHBoxLayout;
  top->addWidget(portCaption);
  top->addWidget(port_, 1);
  top->addWidget(fromCaption);
  top->addWidget(from_);
  top->addWidget(toCaption);
  top->addWidget(to_);
  top->addWidget(scan_);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(status_, 1);
  bottom->addWidget(connect_);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addWidget(progress_);
  all->addWidget(table_, 1);
  all->addLayout(bottom);
  all->addWidget(help);

  QObject::connect(scan_, &QPushButton::clicked, this, [this] { scanPressed(); });
  QObject::connect(connect_, &QPushButton::clicked, this, [this] { connectChosen(); });
  // A double-click selects the row first, because connectChosen reads the current row.
  QObject::connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    table_->selectRow(row);
    connectChosen();
  });
}

// The connected port is applied first, then the preselected port is inserted at the top if missing
// and selected. listPorts is called last, after the combo already shows the wanted port.
void LineWindow::refreshPorts() {
  followConnectedPort();
  const QString wanted = hooks_.preselected ? hooks_.preselected() : QString();
  if (!wanted.isEmpty() && port_->findText(wanted) < 0) port_->insertItem(0, wanted);
  if (const int index = port_->findText(wanted); index >= 0) port_->setCurrentIndex(index);
  if (hooks_.listPorts) hooks_.listPorts();
}

void LineWindow::showPorts(const std::vector<PortEntry>& entries) {
  // A scan keeps the port it runs on; the list waits for the next opening.
  if (scanning_) return;
  // Taken before clear, which empties the current text.
  const QString kept = port_->currentText();
  port_->clear();
  for (const PortEntry& entry : entries) {
    port_->addItem(entry.name);
    port_->setItemData(port_->count() - 1, entry.details, Qt::ToolTipRole);
  }
  const QString wanted = hooks_.preselected ? hooks_.preselected() : QString();
  // Prefers the preselected port if it is listed, otherwise the previous choice. If neither is
  // found, the combo keeps the first added entry, which QComboBox selects when filling an empty
  // list.
  int index = port_->findText(wanted.isEmpty() ? kept : wanted);
  if (index < 0) index = port_->findText(kept);
  if (index >= 0) port_->setCurrentIndex(index);
  // Applied last so that a connected port wins over both choices, inserted at the top if the list
  // lacks it.
  followConnectedPort();
}

void LineWindow::followConnectedPort() { showConnectedPort(hooks_.connectedPort ? hooks_.connectedPort() : QString()); }

void LineWindow::showConnectedPort(const QString& port) {
  connectedPort_ = port;
  // During a scan the port is only remembered; the combo's selection is left alone.
  if (!connectedPort_.isEmpty() && !scanning_) {
    if (port_->findText(connectedPort_) < 0) port_->insertItem(0, connectedPort_);
    port_->setCurrentIndex(port_->findText(connectedPort_));
  }
  // While a sensor is connected the scan can only run on its port.
  port_->setEnabled(!scanning_ && connectedPort_.isEmpty());
}

void LineWindow::connectionChanged(const QString& port, int address) {
  // The pending address is copied before it is cleared so the failure message can still name it.
  const bool wasPending = pendingAddress_ != 0;
  const int pending = pendingAddress_;
  // Success counts only for the address this window asked for; a connection to any other address
  // leaves the pending request as it is.
  if (!port.isEmpty() && address == pendingAddress_) {
    pendingAddress_ = 0;
    say([address] { return tx("LineWindow", "Подключено: датчик %1").text().arg(address); });
  } else if (port.isEmpty() && wasPending) {
    pendingAddress_ = 0;
    say([pending] { return tx("LineWindow", "Не удалось подключиться к датчику %1").text().arg(pending); });
  }
  // The banner comes before the state follows it, so the port said here is the one that counts.
  showConnectedPort(port);
}

// Only %1 is filled here, with the maximum; QProgressBar fills %v with the current value. A range
// of 10..20 at 12 shows 12 and 20.
void LineWindow::showProgressFormat() { progress_->setFormat(kProgress.text().arg(progress_->maximum())); }

void LineWindow::showEvent(QShowEvent* event) {
  // During a scan the port list is left as it stands.
  if (!scanning_) refreshPorts();
  QWidget::showEvent(event);
}

void LineWindow::closeEvent(QCloseEvent* event) {
  // Closing the window stops a running scan, so no scan goes on with its window gone.
  if (scanning_ && hooks_.stopScan) hooks_.stopScan();
  QWidget::closeEvent(event);
}

// One button starts and stops the scan. followConnectedPort works the port combo's enabled state
// out again, and Connect stays disabled while scanning.
void LineWindow::setScanning(bool on) {
  scanning_ = on;
  setLiveText(scan_, on ? tx("LineWindow", "Остановить") : tx("LineWindow", "Искать"));
  followConnectedPort();
  from_->setEnabled(!on);
  to_->setEnabled(!on);
  connect_->setEnabled(!on);
}

void LineWindow::scanPressed() {
  if (scanning_) {
    if (hooks_.stopScan) hooks_.stopScan();
    return;
  }
  const int from = from_->value();
  const int to = to_->value();
  // Rejected before the hook is called; equal bounds are allowed and scan one address.
  if (from > to) {
    say([] { return tx("LineWindow", "Начальный адрес больше конечного").text(); });
    return;
  }
  // A missing hook and a refused start both report a busy port and leave the progress bar as it
  // was.
  if (!hooks_.startScan || !hooks_.startScan(port_->currentText(), from, to)) {
    say([] { return kPortBusy.text(); });
    return;
  }
  // The range is set before the format, so %1 shows the new upper bound.
  progress_->setRange(from, to);
  showProgressFormat();
  progress_->setValue(from);
  say([] { return tx("LineWindow", "Поиск…").text(); });
  setScanning(true);
}

void LineWindow::scanTrying(int address) { progress_->setValue(address); }

void LineWindow::scanFinished(const QString& port, const LineScan& scan, bool portFailed) {
  // The link scans the connected sensor's port whatever the combo said when the scan was asked.
  scannedPort_ = port;
  setScanning(false);
  table_->setRowCount(0);
  // In address order, an address with garbled answers where its sensor would stand.
  auto garbledRow = scan.garbled.begin();
  const auto garbledUpTo = [&](int address) {
    for (; garbledRow != scan.garbled.end() && *garbledRow <= address; ++garbledRow) addGarbledRow(table_, *garbledRow);
  };
  for (const LineSensor& sensor : scan.sensors) {
    if (sensor.family == SensorFamily::Addressed) garbledUpTo(sensor.address);
    const int row = table_->rowCount();
    table_->insertRow(row);
    fillRow(row, sensor);
  }
  // Garbled addresses after the last addressed sensor are appended at the end.
  garbledUpTo(kHighestAddress);
  // The first row is selected so that Connect works without a click.
  if (table_->rowCount() > 0) table_->selectRow(0);
  QStringList garbled;
  for (const std::uint8_t a : scan.garbled) garbled << QString::number(a);
  // The closure captures copies of the counts and lists, so it can be rendered again after a
  // language change.
  say([found = scan.sensors.size(), stopped = scan.stopped, portFailed, garbled] {
    QString text = found == 0 ? tx("LineWindow", "Датчики не найдены").text()
                              : txn("LineWindow", "Найдено %n датчиков").text(static_cast<int>(found));
    if (stopped) text += tx("LineWindow", " (поиск остановлен)").text();
    if (portFailed) text += tx("LineWindow", " — порт недоступен").text();
    if (!garbled.empty())
      text += tx("LineWindow", "; ответ искажён на адресах %1").text().arg(garbled.join(QStringLiteral(", ")));
    return text;
  });
}

// Matches by the address stored in UserRole and returns -1 when no row has it, so sensorRead drops
// readings for sensors the table does not show.
int LineWindow::rowOf(const LineSensor& sensor) const {
  for (int row = 0; row < table_->rowCount(); ++row) {
    const QTableWidgetItem* item = table_->item(row, kColumnAddress);
    if (item && item->data(Qt::UserRole).toInt() == sensor.address) return row;
  }
  return -1;
}

void LineWindow::fillRow(int row, const LineSensor& sensor) {
  const bool addressed = sensor.family == SensorFamily::Addressed;
  // A paged sensor shows a dash and stores 0, which connectChosen treats as no address to connect.
  auto* address = new QTableWidgetItem(addressed ? QString::number(sensor.address) : QStringLiteral("—"));
  address->setData(Qt::UserRole, addressed ? sensor.address : 0);
  table_->setItem(row, kColumnAddress, address);
  auto* firmware = new QTableWidgetItem(addressed ? QString::number(sensor.firmware) : pagedName(sensor.family));
  // The family is stored only for paged sensors, whose firmware cell holds a translated name that
  // changeEvent rebuilds.
  if (!addressed) firmware->setData(kFamilyRole, static_cast<int>(sensor.family));
  table_->setItem(row, kColumnFirmware, firmware);
  for (const int column : {kColumnLevel, kColumnCounter, kColumnTemperature})
    table_->setItem(row, column, new QTableWidgetItem(readingText(sensor.reading, column)));
}

void LineWindow::sensorRead(const LineSensor& sensor) {
  const int row = rowOf(sensor);
  if (row >= 0) fillRow(row, sensor);
}

// Renders the status now and keeps the closure for changeEvent to render again.
void LineWindow::say(std::function<QString()> status) {
  statusText_ = std::move(status);
  status_->setText(statusText_());
}

void LineWindow::connectChosen() {
  if (scanning_) return;
  const int row = table_->currentRow();
  const QTableWidgetItem* item = row >= 0 ? table_->item(row, kColumnAddress) : nullptr;
  // Checked before the address because a garbled row also stores 0 in UserRole; this gives the
  // specific message instead of the generic one.
  if (item && item->data(kGarbledRole).isValid()) {
    say([address = item->data(kGarbledRole).toInt()] { return garbledText(address); });
    return;
  }
  const int address = item ? item->data(Qt::UserRole).toInt() : 0;
  if (address == 0) {
    // A paged sensor has no address to ask for: the main window's search connects it.
    say([] { return tx("LineWindow", "Выберите адресный датчик").text(); });
    return;
  }
  // Connects on the port the last scan actually ran on, whatever the combo now shows.
  if (!hooks_.connectSensor || !hooks_.connectSensor(scannedPort_, address)) {
    say([] { return kPortBusy.text(); });
    return;
  }
  // Set only once the hook has accepted the request; connectionChanged reports the outcome and
  // clears it.
  pendingAddress_ = address;
  say([address] { return tx("LineWindow", "Подключение к датчику %1…").text().arg(address); });
}

void LineWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    if (statusText_) status_->setText(statusText_());
    showProgressFormat();
    // Re-translates only the cells built from text here: paged-sensor names from kFamilyRole and
    // garbled notes from kGarbledRole. Numeric cells need no change.
    for (int row = 0; row < table_->rowCount(); ++row) {
      QTableWidgetItem* firmware = table_->item(row, kColumnFirmware);
      if (firmware && firmware->data(kFamilyRole).isValid())
        firmware->setText(pagedName(static_cast<SensorFamily>(firmware->data(kFamilyRole).toInt())));
      const QTableWidgetItem* address = table_->item(row, kColumnAddress);
      if (firmware && address && address->data(kGarbledRole).isValid())
        firmware->setText(garbledText(address->data(kGarbledRole).toInt()));
    }
  }
  QWidget::changeEvent(event);
}

}  // namespace orv
