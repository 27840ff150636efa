/*
 * Plays a simulated player's whole time with the game: RunSimulation opens the output files, Run
 * plays the visits in turn, and the report and an optional chart follow. Each visit is a new
 * session on a copy of the save the previous one left, its clock set to the visit's start. Within
 * a visit, Step alternates between the bot and time: frames run singly while something is going
 * on, and once Quiet finds only timers left, NextLook picks a frame and Advance jumps there. The
 * stepper counts frames per visit, played_ across visits.
 */
#include "app/sim/Simulator.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>

#include "app/GameSession.h"
#include "app/cli/StoreCommands.h"
#include "app/sim/Bot.h"
#include "app/sim/GameProbe.h"
#include "app/sim/Invariants.h"
#include "app/sim/PacingLog.h"
#include "app/sim/QuietDevices.h"
#include "app/sim/SimStepper.h"
#include "engine/core/App.h"
#include "engine/services/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/economy/BoostManager.h"
#include "game/economy/ExperienceManager.h"
#include "game/field/FieldData.h"
#include "game/services/AdProvider.h"
#include "game/ui/ChestButton.h"

namespace app {

namespace {

constexpr int64_t kFramesPerSecond = 60;
constexpr int64_t kFramesPerMinute = 60 * kFramesPerSecond;
constexpr int64_t kFramesPerHour = 60 * kFramesPerMinute;
constexpr int kGameScene = 1;
// Frames after the bot's last action before time may jump: its tweens (a move, a merge's burst,
// a dialog's fade) have ended by then.
constexpr int64_t kSettleFrames = 30;
// A jump ends with this many frames run one by one, so that an income sweep begun in its last
// stride has paid all its columns, and a timer due at the jump's end fires on its own frame.
constexpr int64_t kJumpTail = 72;
// Bytes (1 MiB) over the first reading at which the run fails.
constexpr int64_t kMaxMemoryGrowth = 1 << 20;
// Day 0 00:00 of the game's clock; the simulation starts at 08:00.
constexpr const char* kDayZero = "2026-03-02T00:00:00Z";
// Has to agree with the start hour that VisitsOf subtracts, since a visit's start is added to this
// to set its clock.
constexpr double kStartSeconds = 8 * 3600.0;

// Holds what outlives a single visit: the save, the log, the count of played frames and the last
// game. Two frame counts are in use, one from the visit's start and one over all play;
// visitFrame0_ converts between them.
class Run {
 public:
  Run(const SimulationOptions& options, SimulationResult& result, std::FILE* timeline,
      std::FILE* events)
      : options_(options), result_(result), log_(options, timeline, events) {}

  bool Visits(AppError& error);
  std::string Report() const { return log_.Report(lastProbe_ ? &*lastProbe_ : nullptr); }

 private:
  bool Visit(int index, const SimVisit& visit, AppError& error);
  bool Step(GameSession& session, SimStepper& frames, GameProbe& probe, Bot& bot,
            int64_t visitStart, int64_t visitEnd, std::string& error);
  bool Quiet(const GameProbe& probe, int64_t now) const;
  int64_t NextLook(const GameProbe& probe, const Bot& bot, int64_t now, int64_t end) const;
  void Advance(SimStepper& frames, const GameProbe& probe, int64_t to);
  bool Checks(const GameProbe& probe, std::string& error);
  void Progress(const GameProbe& probe, bool last);

