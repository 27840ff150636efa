/*
 * Learns the OpenGL renderer's name through a forked child, so that the GL context is made outside
 * the calling process. Start makes a pipe and forks; the child runs Probe, which writes the name
 * to the pipe and exits. Wait gathers the text until the pipe closes or time runs out, then Reap
 * closes the read end and ends the child. An answer can be taken once per Start, since Reap clears
 * the descriptor that Wait needs.
 */
#include "app/desktop/GlProbe.h"

#include <SDL.h>

#if defined(__unix__) || defined(__APPLE__)
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#endif

namespace app {

namespace {

constexpr size_t kMostText = 512;

#if defined(__unix__) || defined(__APPLE__)
// The child: a hidden window, a GL context, its renderer's name down the pipe. Never returns.
[[noreturn]] void Probe(int fd) {
  std::string text;
  if (SDL_Init(SDL_INIT_VIDEO) == 0) {
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context != nullptr) {
      using GetString = const unsigned char* (*)(unsigned int);
      auto* getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
      constexpr unsigned int kGlRenderer = 0x1F01;
      const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
      if (name != nullptr) {
        text = reinterpret_cast<const char*>(name);
      }
    }
  }
  if (text.size() > kMostText) {
    text.resize(kMostText);
  }
  // A write may take only part of the text, so the loop goes on from the first unsent byte.
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n <= 0) {
      break;
    }
    written += static_cast<size_t>(n);
  }
  // Nothing of the game's own state is torn down in the child.
  _exit(text.empty() ? 1 : 0);
}
#endif

}  // namespace

GlProbe::~GlProbe() {
  Reap();
}

void GlProbe::Start() {
#if defined(__unix__) || defined(__APPLE__)
  if (pid_ >= 0) {
    return;
  }
  int fds[2] = {-1, -1};
  if (pipe(fds) != 0) {
    return;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    Probe(fds[1]);
  }
  // The parent's copy of the write end must go, or read would never report the end after the child
  // exits.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return;
  }
  pid_ = static_cast<int>(pid);
  fd_ = fds[0];
#endif
}

std::optional<std::string> GlProbe::Wait(int timeoutMs) {
#if defined(__unix__) || defined(__APPLE__)
  if (fd_ < 0) {
    return std::nullopt;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string text;
  bool ended = false;
  char buffer[256];
  while (!ended) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) {
      break;
    }
    // A closed pipe also wakes poll, and the read then returns 0, which ends the loop.
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) {
      continue;  // interrupted, or time is up (the loop then ends)
    }
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n > 0 && text.size() < kMostText) {
      text.append(buffer, static_cast<size_t>(n));
    } else if (n <= 0) {
      ended = true;  // the child wrote all it had and exited
    }
  }
  Reap();
  // Text without the pipe's end may be cut short, so a timeout discards it.
  if (!ended || text.empty()) {
    return std::nullopt;
  }
  return text;
#else
  (void)timeoutMs;
  return std::nullopt;
#endif
}

void GlProbe::Reap() {
#if defined(__unix__) || defined(__APPLE__)
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  // WNOHANG gives 0 while the child still runs; after the kill, the blocking waitpid collects it
  // so no zombie stays.
  if (pid_ > 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      // Still opening its context: it is not waited for.
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }
#endif
}

}  // namespace app
