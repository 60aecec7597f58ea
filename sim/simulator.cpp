/*
 * Plays a sensor on a pseudo-terminal: the constructor opens the line and starts a serving thread
 * that polls the master, splits input into units, answers each unit, and writes the replies.
 * lineMutex_ guards the endpoint and stateMutex_ guards the readings, sensors, faults, speed and
 * bootloader state; the serving thread takes them one after the other, collecting Steps under
 * stateMutex_ and then logging and sending them with that lock released. Public getters and
 * setters take stateMutex_, so a test can change readings or faults while serving runs. A running
 * pour is followed lazily: the counter catches up with it when a request arrives or a reading is
 * asked for.
 */
#include "sim/simulator.h"

#include <algorithm>

#include "protocol/bootloader.h"
#include "protocol/code_tables.h"
#include "protocol/pages.h"

namespace orv {

namespace {

// Short, so that stop() and hangUp() never wait long for the serving thread.
constexpr std::chrono::milliseconds kPollInterval{20};
// An unfinished unit older than this is noise: the monitor writes every unit in one go.
constexpr std::chrono::milliseconds kFrameGap{100};
// How long the loop sleeps while the line is hung up or absent, so it does not spin.
constexpr std::chrono::milliseconds kIdleWait{20};
// What a request answered by several sensors at once leaves on the line.
constexpr std::uint8_t kMixedByte = 0xFF;
// 8N1: ten bit times per byte.
constexpr double kBitsPerByte = 10.0;

// Digital and Analog use the paged framing; Addressed and Bootloader use the addressed one, which
// the Bootloader family needs once its application starts.
FrameSplitter::Protocol protocolOf(SimFamily family) {
  return family == SimFamily::Digital || family == SimFamily::Analog ? FrameSplitter::Protocol::Paged
                                                                      : FrameSplitter::Protocol::Addressed;
}

}  // namespace

// The line is opened before the thread starts because serve() reads line_ and the state at once;
// if PtyEndpoint throws, no thread is left running.
SensorSimulator::SensorSimulator(SimulatorOptions options)
    : options_(std::move(options)),
      speed_(options_.speed),
      pacing_(options_.pacing),
      splitter_(protocolOf(options_.family)) {
  addressed_.address = options_.address;
  addressed_.firmware = options_.firmware;
  addressed_.guard = options_.writeGuard;
  // The counter starts at the value that matches the starting level, so the two agree before any
  // command.
  readings_.counter.set(CounterMotion::counterForLevel(readings_.level));
  if (paged()) {
    // paged_ exists only for the paged families, and its presence is what later selects paged
    // answers, password handling and page-based settings.
    paged_.emplace(options_.family, options_.address, options_.speed, readings_.counter.current());
    paged_->password = options_.password;
  }
  // Each extra address gets its own addressed sensor and readings, sharing firmware and write
  // guard with the main sensor.
  for (const std::uint8_t address : options_.moreOnLine) {
    SimulatedLineSensor& more = moreOnLine_.emplace_back();
    more.sensor.address = address;
    more.sensor.firmware = options_.firmware;
    more.sensor.guard = options_.writeGuard;
    more.readings.counter.set(CounterMotion::counterForLevel(more.readings.level));
  }
  inBootloader_ = options_.family == SimFamily::Bootloader;
  line_ = std::make_unique<PtyEndpoint>(speed_, options_.linkPath);
  server_ = std::thread([this] { serve(); });
}

// Joining first means the serving thread no longer touches line_ when it is reset; the lock still
// covers other threads asking for paths.
SensorSimulator::~SensorSimulator() {
  stop();
  std::lock_guard lock(lineMutex_);
  line_.reset();
}

void SensorSimulator::stop() {
  stopping_ = true;
  // A second stop() skips the join because the thread is no longer joinable.
  if (server_.joinable()) server_.join();
}

bool SensorSimulator::paged() const {
  return options_.family == SimFamily::Digital || options_.family == SimFamily::Analog;
}

// ---- serving thread ----

void SensorSimulator::serve() {
  // The time of the last input, used to decide when unfinished bytes have gone stale.
  auto lastByte = std::chrono::steady_clock::now();
  while (!stopping_) {
    Bytes in;
    std::optional<int> lineSpeed;
    {
      std::unique_lock lineLock(lineMutex_);
      if (!line_ || line_->hungUp()) {
        lineLock.unlock();
        std::this_thread::sleep_for(kIdleWait);
        continue;
      }
      in = line_->read(kPollInterval);
      if (!in.empty()) lineSpeed = line_->lineSpeed();
      // The adapter hands back what it sends before any sensor can answer.
      if (options_.echo && !in.empty()) line_->write(in);
    }
    const auto now = std::chrono::steady_clock::now();
    std::vector<Step> steps;
    {
      std::lock_guard lock(stateMutex_);
      if (in.empty()) {
        // After kFrameGap without input, leftover bytes in the splitter or bootloader buffer are
        // logged as Ignored, so a stray partial frame cannot join the next request.
        if (now - lastByte > kFrameGap) {
          Bytes rest = inBootloader_ ? boot_.flush() : splitter_.flush();
          if (!rest.empty()) steps.push_back({Direction::Ignored, std::move(rest), {}});
        }
      } else {
        lastByte = now;
        // When the slave's speed cannot be seen, lineSpeed stays nullopt and the bytes are
        // processed as if the speeds matched.
        if (lineSpeed && *lineSpeed != speed_) {
          // At another speed a real sensor hears garbage; nothing of it can start a frame.
          resetInput();
          steps.push_back({Direction::Ignored, std::move(in), {}});
        } else {
          process(in, steps);
        }
      }
    }
    // Logging and sending happen with stateMutex_ released, so a paced send never blocks the
    // setters; a hangUp step closes the line and drops the rest of the batch.
    for (const Step& step : steps) {
      log_.add(step.heard, step.received);
      if (step.hangUp) {
        std::lock_guard lineLock(lineMutex_);
        if (line_) line_->hangUp();
        break;
      }
      if (!step.answer.empty()) {
        // The answer is written before it is logged, so once waitForSent succeeds the write has
        // already been attempted.
        send(step.answer);
        log_.add(Direction::Sent, step.answer);
      }
    }
  }
}

void SensorSimulator::resetInput() {
  splitter_.flush();
  boot_.flush();
}

void SensorSimulator::process(std::span<const std::uint8_t> bytes, std::vector<Step>& steps) {
  if (inBootloader_) {
    processBootloader(bytes, steps);
    return;
  }
  splitter_.feed(bytes);
  // Stops at a hangUp step, so no later unit from the same read is answered.
  while (auto unit = splitter_.next()) {
    if (unit->kind == UnitKind::Noise) {
      steps.push_back({Direction::Ignored, std::move(unit->bytes), {}});
      continue;
    }
    answerUnit(*unit, steps);
    if (!steps.empty() && steps.back().hangUp) return;
  }
}

// Counts requests down: dropLineAfter(2) answers two, then the third is logged unanswered and the
// line hangs up. The count stays at zero, so after reconnect the next request hangs up again until
// the fault is changed.
bool SensorSimulator::spendRequest(Step& step) {
  if (!faults_.lineGoneAfter) return true;
  if (*faults_.lineGoneAfter == 0) {
    step.hangUp = true;
    return false;
  }
  --*faults_.lineGoneAfter;
  return true;
}

void SensorSimulator::answerUnit(const Unit& unit, std::vector<Step>& steps) {
  Step step{Direction::Received, unit.bytes, {}};
  if (!spendRequest(step)) {
    steps.push_back(std::move(step));
    return;
  }
  // Brings a running pour up to the arrival time, so the answer shows the counter as it stands
  // now.
  followPour(std::chrono::steady_clock::now());
  std::optional<Answer> answer;
  // A password unit gets an answer only from a paged sensor; otherwise the step carries none.
  if (unit.kind == UnitKind::Password) {
    if (paged_) answer = paged_->passwordAnswer(unit.bytes);
  } else if (paged_) {
    answer = paged_->answer(unit.bytes, readings_);
  } else {
    answer = lineAnswer(unit.bytes);
  }
  if (answer) step.answer = applyAnswerFaults(*answer, faults_);
  // Applied after the other faults: with silentAfter at 1, one more request is answered and every
  // later one is only heard, since the count stays at zero.
  if (faults_.silentAfter) {
    if (*faults_.silentAfter == 0)
      step.answer.clear();
    else
      --*faults_.silentAfter;
  }
  steps.push_back(std::move(step));
  if (paged_) {
    // Applied after the answer is decided: the answer itself still leaves at the old speed.
    if (const auto baud = paged_->takeSpeedChange()) speed_ = *baud;
  }
}

// The main sensor answers first, then each other sensor is weighed against the answer so far. If
// only one answers, its answer goes out. Two differing answers become one 0xFF byte with no check
// byte, so wrongCheckByte leaves it alone; a later differing answer is compared against that byte
// and the answer stays mixed.
std::optional<Answer> SensorSimulator::lineAnswer(std::span<const std::uint8_t> frame) {
  std::optional<Answer> answer = addressed_.answer(frame, readings_);
  for (SimulatedLineSensor& more : moreOnLine_) {
    std::optional<Answer> other = more.sensor.answer(frame, more.readings);
    if (!other) continue;
    if (!answer) {
      answer = std::move(other);
      continue;
    }
    // Drivers sending the same bits at the same moment do not fight: the line carries them.
    if (answer->bytes == other->bytes) continue;
    // Two drivers on the line at once: the fail-safe bias of the receiver reads their fight as
    // the idle level, the framing breaks, and one byte of ones is all that comes through.
    answer = Answer{{kMixedByte}, false};
  }
  return answer;
}

// Before synchronisation only a sync record is taken and everything else is logged as Ignored.
// bootRecords_ counts records from 1 after the last accepted sync, the numbering refuseRecord and
// ignoreRecord use; ignoreRecord is checked first, so if both name the same record it gets no
// answer.
void SensorSimulator::processBootloader(std::span<const std::uint8_t> bytes, std::vector<Step>& steps) {
  boot_.feed(bytes);
  while (auto record = boot_.nextRecord()) {
    if (!boot_.synchronised() && !boot_.isSync(*record)) {
      steps.push_back({Direction::Ignored, std::move(*record), {}});
      continue;
    }
    Step step{Direction::Received, *record, {}};
    if (!spendRequest(step)) {
      steps.push_back(std::move(step));
      return;
    }
    if (boot_.isSync(*record)) {
      if (faults_.refuseSync) {
        step.answer = {kNack};
      } else {
        boot_.handle(*record);
        bootRecords_ = 0;
        step.answer = {kAck};
      }
    } else {
      ++bootRecords_;
      if (faults_.ignoreRecord == bootRecords_) {
        boot_.reject();
      } else if (faults_.refuseRecord == bootRecords_) {
        boot_.reject();
        step.answer = {kNack};
      } else if (const auto reply = boot_.handle(*record)) {
        step.answer = {*reply};
      }
    }
    // Bootloader bytes bypass applyAnswerFaults, so silent is applied here, and cutAnswersTo and
    // wrongCheckByte never touch them.
    if (faults_.silent) step.answer.clear();
    steps.push_back(std::move(step));
    // Bytes left after the starting record go into a fresh addressed splitter and are answered in
    // the same pass, so a request sent right after the start is not lost.
    if (boot_.started()) {
      // The new firmware runs: from here on the sensor speaks the addressed protocol.
      inBootloader_ = false;
      splitter_ = FrameSplitter(FrameSplitter::Protocol::Addressed);
      splitter_.feed(boot_.flush());
      while (auto unit = splitter_.next()) {
        if (unit->kind == UnitKind::Noise) {
          steps.push_back({Direction::Ignored, std::move(unit->bytes), {}});
        } else {
          answerUnit(*unit, steps);
        }
      }
      return;
    }
  }
}

void SensorSimulator::send(const Bytes& bytes) {
  bool pacing = false;
  int baud = 0;
  {
    std::lock_guard lock(stateMutex_);
    pacing = pacing_;
    baud = speed_;
  }
  std::lock_guard lineLock(lineMutex_);
  if (!line_) return;
  if (!pacing || baud <= 0) {
    line_->write(bytes);
    return;
  }
  const auto byteTime = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(kBitsPerByte / baud));
  auto due = std::chrono::steady_clock::now();
  for (const std::uint8_t b : bytes) {
    due += byteTime;
    std::this_thread::sleep_until(due);
    if (!line_->write(std::span(&b, 1))) return;
  }
}

