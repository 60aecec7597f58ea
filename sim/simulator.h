#pragma once
// A fuel level sensor on a pseudo-terminal: tests start one inside their process, open its port
// path with the real serial code, and read back the simulator's log and state.
//
// Thread rule: the constructor starts one serving thread that reads the line and answers; every
// public member may be called from any thread (state under one mutex, the line under another,
// the log under its own).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "protocol/bytes.h"
#include "sim/addressed_sensor.h"
#include "sim/bootloader_model.h"
#include "sim/frame_splitter.h"
#include "sim/paged_sensor.h"
#include "sim/pour.h"
#include "sim/pty_endpoint.h"
#include "sim/sim_faults.h"
#include "sim/sim_family.h"
#include "sim/sim_log.h"

namespace orv {

struct SimulatorOptions {
  SimFamily family = SimFamily::Addressed;
  std::uint8_t address = 1;    // ADDRESSED network address; DIGITAL page-2 address
  std::uint8_t firmware = 195;  // ADDRESSED: below 195 the status record is 24 bytes
  int speed = 19200;           // bytes heard while the line is set to another speed are ignored
  std::string linkPath;        // when set, a symbolic link to the slave, removed at the end
  std::string password = "12345678";
  WriteGuard writeGuard{0x5A, 0xA5, 0x3C};
  bool pacing = false;         // answers leave byte by byte at the line speed
  // ADDRESSED: more sensors on the same line at these addresses (none by default). A request
  // that several answer with different bytes collides into one mixed byte; identical answers
  // (two sensors at one address asked for their firmware) come through as one.
  std::vector<std::uint8_t> moreOnLine;
  bool echo = false;           // every byte heard goes back at once, as a two-wire adapter does
};

// One more ADDRESSED sensor of a line.
struct SimulatedLineSensor {
  AddressedSensor sensor;
  Readings readings;
};

class SensorSimulator {
 public:
  struct Calibration {
    std::uint32_t empty;
    std::uint32_t full;
  };

  // Opens the pty and starts serving; throws std::system_error when no pty can be had.
  explicit SensorSimulator(SimulatorOptions options = {});
  ~SensorSimulator();  // stops, joins, closes the line, removes the link
  SensorSimulator(const SensorSimulator&) = delete;
  SensorSimulator& operator=(const SensorSimulator&) = delete;

  void stop();  // stops serving at once; the line stays open until destruction

  // ---- the line ----
  std::string slavePath() const;  // /dev/pts/N of the current line ("" after hangUp)
  std::string portPath() const;   // the link when one was asked for, else the slave path
  void hangUp();                  // pulls the cable: the monitor's reads and writes fail
  void reconnect();               // plugs it in again on a new pty; the link follows it
  bool lineGone() const;

  // ---- family and bootloader ----
  SimFamily family() const;
  bool inBootloader() const;
  // The sensor restarts into its bootloader (the next bytes are bootloader records).
  void enterBootloader();
  bool bootloaderSynchronised() const;
  // The Go command was acknowledged; the sensor then answers as an ADDRESSED sensor.
  bool applicationStarted() const;

  // ---- readings ----
  std::uint8_t temperature() const;
  void setTemperature(std::uint8_t celsius);
  std::uint16_t level() const;  // as a reading now would give it, also during a pour
  // The counter then settles towards the counter of that level over a few readings.
  void setLevel(std::uint16_t level);
  std::uint32_t counter() const;  // the settled value (or the pour's now), without taking a reading
  void setCounter(std::uint32_t value);      // at once, no settling
  void moveCounterTo(std::uint32_t target);  // settles there over a few readings
  void setJitter(std::uint32_t amplitude);   // 0 by default: exact bytes for tests
  void setJumping(bool on);                  // large swings on every reading
  // The counter jumps to this value and the level goes with it (a running pour stops).
  void setCounterAndLevel(std::uint32_t value);

  // ---- a pour: while one runs, the counter follows it and the level follows the counter ----
  // Pours from where the counter stands now (a running pour gives way from where it stands);
  // returns the pour begun. setLevel, setCounter and moveCounterTo end it too.
  Pour pour(const PourShape& shape);
  bool pouring() const;
  // Ends a running pour where it stands; the counter and the level stay there. Returns the counter.
  std::uint32_t hold();

