#pragma once
// "Датчики на линии": scans the addresses of one port for ADDRESSED sensors, lists them with their
// readings, and connects the monitor to the one chosen. The window only shows and asks; the monitor
// runs the scan and the connection on the link thread through the hooks.
//
// Thread rule: UI thread only; the monitor hands the link thread's results over with queued calls.

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

#include "link/line_scan.h"
#include "ui/middle_elided.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace orv {

class LineWindow : public QWidget {
  Q_OBJECT
 public:
  struct PortEntry {
    QString name;
    QString details;  // what is known of the adapter; the entry's tooltip
  };
  struct Hooks {
    // Asks for the openable ports in search order; they come back through showPorts. Opening
    // ports is the link thread's work, never the window's. False when the link cannot take it now.
    std::function<bool()> listPorts;
    // The port to preselect: the connected sensor's, or the search's fixed port.
    std::function<QString()> preselected;
    // The connected sensor's port; empty when none is connected. A scan then runs there.
    std::function<QString()> connectedPort;
    // Starts a scan; false when the link cannot take it now.
    std::function<bool(const QString& port, int from, int to)> startScan;
    std::function<void()> stopScan;
    // Connects to the sensor at the address; false when the link cannot take it now.
    std::function<bool(const QString& port, int address)> connectSensor;
  };

  static constexpr int kColumnAddress = 0;
  static constexpr int kColumnFirmware = 1;
  static constexpr int kColumnLevel = 2;
  static constexpr int kColumnCounter = 3;
  static constexpr int kColumnTemperature = 4;

  explicit LineWindow(Hooks hooks, QWidget* parent = nullptr);

  // Asks for the port list again (at every opening of the window); until it comes, the list holds
  // the preselected port.
  void refreshPorts();
  // The port list the link thread made.
  void showPorts(const std::vector<PortEntry>& entries);
  // The scan asks this address now.
  void scanTrying(int address);
  // The scan of `port` ended (stopped, finished or the port failed) with what it found.
  void scanFinished(const QString& port, const LineScan& scan, bool portFailed);
  // The monitor's connection changed: the connected sensor's port and address, or an empty port.
  void connectionChanged(const QString& port, int address);
  // A new reading of one sensor of the table.
  void sensorRead(const LineSensor& sensor);
  bool scanning() const { return scanning_; }

  MiddleElidedCombo* portCombo() const { return port_; }
  // The port the table's sensors were found on: where "Подключить" connects.
  QString scannedPort() const { return scannedPort_; }
  QSpinBox* fromBox() const { return from_; }
  QSpinBox* toBox() const { return to_; }
  QPushButton* scanButton() const { return scan_; }
  QPushButton* connectButton() const { return connect_; }
  QProgressBar* progressBar() const { return progress_; }
  QTableWidget* table() const { return table_; }
  QLabel* statusLabel() const { return status_; }

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void scanPressed();
  void connectChosen();
  void setScanning(bool on);
  // The combo follows the connected port and is locked while there is one.
  void followConnectedPort();
  void showConnectedPort(const QString& port);
  void showProgressFormat();
  // Shows the status the function composes, and composes it again after a language switch.
  void say(std::function<QString()> status);
  int rowOf(const LineSensor& sensor) const;
  void fillRow(int row, const LineSensor& sensor);

  Hooks hooks_;
  MiddleElidedCombo* port_ = nullptr;
  QSpinBox* from_ = nullptr;
  QSpinBox* to_ = nullptr;
  QPushButton* scan_ = nullptr;
  QPushButton* connect_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTableWidget* table_ = nullptr;
  QLabel* status_ = nullptr;
  std::function<QString()> statusText_;
  bool scanning_ = false;
  QString scannedPort_;  // the port the table's sensors are on
  QString connectedPort_;
  int pendingAddress_ = 0;  // asked to connect, not connected yet
};

}  // namespace orv
