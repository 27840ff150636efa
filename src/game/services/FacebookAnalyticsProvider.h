#pragma once

#include <cstdint>
#include <string>

#include "game/services/IAnalyticsProvider.h"

namespace engine {
class AnalyticsSink;
}

namespace game {

// The social network's app-events service. Parameter events arrive under "fb_mobile_" and their
// name; the level-up is the service's own "fb_mobile_level_achieved" with "fb_level". The app is
// activated at Init and again whenever the game resumes.
class FacebookAnalyticsProvider final : public IAnalyticsProvider {
 public:
  static constexpr const char* kName = "FacebookAnalyticsProvider";
  static constexpr const char* kParamPrefix = "fb_mobile_";
  static constexpr const char* kLevelAchieved = "fb_mobile_level_achieved";
  static constexpr const char* kLevelParam = "fb_level";

  explicit FacebookAnalyticsProvider(engine::AnalyticsSink& sink) : sink_(&sink) {}

  // Initialises the service once, then activates the app.
  void Init() override;
  void RegisterEvent(const std::string& eventName) override;
  void RegisterLevelUp(int level) override;
  // On resume (pause false), as Init.
  void OnApplicationPause(bool pause) override;
  void SendParamEvent(const std::string& eventName,
                      const engine::AnalyticsParameters& param) override;

  bool initialised() const { return initialised_; }
  // How often the app was activated: once at Init, once more per resume.
  int32_t activations() const { return activations_; }

 private:
  engine::AnalyticsSink* sink_ = nullptr;
  bool initialised_ = false;
  int32_t activations_ = 0;
  std::string prefixed_{};  // reused, so a steady stream of events does not allocate
};

}  // namespace game
