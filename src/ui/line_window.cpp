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

namespace orv {
namespace {

constexpr int kLowestAddress = 1;
constexpr int kHighestAddress = 255;
constexpr int kDefaultFrom = 1;
constexpr int kDefaultTo = 254;
constexpr int kWidth = 560;
constexpr int kHeight = 420;

QString readingText(const std::optional<LineReading>& reading, int column) {
  if (!reading) return QStringLiteral("—");
  switch (column) {
    case LineWindow::kColumnLevel: return QString::number(reading->level);
    case LineWindow::kColumnCounter: return QString::number(reading->counter);
    case LineWindow::kColumnTemperature: return QString::number(reading->temperature);
    default: return {};
  }
}

QString pagedName(SensorFamily family) {
  return family == SensorFamily::Digital ? QStringLiteral("цифровой датчик") : QStringLiteral("аналоговый датчик");
}

}  // namespace

LineWindow::LineWindow(Hooks hooks, QWidget* parent) : QWidget(parent, Qt::Window), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("lineWindow"));
  setWindowTitle(QStringLiteral("Датчики на линии"));
  resize(kWidth, kHeight);

  auto* portCaption = new QLabel(QStringLiteral("Порт:"), this);
  port_ = new QComboBox(this);
  port_->setObjectName(QStringLiteral("linePort"));
  portCaption->setBuddy(port_);
  auto* fromCaption = new QLabel(QStringLiteral("Адреса с:"), this);
  from_ = new QSpinBox(this);
  from_->setObjectName(QStringLiteral("lineFrom"));
  from_->setRange(kLowestAddress, kHighestAddress);
  from_->setValue(kDefaultFrom);
  fromCaption->setBuddy(from_);
  auto* toCaption = new QLabel(QStringLiteral("по:"), this);
  to_ = new QSpinBox(this);
  to_->setObjectName(QStringLiteral("lineTo"));
  to_->setRange(kLowestAddress, kHighestAddress);
  to_->setValue(kDefaultTo);
  toCaption->setBuddy(to_);
  scan_ = new QPushButton(QStringLiteral("Искать"), this);
  scan_->setObjectName(QStringLiteral("lineScan"));

  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("lineProgress"));
  progress_->setAccessibleName(QStringLiteral("Проверяемый адрес"));
  progress_->setRange(kDefaultFrom, kDefaultTo);
  progress_->setValue(kDefaultFrom);
  progress_->setFormat(QStringLiteral("%v"));

  table_ = new QTableWidget(0, 5, this);
  table_->setObjectName(QStringLiteral("lineTable"));
  table_->setAccessibleName(QStringLiteral("Найденные датчики"));
  table_->setHorizontalHeaderLabels({QStringLiteral("Адрес"), QStringLiteral("Прошивка"), QStringLiteral("Уровень"),
                                     QStringLiteral("Счётчик"), QStringLiteral("Температура")});
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

  connect_ = new QPushButton(QStringLiteral("Подключить"), this);
  connect_->setObjectName(QStringLiteral("lineConnect"));
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("lineStatus"));
  auto* help = new QLabel(
      QStringLiteral("На одной линии RS-485 может работать несколько адресных датчиков, каждый со своим "
                     "сетевым адресом. Датчик DIGITAL или ANALOG отвечает на широковещательный адрес, "
                     "поэтому на линии он может быть только один."),
      this);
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
  QObject::connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    table_->selectRow(row);
    connectChosen();
  });
}

void LineWindow::refreshPorts() {
  const QString wanted = hooks_.preselected ? hooks_.preselected() : QString();
  if (!wanted.isEmpty() && port_->findText(wanted) < 0) port_->insertItem(0, wanted);
  if (const int index = port_->findText(wanted); index >= 0) port_->setCurrentIndex(index);
  if (hooks_.listPorts) hooks_.listPorts();
}

void LineWindow::showPorts(const std::vector<PortEntry>& entries) {
  // A scan keeps the port it runs on; the list waits for the next opening.
  if (scanning_) return;
  const QString kept = port_->currentText();
  port_->clear();
  for (const PortEntry& entry : entries) {
    port_->addItem(entry.name);
    port_->setItemData(port_->count() - 1, entry.details, Qt::ToolTipRole);
  }
  const QString wanted = hooks_.preselected ? hooks_.preselected() : QString();
  int index = port_->findText(wanted.isEmpty() ? kept : wanted);
  if (index < 0) index = port_->findText(kept);
  if (index >= 0) port_->setCurrentIndex(index);
}

