// The cross-promotion configuration reader on a 64 KiB text: comments, switches, long number
// and element lists, many games, and lines it must skip. The goal is under 1 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "game/services/WidgetSorter.h"

using namespace game;

namespace {

std::string ConfigText(size_t bytes) {
  std::string text = "#crosspromo\ncross_promo_enable true\n";
  int i = 0;
  while (text.size() < bytes) {
    switch (i % 6) {
      case 0:
        text += "levels 1, 2, 3, 5, 8, 13, 21, 34, 55, 89\n";
        break;
      case 1:
        text += "Elements Lava, Rain, Water, Cloud, Weeds, Ember, Ore, Brick\n";
        break;
      case 2:
        text += "days 1,2,3,7,14,30\n";
        break;
      case 3:
        text += "game Sister " + std::to_string(i) + ", kestrova.sister" + std::to_string(i) + "\n";
        break;
      case 4:
        text += "# a comment line that the reader skips at once\n";
        break;
      default:
        text += "   unknown_key with a value\n\n";
        break;
    }
    ++i;
  }
  text.resize(bytes);
  return text;
}

void BM_ParseCrossPromoConfig64KiB(benchmark::State& state) {
  const std::string text = ConfigText(64 * 1024);
  for (auto _ : state) {
    WidgetSorter::ParsedConfig parsed = WidgetSorter::Parse(text);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseCrossPromoConfig64KiB);

}  // namespace
