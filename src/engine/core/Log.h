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
  // Called once at start-up, before the first frame. Once the file would grow past maxBytes it
  // is moved to path + ".1" (replacing an older one) and a new file begins, so the log of a game
  // left open for weeks stays below twice that size.
  static bool OpenFile(const char* path, long maxBytes = 1L << 20);
  static void CloseFile();

  // false: Info lines go to the log file only; the terminal shows errors and warnings. The
  // desktop game runs quiet unless asked to be verbose.
  static void SetInfoToTerminal(bool value);

  // Sends Info lines to standard error instead, so that standard output carries only what a tool
  // asked for (the scripted driver's dump lines). Set once at start-up.
  static void SetInfoToErrorChannel(bool value);
};

}  // namespace engine
