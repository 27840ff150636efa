#pragma once

#include <optional>
#include <string>

namespace app {

// What this display's OpenGL is, learnt before the game makes its renderer and without loading
// OpenGL into the game: a child process opens a throwaway GL context on a hidden window, reads
// its GL_RENDERER text, writes it back and exits. A CPU rasteriser found that way (Mesa's
// llvmpipe) is never loaded by the game itself, which keeps its ~60 MiB and its thread pool out
// of a process that then draws with SDL's software renderer anyway. The probe runs while the
// game opens its own window, so it costs little of the start's time.
//
// Linux and other systems with fork(); elsewhere Start does nothing and Wait knows nothing.
class GlProbe {
 public:
  GlProbe() = default;
  GlProbe(const GlProbe&) = delete;
  GlProbe& operator=(const GlProbe&) = delete;
  ~GlProbe();

  // Starts the child. Call before SDL's video starts in this process.
  void Start();
  // The GL_RENDERER text the child read, waiting for it at most timeoutMs; nothing when it could
  // not tell (no GL context, no display, no answer in time): the caller then decides as before.
  std::optional<std::string> Wait(int timeoutMs);

 private:
  void Reap();

  int pid_ = -1;
  int fd_ = -1;
};

}  // namespace app
