#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Named triggers that play clips written in code. A clip is a function of the animated object;
// it usually starts tweens on it. Setting a trigger plays its clip at once while the animator is
// enabled and its object active; otherwise the trigger is dropped, as an animator that is not
// running would. An unknown trigger is reported once per name and ignored.
class Animator : public Component {
 public:
  using Clip = std::function<void(GameObject&)>;

  // Adds or replaces the clip played by the trigger `name`.
  void AddClip(std::string name, Clip clip);
  bool HasClip(std::string_view name) const;

  void SetTrigger(std::string_view name);
  // The last trigger asked for, played or not; empty before the first.
  const std::string& lastTrigger() const { return lastTrigger_; }

 private:
  struct NamedClip {
    std::string name{};
    Clip clip{};
  };
  std::vector<NamedClip> clips_{};
  std::vector<std::string> reported_{};
  std::string lastTrigger_{};
};

}  // namespace engine
