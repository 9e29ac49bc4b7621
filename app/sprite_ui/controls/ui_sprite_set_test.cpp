/*
 * Tests the flip-book component and the pooled sprite set on one small atlas. The first fixture
 * builds the panel and the atlas; the second derives from it, adds a set and runs a frame, so that
 * the pool is filled before a test draws. The pool tests then play the caller's part themselves,
 * with BeginUpdate, render calls and EndUpdate.
 */
#include "app/sprite_ui/controls/ui_sprite_set.h"

#include <gtest/gtest.h>

#include "app/sprite_ui/controls/ui_sprite_frame.h"
#include "app/sprite_ui/core/kit_test_support.h"
#include "engine/core/test_support.h"

namespace gn {
namespace {

class SpriteSetTest : public kit_test::KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    MakeRoot();
    panel_ = MakePanel();
    // The atlas holds fx_010 before fx_002, so a sorted list differs from the atlas order, and bg
    // falls outside the \"fx_\" prefix.
    atlas_ = MakeAtlas("fx", 16, 4,
                       {{"fx_010", {0, 0, 4, 4}, {255, 0, 0, 255}},
                        {"fx_002", {4, 0, 4, 4}, {0, 255, 0, 255}},
                        {"bg", {8, 0, 4, 4}, {0, 0, 255, 255}}});
  }
  UIPanel* panel_ = nullptr;
  UIAtlas* atlas_ = nullptr;
};

TEST_F(SpriteSetTest, AFrameListIsTheSortedPrefixedSpritesAndFollowsTheTruncatedNumber) {
  UISprite* s = MakeSprite(panel_->transform(), atlas_, "bg", {0, 0}, {4, 4});
  auto* frame = s->gameObject()->AddComponent<UISpriteFrame>();
  frame->FramePrefix = "fx_";
  RunFrames(1);
  EXPECT_EQ(*frame->frameList, (std::vector<std::string>{"fx_002", "fx_010"}));
  EXPECT_EQ(s->spriteName(), "fx_002");
  struct Step {
    float current;
    std::string shown;
    int last;
  };
  // 1.9 is cut to 1. 5 lies past the two entries, so the picture stays while last still becomes 5.
  // -0.5 is cut toward zero and shows entry 0.
  const Step steps[] = {{1.9f, "fx_010", 1}, {5, "fx_010", 5}, {-0.5f, "fx_002", 0}};
  for (const Step& st : steps) {
    frame->Current = st.current;
    RunFrames(1);
    EXPECT_EQ(s->spriteName(), st.shown) << st.current;
    EXPECT_EQ(frame->last, st.last) << st.current;
  }
  // Every name starts with an empty prefix, so bg joins the list. The explicit rebuild is needed
  // because the list is cached.
  frame->FramePrefix.clear();
  frame->RebuildSpriteList();
  EXPECT_EQ(frame->frameList->size(), 3u);
}

class SpriteSetPoolTest : public SpriteSetTest {
 protected:
  void SetUp() override {
    SpriteSetTest::SetUp();
    engine::GameObject* go = engine::GameObject::Create("Set", panel_->transform());
    set_ = go->AddComponent<UISpriteSet>();
    set_->Atlas = atlas_;
    set_->Panel = panel_;
    set_->SpriteMaxCount = 2;
    set_->SpriteNames = {"010", "002"};
    set_->SpriteNamePrefix = "fx_";
    // The frame makes Start run, which reads the fields above; they have to be set before it.
    RunFrames(1);
  }
  UISpriteSet* set_ = nullptr;
};

TEST_F(SpriteSetPoolTest, SpritesNotDrawnInAFrameAreHiddenAndReused) {
  EXPECT_EQ(set_->SpriteNames, (std::vector<std::string>{"fx_010", "fx_002"}));
  EXPECT_EQ(set_->Pool.Capacity(), 2);
  // No BeginUpdate is needed for the very first drawing, as newly allocated entries are marked by
  // GetSpriteCache.
  UISprite* a = set_->RenderSprite(5, {0, 0}, 4, 4, 0, 1);
  UISprite* b = set_->RenderSprite(7, {10, 0}, 4, 4, 1, 1);
  set_->EndUpdate();
  EXPECT_NE(a, b);
  EXPECT_EQ(a->gameObject()->name(), "Set_s000");
  EXPECT_EQ(b->spriteName(), "fx_002");
  EXPECT_EQ(b->transform()->localPosition(), engine::Vector3(10, 0, 1));

  set_->BeginUpdate();
  // The same key gets the same widget back, while key 5 is left undrawn and loses its entry in
  // EndUpdate.
  EXPECT_EQ(set_->RenderSprite(7, {10, 0}, 4, 4, 1, 1), b);
  set_->EndUpdate();
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(set_->SpriteRenderCount(), 1);

  set_->BeginUpdate();
  set_->RenderSprite(7, {10, 0}, 4, 4, 1, 1);
  // With a capacity of two and key 7 holding one entry, the only free widget is the one hidden
  // before.
  EXPECT_EQ(set_->RenderSprite(5, {0, 0}, 4, 4, 0, 1), a);
  EXPECT_TRUE(a->gameObject()->activeSelf());
  set_->EndUpdate();
  EXPECT_EQ(set_->Pool.Capacity(), 2);  // nothing new was made

  // Counting starts once both widgets exist. Key 7 is drawn in odd frames only, so the loop keeps
  // hiding and reusing an entry, and that must not allocate.
  engine::test::AllocationCounter counter;
  for (int frame = 0; frame < 10; ++frame) {
    set_->BeginUpdate();
    set_->RenderSprite(5, {0, 0}, 4, 4, frame % 2, 1);
    if (frame % 2) set_->RenderSprite(7, {0, 0}, 4, 4, 0, 1);
    set_->EndUpdate();
  }
  EXPECT_EQ(counter.Count(), 0);
}

TEST_F(SpriteSetPoolTest, AnAutoAnimationStepsAtMostOneFramePerCall) {
  // At 60 frames a second and 10 fps, a step is due after six frames.
  std::vector<std::string> shown;
  // The elapsed time must exceed 0.1 s, so rounding may put a step on the sixth or the seventh
  // call. Thirteen calls hold two steps in either case, and a third is not due before the
  // eighteenth.
  for (int i = 0; i < 13; ++i) {
    RunFrames(1);
    set_->BeginUpdate();
    shown.push_back(set_->RenderSpriteAutoAnim(1, {0, 0}, 4, 4, 10, 1)->spriteName());
    set_->EndUpdate();
  }
  int changes = 0;
  for (size_t i = 1; i < shown.size(); ++i) changes += shown[i] != shown[i - 1];
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(shown.back(), "fx_010");  // wrapped back to the first name

  // A long frame still advances by a single step.
  UISpriteSet::SpriteCache& c = set_->GetSpriteCache(1);
  const int before = c.sprIdx;
  // The backlog is written straight into the live entry: 0.35 s is worth three steps at 10 fps,
  // yet one call may take only one.
  c.deltaTime = 0.35f;
  set_->RenderSpriteAutoAnim(1, {0, 0}, 4, 4, 10, 1);
  EXPECT_EQ(c.sprIdx, (before + 1) % 2);

  // A single name leaves nothing to step to, which RenderSpriteAutoAnim refuses with the list's
  // length in the message.
  set_->SpriteNames.resize(1);
  try {
    set_->RenderSpriteAutoAnim(1, {0, 0}, 4, 4, 10, 1);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "ERROR: spriteset animate error. sprite len = 1");
  }
}

}  // namespace
}  // namespace gn
