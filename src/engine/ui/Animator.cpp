/*
 * Stores named functions in a list and runs one when its name is set as a trigger. Adding under an
 * existing name replaces in place, so names stay unique and a search can stop at its first match.
 */
#include "engine/ui/Animator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Animator::AddClip(std::string name, Clip clip) {
  for (NamedClip& c : clips_) {
    if (c.name == name) {
      c.clip = std::move(clip);
      return;
    }
  }
  clips_.push_back({std::move(name), std::move(clip)});
}

bool Animator::HasClip(std::string_view name) const {
  return std::any_of(clips_.begin(), clips_.end(),
                     [name](const NamedClip& c) { return c.name == name; });
}

void Animator::SetTrigger(std::string_view name) {
  lastTrigger_ = name;
  for (const NamedClip& c : clips_) {
    if (c.name != name) {
      continue;
    }
    if (c.clip && isActiveAndEnabled()) {
      // A clip may replace clips; play from a copy.
      const Clip play = c.clip;
      play(gameObject());
    }
    // A known name ends here even if its clip is empty or was skipped, so it is not reported as
    // missing.
    return;
  }
  if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
    reported_.emplace_back(name);
    Log::Error("animator: no clip for trigger '" + std::string(name) + "' on " +
               gameObject().name());
  }
}

}  // namespace engine
