/*
 * Writes error text to the engine log, drops the other two levels, and builds object paths for
 * messages.
 */
#include "game/core/MyDebug.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void MyDebug::Error(std::string_view text) {
  std::string line = "!****: ";
  line.append(text);
  engine::Log::Info(line);
}

void MyDebug::Info(std::string_view /*text*/) {}

void MyDebug::Log(std::string_view /*text*/) {}

std::string MyDebug::GetHierarchyPath(const engine::Component* component) {
  if (component == nullptr) {
    return "";
  }
  const engine::GameObject& object = component->gameObject();
  std::string path = object.name();
  // Climbs from the object to the root, so each parent goes in front: "Name", "Parent/Name",
  // "Root/Parent/Name".
  for (const engine::GameObject* parent = object.parent(); parent; parent = parent->parent()) {
    path.insert(0, parent->name() + "/");
  }
  return path;
}

}  // namespace game
