#pragma once

#include <string>
#include <string_view>

namespace engine {

// The text with its control bytes (line breaks, NUL, escape sequences) written as \xNN, so a line
// that quotes outside text stays one line and a terminal shows it as it is.
std::string EscapeControlBytes(std::string_view text);

// Escapes the control bytes of an error line when it goes out of scope: one line at the top of a
// reader whose messages quote the text it reads, however it returns.
class EscapeOnExit {
 public:
  explicit EscapeOnExit(std::string& line) : line_(line) {}
  ~EscapeOnExit() { line_ = EscapeControlBytes(line_); }
  EscapeOnExit(const EscapeOnExit&) = delete;
  EscapeOnExit& operator=(const EscapeOnExit&) = delete;

 private:
  std::string& line_;
};

}  // namespace engine
