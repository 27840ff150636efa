/*
 * Holds one run of the game: the App and the art, sounds, settings, input and adverts that its
 * scenes use. Open checks the options, installs the services and registers the scenes; StartScene
 * then loads one, which comes back into BuildScene through the registered callback. Input reaches
 * the active scene through the DeliverInput hook. BuildScene cannot return an error, so it leaves
 * the first one in failure_ and asks the App to quit; StartScene turns it into its own result.
 */
#include "app/GameSession.h"

#include "app/cli/ResourceFolders.h"
#include "app/scenes/GameScene.h"
#include "app/scenes/MainMenuScene.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/services/Clock.h"
#include "engine/services/Localization.h"
#include "engine/services/ProgressTransfer.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameConfig.h"
#include "game/persistence/IncomeCommits.h"
#include "game/scene/GameWorld.h"
#include "game/services/Languages.h"
#include "game/ui/SkinController.h"
#include "platform/audio/SoundBank.h"
#ifdef __EMSCRIPTEN__
#include "engine/services/ApplicationInfo.h"
#include "platform/art/AtlasArt.h"
#include "platform/web/browser/WebFonts.h"
#else
#include "platform/art/ArtLibrary.h"
#include "platform/text/FontLibrary.h"
#endif

namespace app {

namespace {

// Open registers the scenes under these numbers, and BuildScene takes an index other than the
// menu's as the game.
constexpr int kMainMenuScene = 0;
constexpr int kGameScene = 1;

// Returns an owned copy, because the choice noted at Open is compared again later, when the store
// may have changed.
std::optional<std::string> StoredChoice(const engine::KeyValueStore& store) {
  const std::optional<std::string_view> stored = game::StoredLanguage(store);
  return stored ? std::optional<std::string>(*stored) : std::nullopt;
}

#ifndef __EMSCRIPTEN__
// Ideographs are drawn as the language being played writes them.
platform::FontFace HanFaceOf(std::string_view language) {
  return language == "Japanese" ? platform::FontFace::Japanese
         : language == "Korean" ? platform::FontFace::Korean
                                : platform::FontFace::Chinese;
}
#endif

}  // namespace

GameSession::GameSession() : app_(std::make_unique<engine::App>()) {}

GameSession::~GameSession() {
  // Scenes first: their components still talk to the services below while they go.
  app_.reset();
}

// Edition and language are checked before the App is touched. A null store or clock leaves the
// App's own in place, a null audio device is not bound, and without a seed the random source is
// not reseeded. After a false return error is filled and no scene is registered.
bool GameSession::Open(const SessionOptions& options, std::unique_ptr<engine::KeyValueStore> store,
                       std::unique_ptr<engine::Clock> clock,
                       std::unique_ptr<engine::AudioDevice> audio, AppError& error) {
  const std::optional<game::SKINS> skin = game::SkinFromFileName(options.edition);
  if (!skin) {
    error = {"mergegame: unknown edition \"" + options.edition + "\"", false};
    return false;
  }
  skin_ = *skin;
  edition_ = options.edition;
  canQuit_ = options.canQuit;
  locales_ = options.locales;
  if (options.language && !game::FindLanguage(*options.language)) {
    error = {"mergegame: unknown language \"" + *options.language + "\"", false};
    return false;
  }
  forcedLanguage_ = options.language;

  engine::App& app = *app_;
  const ResourceFolders folders = GameResourceFolders();
  app.resources().AddRoot(folders.resources);
  app.resources().AddRoot(folders.assets);
  app.info().dataPath = options.dataDir;
  if (store) {
    app.SetStore(std::move(store));
  }
  // Runs after SetStore, so that it acts on the store the session will use.
  game::DeferIncomeCommits(app.store());
  if (clock) {
    app.SetClock(std::move(clock));
  }
  if (options.seed) {
    app.random().Seed(*options.seed);
  }
  audio_ = std::move(audio);

  screen_.SetSize(options.width, options.height);
  screen_.SetDpi(options.dpi);
  if (options.safeArea) {
    const SafeAreaInsets& s = *options.safeArea;
    screen_.SetSafeAreaInsets(s.left, s.top, s.right, s.bottom);
  }

  if (!LoadAssets(options, error)) {
    return false;
  }

  const game::GameConfig& config = settings_.config;
  platform::LocalAdSettings adSettings;
  adSettings.interstitialSeconds = config.adInterstitialSeconds;
  adSettings.rewardedSeconds = config.adRewardedSeconds;
  adSettings.loadSeconds = config.adLoadSeconds;
  adSettings.fillRate = config.adFillRate;
  adSettings.loadFailureRate = config.adLoadFailureRate;
  adSettings.displayFailureRate = config.adDisplayFailureRate;
  adSettings.endsByItself = options.advertsEndByThemselves;
  auto network = std::make_unique<platform::LocalAdNetwork>(adSettings, options.seed.value_or(1));
  // The App takes ownership below; this plain pointer is kept for ApplyAds and the game scene's
  // options.
  adNetwork_ = network.get();
  app.SetAdNetwork(std::move(network));

  engine::Container& project = app.projectContainer();
  settings_.InstallBindings(project);
  project.BindInstance<game::CommodityCatalog>(commodities_);
  project.BindInstance<game::AudioLibrary>(sounds_);
  if (audio_) {
    project.BindInstance<engine::AudioDevice>(*audio_);
  }
  project.BindInstance<engine::Input>(input_);
  project.BindInstance<engine::Screen>(screen_);
  project.BindInstance<SimulatedAds>(ads_);

  // The callbacks capture this, so the session must stay at its address for as long as the App can
  // build scenes.
  app.scenes().Register(kMainMenuScene, "MainMenu",
                        [this](engine::Scene& s) { BuildScene(kMainMenuScene, s); });
  app.scenes().Register(kGameScene, "Game",
                        [this](engine::Scene& s) { BuildScene(kGameScene, s); });
  app.SetInputHook([this] { DeliverInput(); });
  return true;
}

std::unique_ptr<platform::GameArt> GameSession::MakeArt(const std::string& palette,
                                                        [[maybe_unused]] bool cache,
                                                        std::string& error) {
#ifdef __EMSCRIPTEN__
  // The browser paints nothing: the page wrote the index of the atlas the desktop exported here.
  auto atlas = platform::AtlasArt::Load("/art/atlas.json", error);
  // An atlas has its colours painted in, so one for another palette is refused rather than shown
  // in the wrong edition.
  if (atlas && atlas->palette().name != palette) {
    error =
        "art: the atlas is painted for " + atlas->palette().name + ", the edition for " + palette;
    return nullptr;
  }
  return atlas;
#else
  // The library is built on these fonts, and ApplyLanguage later sets their Han face, so they are
  // kept in a member.
  fonts_ = std::make_unique<platform::FontLibrary>();
  auto library = platform::ArtLibrary::Create(*fonts_, palette, error);
  library_ = library.get();
  if (library && cache) {
    // Version, build number, palette and font paths all go into choosing the folder. An empty
    // answer means painting without a cache.
    const std::string folder = platform::ArtCache::FolderFor(
        MERGEGAME_VERSION, engine::ApplicationInfo::BuildNumber(app_->resources()), palette,
        fonts_->paths());
    if (!folder.empty()) {
      library->SetCache(std::make_unique<platform::ArtCache>(folder));
    }
  }
  return library;
#endif
}

// Order matters here: the settings name the commodities, the skin gives the palette for the art,
// MakeArt creates the desktop fonts that ApplyLanguage adjusts, and the element pictures are
// requested after that. The first failure stops the load with its reason.
bool GameSession::LoadAssets(const SessionOptions& options, AppError& error) {
  engine::App& app = *app_;
  std::string reason;
  if (!settings_.Load(app.resources(), options.edition, reason, options.settings)) {
    error = {reason, false};
    return false;
  }
  if (!commodities_.Load(app.resources(), settings_.config.commodities, reason)) {
    error = {reason, false};
    return false;
  }
  // Both editions' skins are read by every game scene; a broken one stops the game here rather
  // than when Play is pressed.
  game::SkinController skins;
  if (!skins.LoadSkins(app.resources(), reason)) {
    error = {reason, true};
    return false;
  }
  skins.skin = skin_;
  skins.updateVisible();
  art_ = MakeArt(skins.currentSkin->palette, options.cacheArt, reason);
  if (!art_) {
    error = {reason, true};
    return false;
  }
  // Noted before the first ApplyLanguage, which compares against it to tell whether the choice has
  // changed since.
  storedLanguageAtOpen_ = StoredChoice(app.store());
  if (!ApplyLanguage(reason)) {
    error = {reason, true};
    return false;
  }
  // Every rank of the edition gets its picture now, so the scenes only register them.
  for (const game::ElementData& family : skins.currentSkin->data) {
    for (size_t i = 0; i < family.elements.size(); ++i) {
      if (!art_->ElementSprite(family.elements[i].sprite, static_cast<int>(family.type),
                               static_cast<int>(i), reason)) {
        error = {reason, true};
        return false;
      }
    }
  }

  for (const auto& clip : platform::SynthesizeAllSounds()) {
    sounds_.Add(clip);
  }
  return true;
}

namespace {

// The switch has no default label, so a compiler can warn when a new fill is missing; a value
// outside the cases falls to Configured.
platform::LocalAdMode ModeOf(AdFill fill) {
  switch (fill) {
    case AdFill::Ready:
      return platform::LocalAdMode::Ready;
    case AdFill::None:
      return platform::LocalAdMode::NoFill;
    case AdFill::Fail:
      return platform::LocalAdMode::FailDisplay;
    case AdFill::Abandon:
      return platform::LocalAdMode::Abandon;
  }
  return platform::LocalAdMode::Configured;
}

}  // namespace

// Hands the current choices in ads_ to the network. Before Open has made one this does nothing.
void GameSession::ApplyAds() {
  if (adNetwork_ != nullptr) {
    adNetwork_->SetInterstitialMode(ModeOf(ads_.interstitial));
    adNetwork_->SetRewardedMode(ModeOf(ads_.rewarded));
  }
}

// Call it before StartScene, so the first scene finds the binding and BuildScene can give the
// transfer its turn. A null transfer binds nothing.
void GameSession::SetProgressTransfer(std::unique_ptr<engine::ProgressTransfer> transfer) {
  progressTransfer_ = std::move(transfer);
  if (progressTransfer_) {
    app_->projectContainer().BindInstance<engine::ProgressTransfer>(*progressTransfer_);
  }
}

// Runs at Open and again before each scene build, so a language picked in one scene shows in the
// next. With Japanese forced and Korean stored at Open, Japanese stays forced until the stored
// choice is something other than Korean; then it is dropped for the rest of the run.
bool GameSession::ApplyLanguage(std::string& error) {
  engine::App& app = *app_;
  if (forcedLanguage_ && StoredChoice(app.store()) != storedLanguageAtOpen_) {
    forcedLanguage_.reset();  // the player chose in this run: the choice wins from now on
  }
  const std::optional<std::string_view> forced =
      forcedLanguage_ ? std::optional<std::string_view>(*forcedLanguage_) : std::nullopt;
  const std::string language(game::ResolveLanguage(forced, app.store(), locales_));
  engine::Localization& texts = app.localization();
  // A table already in the wanted language is kept, so going between scenes does not load it
  // again.
  if (texts.size() == 0 || texts.language() != language) {
    if (!texts.Load(app.resources(), language)) {
      // A table that cannot be read leaves the game in English rather than without words.
      if (language == game::kDefaultLanguage ||
          !texts.Load(app.resources(), std::string(game::kDefaultLanguage))) {
        error = "i18n: the " + language + " texts cannot be read";
        return false;
      }
    }
  }
#ifndef __EMSCRIPTEN__
  if (fonts_) {
    // The table's language, not the wanted one, picks the face, so a fall back to English is drawn
    // to match.
    fonts_->SetHanFace(HanFaceOf(texts.language()));
  }
#else
  platform::UseLanguageFonts(texts.language());
#endif
  return true;
}

bool GameSession::StartScene(int index, AppError& error) {
  app_->scenes().LoadSceneNow(index);
  // Input given before the first frame is for this scene.
  lastScene_ = app_->scenes().active();
  if (failure_) {
    error = *failure_;
    return false;
  }
  return true;
}

void GameSession::BuildScene(int index, engine::Scene& scene) {
  if (progressTransfer_) {
    // The transfer gets the store before the language and the scene are read from it, so a change
    // it makes there counts for this build.
    progressTransfer_->BeforeSceneBuild(app_->store());
  }
  std::string reason;
  // Without words there is no scene to build.
  bool built = ApplyLanguage(reason);
  if (built && index == kMainMenuScene) {
    MainMenuSceneOptions menu;
    menu.skin = skin_;
    menu.art = art_.get();
    menu.canQuit = canQuit_;
    built = BuildMainMenuScene(scene, menu, reason);
  } else if (built) {
    GameSceneOptions game;
    game.skin = skin_;
    game.art = art_.get();
    game.adNetwork = adNetwork_;
    game.edition = edition_;
    built = BuildGameScene(scene, game, reason);
  }
  // Only the first failure is kept, so a later one cannot hide the cause.
  if (!built && !failure_) {
    // A builder has no way to refuse; the front end sees this after the frame and stops.
    failure_ = AppError{reason, false};
    app_->Quit();
  }
}

void GameSession::DeliverInput() {
  engine::Scene* scene = app_->scenes().active();
  // StartScene sets lastScene_ itself, so the scene it loads does not trigger this reset; a later
  // change of scene does.
  if (scene != lastScene_) {
    // Presses and the selection belonged to the scene that went.
    input_.Reset();
    lastScene_ = scene;
  }
  if (scene == nullptr) {
    input_.SkipFrame();
    return;
  }
  input_.Dispatch(*scene, engine::Camera::Main(*scene), screen_);
}

}  // namespace app
