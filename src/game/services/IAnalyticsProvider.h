#pragma once

#include <string>

#include "engine/services/AnalyticsSink.h"

namespace game {

// One outside analytics service as the analytics manager sees it. Each provider turns the
// manager's calls into its service's own event names and hands them to the app's analytics sink.
class IAnalyticsProvider {
 public:
  virtual ~IAnalyticsProvider() = default;

  virtual void Init() = 0;
  // An event without parameters.
  virtual void RegisterEvent(const std::string& eventName) = 0;
  virtual void RegisterLevelUp(int level) = 0;
  virtual void OnApplicationPause(bool pause) = 0;
  // An event with parameters; param already carries the balances when the manager added them.
  virtual void SendParamEvent(const std::string& eventName,
                              const engine::AnalyticsParameters& param) = 0;
};

}  // namespace game
