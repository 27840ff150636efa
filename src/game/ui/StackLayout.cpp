/*
 * Stacks the visible slots from the top down and fits the window's height to them. Apply does the
 * whole layout from scratch and records a flat list of visibility flags in shown_; LateUpdate
 * walks the slots in the same order, compares against that list and calls Apply on a difference.
 * The two walks must therefore stay in step.
 */
#include "game/ui/StackLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

bool Shown(const engine::GameObject* o) {
  return o != nullptr && o->activeSelf();
}

// A row shows while any of its pieces does.
bool SlotShown(const StackLayout::Slot& slot) {
  if (!Shown(slot.object)) {
    return false;
  }
  if (slot.items.empty()) {
    return true;
  }
  for (const engine::GameObject* item : slot.items) {
    if (Shown(item)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void StackLayout::LateUpdate() {
  // Only visibility and the number of entries are compared: a change to width, gap or a slot's
  // height needs a direct Apply.
  size_t n = 0;
  bool changed = false;
  for (const Slot& slot : slots) {
    changed = changed || n >= shown_.size() || shown_[n] != Shown(slot.object);
    ++n;
    for (const engine::GameObject* item : slot.items) {
      changed = changed || n >= shown_.size() || shown_[n] != Shown(item);
      ++n;
    }
  }
  if (changed || n != shown_.size()) {
    Apply();
  }
}

void StackLayout::Apply() {
  shown_.clear();
  const float inner = width - 2.0f * padding;
  float y = padding;
  bool first = true;
  for (const Slot& slot : slots) {
    // Flags are taken for hidden slots too, before the skip below; otherwise LateUpdate would
    // count more entries than shown_ holds and lay out every frame.
    shown_.push_back(Shown(slot.object));
    for (const engine::GameObject* item : slot.items) {
      shown_.push_back(Shown(item));
    }
    auto* rect =
        slot.object != nullptr ? slot.object->GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr || !SlotShown(slot)) {
      continue;
    }
    if (!first) {
      y += gap;
    }
    first = false;
    rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
    rect->pivot = {0.5f, 1.0f};
    rect->sizeDelta = {inner, slot.height};
    rect->SetAnchoredPosition({0.0f, -y});
    y += slot.height;

    std::vector<engine::RectTransform*> items;
    for (engine::GameObject* item : slot.items) {
      if (auto* r = item->GetComponent<engine::RectTransform>(); r != nullptr && Shown(item)) {
        items.push_back(r);
      }
    }
    if (items.empty()) {
      continue;
    }
    const auto count = static_cast<float>(items.size());
    // With the default sizes inner is 788, so two pieces get (788 - 28) / 2 = 380 each, centred at
    // -204 and 204.
    const float each = (inner - gap * (count - 1.0f)) / count;
    for (size_t i = 0; i < items.size(); ++i) {
      items[i]->anchorMin = items[i]->anchorMax = {0.5f, 0.5f};
      items[i]->pivot = {0.5f, 0.5f};
      items[i]->sizeDelta = {each, slot.height};
      items[i]->SetAnchoredPosition(
          {-inner * 0.5f + each * 0.5f + static_cast<float>(i) * (each + gap), 0.0f});
    }
  }
  y += padding;
  if (auto* window = gameObject().GetComponent<engine::RectTransform>()) {
    window->sizeDelta = {width, y};
  }
}

}  // namespace game
