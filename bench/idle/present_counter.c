// Preloaded into the game by idle_cpu.sh: counts the frames the game presents, whatever build it
// is, and keeps the count in a file the script reads at the start and the end of its window.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef void (*PresentFn)(void*);

static unsigned long long presented;

void SDL_RenderPresent(void* renderer) {
  static PresentFn real;
  static int fd = -2;
  if (!real) {
    real = (PresentFn)dlsym(RTLD_NEXT, "SDL_RenderPresent");
  }
  if (fd == -2) {
    const char* path = getenv("PRESENT_COUNT_FILE");
    fd = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
  }
  real(renderer);
  ++presented;
  if (fd >= 0) {
    char line[32];
    const int n = snprintf(line, sizeof line, "%020llu\n", presented);
    // Fixed width at offset 0, so a reader never sees a half-written shorter number.
    if (pwrite(fd, line, (size_t)n, 0) != n) {
      close(fd);
      fd = -1;
    }
  }
}
