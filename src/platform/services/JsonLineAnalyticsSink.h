#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "engine/services/AnalyticsSink.h"

namespace engine {
class Clock;
}

namespace platform {

// The desktop's analytics services: every event becomes one JSON line
//   {"time":"2026-01-01T12:00:00.000Z","provider":"...","name":"...","params":{...}}
// appended to analytics/<provider>.jsonl in the data folder.
//
// Recording only formats the line into memory; the app's end-of-frame Flush writes each
// provider's lines with one write. A file that would pass maxFileBytes is first moved to
// <provider>.jsonl.1 (replacing the one before), so each provider keeps at most two files of
// about that size. A folder that cannot be written costs one error line; from then on the sink
// keeps nothing for the files, and the game goes on.
class JsonLineAnalyticsSink final : public engine::AnalyticsSink {
 public:
  static constexpr std::size_t kDefaultMaxFileBytes = std::size_t{1} << 20;

  // dataDir is the game's data folder; clock stamps each event when it is recorded and must
  // outlive the sink.
  JsonLineAnalyticsSink(std::string dataDir, const engine::Clock& clock,
                        std::size_t maxFileBytes = kDefaultMaxFileBytes);
  // Writes what is still buffered.
  ~JsonLineAnalyticsSink() override;
  JsonLineAnalyticsSink(const JsonLineAnalyticsSink&) = delete;
  JsonLineAnalyticsSink& operator=(const JsonLineAnalyticsSink&) = delete;

  void Flush() override;

  // False once the folder turned out not to be writable.
  bool writable() const { return !failed_; }
  // Bytes formatted and not yet written.
  std::size_t pendingBytes() const;

  // The line of one event, without its line feed.
  static void AppendJsonLine(std::string& out, std::string_view time,
                             const engine::AnalyticsEvent& e);
  // "YYYY-MM-DDTHH:MM:SS.mmmZ".
  static std::string FormatTime(std::chrono::system_clock::time_point t);

 protected:
  void Buffer(const engine::AnalyticsEvent& event) override;

 private:
  struct Output {
    std::string pending{};
    std::FILE* file = nullptr;
    std::size_t size = 0;  // bytes in the current file
  };

  bool Open(const std::string& provider, Output& out);
  void Write(const std::string& provider, Output& out);
  void Fail(const std::string& what);

  std::string dir_{};
  const engine::Clock* clock_ = nullptr;
  std::size_t maxFileBytes_ = kDefaultMaxFileBytes;
  std::map<std::string, Output, std::less<>> outputs_{};
  std::string time_{};
  bool failed_ = false;
};

}  // namespace platform
