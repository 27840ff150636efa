/*
 * Turns whole files into UTF-8 text with uniform line ends, and writes text back untouched. Read
 * loads the raw bytes, DecodeText picks a decoder from the byte-order mark, and JoinLines then
 * normalises the endings; that order matters because line ends can be searched byte by byte only
 * once the text is UTF-8. LoadJson builds on Read, and failures pass through LogFailure before an
 * empty or false result.
 */
#include "game/services/CTxtManager.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/json/StrictJson.h"
#include "game/core/MyDebug.h"

namespace game {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void LogFailure(std::string_view what, const std::filesystem::path& path, std::string_view why) {
  std::string line = "txt: cannot ";
  line.append(what).append(" ").append(path.string()).append(": ").append(why);
  MyDebug::Error(line);
}

// Surrogates and values past 0x10FFFF have no UTF-8 form, so they are replaced first. The lead
// byte carries the top bits and later bytes six each: U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    c = kReplacement;
  }
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Takes the most significant byte first, walking backwards for little-endian: 34 12 gives 0x1234.
// The cast to uint8_t keeps bytes above 0x7F from sign-extending into the result.
uint32_t Unit(std::string_view bytes, std::size_t at, std::size_t size, bool bigEndian) {
  uint32_t unit = 0;
  for (std::size_t k = 0; k < size; ++k) {
    const auto byte = static_cast<uint8_t>(bytes[at + (bigEndian ? k : size - 1 - k)]);
    unit = (unit << 8) | byte;
  }
  return unit;
}

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  for (; i + 2 <= bytes.size(); i += 2) {
    const uint32_t unit = Unit(bytes, i, 2, bigEndian);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 4 <= bytes.size()) {
      const uint32_t low = Unit(bytes, i + 2, 2, bigEndian);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each half gives ten bits: D83D DE00 is 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
        // step below skips the low half.
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    AppendUtf8(out, unit);  // a lone surrogate becomes the replacement character
  }
  // Left-over bytes, too few for a unit, become one replacement character.
  if (i < bytes.size()) {
    AppendUtf8(out, kReplacement);
  }
  return out;
}

std::string FromUtf32(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  for (; i + 4 <= bytes.size(); i += 4) {
    AppendUtf8(out, Unit(bytes, i, 4, bigEndian));
  }
  if (i < bytes.size()) {
    AppendUtf8(out, kReplacement);
  }
  return out;
}

// The text as UTF-8 without its byte-order mark. Without a mark the bytes are taken as UTF-8.
std::string DecodeText(std::string_view bytes) {
  const auto starts = [bytes](std::string_view mark) { return bytes.starts_with(mark); };
  using namespace std::string_view_literals;
  if (starts("\xEF\xBB\xBF"sv)) {
    return std::string(bytes.substr(3));
  }
  // This must come before the UTF-16 test, whose mark FF FE is the start of this one. The sv
  // literals keep the zero bytes, which a plain C string would stop at.
  if (starts("\xFF\xFE\x00\x00"sv)) {
    return FromUtf32(bytes.substr(4), false);
  }
  if (starts("\x00\x00\xFE\xFF"sv)) {
    return FromUtf32(bytes.substr(4), true);
  }
  if (starts("\xFF\xFE"sv)) {
    return FromUtf16(bytes.substr(2), false);
  }
  if (starts("\xFE\xFF"sv)) {
    return FromUtf16(bytes.substr(2), true);
  }
  return std::string(bytes);
}

// Every line followed by "\n", whatever ended it.
std::string JoinLines(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 1);
  std::size_t start = 0;
  // A final line end adds no empty line: "a\r\nb\n" gives "a\nb\n", since start reaches the size
  // after the last break.
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      out.append(text.substr(start)).push_back('\n');
      break;
    }
    out.append(text.substr(start, end - start)).push_back('\n');
    start = end + 1;
    // A "\r\n" pair counts as one break; without this step its "\n" would produce an extra empty
    // line.
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
      ++start;
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> CTxtManager::Read(const std::filesystem::path& fileName) {
  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  if (file == nullptr) {
    LogFailure("read", fileName, std::strerror(errno));
    return std::nullopt;
  }
  std::string bytes;
  char buffer[4096];
  std::size_t count = 0;
  // A zero count means either the end or a failure, so ferror decides afterwards.
  while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
    bytes.append(buffer, count);
  }
  // errno is only meaningful right after the failing call.
  const int error = std::ferror(file) ? errno : 0;
  std::fclose(file);
  if (error != 0) {
    LogFailure("read", fileName, std::strerror(error));
    return std::nullopt;
  }
  return JoinLines(DecodeText(bytes));
}

bool CTxtManager::Write(const std::filesystem::path& aPath, std::string_view aContent) {
  std::FILE* file = std::fopen(aPath.c_str(), "wb");
  if (file == nullptr) {
    LogFailure("write", aPath, std::strerror(errno));
    return false;
  }
  const bool written = std::fwrite(aContent.data(), 1, aContent.size(), file) == aContent.size();
  // Saved before fclose can overwrite errno.
  const int writeError = written ? 0 : errno;
  // Output is buffered, so a full disk may show up only when fclose flushes it.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    LogFailure("write", aPath, std::strerror(written ? errno : writeError));
    return false;
  }
  return true;
}

std::optional<nlohmann::json> CTxtManager::LoadJson(const std::filesystem::path& aPath) {
  std::optional<std::string> text = Read(aPath);
  if (!text) {
    return std::nullopt;
  }
  nlohmann::json parsed;
  std::string reason;
  if (!engine::ParseJsonText(*text, parsed, reason)) {
    LogFailure("parse", aPath, reason);
    return std::nullopt;
  }
  return parsed;
}

}  // namespace game
