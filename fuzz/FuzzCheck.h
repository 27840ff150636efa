#pragma once

#include <cstdio>
#include <cstdlib>

// A broken promise between a writer and its reader: report it the way a sanitizer reports a
// fault, so libFuzzer keeps the input as a crash.
#define FUZZ_CHECK(condition)                                                                  \
  do {                                                                                         \
    if (!(condition)) {                                                                        \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                            \
    }                                                                                          \
  } while (false)
