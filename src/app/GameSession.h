#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/AppError.h"
#include "app/cli/CommandLine.h"
#include "app/driver/SimulatedAds.h"
#include "engine/core/App.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "game/core/SettingsInstaller.h"
#include "game/services/AudioLibrary.h"
#include "game/shops/CommodityCatalog.h"
#include "game/ui/SKINS.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/art/GameArt.h"

namespace engine {
class AudioDevice;
class Clock;
class KeyValueStore;
class ProgressTransfer;
class Scene;
}  // namespace engine
namespace platform {
class ArtLibrary;
class FontLibrary;
}  // namespace platform

namespace app {

struct SessionOptions {
  std::string edition = "lumenta";
  int width = 540;  // screen pixels
  int height = 960;
  float dpi = 160.0f;
  std::optional<SafeAreaInsets> safeArea{};
  std::optional<uint32_t> seed{};
  std::string dataDir{};  // reported to the game as the application's data path
  std::vector<game::SettingOverride> settings{};  // --set, applied to the edition's settings
  // Headless and scripted runs: an advert on screen ends by itself at the end of its length.
  bool advertsEndByThemselves = false;
  // The front end can quit the application (a window closes); a browser page cannot.
  bool canQuit = true;
  // The device's preferred locales, the most preferred first ("de-AT", "pt_BR.UTF-8"): the
  // game's language unless the player chose one. None: English.
  std::vector<std::string> locales{};
  // --language: the table to play in, over the player's choice and the device, until the player
  // chooses another in this run (tests and screenshots).
  std::optional<std::string> language{};
  // Windowed desktop runs: keep the painted pictures in the user's cache folder and paint only
  // those not kept there for this build (platform::ArtCache). Off for tools and tests, which
  // must not depend on the user's cache or write into it.
  bool cacheArt = false;
};

// One run of the game, whatever front end shows it: the app with the edition's settings, shop
// goods, art, sounds and texts, the screen and the player's input, and the builders of both
// scenes. The desktop loop and the headless driver each make one, hand it their services, start a
// scene and step the app.
//
// Input reaches the active scene at the start of every frame; a scene change forgets pointers
// and the selection of the scene that went.
class GameSession {
 public:
  GameSession();
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Installs the store, clock and sound device, reads the edition's settings, shop goods, both
  // skins and the texts, opens the fonts, prepares the art and sounds and registers the scene
  // builders. False with the reason when any of it is missing or malformed; nothing has run then.
  bool Open(const SessionOptions& options, std::unique_ptr<engine::KeyValueStore> store,
            std::unique_ptr<engine::Clock> clock, std::unique_ptr<engine::AudioDevice> audio,
            AppError& error);

  // The export and import of progress the options dialog offers, on front ends that have one;
  // given before the first scene starts.
  void SetProgressTransfer(std::unique_ptr<engine::ProgressTransfer> transfer);

  // Builds and starts scene 0 (main menu) or 1 (game) before the first frame.
  bool StartScene(int index, AppError& error);

  engine::App& app() { return *app_; }
  engine::Input& input() { return input_; }
  engine::Screen& screen() { return screen_; }
  // The edition's pictures: painted on the desktop, read from the exported atlas in the browser.
  platform::GameArt& art() { return *art_; }
  engine::AudioDevice& audio() { return *audio_; }
  SimulatedAds& ads() { return ads_; }
  // The local advert network the app polls (owned by the app).
  platform::LocalAdNetwork& adNetwork() { return *adNetwork_; }
  // Hands the driver's wish in ads() to the advert network; from now on it serves that way.
  void ApplyAds();
  game::SKINS skin() const { return skin_; }
  const std::string& edition() const { return edition_; }

  // Set when a scene could not be built while the game ran; the front end stops with it.
  const std::optional<AppError>& failure() const { return failure_; }

  // Desktop only (the browser opens no fonts and paints nothing): the fonts, and the painter
  // behind art() whose pixels the SDL renderers draw.
#ifndef __EMSCRIPTEN__
  platform::FontLibrary& fonts() {
    return *fonts_;
  }
  platform::ArtLibrary& artLibrary() {
    return *library_;
  }
#endif

 private:
  bool LoadAssets(const SessionOptions& options, AppError& error);
  // Puts the texts (and the fonts' choice of faces) in the language the game plays in now:
  // forced, else the stored choice, else the device's. Before every scene is built, so a choice
  // made in the options takes effect with the scene it reloads.
  bool ApplyLanguage(std::string& error);
  std::unique_ptr<platform::GameArt> MakeArt(const std::string& palette, bool cache,
                                             std::string& error);
  void BuildScene(int index, engine::Scene& scene);
  void DeliverInput();

  // Services the scenes refer to; they outlive the app, which goes first.
  engine::Input input_{};
  engine::Screen screen_{};
  SimulatedAds ads_{};
  game::SettingsInstaller settings_{};
  game::CommodityCatalog commodities_{};
  game::AudioLibrary sounds_{};
  std::unique_ptr<engine::AudioDevice> audio_{};
  std::unique_ptr<engine::ProgressTransfer> progressTransfer_{};
#ifndef __EMSCRIPTEN__
  std::unique_ptr<platform::FontLibrary> fonts_{};
  platform::ArtLibrary* library_ = nullptr;  // art_, on the desktop
#endif
  std::unique_ptr<platform::GameArt> art_{};
  std::unique_ptr<engine::App> app_{};
  platform::LocalAdNetwork* adNetwork_ = nullptr;

  game::SKINS skin_ = game::SKINS::LUMENTA;
  std::string edition_ = "lumenta";
  bool canQuit_ = true;
  std::vector<std::string> locales_{};
  std::optional<std::string> forcedLanguage_{};
  std::optional<std::string> storedLanguageAtOpen_{};
  const engine::Scene* lastScene_ = nullptr;
  std::optional<AppError> failure_{};
};

}  // namespace app
