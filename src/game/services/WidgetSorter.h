#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/EventManager.h"
#include "game/field/ElementType.h"

namespace engine {
struct HttpRequest;
}

namespace game {

class ElementDataManager;
class ExperienceManager;
struct GameConfig;

// Decides when a chest on the field becomes a link to a sister game. It downloads a small text
// configuration from the settings' serverURL one second after the game scene starts, and raises
// needPromo when the player reaches a configured level, unlocks a configured element, or has
// played a configured number of days since the first launch. The game manager turns the next
// spawned chest into a cross-promotion chest while needPromo is up. The first promotion ever is
// certain; every later one passes with a 2% chance.
//
// Off unless the settings' crossPromoEnable is set and the downloaded text switches it on too.
// The download is untrusted: a failed, refused, oversized or binary answer leaves the feature off
// for the run (one log line), and nothing of it ever waits inside a frame.
//
// Stored: "TimeOfPlay" (the first check's moment, packed), "CrossPromoDayCheck" (a JSON array of
// the day marks used), "CrossPromoDidShow" (1 after the first promotion).
class WidgetSorter : public engine::Component {
 public:
  static constexpr const char* kTimeOfPlayKey = "TimeOfPlay";
  static constexpr const char* kDayCheckKey = "CrossPromoDayCheck";
  static constexpr const char* kDidShowKey = "CrossPromoDidShow";
  static constexpr float kDownloadDelay = 1.0f;  // seconds after start
  static constexpr double kCheckPeriod = 1.0;    // seconds between day checks
  static constexpr int64_t kSecondsPerDay = 86400;
  static constexpr int kLaterPromoPercent = 2;

  struct WidgetSorterInfo {
    bool crossPromoEnable = false;
    std::vector<int32_t> levels{};
    std::vector<std::string> elements{};  // lower case
    std::vector<int32_t> days{};
  };
  struct GamePromo {
    std::string gameName{};
    std::string gameId{};  // the store package identifier, lower case
  };
  // What one configuration text holds.
  struct ParsedConfig {
    WidgetSorterInfo info{};
    std::vector<GamePromo> games{};
  };

  // Injected, required (the game scene binds them all): never null once injected.
  const GameConfig* config = nullptr;
  EventManager* eventManager = nullptr;
  ExperienceManager* experienceManager = nullptr;
  ElementDataManager* elementDataManager = nullptr;

  // The configuration the server is expected to serve, kept for reference; never parsed.
  std::string defConfig =
      "#crosspromo\n"
      "cross_promo_enable false\n"
      "\n"
      "levels 1, 2, 3\n"
      "elements Lava, Rain, Water, Cloud, Weeds\n"
      "days 1,2,3\n"
      "game Parvenna, kestrova.parvenna";
  // Absent while the settings keep the feature off; empty (and off) until the text arrives.
  std::optional<WidgetSorterInfo> widgetSorterInfo{};
  double timeOfPlay = 0.0;
  std::vector<GamePromo> gameList{};
  bool needPromo = false;

  bool NeedPromo() const { return needPromo; }
  void SetNeedPromo(bool value) { needPromo = value; }
  // Both switches on: the settings' and the downloaded text's.
  bool FeatureOn() const;
  // The download is still to start or to end.
  bool NeedsAnswer() const { return downloadPending_ || request_ != nullptr; }

  void Inject(engine::Container& c) override;
  void Start() override;
  // The download's countdown and polling, and the once-a-second day check.
  void Update() override;
  void OnDestroy() override;

  // Raises a promotion once for each configured level equal to the player's level.
  void LevelUp();
  // Raises a promotion once for each configured element equal to the unlocked element's key.
  void NewElementUnlocked(ElementId elementId);
  // The first promoted game's package identifier, or "".
  std::string GetGameId() const;

  // The day check (see the class comment); public for tests and the driver.
  void CheckDays();
  // First promotion: certain; later ones: a 2% chance. Sets needPromo.
  void ShowCrossPromo();

  // Replaces widgetSorterInfo with what text says and appends its games.
  void ParceCrossPromoConfig(std::string_view text);
  // The configuration text format: lines split at line feeds; an empty line or one starting with
  // "#" is a comment; otherwise the trimmed line's key (before its first space, lower-cased) and
  // value (the rest, trimmed). Keys match by prefix: cross_promo_enable, levels, elements, days,
  // game. An unreadable number or switch stops the parsing at its line; what came before stays.
  static ParsedConfig Parse(std::string_view text);
  static std::string GetKey(std::string_view line);
  static std::string GetParam(std::string_view line);
  // Letters, digits and underscores in two or more dot-separated parts, each starting with a
  // letter, at most 255 characters: the only ids a store page is opened for.
  static bool IsPackageId(std::string_view id);

 private:
  void StartDownload();
  void TakeAnswer();
  // Seconds since the first launch, recording it first when it is not; nothing when the stored
  // moment cannot be read.
  std::optional<int64_t> SecondsSinceFirstLaunch();

  bool downloadPending_ = false;
  float downloadWait_ = 0.0f;
  std::shared_ptr<engine::HttpRequest> request_{};
  ScopedListener levelUp_{};
};

}  // namespace game
