/*
 * Reads and writes whole files in binary mode, so line ends pass through unchanged. A failure to
 * open, read or write is logged and reported through the return value.
 */
#include "game/persistence/FileManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"
#include "game/core/MyDebug.h"

namespace game {

std::optional<std::string> FileManager::LoadTextFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    MyDebug::Error("File doeas not exist: " + path);
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  // Some platforms let a directory be opened as a stream, so it is ruled out separately.
  if (!in || std::filesystem::is_directory(path, ec)) {
    engine::Log::Error("file: cannot read " + path);
    return std::nullopt;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    engine::Log::Error("file: cannot read " + path);
    return std::nullopt;
  }
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) {
    text.erase(0, kByteOrderMark.size());
  }
  return text;
}

bool FileManager::SaveTextFile(const std::string& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) {
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing flushes the buffer, so a failure that shows only then, such as a full disk, is still
    // seen by the test below.
    out.close();
  }
  if (!out) {
    engine::Log::Error("file: cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace game
