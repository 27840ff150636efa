/*
 * Turns a scripted name or ancestor chain into one visible object. The path is split at its
 * slashes, each part narrows the set of matches to objects below the previous ones, and only the
 * final matches are tested for visibility. Exactly one must remain; otherwise the caller gets null
 * and a reason.
 */
#include "app/driver/TapTarget.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

namespace app {

namespace {

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// The pieces are views into path, so its text must outlive them. "A/B" gives A and B; "A//B" or a
// trailing slash gives an empty piece, which FindTapTarget rejects.
std::vector<std::string_view> Segments(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t slash = path.find('/'); slash != std::string_view::npos;
       slash = path.find('/', start)) {
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  parts.push_back(path.substr(start));
  return parts;
}

// Every live object of that name at or below o (below only when strictlyBelow).
void Collect(engine::GameObject& o, std::string_view name, bool strictlyBelow,
             std::vector<engine::GameObject*>& out) {
  // Skips the whole subtree of a destroyed object, not just the object.
  if (o.destroyed()) {
    return;
  }
  // The search goes on below a match, so nested objects of the same name are found too.
  if (!strictlyBelow && o.name() == name) {
    out.push_back(&o);
  }
  for (const auto& child : o.children()) {
    Collect(*child, name, false, out);
  }
}

// Empty when the object shows; otherwise why it does not.
std::string HiddenBecause(const engine::GameObject& object) {
  if (!object.activeInHierarchy()) {
    return "not active";
  }
  // Starts at the object itself, so the nearest canvas that is off is the one named.
  for (const engine::GameObject* o = &object; o != nullptr; o = o->parent()) {
    if (const auto* canvas = o->GetComponent<engine::Canvas>(); canvas && !canvas->enabled()) {
      return "its canvas " + Quoted(o->name()) + " is off";
    }
  }
  return {};
}

}  // namespace

engine::GameObject* FindTapTarget(const engine::Scene& scene, const std::string& target,
                                  std::string& reason) {
  const std::vector<std::string_view> parts = Segments(target);
  for (std::string_view part : parts) {
    if (part.empty()) {
      reason = Quoted(target) + " is not a name nor Ancestor/Name";
      return nullptr;
    }
  }
  std::vector<engine::GameObject*> matches;
  for (const auto& root : scene.roots()) {
    Collect(*root, parts.front(), false, matches);
  }
  // Matching strictly below means "A/A" needs a second A under the first.
  for (size_t i = 1; i < parts.size(); ++i) {
    std::vector<engine::GameObject*> next;
    for (engine::GameObject* ancestor : matches) {
      Collect(*ancestor, parts[i], true, next);
    }
    matches = std::move(next);
  }
  // One object reached along two chains (A/B/C with B nested in B) counts once.
  std::vector<engine::GameObject*> shown;
  std::string hidden;
  // Hidden matches never make a name ambiguous. If all are hidden, the reason kept is that of the
  // last one.
  for (engine::GameObject* o : matches) {
    const std::string why = HiddenBecause(*o);
    if (!why.empty()) {
      hidden = why;
    } else if (std::find(shown.begin(), shown.end(), o) == shown.end()) {
      shown.push_back(o);
    }
  }
  if (shown.size() > 1) {
    reason = "more than one active object is named " + Quoted(target) +
             "; name it by an ancestor (Ancestor/Name)";
    return nullptr;
  }
  if (shown.empty()) {
    reason = matches.empty() ? "no object " + Quoted(target) + " in the scene"
                             : Quoted(target) + " is hidden (" + hidden + ")";
    return nullptr;
  }
  return shown.front();
}

}  // namespace app
