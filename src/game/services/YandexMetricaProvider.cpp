/*
 * Forwards analytics calls to a shared sink as records under one provider name. Plain events carry
 * no parameters, and a level-up carries its number as decimal text, 7 becoming "7".
 */
#include "game/services/YandexMetricaProvider.h"

#include "engine/services/AnalyticsSink.h"

namespace game {

void YandexMetricaProvider::RegisterEvent(const std::string& eventName) {
  sink_->Record(kName, eventName, {});
}

void YandexMetricaProvider::RegisterLevelUp(int level) {
  sink_->Record(kName, kLevelUp, {{kLevelParam, std::to_string(level)}});
}

void YandexMetricaProvider::SendParamEvent(const std::string& eventName,
                                           const engine::AnalyticsParameters& param) {
  sink_->Record(kName, eventName, param);
}

}  // namespace game
