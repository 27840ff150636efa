#pragma once

#include <map>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/GameConfig.h"
#include "game/field/Element.h"
#include "game/field/FieldData.h"

using namespace game;

// Counts the bus events a test cares about.
struct EventCounter {
  explicit EventCounter(EventManager& bus) : bus_(&bus) {
    bus.StartListening(GameEvent::EMPTY_LEVEL_BUILT, this, &EventCounter::OnBuilt);
    bus.StartListening(GameEvent::NEW_CELL_CREATED, this, &EventCounter::OnNewCell);
  }
  ~EventCounter() {
    bus_->StopListening(GameEvent::EMPTY_LEVEL_BUILT, this, &EventCounter::OnBuilt);
    bus_->StopListening(GameEvent::NEW_CELL_CREATED, this, &EventCounter::OnNewCell);
  }
  void OnBuilt() { ++built; }
  void OnNewCell() { ++newCells; }

  int built = 0;
  int newCells = 0;

 private:
  EventManager* bus_ = nullptr;
};

// A field on its own with the app's random source and tweens, and a scene to hold elements
// placed on it by hand (they are never started: the queries only read id and box).
struct FieldFixtureBase {
  FieldFixtureBase() { config.profitPeriod = 5.0f; }

  engine::App app;
  GameConfig config;
  EventManager bus;
  EventCounter events{bus};
  FieldData field{bus, config, nullptr, app.random(), app.tweens()};
  engine::Scene scene{app, 1, "elements"};

  Element* Put(int32_t x, int32_t y, ElementType type, int32_t index, BoxType box = BoxType::NONE) {
    Cell* cell = field.GetCell(x, y);
    if (cell == nullptr) {
      return nullptr;
    }
    auto& e = scene.CreateObject("element").AddComponent<Element>();
    e.id = {type, index};
    e.box = box;
    e.startCell = cell;
    cell->element = &e;
    return &e;
  }
};
