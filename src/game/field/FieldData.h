#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/field/Cell.h"
#include "game/field/ElementType.h"
#include "game/field/FieldMotionRate.h"

namespace engine {
class Scene;
}

namespace engine {
class Random;
class TweenManager;
}  // namespace engine

namespace game {

class AnalyticsManager;
class Element;
class EventManager;
class GameManager;
struct ElementId;
struct GameConfig;

// The logical field: rows of cells, each cell possibly holding one element. Decides where the
// field grows and with which kind of cell, finds free cells for new elements, answers the
// queries of the other systems and runs the income clock that pays column by column. Made once
// per game scene by the container; drawing and storage belong to others.
//
// Positions: x is the column from 0 at the left, y the row from 0 at the top. W is the length of
// the longest row, H the number of rows. A cell is free when it holds no element and is Ground or
// Grass. The ordinary kind of (x, y) is Ground when x + y is even, Grass when it is odd. Every
// scan runs in reading order: rows from the top, cells from the left.
class FieldData {
 public:
  using Row = std::vector<std::unique_ptr<Cell>>;

  // gameManager may be null (tests, or a scene without one): pay cells then get no pay-cell
  // object and GetNextCellType looks only at the growth order. random and tweens are the app's.
  FieldData(EventManager& eventManager, GameConfig& config, GameManager* gameManager,
            engine::Random& random, engine::TweenManager& tweens);
  ~FieldData();
  FieldData(const FieldData&) = delete;
  FieldData& operator=(const FieldData&) = delete;

  // rows[y][x] is the cell at column x of row y; a cell's position always equals its place.
  // Rows only grow at their end and are only added at the bottom, and cells never move, so a
  // Cell* stays valid for the life of the field. Empty until the field is built or loaded
  // (loading fills it through AddRow and rows.back().push_back).
  std::vector<Row> rows{};
  int32_t currentProfitColumn = 0;  // the column the next column payout serves

  // Injected.
  EventManager* eventManager = nullptr;
  GameConfig* config = nullptr;
  GameManager* gameManager = nullptr;
  AnalyticsManager* analyticsManager = nullptr;  // set by the composition
  // The scene whose camera sets the step rate of the field's idle animations (FieldMotionRate):
  // the income clock and the column payouts fire on the same steps, so a sweep across the
  // field adds no frames of its own. Without it they fire at their own moments.
  const engine::Scene* motionScene = nullptr;
  // Its rate, worked out once a tick for all the payouts of that tick.
  float motionRate = FieldMotionRate::kLarge;

  // ---- Building and growing ----

  // Replaces rows with y rows of x cells of their ordinary kinds, then raises EMPTY_LEVEL_BUILT.
  void BuildEmpty(int32_t x, int32_t y);
  // Where the next cell goes: from a full rectangle with H < W the start of a new row at the
  // bottom, with H >= W the start of a new column at the right; otherwise the end of the first
  // row shorter than W. (-1, -1, -1) when there are no rows.
  engine::Vector3Int GetNextCellPosition() const;
  // Adds rows at the bottom until the next position's row exists, appends the new cell there and
  // raises NEW_CELL_CREATED. With isPay the cell is a PayCell and the game manager puts the pay
  // cell object on it; otherwise it takes its ordinary kind. Returns its position.
  engine::Vector3Int NewCell(bool isPay);
  // Gives a bought pay cell its ordinary kind and raises NEW_CELL_CREATED.
  void ActivateCell(Cell* cell);
  // Sets the cell's type to the ordinary kind of its position.
  void SetCellTypeByPosition(Cell* cell) const;
  // The ordinary kind of the next cell to be bought: at the game manager's buyCell when there is
  // a pay cell, else at GetNextCellPosition().
  CellType GetNextCellType() const;
  void AddRow();

  // The ordinary kind of a position.
  static CellType OrdinaryType(int32_t x, int32_t y);

  // ---- Queries; none changes the field ----

  // The cell, or null outside the rows (negative coordinates included).
  Cell* GetCell(int32_t x, int32_t y) const;
  Cell* GetCell(engine::Vector3Int position) const;
  // A cell is there and it is Ground, Grass or Gold.
  bool CellExists(int32_t x, int32_t y) const;
  bool CellExists(engine::Vector3Int position) const;
  int32_t GetMaxWidth() const;   // W
  int32_t GetMaxHeight() const;  // H
  // Row i, or null when i is outside the rows.
  const Row* GetRow(int32_t i) const;
  // The length of row i, or -1 when i is outside the rows.
  int32_t GetRowLength(int32_t i) const;
  // The number of rows longer than i.
  int32_t GetColumnHeight(int32_t i) const;
  // The length of the last row (0 when there are no rows).
  int32_t GetLastRowLength() const;
  // Every row has length W.
  bool LastColumnComplete() const;
  bool HasFreeCell() const;
  // The number of Ground, Grass and Gold cells.
  int32_t GetNumberOfCells() const;
  int32_t GetNumberOfCellsOfType(CellType type) const;
  // With n free cells, the k-th in reading order for k uniform in [0, n - 1) (0 when n is 1),
  // so the last free cell comes out only when it is the only one. Null when none is free.
  Cell* GetRandomFreeCell() const;
  // The element of a uniformly chosen cell among those holding one (boxed or not), or null.
  Element* GetRandomElement() const;
  // The family's element with the highest rank index above 0, the first in reading order among
  // equals; null when none of the family is above rank 0.
  Element* GetMaximumElementOfType(ElementType type) const;
  // The cells whose element is unboxed and has exactly that id.
  std::vector<Cell*> FindCellsWithElementsWithId(ElementId elementId) const;
  // The cells holding an element, boxed or not.
  std::vector<Cell*> GetBusyCells() const;
  // The unboxed elements of the family, or of every family when none is given.
  std::vector<Element*> GetElements(std::optional<ElementType> type = std::nullopt) const;
  // Sum over the family's unboxed elements of their profit divided by config.profitPeriod.
  double GetProfitPerSecond(ElementType type) const;

  // ---- Income clock ----

  // Starts a repeating timer of config.profitPeriod seconds of game time, first tick one period
  // from now, calling ProfitCallback for the life of the field. A second call restarts it.
  void Init();
  // Starts a sweep: currentProfitColumn = 0, then W calls of ColumnProfit, call i after i / W
  // seconds of game time, so the payouts cross the field from left to right within a second.
  void ProfitCallback();
  // Every cell of column currentProfitColumn pays (its element's GiveProfit), then the column
  // advances.
  void ColumnProfit();

 private:
  bool IsFree(const Cell& cell) const;

  engine::Random* random_ = nullptr;
  engine::TweenManager* tweens_ = nullptr;
  engine::TweenHandle clock_{};
  // Ties the clock's timers to this field, so none outlives it.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace game
