#pragma once

#include <string>

#include "game/services/IAnalyticsProvider.h"

namespace engine {
class AnalyticsSink;
}

namespace game {

struct GameConfig;

// The app-metrics service. Events keep their names; the level-up is "LevelUp" with "Level".
// A parameter event asks for the service's buffer to be sent at once, which the sink does at the
// end of the frame.
class YandexMetricaProvider final : public IAnalyticsProvider {
 public:
  static constexpr const char* kName = "YandexMetricaProvider";
  static constexpr const char* kLevelUp = "LevelUp";
  static constexpr const char* kLevelParam = "Level";

  // config is kept for the service's set-up; nothing reads it yet.
  YandexMetricaProvider(const GameConfig& config, engine::AnalyticsSink& sink)
      : config(&config), sink_(&sink) {}

  void Init() override {}
  void RegisterEvent(const std::string& eventName) override;
  void RegisterLevelUp(int level) override;
  void OnApplicationPause(bool /*pause*/) override {}
  void SendParamEvent(const std::string& eventName,
                      const engine::AnalyticsParameters& param) override;

  const GameConfig* config = nullptr;

 private:
  engine::AnalyticsSink* sink_ = nullptr;
};

}  // namespace game
