#include "engine/core/Log.h"

#include <cstdio>
#include <string>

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

// An error line may quote outside text (a tap name, a path, a stored value); its control bytes
// are written as \xNN so the line stays one line and a terminal shows it as it is.
std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xf]);
    } else {
      out.push_back(c);
    }
  }
  return out;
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
  Write(stderr, Escaped(text));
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
