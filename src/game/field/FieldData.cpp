/*
 * Holds the field as rows of owned cells, grows it one cell at a time and pays income column by
 * column on a repeating clock. Rows may differ in length, so a column is found by comparing its
 * index with each row's length. Growth fills the upper rows first, and the income sweep relies on
 * that shape. Other code gets plain Cell pointers, which stay valid while rows grow because each
 * cell is allocated on its own. Init starts the clock; each tick resets currentProfitColumn, and
 * the column calls of that tick advance it in turn.
 */
#include "game/field/FieldData.h"

#include <algorithm>
#include <cassert>

#include "engine/services/Random.h"
#include "engine/tween/TweenManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/field/Element.h"
#include "game/field/FieldMotionRate.h"
#include "game/services/AnalyticsManager.h"

namespace game {

FieldData::FieldData(EventManager& eventManager, GameConfig& config, GameManager* gameManager,
                     engine::Random& random, engine::TweenManager& tweens)
    : eventManager(&eventManager),
      config(&config),
      gameManager(gameManager),
      random_(&random),
      tweens_(&tweens) {}

FieldData::~FieldData() = default;

// ---- Building and growing ----

CellType FieldData::OrdinaryType(int32_t x, int32_t y) {
  // In 64 bits: x + y must not overflow for any pair of coordinates.
  return (static_cast<int64_t>(x) + y) % 2 == 0 ? CellType::Ground : CellType::Grass;
}

void FieldData::BuildEmpty(int32_t x, int32_t y) {
  assert(x >= 0 && y >= 0);
  // Destroys the previous cells, so Cell pointers taken before this call are no longer valid. The
  // event below is raised once, when the whole field is in place.
  rows.clear();
  rows.reserve(static_cast<size_t>(y));
  for (int32_t j = 0; j < y; ++j) {
    Row& row = rows.emplace_back();
    row.reserve(static_cast<size_t>(x));
    for (int32_t i = 0; i < x; ++i) {
      auto cell = std::make_unique<Cell>(i, j);
      cell->type = OrdinaryType(i, j);
      row.push_back(std::move(cell));
    }
  }
  eventManager->TriggerEvent(GameEvent::EMPTY_LEVEL_BUILT);
}

// Fills the first row shorter than the widest; on a full rectangle it starts a new row when the
// field is wider than high, otherwise a new column. From 3 x 3 the next cells are (3,0), (3,1),
// (3,2), then (0,3) to (3,3), which makes 4 x 4.
engine::Vector3Int FieldData::GetNextCellPosition() const {
  if (rows.empty()) {
    return {-1, -1, -1};
  }
  const int32_t w = GetMaxWidth();
  const int32_t h = GetMaxHeight();
  for (int32_t i = 0; i < h; ++i) {
    const int32_t length = GetRowLength(i);
    if (length < w) {
      return {length, i, 0};
    }
  }
  return h < w ? engine::Vector3Int{0, h, 0} : engine::Vector3Int{w, 0, 0};
}

engine::Vector3Int FieldData::NewCell(bool isPay) {
  const engine::Vector3Int position = GetNextCellPosition();
  // Growth needs a built field: there is no next position on a field without rows.
  assert(position.y >= 0);
  // Runs only when the position opens a new row; the empty row added here then gets its first cell
  // at x = 0.
  while (GetMaxHeight() <= position.y) {
    AddRow();
  }
  Row& row = rows[static_cast<size_t>(position.y)];
  assert(static_cast<int32_t>(row.size()) == position.x);
  auto owned = std::make_unique<Cell>(position.x, position.y);
  // Taken before the move below, which leaves owned empty.
  Cell* cell = owned.get();
  cell->type = isPay ? CellType::PayCell : OrdinaryType(position.x, position.y);
  row.push_back(std::move(owned));
  // The cell is already in its row and has its type, so listeners find it. For a pay cell they are
  // told before the game manager's CreatePayCell runs.
  eventManager->TriggerEvent(GameEvent::NEW_CELL_CREATED);
  if (isPay) {
    if (gameManager != nullptr) {
      gameManager->CreatePayCell(cell);
    }
  }
  if (!isPay && analyticsManager != nullptr) {
    // The count includes the cell just added but leaves out pay cells, which GetNumberOfCells does
    // not sum.
    analyticsManager->NewCell(GetNumberOfCells());
  }
  return position;
}

// Turns a cell already in the field, such as a pay cell, into an ordinary one; the field does not
// grow, yet listeners get the same event as for a new cell.
void FieldData::ActivateCell(Cell* cell) {
  assert(cell != nullptr);
  SetCellTypeByPosition(cell);
  eventManager->TriggerEvent(GameEvent::NEW_CELL_CREATED);
}

void FieldData::SetCellTypeByPosition(Cell* cell) const {
  assert(cell != nullptr);
  cell->type = OrdinaryType(cell->position.x, cell->position.y);
}

CellType FieldData::GetNextCellType() const {
  // A cell waiting to be bought already occupies its place in the rows, so GetNextCellPosition
  // would give the one after it.
  if (gameManager != nullptr && gameManager->buyCell != nullptr) {
    const engine::Vector3Int p = gameManager->buyCell->position;
    return OrdinaryType(p.x, p.y);
  }
  const engine::Vector3Int p = GetNextCellPosition();
  return OrdinaryType(p.x, p.y);
}

void FieldData::AddRow() {
  rows.emplace_back();
}

// ---- Queries ----

Cell* FieldData::GetCell(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || y >= GetMaxHeight()) {
    return nullptr;
  }
  const Row& row = rows[static_cast<size_t>(y)];
  // Checked against this row's own length, since a shorter row ends before the field's maximum
  // width.
  if (x >= static_cast<int32_t>(row.size())) {
    return nullptr;
  }
  return row[static_cast<size_t>(x)].get();
}

