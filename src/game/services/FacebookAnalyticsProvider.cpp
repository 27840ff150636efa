/*
 * Each event call becomes one record in the sink under this provider's name, while Init and every
 * resume only count an activation, so they send nothing.
 */
#include "game/services/FacebookAnalyticsProvider.h"

#include "engine/services/AnalyticsSink.h"

namespace game {

void FacebookAnalyticsProvider::Init() {
  // Initialising completes at once here; the activation is the completion's work either way.
  initialised_ = true;
  ++activations_;
}

void FacebookAnalyticsProvider::RegisterEvent(const std::string& eventName) {
  sink_->Record(kName, eventName, {});
}

void FacebookAnalyticsProvider::RegisterLevelUp(int level) {
  sink_->Record(kName, kLevelAchieved, {{kLevelParam, std::to_string(level)}});
}

void FacebookAnalyticsProvider::OnApplicationPause(bool pause) {
  if (!pause) {
    Init();
  }
}

void FacebookAnalyticsProvider::SendParamEvent(const std::string& eventName,
                                               const engine::AnalyticsParameters& param) {
  // assign overwrites the name left by the last call, so prefixes never pile up: "shop" goes out
  // as "fb_mobile_shop".
  prefixed_.assign(kParamPrefix);
  prefixed_.append(eventName);
  sink_->Record(kName, prefixed_, param);
}

}  // namespace game