  const SimulationOptions& options_;
  SimulationResult& result_;
  PacingLog log_;
  // The save carried from visit to visit. Each game gets a copy, because its session takes
  // ownership of the store it is opened with.
  std::unique_ptr<engine::KeyValueStore> kept_ = engine::KeyValueStore::InMemory();
  // Looks into the game of lastSession_, so it is of use only while that session is held.
  std::optional<GameProbe> lastProbe_{};
  std::unique_ptr<GameSession> lastSession_{};
  int64_t played_ = 0;  // frames of play before the running visit
  int64_t visitFrame0_ = 0;
  double visitClock_ = 0.0;  // clock seconds of the running visit's start
  // Means "long ago". Half the minimum, because now - lastAction_ would overflow with the full
  // one.
  int64_t lastAction_ = std::numeric_limits<int64_t>::min() / 2;
  // Visit frame on which the present wait began, -1 when there is none.
  int64_t waitStart_ = -1;
  std::string waitingFor_{};
  int64_t nextRow_ = 0;  // played frame of the next timeline row
  int64_t memoryBase_ = 0;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point lastBar_{};
};

bool Run::Visits(AppError& error) {
  const std::vector<SimVisit> visits = VisitsOf(options_.player, options_.TotalSeconds());
  for (size_t i = 0; i < visits.size(); ++i) {
    if (!Visit(static_cast<int>(i), visits[i], error)) {
      return false;
    }
    ++result_.visits;
  }
  result_.simulatedSeconds = options_.TotalSeconds();
  result_.playedSeconds = static_cast<double>(played_) / kFramesPerSecond;
  return true;
}

bool Run::Visit(int index, const SimVisit& visit, AppError& error) {
  engine::Clock::TimePoint dayZero{};
  engine::ParseIso8601(kDayZero, dayZero);
  visitClock_ = kStartSeconds + visit.start;
  auto clock = std::make_unique<engine::FakeClock>(
      dayZero + std::chrono::duration_cast<engine::Clock::TimePoint::duration>(
                    std::chrono::duration<double>(visitClock_)));
  // Taken before ownership moves into the session, because the stepper goes on driving both
  // devices.
  engine::FakeClock& clockRef = *clock;
  auto audio = std::make_unique<QuietAudioDevice>();
  QuietAudioDevice& audioRef = *audio;
  auto store = engine::KeyValueStore::InMemory();
  CopyStore(*kept_, *store);

  // The last visit's game stays open until the report has read it.
  lastProbe_.reset();
  lastSession_.reset();
  auto session = std::make_unique<GameSession>();
  SessionOptions so;
  so.edition = options_.edition;
  // Each visit has its own seed, yet the run repeats as a whole: seed 1 gives 1, 2, 3 and so on.
  so.seed = options_.seed + static_cast<uint32_t>(index);
  so.advertsEndByThemselves = true;
  if (!session->Open(so, std::move(store), std::move(clock), std::move(audio), error)) {
    return false;
  }
  session->app().SetHaptics(std::make_unique<QuietHaptics>());
  // Full fill: every advert loads and plays to its end.
  session->ads() = SimulatedAds{};
  session->ApplyAds();
  if (!session->StartScene(kGameScene, error)) {
    return false;
  }
  SimStepper frames(*session, clockRef, audioRef);
  // This frame counts towards the visit, so Step begins at frame 1 and not at 0.
  frames.Frame();  // the scene starts: loading, the time away, the offline offer
  GameProbe probe;
  std::string reason;
  if (!probe.Attach(session->app(), &session->adNetwork(), reason)) {
    error = {reason, false};
    return false;
  }
  log_.Attach(probe);
  visitFrame0_ = played_;
  log_.SetTime(static_cast<double>(played_) / kFramesPerSecond, visitClock_);
  log_.Visit(index, true);
  Bot bot(*session, clockRef, frames, options_.videos);
  const int64_t length = std::llround(visit.length * kFramesPerSecond);
  lastAction_ = std::numeric_limits<int64_t>::min() / 2;
  waitStart_ = -1;
  bool ok = Step(*session, frames, probe, bot, 0, length, reason);
  // Updated on failure too, so the result tells how far the run came.
  played_ = visitFrame0_ + frames.frames();
  result_.frames = played_;
  log_.SetTime(static_cast<double>(played_) / kFramesPerSecond,
               visitClock_ + static_cast<double>(frames.frames()) / kFramesPerSecond);
  // Step leaves its loop on reaching the end, before it can write a row due on that very frame. A
  // first visit of ten minutes ends with the row of frame 36000 still due.
  if (ok && played_ >= nextRow_) {
    log_.Row(probe);  // the minute the visit ended on
    nextRow_ += kFramesPerMinute;
  }
  // No action will end this wait any more, so it is closed at the visit's last frame.
  if (ok && waitStart_ >= 0) {
    log_.Wait(static_cast<double>(frames.frames() - waitStart_) / kFramesPerSecond, waitingFor_);
  }
  log_.Visit(index, false);
  log_.Detach();
  if (!ok) {
    error = {reason, false};
    return false;
  }
  // Closing the game: it stores its progress and its play time, as a quit does.
  session->app().Quit();
  session->app().FlushStore();
  // Copied only after the quit, or the save would miss the progress stored by it. The target is a
  // new, empty store, so a key the game has deleted does not live on from the older save.
  kept_ = engine::KeyValueStore::InMemory();
  CopyStore(session->app().store(), *kept_);
  lastProbe_ = probe;
  // Moving the pointer leaves the game itself in place, so the probe copied above still fits it.
  lastSession_ = std::move(session);
  return true;
}

// Tells whether time may jump from here: anything that needs single frames, such as an advert, a
// dialog, a lesson or a recent action's tweens, makes it false.
bool Run::Quiet(const GameProbe& probe, int64_t now) const {
  if (now - lastAction_ < kSettleFrames || probe.AdvertOnScreen() || !probe.OpenDialogs().empty() ||
      probe.TutorialState() != "TutorialIdleState" || probe.ShopLessonPending() ||
      probe.gameManager->lockElementClicks) {
    return false;
  }
  // Adverts are loading again after one was shown: their answers are not timers to jump over.
  if (!probe.adProvider->isRewardedVideoLoaded() || !probe.adProvider->isInterstitialLoaded()) {
    return false;
  }
  // A full chest on a field with room drops on the next frame.
  return !(probe.chest->chestReadyProgress >= 1.0f && probe.field->HasFreeCell());
}

// Finds the next visit frame on which the bot may have something to do. Every candidate can only
// bring the answer nearer: the visit's end, the next row, the chest filling up, a purchase coming
// within reach, a boost running out.
int64_t Run::NextLook(const GameProbe& probe, const Bot& bot, int64_t now, int64_t end) const {
  // nextRow_ counts frames over all play, so the visit's first frame is taken off to compare it
  // with the others.
  int64_t look = std::min(end, nextRow_ - visitFrame0_);
  const game::ChestButton& chest = *probe.chest;
  if (chest.chestReadyProgress < 1.0f && !probe.config->noChestFill && chest.canFill &&
      chest.enabled()) {
    // The earliest frame so far serves as the limit, so the count does not run on past a point
    // that would be discarded.
    look =
        std::min(look, now + SimStepper::FramesUntilFull(chest.chestReadyProgress,
                                                         probe.config->chestFillTime, look - now));
  }
  const double afford = bot.SecondsUntilAffordable(probe);
  // An infinite wait adds no candidate. Otherwise 2.5 s becomes 150 frames and one more, so the
  // look does not come before the money is there.
  if (std::isfinite(afford)) {
    look = std::min(look, now + static_cast<int64_t>(std::ceil(afford * kFramesPerSecond)) + 1);
  }
  if (probe.boosts->TemporaryMultiplier() > 0) {
    look =
        std::min(look, now +
                           static_cast<int64_t>(std::ceil(probe.boosts->MultiplierTimer() *
                                                          static_cast<double>(kFramesPerSecond))) +
                           2);
  }
  // At least one frame ahead, even if a candidate is already due; otherwise Step would loop
  // without time moving.
  return std::max(look, now + 1);
}

// Ends exactly on `to`. From 0 to 3600 the room is 3528 frames: 55 strides of 64 cover 3520, one
// of 8 covers the rest, and the last 72 frames run singly, which makes 128 steps in place of 3600.
void Run::Advance(SimStepper& frames, const GameProbe& probe, int64_t to) {
  if (options_.timeJumps) {
    for (;;) {
      const int64_t room = to - frames.frames() - kJumpTail;
      // A stride of one frame would save nothing, so a single frame of room is left to the loop
      // below.
      if (room < 2) {
        break;
      }
      int stride = SimStepper::kMaxStride;
      while (stride > room) {
        stride /= 2;
      }
      frames.Stride(stride, probe);
      ++result_.steps;
    }
  }
  while (frames.frames() < to) {
    frames.Frame();
    ++result_.steps;
  }
}

bool Run::Checks(const GameProbe& probe, std::string& error) {
  std::string broken;
  if (!CheckFieldAndBalances(probe, broken)) {
    error = "simulate: " + broken;
    return false;
  }
  return true;
}

void Run::Progress(const GameProbe& probe, bool last) {
  if (!options_.progressBar || !isatty(STDERR_FILENO)) {
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  // Measured in real time: rows can follow each other far faster than a terminal is worth
  // redrawing, so about four times a second is enough.
  if (!last && now - lastBar_ < std::chrono::milliseconds(250)) {
    return;
  }
  lastBar_ = now;
  const double total = options_.TotalSeconds();
  const double at = visitClock_ - kStartSeconds;
  const double share = total > 0.0 ? std::clamp(at / total, 0.0, 1.0) : 1.0;
  constexpr int kWidth = 30;
  const int filled = static_cast<int>(share * kWidth);
  std::string bar(static_cast<size_t>(filled), '#');
  bar.append(static_cast<size_t>(kWidth - filled), '.');
  std::fprintf(stderr, "\r  [%s] %3d%%  day %.1f of %.1f  level %d  cells %d ", bar.c_str(),
               static_cast<int>(share * 100.0), at / 86400.0, total / 86400.0,
               probe.experience != nullptr ? probe.experience->Level() : 0, probe.Cells());
  if (last) {
    std::fputc('\n', stderr);
  }
}

// Runs one visit until visitEnd. Each turn writes what is due, checks the game's state, lets the
// bot act, and moves time on according to the outcome. False means the run must stop, with the
// reason in `error`.
bool Run::Step(GameSession& session, SimStepper& frames, GameProbe& probe, Bot& bot,
               int64_t /*visitStart*/, int64_t visitEnd, std::string& error) {
  while (frames.frames() < visitEnd) {
    const int64_t now = frames.frames();
    const int64_t played = visitFrame0_ + now;
    log_.SetTime(static_cast<double>(played) / kFramesPerSecond,
                 visitClock_ + static_cast<double>(now) / kFramesPerSecond);
    log_.SetDestroyedForSpace(bot.destroyedForSpace());
    if (played >= nextRow_) {
      log_.Row(probe);
      // Rows are a minute apart, so one in sixty falls in the first minute of an hour: frame
      // 216000 does, 219600 does not. That keeps these slower checks to about once an hour of
      // play.
      if (played > 0 && played % kFramesPerHour < kFramesPerMinute) {
        std::string broken;
        const std::string folder = options_.outDir + "/.store-check";
        if (!CheckStoreRoundTrip(session.app().store(), folder, broken)) {
          error = "simulate: " + broken;
          return false;
        }
        const int64_t rss = ResidentMemoryIsTheGames() ? ResidentBytes() : 0;
        if (rss == 0) {
          // Nothing to compare: unreadable, or not the game's own memory.
        } else if (memoryBase_ == 0) {
          // The first reading becomes the base. Zero stands for "none yet", which is why readings
          // of zero are sorted out before this.
          memoryBase_ = rss;
        } else if (rss - memoryBase_ >= kMaxMemoryGrowth) {
          error = "simulate: resident memory grew by " + std::to_string(rss - memoryBase_) +
                  " bytes since the first hour of play";
          return false;
        }
      }
      // Counted from the due frame and not from `played`, so a late row does not shift the ones
      // after it.
      nextRow_ += kFramesPerMinute;
      Progress(probe, false);
    }
    // Runs on every turn, also right after a jump, so that a broken state is reported before the
    // bot acts on it.
    if (!Checks(probe, error)) {
      return false;
    }
    bot.SetStalledSeconds(waitStart_ >= 0 ? static_cast<double>(now - waitStart_) / kFramesPerSecond
                                          : 0.0);
    const Bot::Outcome outcome = bot.Act(probe, error);
    // A failure of the session comes before the bot's outcome, and its line replaces anything Act
    // wrote into `error`.
    if (session.failure()) {
      error = session.failure()->line;
      return false;
    }
    switch (outcome) {
      case Bot::Outcome::Stuck:
        return false;
      case Bot::Outcome::Acted:
        // Read again after Act, which may have run frames of its own: settling counts from the end
        // of the action, while the wait below ended at `now`, where the action began.
        lastAction_ = frames.frames();
        if (waitStart_ >= 0) {
          log_.Wait(static_cast<double>(now - waitStart_) / kFramesPerSecond, waitingFor_);
          waitStart_ = -1;
        }
        ++result_.steps;
        continue;
      case Bot::Outcome::Waiting:
        // Runs a frame only if the bot ran none itself, so that each turn of waiting moves time.
        if (frames.frames() == now) {
          frames.Frame();
        }
        ++result_.steps;
        continue;
      case Bot::Outcome::Idle:
        break;
    }
    // A wait already begun stays open here; it takes an action or the visit's end to close it.
    if (!Quiet(probe, now)) {
      frames.Frame();
      ++result_.steps;
      continue;
    }
    // The reason is noted once, at the start, and a wait may span several jumps before it is
    // logged.
    if (waitStart_ < 0) {
      waitStart_ = now;
      waitingFor_ = bot.WaitingFor(probe);
    }
    Advance(frames, probe, std::min(visitEnd, NextLook(probe, bot, now, visitEnd)));
  }
  Progress(probe, false);
  return true;
}

// Runs the chart script with the system's Python (where Debian's matplotlib lives).
bool DrawChart(const std::string& outDir, std::string& error) {
  namespace fs = std::filesystem;
  const std::string script =
      (fs::path(MERGEGAME_ASSET_DIR) / ".." / "scripts" / "plot_pacing.py").lexically_normal();
  const std::string python = "/usr/bin/python3";
  const pid_t child = fork();
  if (child == 0) {
    // Returns only if the script could not be started. _exit then ends the child without flushing
    // the output buffers it inherited from the parent, and 127 reaches the parent as a failure.
    execl(python.c_str(), python.c_str(), script.c_str(), outDir.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  // The failed fork is tested first, because waitpid with -1 would wait for any child. A script
  // ended by a signal counts as failed, like one with a non-zero exit status.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    error = "simulate: the chart could not be drawn (" + python + " " + script +
            "; is python3-matplotlib installed? scripts/deps.sh installs it)";
    return false;
  }
  return true;
}

}  // namespace

bool RunSimulation(const SimulationOptions& options, SimulationResult& result, AppError& error) {
  namespace fs = std::filesystem;
  const auto started = std::chrono::steady_clock::now();
  std::error_code ec;
  // The error code is not looked at: if the folder is missing, the files below fail to open and
  // that is reported.
  fs::create_directories(options.outDir, ec);
  const fs::path out(options.outDir);
  std::FILE* timeline = std::fopen((out / "timeline.csv").c_str(), "w");
  std::FILE* events = std::fopen((out / "events.jsonl").c_str(), "w");
  if (timeline == nullptr || events == nullptr) {
    if (timeline != nullptr) {
      std::fclose(timeline);
    }
    if (events != nullptr) {
      std::fclose(events);
    }
    error = {"simulate: cannot write into " + options.outDir, false};
    return false;
  }
  bool ok = false;
  std::string report;
  {
    // The inner scope ends the run, and the log inside it that writes to both files, before they
    // are closed. The report is built within it because it reads the last visit's game, which goes
    // with the run.
    Run run(options, result, timeline, events);
    ok = run.Visits(error);
    if (ok) {
      report = run.Report();
    }
  }
  std::fclose(timeline);
  std::fclose(events);
  if (!ok) {
    return false;
  }
  std::FILE* md = std::fopen((out / "report.md").c_str(), "w");
  if (md == nullptr || std::fputs(report.c_str(), md) < 0) {
    if (md != nullptr) {
      std::fclose(md);
    }
    error = {"simulate: cannot write " + (out / "report.md").string(), false};
    return false;
  }
  std::fclose(md);
  result.realSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::string reason;
  // Drawing comes after realSeconds is taken, so it does not count as simulation time. A failed
  // chart makes the call fail, though the table, events and report are already written.
  if (options.chart && !DrawChart(options.outDir, reason)) {
    error = {reason, false};
    return false;
  }
  return true;
}

}  // namespace app
