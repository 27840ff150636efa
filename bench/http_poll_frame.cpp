// The web client's share of a frame while the cross-promotion download waits on a server that
// has not answered yet (the slowest steady case: a transfer in flight is polled every frame),
// and an app frame with that client installed. The goal is under 20 us.

#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/support/LoopbackServer.h"
#include "engine/core/App.h"
#include "platform/services/CurlHttp.h"

namespace {

platform::CurlHttp::Options Patient() {
  platform::CurlHttp::Options options;
  options.totalTimeoutMs = 600000;  // the transfer stays in flight for the whole run
  return options;
}

void BM_HttpPollWithATransferInFlight(benchmark::State& state) {
  test_support::LoopbackServer server;
  platform::CurlHttp http(Patient());
  auto request = http.Get(server.Url("/silent"));
  for (int i = 0; i < 50; ++i) {
    http.Poll();  // connected and the request sent: now only waiting
  }
  for (auto _ : state) {
    http.Poll();
  }
  state.counters["done"] = request->done ? 1 : 0;
}
BENCHMARK(BM_HttpPollWithATransferInFlight);

void BM_HttpPollIdle(benchmark::State& state) {
  platform::CurlHttp http(Patient());
  for (auto _ : state) {
    http.Poll();
  }
}
BENCHMARK(BM_HttpPollIdle);

void BM_AppFrameWithHttpPolling(benchmark::State& state) {
  test_support::LoopbackServer server;
  engine::App app;
  auto http = std::make_unique<platform::CurlHttp>(Patient());
  auto request = http->Get(server.Url("/silent"));
  app.SetHttp(std::move(http));
  for (int i = 0; i < 50; ++i) {
    app.Step(1.0f / 60.0f);
  }
  for (auto _ : state) {
    app.Step(1.0f / 60.0f);
  }
  state.counters["done"] = request->done ? 1 : 0;
}
BENCHMARK(BM_AppFrameWithHttpPolling);

}  // namespace
