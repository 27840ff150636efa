#include "game/ui/KeyNavigation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpatialNavigation.h"
#include "game/field/Cursor.h"
#include "game/field/FieldKeySelection.h"
#include "game/ui/DialogStack.h"
#include "game/ui/MessageBox.h"

namespace game {

namespace {

bool Within(const engine::GameObject& inner, const engine::GameObject& outer) {
  for (const engine::GameObject* o = &inner; o != nullptr; o = o->parent()) {
    if (o == &outer) {
      return true;
    }
  }
  return false;
}

}  // namespace

void KeyNavigation::Inject(engine::Container& c) {
  cursor = &c.Get<Cursor>();
  dialogStack = &c.Get<DialogStack>();
  input = &c.Get<engine::Input>();
}

bool KeyNavigation::Usable(const engine::Button* button) {
  if (button == nullptr || !button->isActiveAndEnabled() || !button->interactable) {
    return false;
  }
  const auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
  if (rect == nullptr) {
    return false;
  }
  const engine::Rect area = rect->WorldRect();
  return area.width > 0.0f && area.height > 0.0f;
}

std::vector<engine::Button*> KeyNavigation::UsableButtons(const engine::GameObject& root) {
  std::vector<engine::Button*> all;
  root.GetComponentsInChildren(all);
  std::erase_if(all, [](const engine::Button* b) { return !Usable(b); });
  engine::SortInReadingOrder(all);
  return all;
}

MessageBox* KeyNavigation::TopDialog() const {
  const std::vector<MessageBox*>& open = dialogStack->open();
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    if ((*it)->isOpen() && (*it)->isVisible()) {
      return *it;
    }
  }
  return nullptr;
}

std::vector<engine::Button*> KeyNavigation::UsableStops() const {
  std::vector<engine::Button*> stops;
  for (const auto& stop : hudStops) {
    if (engine::Button* b = stop.get(); Usable(b)) {
      stops.push_back(b);
    }
  }
  return stops;
}

engine::Button* KeyNavigation::StopFocus() const {
  engine::Button* stop = stop_.get();
  return Usable(stop) ? stop : nullptr;
}

engine::Button* KeyNavigation::DialogChoice(const MessageBox& top) const {
  const engine::GameObject& root = top.gameObject();
  // The frame shows the player the cursor's target, and the game moves it on purpose (a dialog's
  // default button, the shop lesson's row): what a confirm presses is what the frame is on.
  if (engine::GameObject* target = cursor->Target(); target != nullptr && Within(*target, root)) {
    if (auto* b = target->GetComponent<engine::Button>(); Usable(b)) {
      return b;
    }
  }
  engine::Button* selected = input->selected();
  if (Usable(selected) && Within(selected->gameObject(), root)) {
    return selected;
  }
  const std::vector<engine::Button*> buttons = UsableButtons(root);
  return buttons.empty() ? nullptr : buttons.front();
}

engine::Button* KeyNavigation::Focus() const {
  if (const MessageBox* top = TopDialog()) {
    return DialogChoice(*top);
  }
  return StopFocus();
}

void KeyNavigation::Select(engine::Button* button) {
  input->Select(button);
  if (button != nullptr) {
    // The frame follows the keys; a shop scrolls its list to it (UI_SELECTION_CHANGED).
    cursor->MoveToObject(&button->gameObject(), false);
  }
}

engine::Button* KeyNavigation::SyncDialog(const MessageBox& top) {
  engine::Button* choice = DialogChoice(top);
  if (choice != input->selected() ||
      (choice != nullptr && cursor->Target() != &choice->gameObject())) {
    Select(choice);
  }
  return choice;
}

void KeyNavigation::FocusField() {
  stop_.Reset();
  input->Select(nullptr);
  if (field != nullptr) {
    field->Show();
  }
}

void KeyNavigation::FocusStop(engine::Button* stop) {
  if (field != nullptr) {
    field->Hide();
  }
  stop_.Reset(stop);
  Select(stop);
}

