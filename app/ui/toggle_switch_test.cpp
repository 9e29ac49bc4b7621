/*
 * Clicks through two switches that list each other's marks, to pin down which object a switch
 * reacts to and the order in which it shows and hides.
 */
#include "app/ui/toggle_switch.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/engine.h"

namespace gn::Ext::Quarn3D::UI {
namespace {

TEST(ToggleSwitchTest, OnlyTheOwnObjectShowsTheOwnMark) {
  engine::ManualEngine engine;
  engine::GameObject* a = engine::GameObject::Create("a");
  engine::GameObject* b = engine::GameObject::Create("b");
  auto* sa = a->AddComponent<ToggleSwitch>();
  auto* sb = b->AddComponent<ToggleSwitch>();
  sa->checkMarkSelf = engine::GameObject::Create("markA", a->transform());
  sb->checkMarkSelf = engine::GameObject::Create("markB", b->transform());
  sa->checkMark = {sb->checkMarkSelf};
  sb->checkMark = {sa->checkMarkSelf, sb->checkMarkSelf};  // holds its own mark too
  // Starts hidden, so the next check would notice if the switch reacted to b.
  sa->checkMarkSelf->SetActive(false);

  sa->OnClickToggle(b);
  EXPECT_FALSE(sa->checkMarkSelf->activeSelf()) << "another switch's object changes nothing";
  EXPECT_TRUE(sb->checkMarkSelf->activeSelf());
  sa->OnClickToggle(a);
  EXPECT_TRUE(sa->checkMarkSelf->activeSelf());
  EXPECT_FALSE(sb->checkMarkSelf->activeSelf());
  // The own mark is switched on first, then the loop over b's list switches both marks off.
  sb->OnClickToggle(b);
  EXPECT_FALSE(sa->checkMarkSelf->activeSelf());
  EXPECT_FALSE(sb->checkMarkSelf->activeSelf()) << "a list holding the own mark hides it again";
}

}  // namespace
}  // namespace gn::Ext::Quarn3D::UI
