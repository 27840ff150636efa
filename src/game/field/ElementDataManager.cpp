/*
 * Looks up ranks and progress through a map from family to ladder, and keeps the record of the
 * highest rank reached. Until BuildDictionary has run the map is empty, so lookups give null, 0 or
 * -1 instead of failing. The const queries go through GetData and add their own fallback for a
 * family it does not find.
 */
#include "game/field/ElementDataManager.h"

#include "engine/di/Container.h"
#include "game/core/EventManager.h"
#include "game/core/GameSceneKinds.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/WidgetSorter.h"
#include "game/ui/SkinController.h"

namespace game {

void ElementDataManager::Inject(engine::Container& c) {
  eventManager = &c.Get<EventManager>();
  skinController = GameSceneKind<SkinController>(c);
  analyticsManager = c.Resolve<AnalyticsManager>();
  widgetSorter = c.Resolve<WidgetSorter>();
}

void ElementDataManager::Awake() {
  if (skinController != nullptr && skinController->currentSkin != nullptr) {
    data = skinController->currentSkin->data;
  }
  // Must follow the assignment above: replacing data can free the ladders the map points at, and
  // the old pointers would dangle.
  BuildDictionary();
}

void ElementDataManager::BuildDictionary() {
  elementDataDictionary.clear();
  // By reference, because the address stored is that of the entry in data; a loop copy would leave
  // dangling pointers.
  for (ElementData& d : data) {
    elementDataDictionary[d.type] = &d;
  }
}

ElementData* ElementDataManager::GetData(ElementType type) {
  auto it = elementDataDictionary.find(type);
  return it == elementDataDictionary.end() ? nullptr : it->second;
}

const ElementData* ElementDataManager::GetData(ElementType type) const {
  auto it = elementDataDictionary.find(type);
  return it == elementDataDictionary.end() ? nullptr : it->second;
}

const ElementDataItem* ElementDataManager::GetElementData(ElementId elementId) const {
  const ElementData* d = GetData(elementId.type);
  if (d == nullptr || elementId.index < 0 ||
      static_cast<size_t>(elementId.index) >= d->elements.size()) {
    return nullptr;
  }
  return &d->elements[static_cast<size_t>(elementId.index)];
}

const ElementDataItem* ElementDataManager::GetLastElementData() const {
  return GetElementData(lastMerge);
}

int32_t ElementDataManager::GetElementsCount(ElementType type) const {
  const ElementData* d = GetData(type);
  return d == nullptr ? 0 : static_cast<int32_t>(d->elements.size());
}

int32_t ElementDataManager::GetMaxUnlocked(ElementType type) const {
  const ElementData* d = GetData(type);
  return d == nullptr ? -1 : d->maxUnlocked;
}

bool ElementDataManager::IsDiscovered(ElementId elementId) const {
  return GetMaxUnlocked(elementId.type) >= elementId.index;
}

// A record of 5 gives 5 - 3 = 2, so ranks 0 to 2 pass; the starting record of -1 gives -4, and no
// rank from 0 up passes.
bool ElementDataManager::IsUnlocked(ElementId elementId) const {
  // In 64 bits so that a record near the bottom of the range cannot wrap.
  return static_cast<int64_t>(GetMaxUnlocked(elementId.type)) - 3 >= elementId.index;
}

void ElementDataManager::SetMaxUnlocked(ElementId elementId) {
  ElementData* d = GetData(elementId.type);
  if (d == nullptr || d->maxUnlocked >= elementId.index) {
    return;
  }
  // Written before anyone is told, so a listener that asks for the record already gets the new
  // rank. A jump from 2 to 5 raises one event, not three.
  d->maxUnlocked = elementId.index;
  eventManager->TriggerEvent(GameEvent::NEW_ELEMENT_UNLOCKED);
  if (analyticsManager != nullptr) {
    analyticsManager->NewElementUnlocked(elementId);
  }
  if (widgetSorter != nullptr) {
    widgetSorter->NewElementUnlocked(elementId);
  }
}

}  // namespace game