void LineWindow::showEvent(QShowEvent* event) {
  if (!scanning_) refreshPorts();
  QWidget::showEvent(event);
}

void LineWindow::closeEvent(QCloseEvent* event) {
  if (scanning_ && hooks_.stopScan) hooks_.stopScan();
  QWidget::closeEvent(event);
}

void LineWindow::setScanning(bool on) {
  scanning_ = on;
  scan_->setText(on ? QStringLiteral("Остановить") : QStringLiteral("Искать"));
  port_->setEnabled(!on);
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
  if (from > to) {
    status_->setText(QStringLiteral("Начальный адрес больше конечного"));
    return;
  }
  if (!hooks_.startScan || !hooks_.startScan(port_->currentText(), from, to)) {
    status_->setText(QStringLiteral("Порт занят другой операцией, повторите позже"));
    return;
  }
  scannedPort_ = port_->currentText();
  progress_->setRange(from, to);
  progress_->setValue(from);
  status_->setText(QStringLiteral("Поиск…"));
  setScanning(true);
}

void LineWindow::scanTrying(int address) { progress_->setValue(address); }

void LineWindow::scanFinished(const LineScan& scan, bool portFailed) {
  setScanning(false);
  table_->setRowCount(0);
  for (const LineSensor& sensor : scan.sensors) {
    const int row = table_->rowCount();
    table_->insertRow(row);
    fillRow(row, sensor);
  }
  if (table_->rowCount() > 0) table_->selectRow(0);
  QString text = scan.sensors.empty() ? QStringLiteral("Датчики не найдены")
                                      : QStringLiteral("Найдено датчиков: %1").arg(scan.sensors.size());
  if (scan.stopped) text += QStringLiteral(" (поиск остановлен)");
  if (portFailed) text += QStringLiteral(" — порт недоступен");
  if (!scan.garbled.empty()) {
    QStringList addresses;
    for (const std::uint8_t a : scan.garbled) addresses << QString::number(a);
    text += QStringLiteral("; ответ искажён на адресах %1").arg(addresses.join(QStringLiteral(", ")));
  }
  status_->setText(text);
}

int LineWindow::rowOf(const LineSensor& sensor) const {
  for (int row = 0; row < table_->rowCount(); ++row) {
    const QTableWidgetItem* item = table_->item(row, kColumnAddress);
    if (item && item->data(Qt::UserRole).toInt() == sensor.address) return row;
  }
  return -1;
}

void LineWindow::fillRow(int row, const LineSensor& sensor) {
  const bool addressed = sensor.family == SensorFamily::Addressed;
  auto* address = new QTableWidgetItem(addressed ? QString::number(sensor.address) : QStringLiteral("—"));
  address->setData(Qt::UserRole, addressed ? sensor.address : 0);
  table_->setItem(row, kColumnAddress, address);
  table_->setItem(row, kColumnFirmware,
                  new QTableWidgetItem(addressed ? QString::number(sensor.firmware) : pagedName(sensor.family)));
  for (const int column : {kColumnLevel, kColumnCounter, kColumnTemperature})
    table_->setItem(row, column, new QTableWidgetItem(readingText(sensor.reading, column)));
}

void LineWindow::sensorRead(const LineSensor& sensor) {
  const int row = rowOf(sensor);
  if (row >= 0) fillRow(row, sensor);
}

void LineWindow::connectChosen() {
  if (scanning_) return;
  const int row = table_->currentRow();
  const QTableWidgetItem* item = row >= 0 ? table_->item(row, kColumnAddress) : nullptr;
  const int address = item ? item->data(Qt::UserRole).toInt() : 0;
  if (address == 0) {
    // A paged sensor has no address to ask for: the main window's search connects it.
    status_->setText(QStringLiteral("Выберите адресный датчик"));
    return;
  }
  if (!hooks_.connectSensor || !hooks_.connectSensor(scannedPort_, address))
    status_->setText(QStringLiteral("Порт занят другой операцией, повторите позже"));
  else
    status_->setText(QStringLiteral("Подключение к датчику %1…").arg(address));
}

}  // namespace orv