// ---- the other sensors of the line ----

std::size_t SensorSimulator::moreOnLineCount() const { return moreOnLine_.size(); }

// at() throws std::out_of_range for a bad index; the sensor is returned as a copy.
AddressedSensor SensorSimulator::lineSensor(std::size_t i) const {
  std::lock_guard lock(stateMutex_);
  return moreOnLine_.at(i).sensor;
}

// The level changes at once while the counter only moves toward it; setLineSensorCounter does the
// reverse and leaves the level alone.
void SensorSimulator::setLineSensorLevel(std::size_t i, std::uint16_t level) {
  std::lock_guard lock(stateMutex_);
  SimulatedLineSensor& more = moreOnLine_.at(i);
  more.readings.level = level;
  more.readings.counter.moveTo(CounterMotion::counterForLevel(level));
}

void SensorSimulator::setLineSensorCounter(std::size_t i, std::uint32_t counter) {
  std::lock_guard lock(stateMutex_);
  moreOnLine_.at(i).readings.counter.set(counter);
}

std::uint32_t SensorSimulator::lineSensorCounter(std::size_t i) const {
  std::lock_guard lock(stateMutex_);
  return moreOnLine_.at(i).readings.counter.current();
}

// ---- the line ----

std::string SensorSimulator::slavePath() const {
  std::lock_guard lock(lineMutex_);
  // Empty once the line is hung up or gone.
  return line_ && !line_->hungUp() ? line_->slavePath() : std::string();
}

