#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "game/field/ElementData.h"
#include "game/field/ElementDataItem.h"
#include "game/field/ElementType.h"

namespace game {

class EventManager;
class SkinController;
class AnalyticsManager;
class WidgetSorter;

// The element catalogue of the scene: both families' ladders and the player's progress along
// them. Found in the scene and made eagerly by the composition, so the catalogue is ready before
// any other component starts.
class ElementDataManager : public engine::Component {
 public:
  // The ladders, one per family, in catalogue order (SaveLoad stores maxUnlocked in this order).
  // Set in the scene; replaced in Awake by the current skin's ladders in the game scene (the main
  // menu has no skins and keeps what the scene set).
  std::vector<ElementData> data{};
  // The id the most recent merge produced; written by element evolution.
  ElementId lastMerge{};
  // Every lookup goes through this map. Built in Awake from data; a later entry of the same
  // family replaces an earlier one. The pointers aim into data, so writing data[i].maxUnlocked
  // (loading) is seen by every lookup. Rebuild with BuildDictionary after replacing data.
  std::map<ElementType, ElementData*> elementDataDictionary{};

  // Injected. The bus is required in both scenes; the skins are required in the game scene and
  // absent in the main menu, which has none.
  EventManager* eventManager = nullptr;
  SkinController* skinController = nullptr;
  // Optional services: a build without analytics or without cross-promotion binds none, and an
  // unlock then only goes unreported to it.
  AnalyticsManager* analyticsManager = nullptr;
  WidgetSorter* widgetSorter = nullptr;

  void Inject(engine::Container& c) override;
  // Takes the current skin's ladders (when there is a skin) and builds the dictionary.
  void Awake() override;
  void BuildDictionary();

  // The rank's entry, or null when the family has no ladder or index is negative or not below
  // the family's number of ranks.
  const ElementDataItem* GetElementData(ElementId elementId) const;
  // GetElementData(lastMerge).
  const ElementDataItem* GetLastElementData() const;
  // Number of ranks of the family (0 when the family has no ladder).
  int32_t GetElementsCount(ElementType type) const;
  // The family's maxUnlocked (-1 when the family has no ladder).
  int32_t GetMaxUnlocked(ElementType type) const;
  // maxUnlocked of the id's family >= index: seen, so the shop shows its name and picture.
  bool IsDiscovered(ElementId elementId) const;
  // maxUnlocked - 3 >= index: buyable, once a rank three steps above it has been reached.
  bool IsUnlocked(ElementId elementId) const;
  // Raises the family's record to elementId.index when that is higher, then raises
  // NEW_ELEMENT_UNLOCKED once. A lower or equal index changes and raises nothing.
  void SetMaxUnlocked(ElementId elementId);

  // The family's ladder, or null when there is none.
  ElementData* GetData(ElementType type);
  const ElementData* GetData(ElementType type) const;
};

}  // namespace game
