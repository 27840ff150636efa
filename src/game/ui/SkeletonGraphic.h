#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// A skeletal 2D animation shown inside a dialog, reduced to what the dialogs ask of it: one named
// animation per track, looping or not, and clearing a track. The game draws no skeletons yet, so
// this keeps the dialog's request where a front end (or a test) can read it.
class SkeletonGraphic : public engine::Component {
 public:
  struct Track {
    std::string animation{};  // empty: nothing plays on the track
    bool loop = false;
  };

  void SetAnimation(int track, std::string name, bool loop) {
    if (track == 0) {
      track0_ = {std::move(name), loop};
    }
  }
  void ClearTrack(int track) {
    if (track == 0) {
      track0_ = {};
    }
  }
  // Only track 0 is ever used.
  const Track& track0() const { return track0_; }

 private:
  Track track0_{};
};

}  // namespace game
