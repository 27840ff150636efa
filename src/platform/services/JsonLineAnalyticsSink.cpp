/*
 * Turns analytics events into JSON lines, held in memory per provider and appended to one file
 * each. Buffer formats and stores a line; Flush hands each provider's waiting text to Write, which
 * opens the file on first use and rotates it when it would grow too long. Errors in opening,
 * rotating or writing go through Fail, which sets failed_, drops the waiting text and closes the
 * files. After that Buffer and Flush do nothing.
 */
#include "platform/services/JsonLineAnalyticsSink.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/services/Clock.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFolder = "analytics";

// Length of the valid UTF-8 sequence at s[i], or 0 when the byte there does not start one.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  std::size_t n = 0;
  uint32_t min = 0;
  // C0 and C1 are left out because they could only start overlong two-byte forms.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    min = 0x10000;
  } else {
    return 0;
  }
  if (i + n > s.size()) {
    return 0;
  }
  // The shift keeps just the payload bits of the lead byte: for n = 3 the mask is 0x0F. The bytes
  // E2 82 AC give 0x2, then 0x82, then 0x20AC.
  uint32_t cp = c & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      return 0;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Refuses overlong forms, values past the Unicode range and surrogates. E0 80 80, for instance,
  // decodes to 0, below the minimum of 0x800 for three bytes.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return 0;
  }
  return n;
}

// A JSON string; bytes that are not UTF-8 become U+FFFD, so every line stays valid JSON.
void AppendString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c < 0x20) {
      out.append("\\u00");
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    } else if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (const std::size_t n = Utf8Length(s, i); n > 0) {
      out.append(s.substr(i, n));
      // The loop's own increment steps over the last byte, so a three-byte sequence adds 2 here.
      i += n - 1;
    } else {
      // Only this one byte is replaced; decoding resumes at the next, so valid text after a bad
      // byte survives.
      out.append("\\ufffd");
    }
  }
  out.push_back('"');
}

}  // namespace

JsonLineAnalyticsSink::JsonLineAnalyticsSink(std::string dataDir, const engine::Clock& clock,
                                             std::size_t maxFileBytes)
    : dir_((fs::path(std::move(dataDir)) / kFolder).string()),
      clock_(&clock),
      maxFileBytes_(maxFileBytes) {}

JsonLineAnalyticsSink::~JsonLineAnalyticsSink() {
  Flush();
  for (auto& [provider, out] : outputs_) {
    // The file is null for a provider never written, and for all of them if the Flush above
    // failed.
    if (out.file != nullptr) {
      std::fclose(out.file);
    }
  }
}

std::size_t JsonLineAnalyticsSink::pendingBytes() const {
  std::size_t n = 0;
  for (const auto& [provider, out] : outputs_) {
    n += out.pending.size();
  }
  return n;
}

std::string JsonLineAnalyticsSink::FormatTime(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  // floor rounds towards the past even before 1970, so the time of day is never negative: one
  // millisecond before the epoch gives 1969-12-31T23:59:59.999Z.
  const auto ms = floor<milliseconds>(t);
  const auto day = floor<days>(ms);
  const year_month_day ymd{day};
  const hh_mm_ss<milliseconds> hms{ms - day};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ",
                static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<int>(hms.hours().count()),
                static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()),
                static_cast<int>(hms.subseconds().count()));
  return text;
}

void JsonLineAnalyticsSink::AppendJsonLine(std::string& out, std::string_view time,
                                           const engine::AnalyticsEvent& e) {
  out.append("{\"time\":");
  AppendString(out, time);
  out.append(",\"provider\":");
  AppendString(out, e.provider);
  out.append(",\"name\":");
  AppendString(out, e.name);
  out.append(",\"params\":{");
  bool first = true;
  for (const auto& [key, value] : e.params) {
    if (!first) {
      out.push_back(',');
    }
    first = false;
    AppendString(out, key);
    out.push_back(':');
    if (const auto* text = std::get_if<std::string>(&value)) {
      AppendString(out, *text);
    } else {
      // Integers are written without quotes, so readers get a JSON number.
      out.append(std::to_string(std::get<int64_t>(value)));
    }
  }
  out.append("}}");
}

void JsonLineAnalyticsSink::Buffer(const engine::AnalyticsEvent& event) {
  if (failed_) {
    return;
  }
  auto it = outputs_.find(event.provider);
  if (it == outputs_.end()) {
    // A new provider gets only a buffer here; its file is opened by the first Write.
    it = outputs_.emplace(event.provider, Output{}).first;
  }
  time_ = FormatTime(clock_->Now());
  std::string& pending = it->second.pending;
  AppendJsonLine(pending, time_, event);
  pending.push_back('\n');
}

void JsonLineAnalyticsSink::Fail(const std::string& what) {
  if (!failed_) {
    engine::Log::Error("analytics: " + what + "; analytics events are not kept");
  }
  failed_ = true;
  // The entries are emptied but not erased, because Flush may be looping over outputs_ and Write
  // may hold a reference into it.
  for (auto& [provider, out] : outputs_) {
    out.pending.clear();
    out.pending.shrink_to_fit();
    if (out.file != nullptr) {
      std::fclose(out.file);
      out.file = nullptr;
    }
  }
}

bool JsonLineAnalyticsSink::Open(const std::string& provider, Output& out) {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) {
    Fail("cannot create " + dir_ + " (" + ec.message() + ")");
    return false;
  }
  const std::string path = (fs::path(dir_) / (provider + ".jsonl")).string();
  out.file = std::fopen(path.c_str(), "ab");
  if (out.file == nullptr) {
    Fail("cannot write " + path + " (" + std::strerror(errno) + ")");
    return false;
  }
  // The file is opened for appending, so bytes left by an earlier run count towards the limit.
  const auto size = fs::file_size(path, ec);
  out.size = ec ? 0 : static_cast<std::size_t>(size);
  return true;
}

void JsonLineAnalyticsSink::Write(const std::string& provider, Output& out) {
  if (out.file == nullptr && !Open(provider, out)) {
    return;
  }
  // An empty file is never rotated, so a batch larger than the limit is still written, in one
  // piece. With a limit of 1048576, a file of 1048000 bytes and 1000 waiting, the sum of 1049000
  // rotates first.
  if (out.size > 0 && out.size + out.pending.size() > maxFileBytes_) {
    // Closed and set to null before the rename, so that Fail does not close it again and Open
    // starts a fresh file.
    std::fclose(out.file);
    out.file = nullptr;
    const fs::path path = fs::path(dir_) / (provider + ".jsonl");
    std::error_code ec;
    fs::rename(path, fs::path(dir_) / (provider + ".jsonl.1"), ec);
    if (ec) {
      Fail("cannot rotate " + path.string() + " (" + ec.message() + ")");
      return;
    }
    if (!Open(provider, out)) {
      return;
    }
  }
  const std::size_t n = std::fwrite(out.pending.data(), 1, out.pending.size(), out.file);
  // The flush hands the lines to the system now, and brings out write errors that buffering would
  // otherwise delay.
  if (n != out.pending.size() || std::fflush(out.file) != 0) {
    Fail("cannot write to " + dir_ + " (" + std::strerror(errno) + ")");
    return;
  }
  out.size += n;
  out.pending.clear();
}

void JsonLineAnalyticsSink::Flush() {
  for (auto& [provider, out] : outputs_) {
    // Checked on each pass because a Write for an earlier provider may have failed.
    if (failed_) {
      return;
    }
    if (!out.pending.empty()) {
      Write(provider, out);
    }
  }
}

}  // namespace platform
