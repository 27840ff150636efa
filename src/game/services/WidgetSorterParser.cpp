/*
 * Turns configuration text into switches, number lists, names and games, and checks the form of
 * package identifiers. Parse cuts the text into lines, GetKey and GetParam split each line at its
 * first space, and the key's prefix selects the reader for the value. Comma lists go through
 * ForEachPart, with numbers converted strictly. The views used on the way point into the caller's
 * text, while the result owns its strings.
 */
#include <charconv>

#include "game/services/WidgetSorter.h"

namespace game {

// The reader of the downloaded configuration text. It sees whatever a server sends: any bytes,
// any length, no line feeds at all; it never reads outside the text and never throws.

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) {
    s.remove_prefix(1);
  }
  while (!s.empty() && IsSpace(s.back())) {
    s.remove_suffix(1);
  }
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

template <class F>
void ForEachPart(std::string_view value, F f) {
  // There is one call more than there are commas: "1,,2" gives "1", "" and "2", and an empty value
  // gives one empty part. When no comma is left, substr takes the whole remainder.
  for (;;) {
    const size_t comma = value.find(',');
    f(value.substr(0, comma));
    if (comma == std::string_view::npos) {
      return;
    }
    value.remove_prefix(comma + 1);
  }
}

// A signed 32-bit decimal number with spaces around it (and an optional '+').
bool ParseInt(std::string_view text, int32_t& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // from_chars takes no plus sign, so it is stripped first. Without this test "+-5" would then
    // be read as -5.
    if (!text.empty() && text.front() == '-') {
      return false;
    }
  }
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The whole text must be consumed, which refuses "12abc", and 2147483648 fails through ec. The
  // output may already be written when the tail is refused, so use it only on success.
  return !text.empty() && ec == std::errc() && ptr == end;
}

bool ParseInts(std::string_view value, std::vector<int32_t>& out) {
  // Numbers are collected apart so that a bad list leaves the output untouched: "1,x,3" returns
  // false and stores nothing. ForEachPart can't be stopped early, so the flag makes the remaining
  // parts pass unread.
  std::vector<int32_t> numbers;
  bool ok = true;
  ForEachPart(value, [&](std::string_view part) {
    int32_t n = 0;
    if (ok && ParseInt(part, n)) {
      numbers.push_back(n);
    } else {
      ok = false;
    }
  });
  if (ok) {
    out = std::move(numbers);
  }
  return ok;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string WidgetSorter::GetKey(std::string_view line) {
  const size_t space = line.find(' ');
  // A line without a space has no key, which makes Parse skip it.
  return space == std::string_view::npos ? std::string() : Lower(line.substr(0, space));
}

std::string WidgetSorter::GetParam(std::string_view line) {
  const size_t space = line.find(' ');
  // If the space is the last character, substr starts at the end of the line, which is allowed and
  // gives an empty value.
  return space == std::string_view::npos ? std::string()
                                         : std::string(Trim(line.substr(space + 1)));
}

WidgetSorter::ParsedConfig WidgetSorter::Parse(std::string_view text) {
  ParsedConfig parsed;
  WidgetSorterInfo& info = parsed.info;
  bool more = true;
  while (more) {
    const size_t feed = text.find('\n');
    const std::string_view raw = text.substr(0, feed);
    // The last line may lack a line feed, so it is processed before the loop ends.
    more = feed != std::string_view::npos;
    if (more) {
      text.remove_prefix(feed + 1);
    }
    // This looks at the raw line, so an indented "#" isn't caught here; its key then matches no
    // known prefix.
    if (raw.empty() || raw.front() == '#') {
      continue;
    }
    // Trimming also removes the carriage return left by CRLF line ends, which would otherwise
    // stick to the value.
    const std::string_view line = Trim(raw);
    const std::string key = GetKey(line);
    const std::string value = GetParam(line);
    if (key.empty() || value.empty()) {
      continue;
    }
    if (StartsWith(key, "cross_promo_enable")) {
      const std::string word = Lower(value);
      if (word != "true" && word != "false") {
        // This leaves the while loop, not just the branch, so later lines are never read.
        break;
      }
      info.crossPromoEnable = word == "true";
    } else if (StartsWith(key, "levels")) {
      // A repeated number list replaces the earlier one, whereas each game line adds an entry.
      if (!ParseInts(value, info.levels)) {
        break;
      }
    } else if (StartsWith(key, "elements")) {
      info.elements.clear();
      ForEachPart(value,
                  [&](std::string_view part) { info.elements.push_back(Lower(Trim(part))); });
    } else if (StartsWith(key, "days")) {
      if (!ParseInts(value, info.days)) {
        break;
      }
    } else if (StartsWith(key, "game")) {
      std::vector<std::string_view> parts;
      ForEachPart(value, [&](std::string_view part) { parts.push_back(part); });
      // A game line needs exactly one comma; with any other number it is passed over and parsing
      // continues.
      if (parts.size() == 2) {
        parsed.games.push_back({Lower(Trim(parts[0])), Lower(Trim(parts[1]))});
      }
    }
  }
  return parsed;
}

bool WidgetSorter::IsPackageId(std::string_view id) {
  if (id.empty() || id.size() > 255) {
    return false;
  }
  int parts = 0;
  for (;;) {
    const size_t dot = id.find('.');
    const std::string_view part = id.substr(0, dot);
    // An empty part covers a leading, trailing or doubled dot, so "ab." fails here on its second
    // round.
    if (part.empty() || !IsLetter(part.front())) {
      return false;
    }
    for (char c : part) {
      if (!IsLetter(c) && !(c >= '0' && c <= '9') && c != '_') {
        return false;
      }
    }
    ++parts;
    if (dot == std::string_view::npos) {
      // The count includes the part just checked: "ab" ends with 1 and is refused, "ab.c1" ends
      // with 2 and passes.
      return parts >= 2;
    }
    id.remove_prefix(dot + 1);
  }
}

}  // namespace game