std::string SensorSimulator::portPath() const {
  // A configured link path is given whatever state the line is in, since the link outlives a
  // hang-up.
  if (!options_.linkPath.empty()) return options_.linkPath;
  return slavePath();
}

void SensorSimulator::hangUp() {
  std::lock_guard lock(lineMutex_);
  if (line_) line_->hangUp();
}

// Partial input is dropped so bytes from the old line cannot start frames on the new one, which
// opens at the current speed_, possibly changed by a paged speed command. If the endpoint throws,
// line_ stays empty and serve() idles.
void SensorSimulator::reconnect() {
  int baud = 0;
  {
    std::lock_guard lock(stateMutex_);
    resetInput();
    baud = speed_;
  }
  std::lock_guard lock(lineMutex_);
  line_.reset();  // first, so that its link is gone before the new one is made
  line_ = std::make_unique<PtyEndpoint>(baud, options_.linkPath);
}

bool SensorSimulator::lineGone() const {
  std::lock_guard lock(lineMutex_);
  return !line_ || line_->hungUp();
}

// ---- family and bootloader ----

SimFamily SensorSimulator::family() const { return options_.family; }

bool SensorSimulator::inBootloader() const {
  std::lock_guard lock(stateMutex_);
  return inBootloader_;
}

// For a paged sensor this does nothing; otherwise the bootloader state and record count are reset
// and any partial addressed frame is dropped.
void SensorSimulator::enterBootloader() {
  std::lock_guard lock(stateMutex_);
  if (paged_) return;  // only the addressed sensors have the restore
  boot_.reset();
  splitter_.flush();
  bootRecords_ = 0;
  inBootloader_ = true;
}

