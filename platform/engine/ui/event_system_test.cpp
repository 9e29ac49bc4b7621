/*
 * Drives the event system with injected touches and checks the order of the calls that handlers
 * receive. Journal, Dragger and SelectJournal write each call into a list of strings, and the
 * tests compare whole lists, so an extra, missing or misplaced event fails. Positions are canvas
 * units that At turns into pixels, two units to a pixel. Each injected touch is followed by a
 * Frame, which is when its event is delivered.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_test_support.h"

namespace engine {
namespace {

using ui_test::UiTest;

// Records the pointer events it gets, by name.
class Journal : public ComponentOf<Journal>,
                public PointerDownHandler,
                public PointerUpHandler,
                public PointerClickHandler,
                public BeginDragHandler,
                public DragHandler,
                public EndDragHandler,
                public DropHandler {
 public:
  void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
  // The count is part of the name, so the lists also show that each tap starts counting afresh:
  // Release clears the pointer's data after the click.
  void OnPointerClick(PointerEventData& d) override { events.push_back("click" + std::to_string(d.clickCount)); }
  void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
  // Keeps the horizontal step in whole pixels, not canvas units; the cast drops any fraction.
  void OnDrag(PointerEventData& d) override { events.push_back("drag" + std::to_string(static_cast<int>(d.delta.x))); }
  void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
  void OnDrop(PointerEventData&) override { events.push_back("drop"); }
  std::vector<std::string> events;
};

// Only drags (a scroll area, say).
class Dragger : public ComponentOf<Dragger>, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
  void OnDrag(PointerEventData&) override { events.push_back("drag"); }
  void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
  std::vector<std::string> events;
};

class EventSystemTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas_ = MakeCanvas();
    Frame();  // the canvas is drawn once before touches can find it
  }
  // The Image gives the object a graphic for raycasts to hit; a bare rect would let touches pass.
  GameObject* Box(GameObject* parent, const char* name, Vector2 pos, Vector2 size) {
    GameObject* go = MakeRect(parent, name, pos, size);
    go->AddComponent<Image>();
    return go;
  }
  // Press and lift each get their own frame, so the event system sees the beginning and the end of
  // the touch one after the other.
  void Tap(Vector2 units) {
    Input::InjectTouchDown(0, At(units));
    Frame();
    Input::InjectTouchUp(0, At(units));
    Frame();
  }
  GameObject* canvas_ = nullptr;
};

using Events = std::vector<std::string>;

TEST_F(EventSystemTest, PressAndReleaseOnTheSameObjectClicks) {
  auto* j = Box(canvas_, "Target", {0, 0}, {100, 100})->AddComponent<Journal>();
  Frame();
  Tap({10, 10});
  EXPECT_EQ(j->events, (Events{"down", "up", "click1"}));
  // Dragged: the object also drags, so its press stays through the drag;
  // released over nothing, it gets no click.
  j->events.clear();
  Input::InjectTouchDown(0, At({0, 0}));
  Frame();
  Input::InjectTouchMove(0, At({30, 0}));  // 15 pixels: beyond the 10-pixel threshold
  Frame();
  Input::InjectTouchUp(0, At({300, 0}));
  Frame();
  // The lift at 300 units lies far outside the target, which ends at 50, so neither click nor drop
  // follows. The jump from 30 to 300 adds no drag entry either, because a lift sends no drag step.
  EXPECT_EQ(j->events, (Events{"down", "begin", "drag15", "up", "end"}));
}

TEST_F(EventSystemTest, TheDragThresholdIsSetInPixels) {
  auto* j = Box(canvas_, "Target", {0, 0}, {300, 300})->AddComponent<Journal>();
  Frame();
  struct Case {
    int threshold;
    float movePixels;
    bool drags;
  };
  // The scenes set 5 (the music selections) or 20 (elsewhere).
  const Case cases[] = {{5, 4, false}, {5, 5, true}, {20, 19, false}, {20, 20, true}, {20, 30, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.threshold) + " / " + std::to_string(c.movePixels));
    EventSystem::SetPixelDragThreshold(c.threshold);
    EXPECT_EQ(EventSystem::pixelDragThreshold(), c.threshold);
    j->events.clear();
    Input::InjectTouchDown(0, At({0, 0}));
    Frame();
    // The largest move is 60 units, well inside the target's 150 to either side, so each lift is
    // still over the pressed object.
    Input::InjectTouchMove(0, At({2 * c.movePixels, 0}));  // two canvas units a pixel
    Frame();
    Input::InjectTouchUp(0, At({2 * c.movePixels, 0}));
    Frame();
    const std::string drag = "drag" + std::to_string(static_cast<int>(c.movePixels));
    // The target takes both press and drag, so dragging does not cost it the click. It also
    // handles drops and lies under the finger, so it receives its own drop between the click and
    // the end.
    const Events expected =
        c.drags ? Events{"down", "begin", drag, "up", "click1", "drop", "end"} : Events{"down", "up", "click1"};
    EXPECT_EQ(j->events, expected);
  }
  EventSystem::SetPixelDragThreshold(-3);
  EXPECT_EQ(EventSystem::pixelDragThreshold(), 0);
  // The threshold is shared by all tests in the process and Reset leaves it alone, so the default
  // of 10 is put back here.
  EventSystem::SetPixelDragThreshold(10);
}

TEST_F(EventSystemTest, ChildWithoutHandlerPassesToItsParentAndDragsTakeThePressAway) {
  GameObject* list = Box(canvas_, "List", {0, 0}, {400, 300});
  auto* dragger = list->AddComponent<Dragger>();
  GameObject* buttonGo = Box(list, "Button", {0, 0}, {100, 60});
  auto* button = buttonGo->AddComponent<Button>();
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });
  GameObject* clicked = nullptr;
  button->onClickObject().AddListener([&](GameObject* go) { clicked = go; });
  GameObject* label = Box(buttonGo, "Label", {0, 0}, {80, 40});  // a graphic without handlers
  (void)label;
  Frame();

  Tap({0, 0});  // on the label: the button gets it, and names itself
  // The label has no handler, so the search climbs one step to the button and stops there, before
  // it reaches the list.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(clicked, buttonGo);
  EXPECT_TRUE(dragger->events.empty());

  // A small move stays a press; a large one becomes the list's drag, and no click follows.
  Input::InjectTouchDown(0, At({0, 0}));
  Frame();
  Input::InjectTouchMove(0, At({0, 8}));  // 4 pixels
  Frame();
  EXPECT_TRUE(button->isPressed());
  Input::InjectTouchMove(0, At({0, 40}));  // 20 pixels
  Frame();
  // The 20 pixels are counted from the press and pass the threshold of 10. The list takes the
  // drag, and the button gets its pointer up while the finger is still down.
  EXPECT_FALSE(button->isPressed());
  Input::InjectTouchUp(0, At({0, 0}));
  Frame();
  // The finger lifts over the button again, but the button lost its press when the drag began, so
  // the count stays at 1.
  EXPECT_EQ(clicks, 1);
  // There is a single drag entry: the 4-pixel move came before the drag started, and the lift
  // sends none.
  EXPECT_EQ(dragger->events, (Events{"begin", "drag", "end"}));
}

TEST_F(EventSystemTest, ButtonsHonourInteractableGroupsAndTintWhilePressed) {
  GameObject* go = Box(canvas_, "Button", {0, 0}, {100, 60});
  auto* button = go->AddComponent<Button>();
  int clicks = 0;
  button->onClick().AddListener([&] { ++clicks; });
  // This listener stands between the two that count, so a tap adds 2 only if its exception does
  // not stop the ones after it.
  button->onClick().AddListener([] { throw std::runtime_error("listener fails"); });
  button->onClick().AddListener([&] { ++clicks; });  // still runs
  Frame();
  Graphic* target = button->targetGraphic();
  ASSERT_TRUE(target);
  ColorBlock colors = button->colors();
  // Without a fade the tint reaches its target colour at once; with one, the exact comparisons
  // below could meet a colour on the way.
  colors.fadeDuration = 0;
  button->SetColors(colors);

  Input::InjectTouchDown(0, At({0, 0}));
  Frame(2);
  EXPECT_EQ(target->tint(), colors.pressedColor);
  Input::InjectTouchUp(0, At({0, 0}));
  Frame(2);
  EXPECT_EQ(target->tint(), colors.normalColor);
  EXPECT_EQ(clicks, 2);

  auto* group = go->AddComponent<CanvasGroup>();
  group->SetInteractable(false);
  Tap({0, 0});
  EXPECT_EQ(clicks, 2);
  // The tint is compared after another frame, which gives the button time to take on the disabled
  // colour.
  Frame();
  EXPECT_EQ(target->tint(), colors.disabledColor);
  // The two switches are tested apart: the group allows input again while the button itself
  // refuses it, and either one alone must block the click.
  group->SetInteractable(true);
  button->SetInteractable(false);
  Tap({0, 0});
  EXPECT_EQ(clicks, 2);
  button->SetInteractable(true);
  // Both the press and the lift fall into the time when events are off, so no half-finished touch
  // is left for the tap that follows.
  EventSystem::SetEnabled(false);
  Tap({0, 0});
  EventSystem::SetEnabled(true);
  EXPECT_EQ(clicks, 2);
  Tap({0, 0});
  // With everything switched on again one tap adds its usual 2 clicks, from 2 to 4.
  EXPECT_EQ(clicks, 4);
}

// Sits beside a Button on the same object. An event goes to all active handlers of its kind there,
// so this one hears of selection changes as well as the button.
class SelectJournal : public ComponentOf<SelectJournal>, public SelectHandler, public DeselectHandler {
 public:
  void OnSelect() override { events.push_back("select"); }
  void OnDeselect() override { events.push_back("deselect"); }
  std::vector<std::string> events;
};

TEST_F(EventSystemTest, PressingASelectableSelectsItAndPressingElsewhereDeselects) {
  GameObject* go = Box(canvas_, "Button", {0, 0}, {100, 60});
  auto* button = go->AddComponent<Button>();
  auto* journal = go->AddComponent<SelectJournal>();
  // This box has a graphic but no select handler, so a press on it finds nothing to select and
  // clears the selection. It starts at x 150, clear of the button, which ends at 50.
  Box(canvas_, "Back", {200, 0}, {100, 60});
  Frame();
  Tap({0, 0});
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), go);
  EXPECT_TRUE(button->isSelected());
  Tap({0, 0});  // already selected: nothing new
  Tap({200, 0});
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), nullptr);
  // The second tap leaves no entry, because the object found under it is already the selected one.
  EXPECT_EQ(journal->events, (Events{"select", "deselect"}));
  // Selecting from code has to send the same event as a press does.
  button->Select();
  EXPECT_EQ(journal->events.back(), "select");
}

TEST_F(EventSystemTest, TogglesOfAGroupSwitchEachOtherOff) {
  GameObject* groupGo = MakeRect(canvas_, "Group", {0, 0}, {600, 300});
  auto* group = groupGo->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> changes;
  for (int i = 0; i < 3; ++i) {
    GameObject* go = Box(groupGo, "Toggle", {-200.0f + 200.0f * i, 0}, {100, 100});
    auto* t = go->AddComponent<Toggle>();
    Image* check = Box(go, "Check", {0, 0}, {50, 50})->GetComponent<Image>();
    // Touches pass through the check mark and land on the toggle's own box.
    check->SetRaycastTarget(false);
    t->SetGraphic(check);
    // The first toggle starts on, set without notice and before the listener is added, so the
    // record of changes begins empty.
    t->SetIsOnWithoutNotify(i == 0);
    t->SetGroup(group);
    t->onValueChanged().AddListener([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
    toggles.push_back(t);
  }
  Frame();
  Tap({0, 0});  // the middle one
  // The toggle that was on reports its change before the one that was tapped.
  EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1+"}));
  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_FALSE(toggles[0]->isOn());
  // The check mark is hidden by its alpha: 0 for the toggle that is off and 1 for the one that is
  // on.
  EXPECT_FLOAT_EQ(toggles[0]->graphic()->color().a, 0);
  EXPECT_FLOAT_EQ(toggles[1]->graphic()->color().a, 1);
  // Touching the one that is on leaves it on, unless the group allows switching off.
  changes.clear();
  Tap({0, 0});
  EXPECT_TRUE(toggles[1]->isOn());
  // The refused switch-off must also stay silent; no off and on pair may reach the listeners.
  EXPECT_TRUE(changes.empty());
  group->SetAllowSwitchOff(true);
  Tap({0, 0});
  EXPECT_FALSE(group->AnyTogglesOn());
  // Once the group allows it, the same tap switches the toggle off, and no other one comes on in
  // its place.
  EXPECT_EQ(changes, (std::vector<std::string>{"1-"}));
}

}  // namespace
}  // namespace engine
