#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/ControlBytes.h"

namespace engine {
namespace {

// The one log file of the process; opened at start-up, closed at exit.
std::FILE*& LogFile() {
  static std::FILE* file = nullptr;
  return file;
}

bool& InfoToError() {
  static bool value = false;
  return value;
}

void Write(std::FILE* channel, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), channel);
  std::fputc('\n', channel);
  std::fflush(channel);
  if (std::FILE* file = LogFile()) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fputc('\n', file);
    std::fflush(file);
  }
}

}  // namespace

void Log::Info(std::string_view text) {
  Write(InfoToError() ? stderr : stdout, text);
}

void Log::SetInfoToErrorChannel(bool value) {
  InfoToError() = value;
}

void Log::Error(std::string_view text) {
  Write(stderr, EscapeControlBytes(text));
}

bool Log::OpenFile(const char* path) {
  CloseFile();
  LogFile() = std::fopen(path, "a");
  return LogFile() != nullptr;
}

void Log::CloseFile() {
  if (LogFile()) {
    std::fclose(LogFile());
    LogFile() = nullptr;
  }
}

}  // namespace engine
