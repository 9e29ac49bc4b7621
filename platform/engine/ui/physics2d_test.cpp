/*
 * Follows one marker and one tagged note through contact, separation, scaling, disabling and
 * destruction, and compares the recorded events after each step. Positions are changed between
 * frames, and the contact pass inside RunFrames turns them into enter and exit calls.
 */
#include "engine/ui/physics2d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/engine.h"

namespace engine {
namespace {

// Logs enters and exits of objects tagged "Note" as text, so one comparison checks both order and
// number.
class NoteCatcher : public ComponentOf<NoteCatcher>, public ContactHandler2D {
 public:
  void OnTriggerEnter2D(BoxCollider2D& other) override {
    if (other.CompareTag("Note")) events.push_back("enter " + other.gameObject()->name());
  }
  void OnTriggerExit2D(BoxCollider2D& other) override {
    if (other.CompareTag("Note")) events.push_back("exit " + other.gameObject()->name());
  }
  std::vector<std::string> events;
};

TEST(Physics2DTest, ContactsStartAndEndOnceAndHandlersFilterByTag) {
  ManualEngine engine;
  GameObject* marker = GameObject::Create("Marker");
  marker->AddComponent<BoxCollider2D>()->SetSize({10, 10});
  auto* catcher = marker->AddComponent<NoteCatcher>();
  GameObject* note = GameObject::Create("Note1");
  note->SetTag("Note");
  note->AddComponent<BoxCollider2D>()->SetSize({4, 4});
  // The note spans 18 to 22 on x, well clear of the marker's -5 to 5.
  note->transform()->SetPosition({20, 0, 0});
  GameObject* other = GameObject::Create("Plain");
  other->AddComponent<BoxCollider2D>();
  engine.RunFrames(1);
  EXPECT_TRUE(catcher->events.empty());  // "Plain" touches but is not a note

  note->transform()->SetPosition({6, 0, 0});  // 6 - 2 = 4 < 5: touching
  engine.RunFrames(3);
  // Three frames of steady contact yield a single enter.
  EXPECT_EQ(catcher->events, (std::vector<std::string>{"enter Note1"}));
  note->transform()->SetPosition({-30, 0, 0});
  engine.RunFrames(1);
  EXPECT_EQ(catcher->events, (std::vector<std::string>{"enter Note1", "exit Note1"}));

  // A rotated or scaled object's box follows its transform; a destroyed one ends its contact.
  note->transform()->SetPosition({0, 0, 0});
  note->transform()->SetLocalScale({3, 3, 1});
  engine.RunFrames(1);
  EXPECT_EQ(catcher->events.size(), 3u);
  // 4 units scaled by 3 make 12, so the box runs from -6 to 6.
  EXPECT_EQ(note->GetComponent<BoxCollider2D>()->WorldBounds(), Rect(-6, -6, 12, 12));
  // Switching the marker's collider off ends the contact for its own handlers too.
  marker->GetComponent<BoxCollider2D>()->SetEnabled(false);
  // No frame has run since the switch: OnDisable itself sends the exit.
  EXPECT_EQ(catcher->events.back(), "exit Note1");
  marker->GetComponent<BoxCollider2D>()->SetEnabled(true);
  engine.RunFrames(1);
  EXPECT_EQ(catcher->events.back(), "enter Note1");
  Object::Destroy(note);
  engine.RunFrames(2);
  // The handler can still read the note's tag and name as it goes away.
  EXPECT_EQ(catcher->events.back(), "exit Note1");
}

}  // namespace
}  // namespace engine
