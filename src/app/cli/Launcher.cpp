#include "app/cli/Launcher.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "app/GameSession.h"
#include "app/cli/AppError.h"
#include "app/cli/ArtExport.h"
#include "app/cli/CommandLine.h"
#include "app/cli/DataFolderLock.h"
#include "app/cli/DataFolderTransfer.h"
#include "app/cli/ResourceFolders.h"
#include "app/cli/StoreCommands.h"
#include "app/desktop/DesktopRunner.h"
#include "app/driver/HeadlessRunner.h"
#include "app/driver/Script.h"
#include "app/driver/ScriptRunner.h"
#include "app/sim/Simulator.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/services/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/Version.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/services/CurlHttp.h"
#include "platform/services/DesktopUrlOpener.h"
#include "platform/services/DeviceLocales.h"
#include "platform/services/JsonLineAnalyticsSink.h"
#include "platform/services/SdlHaptics.h"
#include "platform/store/StoreFile.h"

namespace app {

namespace {

constexpr int kBadInput = 2;
constexpr const char* kLogFile = "mergegame.log";
// Beyond this the old log is set aside at start-up, so the folder does not grow without end.
constexpr std::uintmax_t kMaxLogBytes = 1u << 20;

int Fail(const AppError& error) {
  ReportError(error);
  return kBadInput;
}

engine::Resources GameResources() {
  engine::Resources resources;
  const ResourceFolders folders = GameResourceFolders();
  resources.AddRoot(folders.resources);
  resources.AddRoot(folders.assets);
  return resources;
}

bool ReadScript(const std::string& file, std::vector<ScriptStep>& steps, AppError& error) {
  std::string text;
  if (!ReadWholeFile(file, text)) {
    error = {"mergegame: cannot read script " + file, false};
    return false;
  }
  std::string reason;
  if (!ParseScript(text, steps, reason)) {
    error = {"mergegame: script " + file + ": " + reason, false};
    return false;
  }
  return true;
}

void OpenLog(const std::string& dataDir) {
  namespace fs = std::filesystem;
  const fs::path path = fs::path(dataDir) / kLogFile;
  engine::Log::OpenFile(path.string().c_str(), static_cast<long>(kMaxLogBytes));
}

// A clock that moves only when told: from the --clock moment when given, else from now.
std::unique_ptr<engine::FakeClock> DriverClock(const std::optional<std::string>& start) {
  if (start) {
    engine::Clock::TimePoint at{};
    std::chrono::seconds offset{};
    engine::ParseIso8601(start->c_str(), at, &offset);
    return std::make_unique<engine::FakeClock>(at, offset);
  }
  const engine::SystemClock system;
  const engine::Clock::TimePoint now = system.Now();
  return std::make_unique<engine::FakeClock>(now, system.UtcOffset(now));
}

// The services both front ends share on a desktop machine.
void UseDesktopServices(GameSession& session, const std::string& dataDir) {
  engine::App& app = session.app();
  app.SetAnalytics(std::make_unique<platform::JsonLineAnalyticsSink>(dataDir, app.clock()));
  app.SetHttp(std::make_unique<platform::CurlHttp>());
  session.SetProgressTransfer(std::make_unique<DataFolderTransfer>(dataDir, app));
}

struct GameRun {
  const CommandLine* cl = nullptr;
  std::string dataDir{};
  const std::vector<ScriptStep>* steps = nullptr;  // null without --script
};

SessionOptions OptionsFor(const GameRun& run) {
  SessionOptions options;
  options.edition = run.cl->edition;
  options.width = run.cl->windowWidth.value_or(WindowPlacement::kDefaultWidth);
  options.height = run.cl->windowHeight.value_or(WindowPlacement::kDefaultHeight);
  options.safeArea = run.cl->safeArea;
  options.seed = run.cl->seed;
  options.dataDir = run.dataDir;
  options.settings = run.cl->settings;
  options.advertsEndByThemselves = run.cl->headless || run.steps != nullptr;
  options.locales = run.cl->locales ? *run.cl->locales : platform::DesktopLocales();
  options.language = run.cl->language;
  return options;
}

// The stores of a run. A scripted run plays on a copy of the progress, which goes back to the
// stored file only when the whole script succeeded: a failed script changes nothing. A live
// script (and a free run) plays on the file store itself.
struct RunStores {
  std::unique_ptr<engine::KeyValueStore> played{};  // what the game plays on
  std::unique_ptr<engine::KeyValueStore> kept{};    // the file store held back during a script
};

RunStores SplitStores(std::unique_ptr<engine::KeyValueStore> store, bool scripted) {
  RunStores stores;
  if (!scripted) {
    stores.played = std::move(store);
    return stores;
  }
  stores.kept = std::move(store);
  stores.played = engine::KeyValueStore::InMemory();
  CopyStore(*stores.kept, *stores.played);
  return stores;
}

// Status 0 when the file store holds the run's progress; flush is its last write.
int Saved(engine::KeyValueStore& fileStore, const std::function<bool()>& flush) {
  if (!fileStore.IsPersistent()) {
    return Fail(
        {"mergegame: the progress of this run was not saved: the store cannot be "
         "written (see above)",
         false});
  }
  if (!flush()) {
    // The store said it will retry; this is the last try.
    return Fail(
        {"mergegame: the progress of this run was not saved: the last save failed "
         "(see above)",
         false});
  }
  return 0;
}

int Finish(GameSession& session, engine::KeyValueStore* fileStore, bool ok, const AppError& error) {
  if (!ok) {
    return Fail(error);
  }
  if (fileStore != nullptr) {
    CopyStore(session.app().store(), *fileStore);
    return Saved(*fileStore, [fileStore] { return fileStore->Flush(); });
  }
  return 0;
}

// The end of a live script is the end of a window's game: whatever the script did not end with
// a quit is quit now, so that a script that simply runs out stores what a closed window would.
int FinishLive(GameSession& session, bool ok, const AppError& error) {
  if (!ok) {
    return Fail(error);
  }
  engine::App& app = session.app();
  app.Quit();
  // Quit commits already; a failed commit stays dirty, so this is its second try.
  return Saved(app.store(), [&app] { return app.FlushStore(); });
}

// The folder is made first, so there is something to lock; a folder that cannot be made is the
// store's to report.
bool LockDataFolder(const std::string& dataDir, DataFolderLock& lock, AppError& error) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (!std::filesystem::is_directory(dataDir, ec)) {
    return true;
  }
  std::string line;
  if (!lock.Take(dataDir, line)) {
    error = {line, false};
    return false;
  }
  return true;
}

int RunHeadless(const GameRun& run, std::unique_ptr<engine::KeyValueStore> store) {
  const bool live = run.cl->live;
  RunStores stores = SplitStores(std::move(store), run.steps != nullptr && !live);

  // A script's clock only moves with its frames; a free run keeps the real time, from the
  // moment asked for when there is one.
  std::unique_ptr<engine::Clock> clock;
  engine::FakeClock* fakeClock = nullptr;
  if (run.steps != nullptr || run.cl->clock) {
    auto fake = DriverClock(run.cl->clock);
    fakeClock = fake.get();
    clock = std::move(fake);
  } else {
    clock = std::make_unique<engine::SystemClock>();
  }
  auto audio = std::make_unique<engine::RecordingAudioDevice>();
  engine::RecordingAudioDevice& audioRef = *audio;
  std::optional<StopSignals> stops;
  if (run.steps == nullptr || live) {
    stops.emplace();
  }

  GameSession session;
  AppError error;
  if (!session.Open(OptionsFor(run), std::move(stores.played), std::move(clock), std::move(audio),
                    error)) {
    return Fail(error);
  }
  UseDesktopServices(session, run.dataDir);
  if (!session.StartScene(run.cl->scene, error)) {
    return Fail(error);
  }
  if (run.steps == nullptr) {
    const bool ok = RunHeadlessRealTime(session, audioRef, fakeClock, *stops, error);
    return ok ? 0 : Fail(error);
  }
  if (live) {
    LiveFrames frames(session, audioRef, *stops);
    ScriptRunner runner(session, *fakeClock, frames, stdout);
    runner.SkipRefusedPointerSteps(true);
    const bool ok = runner.Run(*run.steps, error);
    return FinishLive(session, ok, error);
  }
  HeadlessFrames frames(session, audioRef);
  ScriptRunner runner(session, *fakeClock, frames, stdout);
  const bool ok = runner.Run(*run.steps, error);
  return Finish(session, stores.kept.get(), ok, error);
}

int RunSimulate(const CommandLine& cl) {
  SimulationOptions options;
  options.days = cl.simulateDays.value_or(0.0);
  options.minutes = cl.simulateMinutes;
  options.player = SimPlayerFromName(cl.player).value_or(SimPlayer::Casual);
  options.videos = cl.videos;
  options.edition = cl.edition;
  options.seed = cl.seed.value_or(1);
  options.outDir = cl.out;
  SimulationResult result;
  AppError error;
  if (!RunSimulation(options, result, error)) {
    return Fail(error);
  }
  std::printf(
      "simulate: %.4g game days (%.1f minutes of play in %d visits) in %.2f s: %.0f times "
      "faster than real time; %lld frames in %lld steps. Wrote %s/{timeline.csv, "
      "events.jsonl, report.md, pacing.png}\n",
      result.simulatedSeconds / 86400.0, result.playedSeconds / 60.0, result.visits,
      result.realSeconds,
      result.realSeconds > 0.0 ? result.simulatedSeconds / result.realSeconds : 0.0,
      static_cast<long long>(result.frames), static_cast<long long>(result.steps),
      options.outDir.c_str());
  return 0;
}

int RunDesktop(const GameRun& run, std::unique_ptr<engine::KeyValueStore> store) {
  DesktopWindow window;
  DesktopOptions desktop;
  desktop.width = run.cl->windowWidth;
  desktop.height = run.cl->windowHeight;
  desktop.dataDir = run.dataDir;
  desktop.title = "mergegame \xE2\x80\x94 " + run.cl->edition;
  AppError error;
  if (!window.Open(desktop, error)) {
    return Fail(error);
  }

  RunStores stores = SplitStores(std::move(store), run.steps != nullptr);
  std::unique_ptr<engine::Clock> clock;
  engine::FakeClock* scriptClock = nullptr;
  if (run.steps != nullptr) {
    auto fake = DriverClock(std::nullopt);
    scriptClock = fake.get();
    clock = std::move(fake);
  } else {
    clock = std::make_unique<engine::SystemClock>();
  }
  SessionOptions options = OptionsFor(run);
  // A window shows the game to a player: the pictures painted for this build are kept.
  options.cacheArt = true;
  options.width = window.pixelWidth();
  options.height = window.pixelHeight();
  options.dpi = window.dpi();
  GameSession session;
  if (!session.Open(options, std::move(stores.played), std::move(clock),
                    std::make_unique<platform::SdlAudioDevice>(), error)) {
    return Fail(error);
  }
  session.app().SetHaptics(std::make_unique<platform::SdlHaptics>());
  session.app().SetUrlOpener(std::make_unique<platform::DesktopUrlOpener>());
  UseDesktopServices(session, run.dataDir);
  window.Attach(session);
  if (!session.StartScene(run.cl->scene, error)) {
    return Fail(error);
  }
  bool ok = false;
  if (run.steps != nullptr) {
    ScriptRunner runner(session, *scriptClock, window, stdout);
    ok = runner.Run(*run.steps, error);
  } else {
    ok = window.Run(error);
  }
  window.SavePlacement();
  return Finish(session, stores.kept.get(), ok, error);
}

}  // namespace

