/*
 * Turns a surface into PNG bytes through a write-only SDL stream backed by a vector, then hands
 * the finished bytes to stdio. Encoding comes first, so a failed encode leaves whatever is at path
 * untouched. The stream holds a bare pointer to the vector, which must outlive it.
 */
#include "platform/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace platform {
namespace {

// An SDL stream that appends what is written to a byte vector.
SDL_RWops* GrowingBuffer(std::vector<unsigned char>& bytes) {
  SDL_RWops* rw = SDL_AllocRW();
  if (rw == nullptr) {
    return nullptr;
  }
  rw->hidden.unknown.data1 = &bytes;
  rw->size = [](SDL_RWops* self) -> Sint64 {
    return static_cast<Sint64>(
        static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1)->size());
  };
  // Seeking reports failure and reading yields nothing, so the encoder has to write straight
  // through.
  rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    auto* out = static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1);
    const auto* begin = static_cast<const unsigned char*>(data);
    out->insert(out->end(), begin, begin + size * count);
    return count;
  };
  // Frees the stream alone; the vector stays with the caller.
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

void RemoveIfRegular(const std::string& path) {
  // Only a file this call made can be partial; a device such as /dev/full stays.
  std::error_code ec;
  // symlink_status does not follow links, so a symbolic link at path is kept too.
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec))) {
    std::filesystem::remove(path, ec);
  }
}

}  // namespace

bool WritePngFile(SDL_Surface* surface, const std::string& path, std::string& error) {
  std::vector<unsigned char> bytes;
  SDL_RWops* rw = GrowingBuffer(bytes);
  // The 1 has the encoder close the stream, so nothing here frees it.
  if (rw == nullptr || IMG_SavePNG_RW(surface, rw, 1) != 0 || bytes.empty()) {
    error = "screenshot: cannot encode " + path + " (" + IMG_GetError() + ")";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = "screenshot: cannot write " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // errno is copied after each step because the next call may overwrite it; the first step that
  // failed supplies the reason.
  const int writeError = errno;
  const bool flushed = written && std::fflush(file) == 0;
  const int flushError = errno;
  const bool closed = std::fclose(file) == 0;
  const int closeError = errno;
  if (!written || !flushed || !closed) {
    const int why = !written ? writeError : !flushed ? flushError : closeError;
    error = "screenshot: cannot write " + path + " (" + std::strerror(why) + ")";
    RemoveIfRegular(path);
    return false;
  }
  return true;
}

}  // namespace platform
