#pragma once

#include <string>
#include <string_view>

namespace engine {
class Component;
}

namespace game {

// The game's logging levels. Only errors reach the log; call sites still compose their trace
// text for the two silent levels.
class MyDebug {
 public:
  // Writes "!****: " and text as a plain line of the engine log (the ordinary channel, not the
  // error one).
  static void Error(std::string_view text);
  // Write nothing.
  static void Info(std::string_view text);
  static void Log(std::string_view text);

  // "Root/Parent/Name" of the component's object; empty for a missing component.
  static std::string GetHierarchyPath(const engine::Component* component);
};

}  // namespace game