int RunMergegame(const std::vector<std::string>& args) {
  CommandLine cl;
  std::string reason;
  if (!ParseCommandLine(args, cl, reason)) {
    return Fail({"mergegame: " + reason, false});
  }
  if (cl.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  const engine::Resources resources = GameResources();
  if (cl.version) {
    engine::ApplicationInfo info;
    std::printf("%s\n", game::Version::Label(info, resources).c_str());
    return 0;
  }
  if (cl.exportArt) {
    return ExportArtCommand(resources, cl.edition, *cl.exportArt);
  }
  if (cl.simulateDays || cl.simulateMinutes) {
    // The game's own log stays off the terminal, which shows the progress bar.
    engine::Log::SetInfoToTerminal(false);
    return RunSimulate(cl);
  }
  // A script is read whole before anything else happens, so a broken one changes nothing.
  std::vector<ScriptStep> steps;
  AppError error;
  if (cl.script && !ReadScript(*cl.script, steps, error)) {
    return Fail(error);
  }
  const std::string dataDir = cl.dataDir.empty() ? DefaultDataDir(cl.edition) : cl.dataDir;
  if (dataDir.empty()) {
    return Fail({"mergegame: no data folder: set --data-dir, XDG_DATA_HOME or HOME", false});
  }
  if (cl.dumpStore || cl.importStore) {
    return RunStoreCommand(dataDir, cl.importStore ? &*cl.importStore : nullptr);
  }

  if (cl.script) {
    // Standard output carries the dump lines only.
    engine::Log::SetInfoToErrorChannel(true);
  }
  DataFolderLock lock;
  if (!LockDataFolder(dataDir, lock, error)) {
    return Fail(error);
  }
  // The terminal shows warnings and errors; the rest is in mergegame.log unless asked for.
  engine::Log::SetInfoToTerminal(cl.verbose);
  std::unique_ptr<engine::KeyValueStore> store = platform::OpenStoreFile(dataDir);
  OpenLog(dataDir);
  GameRun run;
  run.cl = &cl;
  run.dataDir = dataDir;
  run.steps = cl.script ? &steps : nullptr;
  const int status =
      cl.headless ? RunHeadless(run, std::move(store)) : RunDesktop(run, std::move(store));
  engine::Log::CloseFile();
  return status;
}

}  // namespace app