  // ---- stored settings ----
  // ADDRESSED network address, DIGITAL page-2 address (ANALOG: 0xFF, it has none).
  std::uint8_t address() const;
  void setAddress(std::uint8_t address);
  std::uint8_t firmware() const;
  void setFirmware(std::uint8_t version);
  Calibration calibration() const;
  void setCalibration(std::uint32_t empty, std::uint32_t full);
  std::uint8_t modeByte() const;  // ADDRESSED
  std::uint8_t filterByte() const;
  void setModeFilter(std::uint8_t mode, std::uint8_t filter);
  Page page(std::size_t number) const;  // paged families, 0..3
  void setPage(std::size_t number, const Page& bytes);
  std::string password() const;
  void setPassword(const std::string& password);
  bool accessGranted() const;  // the last password exchange was answered "OK"
  WriteGuard writeGuard() const;
  void setWriteGuard(const WriteGuard& guard);
  int speed() const;
  void setSpeed(int baud);  // DIGITAL: pages 2 and 3 state the new speed too

  // ---- the other sensors of the line (options.moreOnLine, in that order) ----
  std::size_t moreOnLineCount() const;
  AddressedSensor lineSensor(std::size_t i) const;  // a copy of its stored settings
  void setLineSensorLevel(std::size_t i, std::uint16_t level);
  void setLineSensorCounter(std::size_t i, std::uint32_t counter);  // at once, no settling
  std::uint32_t lineSensorCounter(std::size_t i) const;

  // ---- flash memory behind the bootloader ----
  std::map<std::uint32_t, std::uint8_t> flash() const;
  // n bytes from an address; cells never written (or erased) read as `erased`.
  Bytes flashBytes(std::uint32_t from, std::size_t n, std::uint8_t erased = 0x00) const;
  std::size_t eraseCount() const;

  // ---- faults ----
  SimFaults faults() const;
  void setFaults(const SimFaults& faults);
  void clearFaults();
  void setSilent(bool on);
  void cutAnswersTo(std::optional<std::size_t> bytes);
  void setWrongCheckByte(bool on);
  void refuseBootRecord(std::optional<std::size_t> k);  // k counts from 1 after the sync
  void ignoreBootRecord(std::optional<std::size_t> k);
  void setRefuseSync(bool on);
  // n more requests are served; the line goes away when the next one arrives (unanswered).
  void dropLineAfter(std::optional<std::size_t> requests);
  // n more requests are answered; the sensor then hears every request and answers none.
  void silenceAfter(std::optional<std::size_t> requests);
  void setPacing(bool on);

  // ---- log ----
  std::vector<LogEntry> log() const;
  std::vector<Bytes> framesReceived() const;
  std::vector<Bytes> framesSent() const;
  void clearLog();
  // Waits until the log holds n received units in all; false on timeout.
  bool waitForReceived(std::size_t n, std::chrono::milliseconds timeout) const;
  bool waitForSent(std::size_t n, std::chrono::milliseconds timeout) const;
  // Called on the serving thread after every log entry (the program prints with it).
  void setLogObserver(SimLog::Observer observer);

 private:
  struct Step {  // one unit heard and what to do about it, worked out under the state lock
    Direction heard;
    Bytes received;
    Bytes answer;
    bool hangUp = false;
  };

  void serve();
  void process(std::span<const std::uint8_t> bytes, std::vector<Step>& steps);
  void processBootloader(std::span<const std::uint8_t> bytes, std::vector<Step>& steps);
  void answerUnit(const Unit& unit, std::vector<Step>& steps);
  bool spendRequest(Step& step);  // false when the line goes away with this request
  void send(const Bytes& bytes);
  void resetInput();
  std::optional<Answer> lineAnswer(std::span<const std::uint8_t> frame);
  // Under the state lock: the readings as a running pour has them at `now`; a pour that is over ends.
  void followPour(std::chrono::steady_clock::time_point now);
  void placeCounter(std::uint32_t value);  // under the state lock: counter and level, pour ended
  bool paged() const;

  const SimulatorOptions options_;
  SimLog log_;

  mutable std::mutex stateMutex_;  // guards everything down to the line mutex
  Readings readings_;
  AddressedSensor addressed_;
  std::optional<PagedSensor> paged_;
  std::vector<SimulatedLineSensor> moreOnLine_;
  BootloaderModel boot_;
  bool inBootloader_ = false;
  std::size_t bootRecords_ = 0;  // records since the last synchronisation
  struct RunningPour {
    Pour pour;
    std::chrono::steady_clock::time_point start;
    std::chrono::milliseconds elapsed(std::chrono::steady_clock::time_point now) const {
      return std::chrono::duration_cast<std::chrono::milliseconds>(now - start);
    }
  };
  // Set by any thread through pour(), followed by the serving thread at each request.
  std::optional<RunningPour> pour_;
  SimFaults faults_;
  int speed_;
  bool pacing_;
  // Only the serving thread uses the splitter; it is here because enterBootloader() resets it.
  FrameSplitter splitter_;

  mutable std::mutex lineMutex_;  // guards line_
  std::unique_ptr<PtyEndpoint> line_;

  std::atomic<bool> stopping_{false};
  std::thread server_;
};

}  // namespace orv
