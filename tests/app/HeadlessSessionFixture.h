#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/driver/HeadlessRunner.h"
#include "app/driver/Script.h"
#include "app/driver/ScriptRunner.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/services/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreJson.h"

using namespace game;
using namespace app;

namespace app_test {

// The language settings of the device a session runs on: its locales, and --language.
struct DeviceLanguage {
  std::vector<std::string> locales{};
  std::optional<std::string> forced{};
};

// A real game session without a window, on an in-memory store and a clock that stands at
// 2026-01-01 12:00 UTC, with a driver that follows scripts written inline. Dump lines are kept.
// The player accepted the advert consent at an earlier launch (so no consent dialog covers the
// game), unless the store says otherwise or askConsent is set.
class HeadlessSession {
 public:
  // storeJson: progress imported before the scene starts (the form of --import-store).
  // canQuit: false plays a front end that cannot quit (the browser's).
  explicit HeadlessSession(int scene = 0, const std::string& edition = "lumenta",
                           const std::string& storeJson = "", bool askConsent = false,
                           bool canQuit = true) {
    engine::Clock::TimePoint start{};
    engine::ParseIso8601("2026-01-01T12:00:00Z", start);
    auto store = engine::KeyValueStore::InMemory();
    std::string importError;
    const bool imported =
        storeJson.empty() || engine::ImportStoreJson(*store, storeJson, importError);
    if (!imported) {
      error = {importError, false};
    }
    if (!askConsent && !store->HasKey("GDRP")) {
      store->SetInt("GDRP", 1);
    }
    opened = imported && Open(std::move(store), start, scene, edition, false, canQuit);
  }

  // A run of the game on a store the caller keeps (a device that outlives the run), with the
  // clock standing at start; adverts end by themselves, as in the driver.
  HeadlessSession(std::unique_ptr<engine::KeyValueStore> store, engine::Clock::TimePoint start,
                  int scene, const std::string& edition = "lumenta",
                  const DeviceLanguage& device = {}) {
    opened = store != nullptr && Open(std::move(store), start, scene, edition, true, true, device);
  }

  ~HeadlessSession() {
    if (out_ != nullptr) {
      std::fclose(out_);
    }
    std::free(buffer_);
  }

  // Parses and runs steps; false with error (also kept in `error`).
  bool Run(const std::string& script) {
    std::vector<ScriptStep> steps;
    std::string reason;
    if (!ParseScript(script, steps, reason)) {
      error = {reason, false};
      return false;
    }
    if (out_ == nullptr) {
      out_ = open_memstream(&buffer_, &size_);
    }
    ScriptRunner runner(session, *clock_, *frames_, out_);
    return runner.Run(steps, error);
  }

  // Every dump line so far.
  std::vector<std::string> Dumps() {
    std::vector<std::string> lines;
    if (out_ == nullptr) {
      return lines;
    }
    std::fflush(out_);
    std::string text(buffer_, size_);
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      frames_->RunFrame();
    }
  }

  engine::Clock::TimePoint Now() const { return clock_->Now(); }

  GameSession session;
  AppError error;
  bool opened = false;

 private:
  bool Open(std::unique_ptr<engine::KeyValueStore> store, engine::Clock::TimePoint start, int scene,
            const std::string& edition, bool advertsEnd, bool canQuit = true,
            const DeviceLanguage& device = {}) {
    auto clock = std::make_unique<engine::FakeClock>(start);
    clock_ = clock.get();
    auto audio = std::make_unique<engine::RecordingAudioDevice>();
    audio_ = audio.get();
    SessionOptions options;
    options.edition = edition;
    options.seed = 7;
    options.advertsEndByThemselves = advertsEnd;
    options.canQuit = canQuit;
    options.locales = device.locales;
    options.language = device.forced;
    const bool ok =
        session.Open(options, std::move(store), std::move(clock), std::move(audio), error) &&
        session.StartScene(scene, error);
    frames_ = std::make_unique<HeadlessFrames>(session, *audio_);
    return ok;
  }

  engine::FakeClock* clock_ = nullptr;
  engine::RecordingAudioDevice* audio_ = nullptr;
  std::unique_ptr<HeadlessFrames> frames_;
  std::FILE* out_ = nullptr;
  char* buffer_ = nullptr;
  size_t size_ = 0;
};

}  // namespace app_test
