/*
 * A button is exercised from three sides: as a source of clicks, as a node in directional
 * navigation, and as the selection held by Input. Clicks are made by calling Click() directly,
 * without pointer events, and the listeners leave their traces in local lists and counters.
 * Selection runs through the Input bound in the scene's container.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

using ui_test::UiScene;

TEST(Button, ClickCallsTheListenersInOrderOnlyWhileInteractableAndActive) {
  UiScene ui;
  GameObject& o = ui.scene.CreateObject("Button");
  Button& button = o.AddComponent<Button>();
  std::vector<std::string> calls;
  button.onClick.AddListener([&] { calls.push_back("first"); });
  button.onClick.AddListener([&] { calls.push_back("second"); });
  ui.scene.Start();

  button.Click();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

  calls.clear();
  // Each of the three conditions is switched off alone and restored before the next one: the
  // interactable flag, the object's active state, the component's enabled state. The single check
  // after them fails if any one of the clicks gets through.
  button.interactable = false;
  button.Click();
  button.interactable = true;
  o.SetActive(false);
  button.Click();
  o.SetActive(true);
  button.SetEnabled(false);
  button.Click();
  EXPECT_TRUE(calls.empty());

  // The button is enabled again first, so the silence that follows can come only from the removed
  // listeners.
  button.SetEnabled(true);
  button.onClick.RemoveAllListeners();
  button.Click();
  EXPECT_TRUE(calls.empty());
}

TEST(Button, AListenerAddedDuringAClickRunsFromTheNextClick) {
  UiScene ui;
  Button& button = ui.scene.CreateObject("Button").AddComponent<Button>();
  int late = 0;
  int early = 0;
  button.onClick.AddListener([&] {
    ++early;
    // This grows the listener list while it is being called. The second click adds another late
    // listener as well, yet late ends at 1 and not 2, because that newest one waits for a third
    // click.
    button.onClick.AddListener([&] { ++late; });
  });
  ui.scene.Start();

  button.Click();
  EXPECT_EQ(early, 1);
  EXPECT_EQ(late, 0);
  button.Click();
  EXPECT_EQ(late, 1);
}

TEST(Button, NavigationNeighboursAreExplicitAndForgetDestroyedButtons) {
  UiScene ui;
  Button& left = ui.scene.CreateObject("Left").AddComponent<Button>();
  Button& right = ui.scene.CreateObject("Right").AddComponent<Button>();
  left.SetNeighbour(MoveDirection::Right, &right);
  right.SetNeighbour(MoveDirection::Left, &left);
  ui.scene.Start();

  EXPECT_EQ(left.neighbour(MoveDirection::Right), &right);
  EXPECT_EQ(right.neighbour(MoveDirection::Left), &left);
  EXPECT_EQ(left.neighbour(MoveDirection::Up), nullptr);

  ui.scene.Destroy(right.gameObject());
  // Destruction is completed by the flush. After it the stored neighbour reads as null instead of
  // a dangling pointer, and the local reference to the right button must not be used again.
  ui.scene.FlushDestroyed();
  EXPECT_EQ(left.neighbour(MoveDirection::Right), nullptr);
}

TEST(Button, SelectMakesItTheSelectionOfTheInput) {
  UiScene ui;
  Input input;
  // The input is bound before Start, and the same object is read at the end to confirm which
  // button it holds.
  ui.scene.container().BindInstance<Input>(input);
  Button& a = ui.scene.CreateObject("A").AddComponent<Button>();
  Button& b = ui.scene.CreateObject("B").AddComponent<Button>();
  ui.scene.Start();

  a.Select();
  EXPECT_TRUE(a.isSelected());
  b.Select();
  // Selecting another button is enough to deselect this one, since the input holds one selection.
  EXPECT_FALSE(a.isSelected());
  EXPECT_TRUE(b.isSelected());
  EXPECT_EQ(input.selected(), &b);
}

}  // namespace
}  // namespace engine
