#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/field/ElementData.h"
#include "game/ui/SKINS.h"

namespace engine {
class Resources;
}

namespace game {

// The art and field settings of one edition, read from assets/skins/<edition>.json. Art is
// named, not held: element sprites are emoji glyphs, tiles and box art are names of the pictures
// the front end draws at start-up ("tile_ground", "chest", ...). An empty tile name means none.
struct SkinContainer {
  engine::Vector2 cellSize{};    // the field grid's cell size
  engine::Vector2 tileAnchor{};  // of the ground and surface layers
  // The look of a packed element by its box kind.
  std::string chestSprite{};
  std::string bonusChestSprite{};
  std::string boxSprite{};
  std::string crossPromoChestSprite{};
  // The field's layers.
  std::string shallowTile{};
  std::string groundTile{};
  std::string grassTile{};
  std::string goldTile{};
  std::string waterTile{};  // animated; may be empty (no water)
  std::string selectionTile{};
  std::string similarHighlightTile{};
  std::string addCellTile{};
  std::string invisibleCellTile{};
  std::string emptySprite{};
  // The element ladders of this edition, one per family, Inanimate first.
  std::vector<ElementData> data{};
  // The touch area of an element; 0 in colliderSizeX means 3 x 3.
  float colliderSizeX = 0.0f;
  float colliderSizeY = 0.0f;
  float fieldsY = 0.0f;  // height at which the field's drawing is placed
  // Which edition the file describes, and the front end's colour palette for it.
  SKINS edition = SKINS::LUMENTA;
  std::string palette{};
};

// Reads a skin file's text strictly: every field present with its type, no unknown field, no
// duplicate JSON key, both families present with non-empty ladders, element keys unique across
// the edition. On failure returns false, leaves out unchanged and sets error to one line naming
// the file and the field ("skin: skins/lumenta.json: Life.elements[3].key: duplicate key ...").
bool ParseSkinContainer(std::string_view text, std::string_view fileName, SkinContainer& out,
                        std::string& error);

// Reads skins/<name>.json from the resources, where name is an edition's file name ("lumenta").
// The file's own edition must be that edition. False with one line in error otherwise.
bool LoadSkinContainer(const engine::Resources& resources, std::string_view editionName,
                       SkinContainer& out, std::string& error);

}  // namespace game
