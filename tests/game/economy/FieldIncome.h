#pragma once

#include <memory>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/GameConfig.h"
#include "game/field/Element.h"
#include "game/field/FieldData.h"

using namespace game;

namespace economy_test {

// A 3 × 3 field with a profit period of 1 second, on which tests place elements of known
// income: an unboxed rank-0 element earns 1 crystal per second.
class FieldIncome {
 public:
  explicit FieldIncome(EventManager& bus)
      : field(bus, config, nullptr, app.random(), app.tweens()) {
    config.profitPeriod = 1.0f;
    field.BuildEmpty(3, 3);
  }

  // Puts an element on the next empty cell in reading order.
  Element& Place(ElementType type, int32_t index, BoxType box = BoxType::NONE) {
    objects_.push_back(std::make_unique<engine::GameObject>("element"));
    Element& e = objects_.back()->AddComponent<Element>();
    e.id = ElementId{type, index};
    e.box = box;
    for (auto& row : field.rows) {
      for (auto& cell : row) {
        if (cell->element == nullptr) {
          cell->element = &e;
          e.startCell = cell.get();
          return e;
        }
      }
    }
    ADD_FAILURE() << "the test field is full";
    return e;
  }

  // Inanimate at 2 crystals per second, Life at 5.
  void PlaceTwoAndFive() {
    for (int i = 0; i < 2; ++i) {
      Place(ElementType::Inanimate, 0);
    }
    for (int i = 0; i < 5; ++i) {
      Place(ElementType::Life, 0);
    }
  }

  engine::App app;
  GameConfig config;
  FieldData field;

 private:
  std::vector<std::unique_ptr<engine::GameObject>> objects_;
};

}  // namespace economy_test