Cell* FieldData::GetCell(engine::Vector3Int position) const {
  return GetCell(position.x, position.y);
}

bool FieldData::CellExists(int32_t x, int32_t y) const {
  const Cell* cell = GetCell(x, y);
  // A pay cell has a Cell object, so GetCell returns it, but it does not count as existing here.
  return cell != nullptr && (cell->type == CellType::Ground || cell->type == CellType::Grass ||
                             cell->type == CellType::Gold);
}

bool FieldData::CellExists(engine::Vector3Int position) const {
  return CellExists(position.x, position.y);
}

int32_t FieldData::GetMaxWidth() const {
  size_t w = 0;
  for (const Row& row : rows) {
    w = std::max(w, row.size());
  }
  return static_cast<int32_t>(w);
}

int32_t FieldData::GetMaxHeight() const {
  return static_cast<int32_t>(rows.size());
}

const FieldData::Row* FieldData::GetRow(int32_t i) const {
  if (i < 0 || i >= GetMaxHeight()) {
    return nullptr;
  }
  return &rows[static_cast<size_t>(i)];
}

int32_t FieldData::GetRowLength(int32_t i) const {
  const Row* row = GetRow(i);
  return row == nullptr ? -1 : static_cast<int32_t>(row->size());
}

// Counts the rows that reach column i: lengths 4, 3, 3 give height 1 for column 3 and 3 for column
// 2. ColumnProfit reads the result as rows 0 to height - 1, which holds as long as no row is
// longer than one above it; NewCell keeps that order.
int32_t FieldData::GetColumnHeight(int32_t i) const {
  int32_t n = 0;
  for (const Row& row : rows) {
    if (static_cast<int32_t>(row.size()) > i) {
      ++n;
    }
  }
  return n;
}

int32_t FieldData::GetLastRowLength() const {
  return rows.empty() ? 0 : static_cast<int32_t>(rows.back().size());
}

bool FieldData::LastColumnComplete() const {
  // With no rows the width is 0 and the test is true.
  const int32_t w = GetMaxWidth();
  return std::all_of(rows.begin(), rows.end(),
                     [w](const Row& row) { return static_cast<int32_t>(row.size()) == w; });
}

bool FieldData::IsFree(const Cell& cell) const {
  // Gold cells are left out, so they count as existing cells but are not offered as free ones.
  return cell.element == nullptr && (cell.type == CellType::Ground || cell.type == CellType::Grass);
}

bool FieldData::HasFreeCell() const {
  for (const Row& row : rows) {
    for (const auto& cell : row) {
      if (IsFree(*cell)) {
        return true;
      }
    }
  }
  return false;
}

int32_t FieldData::GetNumberOfCells() const {
  return GetNumberOfCellsOfType(CellType::Ground) + GetNumberOfCellsOfType(CellType::Grass) +
         GetNumberOfCellsOfType(CellType::Gold);
}

int32_t FieldData::GetNumberOfCellsOfType(CellType type) const {
  int32_t n = 0;
  for (const Row& row : rows) {
    for (const auto& cell : row) {
      if (cell->type == type) {
        ++n;
      }
    }
  }
  return n;
}

Cell* FieldData::GetRandomFreeCell() const {
  int32_t n = 0;
  for (const Row& row : rows) {
    for (const auto& cell : row) {
      if (IsFree(*cell)) {
        ++n;
      }
    }
  }
  if (n == 0) {
    return nullptr;
  }
  // The upper end is left out on purpose: the last free cell comes out only when it is alone.
  int32_t k = random_->Range(0, n - 1);
  // k goes down only on free cells, because && skips the decrement for the others. With k = 2 the
  // first two free cells see 2 and 1, and the third sees 0 and is returned.
  for (const Row& row : rows) {
    for (const auto& cell : row) {
      if (IsFree(*cell) && k-- == 0) {
        return cell.get();
      }
    }
  }
  assert(false && "the free cells were counted above");
  return nullptr;
}

