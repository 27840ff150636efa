// The settings files (config/*.json), with the command line's --set overrides applied over them:
// read or refused with one line, without a throw.
//
// The input is the file's text; after a NUL byte come overrides, each "KEY=VALUE" and ended by
// another NUL (or the end), so the corpus of plain settings files stays valid as it is.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "game/core/GameConfig.h"
#include "game/core/SettingOverrides.h"

using namespace game;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  std::string text(input.substr(0, split));
  std::vector<SettingOverride> overrides;
  for (size_t start = split; start != std::string_view::npos && start < input.size();) {
    const size_t end = input.find('\0', start + 1);
    const std::string_view one =
        input.substr(start + 1, end == std::string_view::npos ? end : end - start - 1);
    const size_t equals = one.find('=');
    overrides.emplace_back(
        std::string(one.substr(0, equals)),
        equals == std::string_view::npos ? std::string() : std::string(one.substr(equals + 1)));
    start = end;
  }
  std::string error;
  const std::string before = text;
  if (!ApplySettingOverrides(text, overrides, error)) {
    FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
    FUZZ_CHECK(text == before);
    return 0;
  }
  GameConfig config;
  if (!ParseGameConfig(text, "settings.json", config, error)) {
    FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
    return 0;
  }
  // What the reader takes, the game can run on: periods and lengths are real positive floats.
  for (const float period :
       {config.profitPeriod, config.chestFillTime, config.chestBoostOnClick,
        config.elementForAdRechargeTime, config.adInterstitialSeconds, config.adRewardedSeconds}) {
    FUZZ_CHECK(std::isfinite(period) && period > 0.0f);
  }
  for (const float share : {config.adLoadSeconds, config.adFillRate, config.adLoadFailureRate,
                            config.adDisplayFailureRate}) {
    FUZZ_CHECK(std::isfinite(share) && share >= 0.0f);
  }
  return 0;
}
