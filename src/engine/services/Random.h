#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace engine {

// Uniform random numbers: integers in [min, max), floats in the closed range [0, 1].
// Unseeded by default; a seed makes a run repeatable (tests, the scripted driver).
class Random {
 public:
  Random() : engine_(std::random_device{}()) {}
  explicit Random(uint32_t seed) : engine_(seed) {}

  void Seed(uint32_t seed) { engine_.seed(seed); }

  // An integer in [min, max); min when the range is empty.
  int Range(int min, int max) {
    if (max <= min) {
      return min;
    }
    return std::uniform_int_distribution<int>(min, max - 1)(engine_);
  }

  // A float in [min, max] (both ends possible).
  float Range(float min, float max) { return min + (max - min) * Value(); }

  // A float in [0, 1], both ends included.
  float Value() {
    // 2^24 + 1 equally likely steps so that 1 itself can come out.
    constexpr uint32_t kSteps = 1u << 24;
    return static_cast<float>(std::uniform_int_distribution<uint32_t>(0, kSteps)(engine_)) /
           static_cast<float>(kSteps);
  }

 private:
  std::mt19937 engine_;
};

}  // namespace engine
