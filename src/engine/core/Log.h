#pragma once

#include <string_view>

namespace engine {

// The engine log. Plain lines go to the ordinary output channel, errors to the error channel.
// When a log file has been opened (the app opens one in the data folder), every line is also
// appended there. Runtime failures are logged once, with a module prefix ("store: cannot open
// ...").
class Log {
 public:
  // Writes text and a line break to standard output (and the log file).
  static void Info(std::string_view text);
  // Writes text and a line break to standard error (and the log file); control bytes in text
  // (line breaks, NUL, escape sequences) are written as \xNN, so every error is one line.
  static void Error(std::string_view text);

  // Also appends every following line to the file at path. Returns false when it cannot be opened.
  // Called once at start-up, before the first frame.
  static bool OpenFile(const char* path);
  static void CloseFile();

  // Sends Info lines to standard error instead, so that standard output carries only what a tool
  // asked for (the scripted driver's dump lines). Set once at start-up.
  static void SetInfoToErrorChannel(bool value);
};

}  // namespace engine