void KeyNavigation::LateUpdate() {
  if (stop_.get() != nullptr && StopFocus() == nullptr) {
    // The stop went (a lesson hid it, the chest button stopped taking taps): the keys are the
    // field's from now on, and stay so when the stop comes back. A player on the keys sees where
    // they went at once.
    stop_.Reset();
    if (field != nullptr && input->navigatingByKeys() && TopDialog() == nullptr) {
      field->Show();
    }
  }
  const bool dialogOpen = TopDialog() != nullptr;
  if (dialogOpen == dialogWasOpen_) {
    return;
  }
  dialogWasOpen_ = dialogOpen;
  if (field == nullptr) {
    return;
  }
  if (dialogOpen) {
    field->PutBackCarried();
  } else if (StopFocus() == nullptr) {
    // Closing a dialog cleared the field's selection (Cursor::Deselect).
    field->Refresh();
  }
}

bool KeyNavigation::OnNavigate(engine::MoveDirection direction) {
  if (const MessageBox* top = TopDialog()) {
    engine::Button* from = SyncDialog(*top);
    if (from == nullptr) {
      return true;
    }
    engine::Button* to = from->neighbour(direction);
    if (!Usable(to) || !Within(to->gameObject(), top->gameObject())) {
      to = engine::SpatialNeighbour(*from, UsableButtons(top->gameObject()), direction);
    }
    if (to != nullptr) {
      Select(to);
    }
    return true;
  }
  if (engine::Button* stop = StopFocus()) {
    if (engine::Button* to = engine::SpatialNeighbour(*stop, UsableStops(), direction)) {
      FocusStop(to);
    }
    return true;
  }
  if (field != nullptr) {
    field->Move(direction);
  }
  return true;
}

bool KeyNavigation::OnSubmit() {
  if (const MessageBox* top = TopDialog()) {
    SyncDialog(*top);
    return false;  // the engine presses the selected button
  }
  if (engine::Button* stop = StopFocus()) {
    input->Select(stop);
    return false;
  }
  if (field != nullptr) {
    field->Submit();
  }
  return true;
}

bool KeyNavigation::OnCancel() {
  // A dialog's Back, or the exit question from the field, unless an element is being carried.
  if (TopDialog() != nullptr || StopFocus() != nullptr || field == nullptr) {
    return false;
  }
  return field->Cancel();
}

bool KeyNavigation::OnDelete() {
  if (TopDialog() == nullptr && StopFocus() == nullptr && field != nullptr) {
    field->Delete();
  }
  return true;
}

bool KeyNavigation::OnTab(bool backwards) {
  if (const MessageBox* top = TopDialog()) {
    engine::Button* from = SyncDialog(*top);
    const std::vector<engine::Button*> buttons = UsableButtons(top->gameObject());
    if (buttons.empty()) {
      return true;
    }
    const auto at = std::find(buttons.begin(), buttons.end(), from);
    const int n = static_cast<int>(buttons.size());
    const int i = at == buttons.end() ? 0 : static_cast<int>(at - buttons.begin());
    Select(buttons[static_cast<size_t>((i + (backwards ? n - 1 : 1)) % n)]);
    return true;
  }
  // The ring: the field (place 0), then the stops that show now.
  const std::vector<engine::Button*> stops = UsableStops();
  const int n = static_cast<int>(stops.size()) + 1;
  const auto at = std::find(stops.begin(), stops.end(), StopFocus());
  const int i = at == stops.end() ? 0 : static_cast<int>(at - stops.begin()) + 1;
  const int next = (i + (backwards ? n - 1 : 1)) % n;
  if (next == 0) {
    FocusField();
  } else {
    FocusStop(stops[static_cast<size_t>(next - 1)]);
  }
  return true;
}

void KeyNavigation::OnPointerPressed() {
  if (field != nullptr) {
    field->Hide();
  }
}

}  // namespace game
