#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class Container;
}  // namespace engine

namespace game {

class FieldDrawer;
class GameManager;
class Pool;
class SkinController;

// The effects on the field: the appearance of a bought cell (one effect object per edition) and
// the merge burst, whose objects come from a pool. A merge effect switches its own object off
// when its clip has played, which returns it to the pool.
class FXManager : public engine::Component {
 public:
  // Below the cell centre, where the appearance effect sits.
  static constexpr engine::Vector3 kTileAppearOffset{0.0f, -1.5f, 0.0f};

  // Set in the scene.
  engine::Animator* tileAppearFX_Lumenta = nullptr;
  engine::Animator* tileAppearFX_Brimvale = nullptr;
  Pool* mergeFXPool = nullptr;
  // The appearance effect of the scene's edition, chosen when started.
  engine::Animator* tileAppearFX = nullptr;

  // Injected, required: never null once injected.
  GameManager* gameManager = nullptr;
  FieldDrawer* fieldDrawer = nullptr;
  SkinController* skinController = nullptr;

  void Inject(engine::Container& c) override;
  void Start() override;

  // At a bought cell: "Green" for a Grass position (x + y odd), "Brown" for a Ground one.
  void ShowTileAppearFX(engine::Vector3Int position);
  // A pooled merge effect at the cell's centre, trigger "Merge".
  void ShowMergeFX(engine::Vector3Int position);
};

}  // namespace game