bool SensorSimulator::bootloaderSynchronised() const {
  std::lock_guard lock(stateMutex_);
  return boot_.synchronised();
}

bool SensorSimulator::applicationStarted() const {
  std::lock_guard lock(stateMutex_);
  return boot_.started();
}

// ---- readings ----

std::uint8_t SensorSimulator::temperature() const {
  std::lock_guard lock(stateMutex_);
  return readings_.temperature;
}

void SensorSimulator::setTemperature(std::uint8_t celsius) {
  std::lock_guard lock(stateMutex_);
  readings_.temperature = celsius;
}

std::uint16_t SensorSimulator::level() const {
  std::lock_guard lock(stateMutex_);
  // During a pour the level is computed from the pour at the present moment without storing it,
  // which is why a const getter can follow the pour.
  if (pour_) {
    const auto now = std::chrono::steady_clock::now();
    return CounterMotion::levelForCounter(pour_->pour.counterAt(pour_->elapsed(now)));
  }
  return readings_.level;
}

// Cancels any pour; the counter then moves toward the new level gradually.
void SensorSimulator::setLevel(std::uint16_t level) {
  std::lock_guard lock(stateMutex_);
  pour_.reset();
  readings_.level = level;
  readings_.counter.moveTo(CounterMotion::counterForLevel(level));
}

