#pragma once

#include <vector>

namespace engine {

// Standard haptic patterns of the device.
enum class HapticKind {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact
};

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void Play(HapticKind kind) = 0;
};

// Remembers the requests; for headless runs and tests.
class RecordingHaptics final : public Haptics {
 public:
  void Play(HapticKind kind) override { played.push_back(kind); }
  std::vector<HapticKind> played;
};

}  // namespace engine
