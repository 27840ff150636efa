/*
 * Feeds pointer, key and Back events to the input system and checks which objects hear of them,
 * and in what order. Calls such as PointerDown or Submit only queue an event; Frame dispatches the
 * queue against the scene, the camera and the screen. Probes, buttons and the key navigator write
 * into one shared log, so comparing that log checks both the receivers and the order. A test
 * builds its objects, starts the scene, queues events, runs Frame and then reads the log, clearing
 * it between steps where needed. The last test needs no scene, because the flag it reads changes
 * as soon as the calls are made.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/UiFixture.h"
#include "engine/input/KeyNavigator.h"
#include "engine/input/PointerRaycast.h"
#include "engine/render/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

using ui_test::UiScene;
using Log = std::vector<std::string>;

// Writes every pointer notification it gets as "name:kind" into a shared log.
class Probe : public Component {
 public:
  Probe(Log& log, std::string name) : log_(&log), name_(std::move(name)) {}
  bool WantsPointer() const override { return true; }
  void OnPointerDown(const PointerEventData& e) override {
    Note("down");
    last = e;
  }
  void OnPointerUp(const PointerEventData& e) override {
    Note("up");
    last = e;
  }
  void OnPointerClick(const PointerEventData&) override { Note("click"); }
  void OnBeginDrag(const PointerEventData&) override { Note("begin"); }
  void OnDrag(const PointerEventData& e) override {
    Note("drag");
    last = e;
  }
  void OnEndDrag(const PointerEventData&) override { Note("end"); }

  // A copy of the event data from the latest down, up or drag. Click, begin and end leave it
  // alone, so after a tap it holds the release.
  PointerEventData last{};

 private:
  void Note(const char* kind) { log_->push_back(name_ + ":" + kind); }
  Log* log_ = nullptr;
  std::string name_{};
};

// A 540 × 960 screen at 160 dpi (drag threshold 10 px). The camera at the origin shows 10 world
// units of height, so the screen centre (270, 480) is world (0, 0) and one unit is 96 pixels.
// UI canvases scale by 0.5: a rectangle at canvas (0, 600) is centred on pixel (270, 780).
struct InputScene : UiScene {
  Input input;
  Log log;
  // MakeCamera can run as a member initialiser because the scene belongs to the base class and is
  // already built by then.
  Camera& camera = MakeCamera();

  // Binds the very Input the test feeds, so scene code that resolves an Input from the container
  // shares its state, such as the selection.
  InputScene() { scene.container().BindInstance<Input>(input); }

  Camera& MakeCamera() {
    GameObject& o = scene.CreateObject("Main Camera");
    o.transform().localPosition = {0, 0, -10};
    Camera& c = o.AddComponent<Camera>();
    // Half the visible height: 5 gives 10 units over 960 pixels, which is where 96 pixels per unit
    // comes from.
    c.orthographicSize = 5;
    return c;
  }

  // A world object with a 1 × 1 touch area at (x, y, z) drawn with the sorting order.
  Probe& Piece(const std::string& name, Vector3 at, int order) {
    // The collider gives the touch area, while the sorting order and the depth decide between
    // pieces that overlap.
    GameObject& o = scene.CreateObject(name);
    o.transform().localPosition = at;
    o.AddComponent<BoxCollider>();
    o.AddComponent<SpriteRenderer>().sortingOrder = order;
    return o.AddComponent<Probe>(log, name);
  }

  GameObject& ButtonAt(GameObject& parent, const std::string& name, Vector2 position,
                       Vector2 size = {200, 100}) {
    // Sizes are in canvas units: the default 200 × 100 covers 100 × 50 pixels. The Image is what a
    // press hits, and the Button is what reacts to it.
    GameObject& o = MakeRect(parent, name, position, size).gameObject();
    o.AddComponent<Image>();
    // The name is captured by value because the listener outlives this call; the fixture is
    // captured by address, so it must stay where it was built.
    o.AddComponent<Button>().onClick.AddListener(
        [this, name] { log.push_back(name + ":clicked"); });
    return o;
  }

  // Dispatches input and nothing else: component updates do not run, and destroyed objects stay
  // until a test flushes them itself.
  void Frame() { input.Dispatch(scene, &camera, screen); }
  // Press and release are queued together, so a single dispatch must handle the whole tap.
  void Tap(Vector2 at) {
    input.PointerDown(0, at);
    input.PointerUp(0, at);
    Frame();
  }
};

TEST(Input, AWorldTapPressesReleasesAndClicksTheTopmostPiece) {
  InputScene s;
  s.Piece("ground", {0, 0, 0}, 0);
  // Created between two pieces of order 0, so neither the first nor the last created could win by
  // position alone.
  Probe& element = s.Piece("element", {0, 0, 0}, 4);
  s.Piece("later", {0, 0, 0}, 0);
  s.scene.Start();

  s.Tap({270 + 48, 480});  // half a unit right of the centre: still on the 1 × 1 box
  EXPECT_EQ(s.log, (Log{"element:down", "element:up", "element:click"}));
  EXPECT_NEAR(element.last.worldPosition.x, 0.5f, 1e-4f);
  EXPECT_NEAR(element.last.worldPosition.y, 0.0f, 1e-4f);

  s.log.clear();
  // 100 pixels are about 1.04 units from the centre, past the half unit that a box reaches.
  s.Tap({270 + 100, 480});  // beside every box
  EXPECT_TRUE(s.log.empty());
}

TEST(Input, AmongEqualOrdersTheNearestToTheCameraWins) {
  InputScene s;
  // With the camera at z = -10 the distances are 11, 9 and 10. The nearest piece is created
  // second, so creation order cannot explain the result.
  s.Piece("far", {0, 0, 1}, 2);
  s.Piece("near", {0, 0, -1}, 2);
  s.Piece("middle", {0, 0, 0}, 2);
  s.scene.Start();
  s.Tap({270, 480});
  EXPECT_EQ(s.log.front(), "near:down");
}

TEST(Input, UiCatchesPressesBeforeTheWorld) {
  InputScene s;
  s.Piece("element", {0, 0, 0}, 4);
  Canvas& dialog = s.MakeCanvas("Dialog");
  GameObject& blocker = UiScene::MakeRect(dialog.gameObject(), "Blocker", {}, {}).gameObject();
  blocker.GetComponent<RectTransform>()->Stretch();
  Image& shade = blocker.AddComponent<Image>();
  s.scene.Start();

  // A full-screen image with no handler still keeps the press from the field.
  s.Tap({270, 480});
  EXPECT_TRUE(s.log.empty());

  shade.raycastTarget = false;
  s.Tap({270, 480});
  EXPECT_EQ(s.log, (Log{"element:down", "element:up", "element:click"}));

  s.log.clear();
  // The image catches presses again, so only the disabled canvas can explain why the next tap
  // reaches the piece.
  shade.raycastTarget = true;
  dialog.SetEnabled(false);  // a closed dialog
  s.Tap({270, 480});
  // Down, up and click of the piece.
  EXPECT_EQ(s.log.size(), 3u);
}

TEST(Input, TheTopmostCanvasWinsThenTheLastDrawnObject) {
  InputScene s;
  // All the buttons below cover the same pixels. Each step demotes or removes the current winner
  // and the same tap must find the next one: Second, First, Buy, then Chest.
  Canvas& shop = s.MakeCanvas("Shop", 5);
  Canvas& hud = s.MakeCanvas("Hud", 0);
  Canvas& tutorial = s.MakeCanvas("Tutorial", 5);  // same order, later: above the shop
  s.ButtonAt(hud.gameObject(), "Chest", {0, 600});
  s.ButtonAt(shop.gameObject(), "Buy", {0, 600});
  GameObject& first = s.ButtonAt(tutorial.gameObject(), "First", {0, 600});
  s.ButtonAt(tutorial.gameObject(), "Second", {0, 600});
  s.scene.Start();

  s.Tap({270, 780});
  EXPECT_EQ(s.log, (Log{"Second:clicked"}));

  s.log.clear();
  first.SetAsLastSibling();
  s.Tap({270, 780});
  EXPECT_EQ(s.log, (Log{"First:clicked"}));

  s.log.clear();
  tutorial.SetEnabled(false);
  s.Tap({270, 780});
  EXPECT_EQ(s.log, (Log{"Buy:clicked"}));

  s.log.clear();
  // Deactivating the object takes the canvas out of the raycast just as disabling the component
  // did above.
  shop.gameObject().SetActive(false);
  s.Tap({270, 780});
  EXPECT_EQ(s.log, (Log{"Chest:clicked"}));
}

TEST(Input, APressOnAChildIconReachesTheButtonAbove) {
  InputScene s;
  Canvas& hud = s.MakeCanvas("Hud");
  GameObject& button = s.ButtonAt(hud.gameObject(), "Options", {0, 0});
  UiScene::MakeRect(button, "Icon", {}, {80, 80}).gameObject().AddComponent<Image>();
  s.scene.Start();

  // The raycast itself returns the icon; the search for a handler then goes up from it to the
  // button.
  EXPECT_EQ(RaycastUi(s.scene, {270, 480})->name(), "Icon");
  s.Tap({270, 480});
  EXPECT_EQ(s.log, (Log{"Options:clicked"}));
}

TEST(Input, ANonInteractableButtonNeitherClicksNorLetsThePressThrough) {
  InputScene s;
  s.Piece("element", {0, 0, 0}, 4);
  Canvas& hud = s.MakeCanvas("Hud");
  GameObject& chest = s.ButtonAt(hud.gameObject(), "Chest", {0, 0});
  s.scene.Start();

  // The button still catches the press, otherwise the piece behind it would appear in the log.
  chest.GetComponent<Button>()->interactable = false;
  s.Tap({270, 480});
  EXPECT_TRUE(s.log.empty());

  chest.GetComponent<Button>()->interactable = true;
  s.Tap({270, 480});
  EXPECT_EQ(s.log, (Log{"Chest:clicked"}));
}

TEST(Input, MovingPastTheDragThresholdStartsADragAndCancelsTheClick) {
  struct Case {
    float dpi;
    float move;
    bool drags;
  };
  // The threshold grows with the density: 10 pixels at 160 dpi become 20 at 320, so 15 stays a tap
  // and 21 drags. With a dpi of 0, a move of 11 pixels must still drag.
  for (const Case& c : {Case{160, 9, false}, Case{160, 11, true}, Case{320, 15, false},
                        Case{320, 21, true}, Case{0, 11, true}}) {
    SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.move << " px");
    InputScene s;
    s.screen.SetDpi(c.dpi);
    s.Piece("element", {0, 0, 0}, 4);
    s.scene.Start();

    s.input.PointerDown(0, {270, 480});
    // Even 21 pixels stay within the 48 that the box reaches from its centre, so a missing click
    // comes from the drag and not from leaving the piece.
    s.input.PointerMove(0, {270, 480 + c.move});
    s.input.PointerUp(0, {270, 480 + c.move});
    s.Frame();

    // One move past the threshold yields both begin and the first drag, and the release is told
    // before the end of the drag.
    const Log dragged{"element:down", "element:begin", "element:drag", "element:up", "element:end"};
    const Log tapped{"element:down", "element:up", "element:click"};
    EXPECT_EQ(s.log, c.drags ? dragged : tapped);
  }
}

TEST(Input, TheDragStaysWithThePressedComponent) {
  InputScene s;
  Probe& element = s.Piece("element", {0, 0, 0}, 4);
  s.Piece("neighbour", {2, 0, 0}, 4);
  s.scene.Start();

  s.input.PointerDown(0, {270, 480});
  // Dispatched separately, so the pressed component has to be remembered from one frame to the
  // next.
  s.Frame();
  s.input.PointerMove(0, {270 + 96, 480});
  s.input.PointerMove(0, {270 + 192, 480});  // over the neighbour
  s.Frame();
  EXPECT_TRUE(s.input.IsPointerDown(0));
  EXPECT_NEAR(element.last.worldPosition.x, 2.0f, 1e-4f);
  // The delta counts from the previous move, not from the press, which would give 192.
  EXPECT_FLOAT_EQ(element.last.delta.x, 96.0f);
  EXPECT_TRUE(element.last.dragging);
  s.input.PointerUp(0, {270 + 192, 480});
  s.Frame();

  EXPECT_EQ(s.log, (Log{"element:down", "element:begin", "element:drag", "element:drag",
                        "element:up", "element:end"}));
  EXPECT_FALSE(s.input.IsPointerDown(0));
}

TEST(Input, AReleaseOffThePressedObjectDoesNotClick) {
  InputScene s;
  Canvas& hud = s.MakeCanvas("Hud");
  // 100 × 50 pixels around (270, 480); the edge is at x = 320.
  s.ButtonAt(hud.gameObject(), "Chest", {0, 0});
  s.scene.Start();

  // Starts 4 pixels inside the edge and ends 4 outside. The 8 pixels stay under the threshold of
  // 10, so only the place of the release can prevent the click.
  s.input.PointerDown(0, {316, 480});
  s.input.PointerUp(0, {324, 480});  // 8 px: no drag, but off the button
  s.Frame();
  EXPECT_TRUE(s.log.empty());
}

TEST(Input, DraggingOverARowScrollsTheListInsteadOfClickingIt) {
  InputScene s;
  Canvas& shop = s.MakeCanvas("Shop");
  RectTransform& view = UiScene::MakeRect(shop.gameObject(), "Scroll", {}, {400, 400});
  view.gameObject().AddComponent<RectMask>();
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  scroll.horizontal = false;
  GameObject& contentObject = view.gameObject().CreateChild("Content");
  RectTransform& content = contentObject.AddComponent<RectTransform>();
  // The content hangs from the top edge of the view and stretches across its width, so a positive
  // anchored y moves it up and reveals what lies lower.
  content.anchorMin = {0, 1};
  content.anchorMax = {1, 1};
  content.pivot = {0.5f, 1};
  content.sizeDelta = {0, 1000};
  scroll.SetContent(&content);
  // Rows are centre-anchored in the content, whose centre is 500 units below its top.
  GameObject& row = s.ButtonAt(contentObject, "Row", {0, 400});         // 100 below the top
  GameObject& hidden = s.ButtonAt(contentObject, "Hidden", {0, -400});  // out of sight, masked
  s.scene.Start();

  // The centre of a world rectangle serves directly as a pointer position, since for these
  // canvases both are in screen pixels.
  const Vector2 onRow = row.GetComponent<RectTransform>()->WorldRect().Center();
  s.input.PointerDown(0, onRow);
  s.Frame();
  // The button gets the press first; the list takes over only once the pointer has moved past the
  // threshold.
  EXPECT_TRUE(row.GetComponent<Button>()->isPressed());
  s.input.PointerMove(0, onRow + Vector2{0, 20});
  s.Frame();
  EXPECT_FALSE(row.GetComponent<Button>()->isPressed());  // released when the drag took over
  EXPECT_TRUE(scroll.dragging());
  s.input.PointerUp(0, onRow + Vector2{0, 20});
  s.Frame();

  EXPECT_TRUE(s.log.empty());
  EXPECT_NEAR(content.anchoredPosition().y, 40.0f, 1e-3f);  // 20 pixels are 40 units
  EXPECT_FALSE(scroll.dragging());

  // The hidden row lies below the viewport: a tap on it reaches nothing.
  const Vector2 onHidden = hidden.GetComponent<RectTransform>()->WorldRect().Center();
  // After the scroll the row's centre is 860 units below the top of a view 400 high. That is pixel
  // y = 150, still on the screen, so the mask is what keeps the tap away.
  ASSERT_LT(onHidden.y, view.WorldRect().y);
  s.Tap(onHidden);
  EXPECT_TRUE(s.log.empty());
  // The visible row moved up with the content, from 100 to 60 units below the top, so its position
  // is read anew.
  s.Tap(row.GetComponent<RectTransform>()->WorldRect().Center());
  EXPECT_EQ(s.log, (Log{"Row:clicked"}));
}

TEST(Input, WithMultiTouchOffOnlyTheFirstFingerIsFollowed) {
  InputScene s;
  s.Piece("left", {-2, 0, 0}, 4);
  s.Piece("right", {2, 0, 0}, 4);
  s.input.multiTouchEnabled = false;
  s.scene.Start();

  s.input.PointerDown(0, {270 - 192, 480});
  // Ignored while finger 0 is down, and so is its release on the next line.
  s.input.PointerDown(1, {270 + 192, 480});
  s.input.PointerUp(1, {270 + 192, 480});
  s.input.PointerUp(0, {270 - 192, 480});
  s.input.PointerDown(1, {270 + 192, 480});  // the first finger is up: a new one counts
  s.input.PointerUp(1, {270 + 192, 480});
  // Everything was queued for this one frame, so the rule must hold event by event, not frame by
  // frame.
  s.Frame();
  EXPECT_EQ(s.log,
            (Log{"left:down", "left:up", "left:click", "right:down", "right:up", "right:click"}));

  s.log.clear();
  s.input.multiTouchEnabled = true;
  s.input.PointerDown(0, {270 - 192, 480});
  s.input.PointerDown(1, {270 + 192, 480});
  s.Frame();
  EXPECT_EQ(s.log, (Log{"left:down", "right:down"}));
}

TEST(Input, BackIsDownForTheOneFrameAfterItWasPressed) {
  InputScene s;
  s.scene.Start();
  EXPECT_FALSE(s.input.GetBackDown());
  s.input.PressBack();
  EXPECT_FALSE(s.input.GetBackDown());  // not before the frame sees it
  s.Frame();
  EXPECT_TRUE(s.input.GetBackDown());
  s.Frame();
  EXPECT_FALSE(s.input.GetBackDown());
  s.input.PressBack();
  // A frame that dispatches nothing to a scene must still turn a waiting Back press into a Back
  // for that frame.
  s.input.SkipFrame();
  EXPECT_TRUE(s.input.GetBackDown());
}

TEST(Input, NavigationMovesTheSelectionAndSubmitClicksIt) {
  InputScene s;
  Canvas& shop = s.MakeCanvas("Shop");
  Button& a = *s.ButtonAt(shop.gameObject(), "A", {-300, 0}).GetComponent<Button>();
  Button& b = *s.ButtonAt(shop.gameObject(), "B", {0, 0}).GetComponent<Button>();
  Button& c = *s.ButtonAt(shop.gameObject(), "C", {300, 0}).GetComponent<Button>();
  // Only these links lead to the right; Up is left without one on purpose.
  a.SetNeighbour(MoveDirection::Right, &b);
  b.SetNeighbour(MoveDirection::Right, &c);
  s.scene.Start();

  a.Select();
  // The three commands run in order within one frame: the first moves from A to B, the second
  // finds no link, and the submit must already see B as selected.
  s.input.Navigate(MoveDirection::Right);
  s.input.Navigate(MoveDirection::Up);  // no neighbour there: stays
  s.input.Submit();
  s.Frame();
  EXPECT_EQ(s.input.selected(), &b);
  EXPECT_EQ(s.log, (Log{"B:clicked"}));

  // C has no link of its own to the right, so the search past it finds nothing and B stays
  // selected.
  c.gameObject().SetActive(false);  // an inactive neighbour is skipped over
  s.input.Navigate(MoveDirection::Right);
  s.Frame();
  EXPECT_EQ(s.input.selected(), &b);
}

TEST(Input, APressedObjectDestroyedMidPressGetsNothingMore) {
  InputScene s;
  Probe& element = s.Piece("element", {0, 0, 0}, 4);
  s.scene.Start();

  s.input.PointerDown(0, {270, 480});
  s.Frame();
  s.scene.Destroy(element.gameObject());
  // Destroy alone only marks the object; the flush removes it, so the input must notice that its
  // pressed target is gone.
  s.scene.FlushDestroyed();
  // 100 pixels would start a drag on a living object.
  s.input.PointerMove(0, {270, 580});
  s.input.PointerUp(0, {270, 580});
  s.Frame();

  EXPECT_EQ(s.log, (Log{"element:down"}));
  // The release still ends the press although nobody was left to hear it.
  EXPECT_FALSE(s.input.anyPointerDown());
}

// A navigator that writes every command it is offered and takes those it was told to.
class NavigatorProbe : public KeyNavigator {
 public:
  NavigatorProbe(Log& log, bool takes) : log_(&log), takes_(takes) {}
  bool OnNavigate(MoveDirection d) override {
    return Note("navigate" + std::to_string(static_cast<int>(d)));
  }
  bool OnSubmit() override { return Note("submit"); }
  bool OnCancel() override { return Note("cancel"); }
  bool OnDelete() override { return Note("delete"); }
  bool OnTab(bool backwards) override { return Note(backwards ? "tab-back" : "tab"); }
  // Returns nothing, so a navigator can hear of a press but cannot take it, whatever takes_ says.
  void OnPointerPressed() override { Note("pointer"); }

 private:
  // The result tells the input whether the command was taken; false leaves it to the engine.
  bool Note(const std::string& what) {
    log_->push_back("nav:" + what);
    return takes_;
  }
  Log* log_ = nullptr;
  bool takes_ = false;
};

TEST(Input, TheNavigatorIsOfferedEveryKeyCommandFirstAndWhatItTakesGoesNoFurther) {
  for (bool takes : {true, false}) {
    SCOPED_TRACE(takes ? "the navigator takes them" : "the navigator leaves them");
    InputScene s;
    Canvas& menu = s.MakeCanvas("Menu");
    Button& a = *s.ButtonAt(menu.gameObject(), "A", {-300, 0}).GetComponent<Button>();
    Button& b = *s.ButtonAt(menu.gameObject(), "B", {300, 0}).GetComponent<Button>();
    a.SetNeighbour(MoveDirection::Right, &b);
    s.scene.CreateObject("Keys").AddComponent<NavigatorProbe>(s.log, takes);
    s.scene.Start();
    a.Select();

    s.input.Navigate(MoveDirection::Right);
    s.input.Submit();
    s.input.Delete();
    s.input.Tab(true);
    // Queued last, yet expected first in the log.
    s.input.PressBack();
    s.Frame();

    // Back is offered as the frame begins; the queued commands follow in their order.
    const Log offered{"nav:cancel", "nav:navigate2", "nav:submit", "nav:delete", "nav:tab-back"};
    Log expected = offered;
    // The click belongs right after the submit that causes it. Cancel, navigate and submit fill
    // places 0 to 2, so it goes in at 3, before the delete.
    if (!takes) {
      // Left to the engine: the move along the link, then the click of the button moved to.
      expected.insert(expected.begin() + 3, "B:clicked");
    }
    EXPECT_EQ(s.log, expected);
    EXPECT_EQ(s.input.selected(), takes ? &a : &b);
    EXPECT_EQ(s.input.GetBackDown(), !takes);  // a taken cancel is no Back
    // Holds in both runs: a command counts as use of the keys even when the navigator takes it.
    EXPECT_TRUE(s.input.navigatingByKeys());
  }
}

TEST(Input, ANavigatorHearsOfAPointerPressBeforeThePressIsDelivered) {
  InputScene s;
  s.Piece("element", {0, 0, 0}, 4);
  // Told to take everything, yet the piece still gets its whole tap.
  s.scene.CreateObject("Keys").AddComponent<NavigatorProbe>(s.log, true);
  s.scene.Start();
  s.Tap({270, 480});
  EXPECT_EQ(s.log, (Log{"nav:pointer", "element:down", "element:up", "element:click"}));
}

TEST(Input, ADisabledNavigatorIsPassedOverAndWithoutOneDeleteAndTabDoNothing) {
  InputScene s;
  Canvas& menu = s.MakeCanvas("Menu");
  Button& a = *s.ButtonAt(menu.gameObject(), "A", {0, 0}).GetComponent<Button>();
  auto& navigator = s.scene.CreateObject("Keys").AddComponent<NavigatorProbe>(s.log, true);
  s.scene.Start();
  // This navigator would have taken the submit, so the click of A shows that it was not asked.
  navigator.SetEnabled(false);
  a.Select();
  s.input.Delete();
  s.input.Tab(false);
  s.input.Submit();
  s.Frame();
  EXPECT_EQ(s.log, (Log{"A:clicked"}));
}

TEST(Input, WhileTheKeyBlockerSaysSoNoKeyCommandReachesTheScene) {
  InputScene s;
  Canvas& menu = s.MakeCanvas("Menu");
  Button& a = *s.ButtonAt(menu.gameObject(), "A", {0, 0}).GetComponent<Button>();
  s.scene.CreateObject("Keys").AddComponent<NavigatorProbe>(s.log, false);
  s.scene.Start();
  a.Select();
  bool covered = true;
  // Captured by reference, so changing covered below changes the answer without setting the
  // blocker again.
  s.input.SetKeyBlocker([&covered] { return covered; });
  s.input.Submit();
  s.input.Navigate(MoveDirection::Up);
  s.input.Tab(false);
  s.Frame();
  EXPECT_TRUE(s.log.empty());
  // Commands given while blocked are dropped, not held back: only the new submit shows up below.
  covered = false;
  s.input.Submit();
  s.Frame();
  EXPECT_EQ(s.log, (Log{"nav:submit", "A:clicked"}));
}

TEST(Input, SubmitGoesToAButtonsSubmitListenersInsteadOfItsClick) {
  InputScene s;
  Canvas& menu = s.MakeCanvas("Menu");
  Button& a = *s.ButtonAt(menu.gameObject(), "A", {0, 0}).GetComponent<Button>();
  s.scene.Start();
  a.Select();
  a.onSubmit.AddListener([&s] { s.log.push_back("A:submitted"); });
  s.input.Submit();
  s.Frame();
  // The second submit must reach neither the submit listener nor the click, so the log keeps its
  // single entry.
  a.interactable = false;
  s.input.Submit();
  s.Frame();
  EXPECT_EQ(s.log, (Log{"A:submitted"}));
}

}  // namespace
}  // namespace engine

// The selection frame is shown to players who move by keys or a controller; a pointer press
// means the player taps again.
TEST(Input, KeysAndControllersNavigateUntilTheNextPointerPress) {
  engine::Input input;
  EXPECT_FALSE(input.navigatingByKeys());
  input.Navigate(engine::MoveDirection::Down);
  EXPECT_TRUE(input.navigatingByKeys());
  input.PointerDown(0, {10.0f, 10.0f});
  EXPECT_FALSE(input.navigatingByKeys());
  // Sets the flag again, so that the pointer move below has something it could wrongly clear.
  input.Submit();
  EXPECT_TRUE(input.navigatingByKeys());
  input.PointerMove(0, {12.0f, 10.0f});  // moving the mouse alone is not a choice
  EXPECT_TRUE(input.navigatingByKeys());
}