std::uint32_t SensorSimulator::counter() const {
  std::lock_guard lock(stateMutex_);
  if (pour_) return pour_->pour.counterAt(pour_->elapsed(std::chrono::steady_clock::now()));
  return readings_.counter.current();
}

// Unlike setCounterAndLevel this leaves the level as it was, while paged pages still show the new
// counter.
void SensorSimulator::setCounter(std::uint32_t value) {
  std::lock_guard lock(stateMutex_);
  pour_.reset();
  readings_.counter.set(value);
  if (paged_) paged_->showCounter(readings_.counter.current());
}

void SensorSimulator::moveCounterTo(std::uint32_t target) {
  std::lock_guard lock(stateMutex_);
  pour_.reset();
  readings_.counter.moveTo(target);
}

void SensorSimulator::setCounterAndLevel(std::uint32_t value) {
  std::lock_guard lock(stateMutex_);
  placeCounter(value);
}

// The caller must hold stateMutex_; it cancels any pour, then sets the counter, derives the level
// and updates the pages.
void SensorSimulator::placeCounter(std::uint32_t value) {
  pour_.reset();
  readings_.counter.set(value);
  readings_.level = CounterMotion::levelForCounter(readings_.counter.current());
  if (paged_) paged_->showCounter(readings_.counter.current());
}

// placeCounter clears pour_, so a copy is taken first and put back only while the pour is not
// over; a finished pour leaves its final counter and no pour.
void SensorSimulator::followPour(std::chrono::steady_clock::time_point now) {
  if (!pour_) return;
  const auto elapsed = pour_->elapsed(now);
  const RunningPour running = *pour_;
  placeCounter(running.pour.counterAt(elapsed));
  if (!running.pour.over(elapsed)) pour_ = running;
}

// Catching up first means a pour begun during another continues from where the counter is now
// rather than jumping.
Pour SensorSimulator::pour(const PourShape& shape) {
  std::lock_guard lock(stateMutex_);
  const auto now = std::chrono::steady_clock::now();
  followPour(now);
  pour_ = RunningPour{Pour(readings_.counter.current(), shape), now};
  return pour_->pour;
}

bool SensorSimulator::pouring() const {
  std::lock_guard lock(stateMutex_);
  return pour_ && !pour_->pour.over(pour_->elapsed(std::chrono::steady_clock::now()));
}

// Freezes the counter where the pour has brought it and ends the pour.
std::uint32_t SensorSimulator::hold() {
  std::lock_guard lock(stateMutex_);
  followPour(std::chrono::steady_clock::now());
  pour_.reset();
  return readings_.counter.current();
}

void SensorSimulator::setJitter(std::uint32_t amplitude) {
  std::lock_guard lock(stateMutex_);
  readings_.counter.setJitter(amplitude);
}