Element* FieldData::GetRandomElement() const {
  const std::vector<Cell*> busy = GetBusyCells();
  if (busy.empty()) {
    return nullptr;
  }
  return busy[static_cast<size_t>(random_->Range(0, static_cast<int>(busy.size())))]->element;
}

// Boxed elements count too. Rank 0 is passed over, so a family with nothing higher gives null, and
// among equal ranks the first in row order wins because the comparison is strict.
Element* FieldData::GetMaximumElementOfType(ElementType type) const {
  Element* best = nullptr;
  for (const Row& row : rows) {
    for (const auto& cell : row) {
      Element* e = cell->element;
      if (e != nullptr && e->id.type == type && e->id.index > 0 &&
          (best == nullptr || e->id.index > best->id.index)) {
        best = e;
      }
    }
  }
  return best;
}

std::vector<Cell*> FieldData::FindCellsWithElementsWithId(ElementId elementId) const {
  std::vector<Cell*> out;
  for (const Row& row : rows) {
    for (const auto& cell : row) {
      const Element* e = cell->element;
      if (e != nullptr && e->box == BoxType::NONE && e->id == elementId) {
        out.push_back(cell.get());
      }
    }
  }
  return out;
}

// Unlike GetElements, this includes cells whose element is still boxed.
std::vector<Cell*> FieldData::GetBusyCells() const {
  std::vector<Cell*> out;
  for (const Row& row : rows) {
    for (const auto& cell : row) {
      if (cell->element != nullptr) {
        out.push_back(cell.get());
      }
    }
  }
  return out;
}

std::vector<Element*> FieldData::GetElements(std::optional<ElementType> type) const {
  std::vector<Element*> out;
  for (const Row& row : rows) {
    for (const auto& cell : row) {
      Element* e = cell->element;
      if (e != nullptr && e->box == BoxType::NONE && (!type || e->id.type == *type)) {
        out.push_back(e);
      }
    }
  }
  return out;
}

double FieldData::GetProfitPerSecond(ElementType type) const {
  double sum = 0.0;
  for (const Element* e : GetElements(type)) {
    // Each payout is spread over the period: profits of 1 and 4 with a period of 5 add 0.2 + 0.8 =
    // 1 per second. Boxed elements are not in the list.
    sum += e->Profit() / static_cast<double>(config->profitPeriod);
  }
  return sum;
}

// ---- Income clock ----

void FieldData::Init() {
  assert(config->profitPeriod > 0.0f);
  // Ends the clock of an earlier Init, so that calling it again does not leave two clocks paying.
  clock_.Kill();
  clock_ = tweens_->Repeat(config->profitPeriod, [this] { ProfitCallback(); });
  // The callback captures this, so the clock is linked to lifetime_, as are the delayed calls in
  // ProfitCallback.
  clock_.SetLink(lifetime_);
  if (motionScene != nullptr) {
    motionRate = FieldMotionRate::For(*motionScene);
    clock_.SetRate(motionRate);
  }
}

void FieldData::ProfitCallback() {
  currentProfitColumn = 0;
  if (motionScene != nullptr) {
    motionRate = FieldMotionRate::For(*motionScene);  // the camera may have framed anew
    clock_.SetRate(motionRate);
  }
  const int32_t w = GetMaxWidth();
  for (int32_t i = 0; i < w; ++i) {
    // Spreads the columns over less than one second before the rate applies: a width of 4 gives 0,
    // 0.25, 0.5 and 0.75. The calls carry no column number, so they must run in this order and
    // finish before the next tick resets the counter. A width of 0 never reaches the division.
    const float delay = static_cast<float>(i) / static_cast<float>(w);
    if (i == 0) {
      // "After 0 seconds" is now: a call made inside this tick would wait for the next frame.
      ColumnProfit();
    } else {
      engine::TweenHandle call =
          tweens_->DelayedCall(delay, [this] { ColumnProfit(); }).SetLink(lifetime_);
      if (motionScene != nullptr) {
        // The same rate as the clock, so the sweep keeps its proportion to the period.
        call.SetRate(motionRate);
      }
    }
  }
}

void FieldData::ColumnProfit() {
  const int32_t height = GetColumnHeight(currentProfitColumn);
  for (int32_t r = 0; r < height; ++r) {
    Cell* cell = GetCell(currentProfitColumn, r);
    if (cell != nullptr && cell->element != nullptr) {
      cell->element->GiveProfit();
    }
  }
  // Advances even when the column paid nothing, or the later calls would pay the wrong columns.
  // The number of calls was fixed at the tick, so a column added during the sweep waits for the
  // next one.
  ++currentProfitColumn;
}

}  // namespace game
