#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"

namespace engine {
class Container;
}

namespace game {

class Cell;
class Element;
class FieldData;
class FieldDrawer;
class GameManager;

// The field played by keys and a controller: a selection over its cells, shown with the field's
// own selection mark and the highlight of the selected element's equals, and an element carried
// from cell to cell as a pointer drags one. The selected element is the game manager's
// SelectedElement, so whatever reads the player's choice (the bonus chest, the destroy question)
// reads the keys' choice too. KeyNavigation hands the field its keys while the field has them.
//
// The selection moves one cell at a time and stops at the field's edges; the first press after
// the selection was hidden only shows it, on the cell selected last (at first the top-left
// cell). Enter does what a tap does (unpacks a box or chest, opens the pay cell's dialog) or,
// on an unpacked element, picks it up; over another cell Enter drops it with a drag's outcome
// there. Escape puts it back; Delete lets it go as beside the field.
class FieldKeySelection : public engine::Component {
 public:
  // Injected, required: the field's keys live in the game scene only.
  GameManager* gameManager = nullptr;
  FieldData* fieldData = nullptr;
  FieldDrawer* fieldDrawer = nullptr;

  void Inject(engine::Container& c) override;
  // Lets go of a carried element that left the field or the drag by another way.
  void Update() override;

  // Shows the selection on the cell selected last or, at first and when that cell is gone, on
  // the top-left cell. Nothing while the field has no cells.
  void Show();
  // Hides the mark and the highlight and clears the selected element; a carried element goes
  // back to its cell.
  void Hide();
  // Draws the selection again after something else cleared it (a dialog closing clears it).
  void Refresh();

  // Arrows: one cell that way, carrying the carried element along; nothing at the field's edge.
  // While hidden: shows the selection instead of moving.
  void Move(engine::MoveDirection direction);
  // Enter: while hidden shows the selection; carrying, drops over the selected cell; otherwise a
  // tap on a boxed element or the pay cell, or picks up an unpacked element.
  void Submit();
  // Escape: a carried element goes back to its cell. False when nothing was carried.
  bool Cancel();
  // Delete: a carried element goes as if dropped beside the field. False when nothing was
  // carried.
  bool Delete();
  // A carried element goes back to its cell, the selection stays (a dialog opened meanwhile).
  void PutBackCarried();

  bool shown() const { return shown_; }
  // The selected cell's position; the top-left cell's until a first Show.
  engine::Vector3Int cell() const { return cell_; }
  // The element being carried, or null.
  Element* carried() const;

 private:
  Cell* SelectedCell() const;
  // The mark on the selected cell; the selected element and its equals' highlight, unless a
  // dialog is reading the selected element now.
  void Draw();

  engine::Vector3Int cell_{};
  bool shown_ = false;
  Element* carried_ = nullptr;
  std::weak_ptr<void> carriedLife_{};
};

}  // namespace game