void SensorSimulator::setJumping(bool on) {
  std::lock_guard lock(stateMutex_);
  readings_.counter.setJumping(on);
}

// ---- stored settings ----

std::uint8_t SensorSimulator::address() const {
  std::lock_guard lock(stateMutex_);
  return paged_ ? paged_->address() : addressed_.address;
}

// A Digital sensor keeps its address in page 2 at kDigitalConfigAt; an Analog one ignores the
// call.
void SensorSimulator::setAddress(std::uint8_t address) {
  std::lock_guard lock(stateMutex_);
  if (!paged_) {
    addressed_.address = address;
  } else if (paged_->family == SimFamily::Digital) {
    paged_->at(2, kDigitalConfigAt) = address;
  }  // an ANALOG sensor has no address of its own
}

std::uint8_t SensorSimulator::firmware() const {
  std::lock_guard lock(stateMutex_);
  return addressed_.firmware;
}

void SensorSimulator::setFirmware(std::uint8_t version) {
  std::lock_guard lock(stateMutex_);
  addressed_.firmware = version;
}

// Paged sensors report the calibration held in their pages, addressed ones the calibration in
// their fields.
SensorSimulator::Calibration SensorSimulator::calibration() const {
  std::lock_guard lock(stateMutex_);
  if (paged_) return {paged_->empty(), paged_->full()};
  return {addressed_.empty, addressed_.full};
}

void SensorSimulator::setCalibration(std::uint32_t empty, std::uint32_t full) {
  std::lock_guard lock(stateMutex_);
  if (paged_) {
    paged_->setCalibration(empty, full);
  } else {
    addressed_.empty = empty;
    addressed_.full = full;
  }
}

std::uint8_t SensorSimulator::modeByte() const {
  std::lock_guard lock(stateMutex_);
  return addressed_.mode;
}

std::uint8_t SensorSimulator::filterByte() const {
  std::lock_guard lock(stateMutex_);
  return addressed_.filter;
}

void SensorSimulator::setModeFilter(std::uint8_t mode, std::uint8_t filter) {
  std::lock_guard lock(stateMutex_);
  addressed_.mode = mode;
  addressed_.filter = filter;
}

// A sensor without pages gives an empty Page; a page number out of range throws from at().
Page SensorSimulator::page(std::size_t number) const {
  std::lock_guard lock(stateMutex_);
  return paged_ ? paged_->pages.at(number) : Page{};
}

void SensorSimulator::setPage(std::size_t number, const Page& bytes) {
  std::lock_guard lock(stateMutex_);
  if (paged_) paged_->pages.at(number) = bytes;
}

// Without pages the configured password is reported, and setPassword changes nothing.
std::string SensorSimulator::password() const {
  std::lock_guard lock(stateMutex_);
  return paged_ ? paged_->password : options_.password;
}

void SensorSimulator::setPassword(const std::string& password) {
  std::lock_guard lock(stateMutex_);
  if (paged_) paged_->password = password;
}

bool SensorSimulator::accessGranted() const {
  std::lock_guard lock(stateMutex_);
  return paged_ && paged_->accessGranted;
}

WriteGuard SensorSimulator::writeGuard() const {
  std::lock_guard lock(stateMutex_);
  return addressed_.guard;
}

void SensorSimulator::setWriteGuard(const WriteGuard& guard) {
  std::lock_guard lock(stateMutex_);
  addressed_.guard = guard;
}

int SensorSimulator::speed() const {
  std::lock_guard lock(stateMutex_);
  return speed_;
}

// Only speed_ changes here; the open endpoint keeps its settings, and the next reconnect opens at
// this speed. A Digital sensor also writes the speed code into pages 2 and 3, and a speed without
// a code leaves the pages unchanged.
void SensorSimulator::setSpeed(int baud) {
  std::lock_guard lock(stateMutex_);
  speed_ = baud;
  if (paged_ && paged_->family == SimFamily::Digital) {
    // The pages state the speed the sensor runs at.
    if (const auto code = speedCodeOf(baud)) {
      paged_->at(2, kDigitalConfigAt + 1) = *code;
      paged_->at(3, kDigitalConfigAt + 1) = *code;
    }
  }
}

