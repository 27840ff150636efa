/*
 * Reads and writes the window's size and position as a small JSON object. Load accepts a file
 * whole or not at all: one bad value discards the rest and the defaults are returned. Save writes
 * a neighbouring temporary file first and then renames it over the real one.
 */
#include "app/desktop/WindowPlacement.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/json/StrictJson.h"

namespace app {

namespace {

constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;
constexpr int kMaxOffset = 100000;

bool ReadInt(const nlohmann::json& object, const char* key, int min, int max, int& out) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) {
    return false;
  }
  // Compared in 64 bits before narrowing: 4294967360 would otherwise wrap to 64 and pass as a
  // valid side.
  const int64_t v = it->get<int64_t>();
  if (v < min || v > max) {
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

}  // namespace

WindowPlacement WindowPlacement::Load(const std::string& path) {
  WindowPlacement placement;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    return placement;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  nlohmann::json json;
  std::string error;
  // Filled in step by step, apart from placement, so a file with a good width but a bad height
  // still returns untouched defaults.
  WindowPlacement read;
  int x = 0;
  int y = 0;
  if (!in || !engine::ParseStrictJson(text.str(), json, error)) {
    error = error.empty() ? "cannot be read" : error;
  } else if (!json.is_object() || !ReadInt(json, "width", kMinSide, kMaxSide, read.width) ||
             !ReadInt(json, "height", kMinSide, kMaxSide, read.height)) {
    error = "needs a width and a height of 64 to 16384 pixels";
  } else if (json.contains("x") || json.contains("y")) {
    if (!ReadInt(json, "x", -kMaxOffset, kMaxOffset, x) ||
        !ReadInt(json, "y", -kMaxOffset, kMaxOffset, y)) {
      error = "x and y must be whole pixel positions";
    } else {
      read.x = x;
      read.y = y;
    }
  }
  if (!error.empty()) {
    engine::Log::Error("window: ignoring " + path + ": " + error);
    return placement;
  }
  return read;
}

bool WindowPlacement::Save(const std::string& path) const {
  nlohmann::json json = {{"width", width}, {"height", height}};
  // Written as a pair or not at all, since Load refuses one without the other.
  if (x && y) {
    json["x"] = *x;
    json["y"] = *y;
  }
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << json.dump() << '\n';
    // Flushed before the test so that a failure to write buffered text, as on a full disk, shows
    // up here.
    out.flush();
    if (!out) {
      engine::Log::Error("window: cannot write " + temporary);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    engine::Log::Error("window: cannot write " + path + ": " + ec.message());
    // Reuses ec, whose message has been logged by now; a failed clean-up changes nothing about the
    // result.
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace app
