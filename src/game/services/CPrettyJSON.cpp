#include "game/services/CPrettyJSON.h"

namespace game {

namespace {

void NewLine(std::string& out, int depth) {
  out.push_back('\n');
  // A plain loop: clang 14 (the fuzz build) cannot compile libstdc++ 12's iota view.
  for (int i = 0; i < depth; ++i) {
    out.append(CPrettyJSON::INDENT_STRING);
  }
}

// A quote is escaped when an odd run of backslashes stands right before it.
bool IsEscaped(std::string_view str, std::size_t quote) {
  bool escaped = false;
  // Two backslashes before the quote leave the flag false, so the quote ends the string; three
  // leave it true, and the quote belongs to the text.
  for (std::size_t i = quote; i > 0 && str[i - 1] == '\\'; --i) {
    escaped = !escaped;
  }
  return escaped;
}

}  // namespace

std::string CPrettyJSON::FormatJson(std::string_view str) {
  std::string out;
  out.reserve(str.size() * 2);
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < str.size(); ++i) {
    const char ch = str[i];
    switch (ch) {
      case '"':
        out.push_back(ch);
        if (!IsEscaped(str, i)) {
          quoted = !quoted;
        }
        break;
      case '{':
      case '[':
        out.push_back(ch);
        if (!quoted) {
          // The depth rises before the break, so the content sits one level deeper: {"a":1} puts
          // "a": 1 on its own line after four spaces.
          NewLine(out, ++depth);
        }
        break;
      case '}':
      case ']':
        if (!quoted) {
          depth = depth > 0 ? depth - 1 : 0;
          // The depth has already dropped, so the bracket lines up with the line that opened it.
          NewLine(out, depth);
        }
        out.push_back(ch);
        break;
      case ',':
        out.push_back(ch);
        if (!quoted) {
          NewLine(out, depth);
        }
        break;
      case ':':
        out.push_back(ch);
        if (!quoted) {
          out.push_back(' ');
        }
        break;
      default:
        out.push_back(ch);
        break;
    }
  }
  return out;
}

}  // namespace game