// ---- flash ----

std::map<std::uint32_t, std::uint8_t> SensorSimulator::flash() const {
  std::lock_guard lock(stateMutex_);
  return boot_.flash;
}

// Cells never written read as the given erased value.
Bytes SensorSimulator::flashBytes(std::uint32_t from, std::size_t n, std::uint8_t erased) const {
  std::lock_guard lock(stateMutex_);
  Bytes out(n, erased);
  for (std::size_t i = 0; i < n; ++i) {
    const auto cell = boot_.flash.find(from + static_cast<std::uint32_t>(i));
    if (cell != boot_.flash.end()) out[i] = cell->second;
  }
  return out;
}

std::size_t SensorSimulator::eraseCount() const {
  std::lock_guard lock(stateMutex_);
  return boot_.eraseCount;
}

// ---- faults ----

SimFaults SensorSimulator::faults() const {
  std::lock_guard lock(stateMutex_);
  return faults_;
}

void SensorSimulator::setFaults(const SimFaults& faults) {
  std::lock_guard lock(stateMutex_);
  faults_ = faults;
}

// Resets every fault, including the lineGoneAfter and silentAfter counts.
void SensorSimulator::clearFaults() { setFaults({}); }

void SensorSimulator::setSilent(bool on) {
  std::lock_guard lock(stateMutex_);
  faults_.silent = on;
}

void SensorSimulator::cutAnswersTo(std::optional<std::size_t> bytes) {
  std::lock_guard lock(stateMutex_);
  faults_.cutAnswersTo = bytes;
}

void SensorSimulator::setWrongCheckByte(bool on) {
  std::lock_guard lock(stateMutex_);
  faults_.wrongCheckByte = on;
}

void SensorSimulator::refuseBootRecord(std::optional<std::size_t> k) {
  std::lock_guard lock(stateMutex_);
  faults_.refuseRecord = k;
}

void SensorSimulator::ignoreBootRecord(std::optional<std::size_t> k) {
  std::lock_guard lock(stateMutex_);
  faults_.ignoreRecord = k;
}

void SensorSimulator::setRefuseSync(bool on) {
  std::lock_guard lock(stateMutex_);
  faults_.refuseSync = on;
}

// The count is used up by requests, so faults() shows it falling as requests arrive.
void SensorSimulator::dropLineAfter(std::optional<std::size_t> requests) {
  std::lock_guard lock(stateMutex_);
  faults_.lineGoneAfter = requests;
}

void SensorSimulator::silenceAfter(std::optional<std::size_t> requests) {
  std::lock_guard lock(stateMutex_);
  faults_.silentAfter = requests;
}

void SensorSimulator::setPacing(bool on) {
  std::lock_guard lock(stateMutex_);
  pacing_ = on;
}

// ---- log ----

std::vector<LogEntry> SensorSimulator::log() const { return log_.entries(); }
// Received frames include requests that got no answer because of a fault.
std::vector<Bytes> SensorSimulator::framesReceived() const { return log_.frames(Direction::Received); }
std::vector<Bytes> SensorSimulator::framesSent() const { return log_.frames(Direction::Sent); }
void SensorSimulator::clearLog() { log_.clear(); }

// Counts Received entries since the last clearLog, not since this call.
bool SensorSimulator::waitForReceived(std::size_t n, std::chrono::milliseconds timeout) const {
  return log_.waitFor(Direction::Received, n, timeout);
}

bool SensorSimulator::waitForSent(std::size_t n, std::chrono::milliseconds timeout) const {
  return log_.waitFor(Direction::Sent, n, timeout);
}

void SensorSimulator::setLogObserver(SimLog::Observer observer) { log_.setObserver(std::move(observer)); }

}  // namespace orv
