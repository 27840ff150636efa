/*
 * Sends lines to a terminal channel, unless Info lines are kept off it, and to the log file when
 * one is open. The settings and the open file live in function-local statics shared by Log's
 * static functions. ToFile counts the bytes it writes and calls Rotate before a line that would
 * pass the limit.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/ControlBytes.h"

namespace engine {
namespace {

// The one log of the process; opened at start-up, closed at exit.
struct LogFile {
  std::FILE* file = nullptr;
  std::string path{};
  long maxBytes = 0;
  long written = 0;
};

LogFile& File() {
  static LogFile file;
  return file;
}

bool& InfoToError() {
  static bool value = false;
  return value;
}

bool& InfoToTerminal() {
  static bool value = true;
  return value;
}

void Rotate(LogFile& log) {
  std::fclose(log.file);
  const std::string older = log.path + ".1";
  // Removed first because on some platforms rename fails when the target exists.
  std::remove(older.c_str());
  std::rename(log.path.c_str(), older.c_str());
  log.file = std::fopen(log.path.c_str(), "a");
  log.written = 0;
}

void ToFile(std::string_view text) {
  LogFile& log = File();
  if (log.file == nullptr) {
    return;
  }
  const long size = static_cast<long>(text.size()) + 1;
  // The 1 added to size is the line break. With a limit of 100 and 95 written, 5 characters make
  // 101 and rotate. An empty file is not rotated, so an overlong line is still written; a limit of
  // 0 turns rotation off.
  if (log.maxBytes > 0 && log.written > 0 && log.written + size > log.maxBytes) {
    Rotate(log);
    if (log.file == nullptr) {
      return;
    }
  }
  std::fwrite(text.data(), 1, text.size(), log.file);
  std::fputc('\n', log.file);
  std::fflush(log.file);
  log.written += size;
}

void ToChannel(std::FILE* channel, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), channel);
  std::fputc('\n', channel);
  std::fflush(channel);
}

}  // namespace

void Log::Info(std::string_view text) {
  if (InfoToTerminal()) {
    ToChannel(InfoToError() ? stderr : stdout, text);
  }
  ToFile(text);
}

void Log::SetInfoToErrorChannel(bool value) {
  InfoToError() = value;
}

void Log::SetInfoToTerminal(bool value) {
  InfoToTerminal() = value;
}

void Log::Error(std::string_view text) {
  const std::string line = EscapeControlBytes(text);
  ToChannel(stderr, line);
  ToFile(line);
}

bool Log::OpenFile(const char* path, long maxBytes) {
  CloseFile();
  LogFile& log = File();
  log.file = std::fopen(path, "a");
  if (log.file == nullptr) {
    return false;
  }
  log.path = path;
  log.maxBytes = maxBytes;
  // Where an append stream starts is up to the platform, so the end is sought before ftell gives
  // the existing size.
  std::fseek(log.file, 0, SEEK_END);
  log.written = std::ftell(log.file);
  if (log.written < 0) {
    log.written = 0;
  }
  return true;
}

void Log::CloseFile() {
  LogFile& log = File();
  if (log.file) {
    std::fclose(log.file);
    log.file = nullptr;
  }
}

}  // namespace engine
