// The result's popups opened through the popup facade from their templates:
// the new-record popup fills itself and marks a world record, and both keep
// OK and the back key locked until their opening animation ends.

#include "features/result/new_record_popup.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "engine/core/object.h"
#include "engine/ui/animation.h"
#include "engine/ui/text.h"
#include "features/account/player/nick_name.h"
#include "features/card/card_test_support.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {
namespace {

// Adds to the card world what a popup needs here: the task manager, the persistent UI and the
// templates.
class ResultPopupTest : public cardtest::CardWorld {
 protected:
  void SetUp() override {
    CardWorld::SetUp();
    // The opening lock hands its task to this manager, so it must exist before a popup opens.
    engine::GameObject::Create("Tasks")->AddComponent<CoroutineTaskManager>();
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterResultPopupTemplates();
  }
  // Popups go first, while the world they live in is still up.
  void TearDown() override {
    Popup::CloseAll(true);
    Popup::Purge();
    CardWorld::TearDown();
  }
  // The nickname carries markup on purpose, to show that it is escaped. No album path is set, so
  // OnRefresh skips the picture.
  std::shared_ptr<NewRecordPopupParams> Params(bool world) {
    auto p = std::make_shared<NewRecordPopupParams>();
    p->nickname = "<b>Mio</b>";
    p->className = "B1";
    p->musicName = "Song";
    p->score = "12,345";
    p->isWorldRecord = world;
    return p;
  }
  // `closed`, if given, is set by the popup's result callback, so it must outlive the popup.
  NewRecordPopup* OpenNewRecord(bool world, bool* closed = nullptr) {
    Popup* pop = ViewControl::OpenPopup(NewRecordPopup::kResource, Params(world), [closed](Popup*, Popup::Result&) {
      if (closed) *closed = true;
    });
    // The popup builds itself at its first frame.
    engine_->RunFrames(1);
    return dynamic_cast<NewRecordPopup*>(pop);
  }
  // Both halves must hold: OK switched off and the back key locked.
  bool Locked(Popup& pop) const { return !pop.BtnOkEnable() && pop.GetParam()->backBtnLock; }
};

// Runs without and then with a world record; only the light may differ between the two passes.
TEST_F(ResultPopupTest, TheNewRecordPopupFillsItselfAndLightsAWorldRecord) {
  for (bool world : {false, true}) {
    SCOPED_TRACE(world);
    NewRecordPopup* pop = OpenNewRecord(world);
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->score->text(), "12,345");
    EXPECT_EQ(pop->musicName->text(), "Song");
    EXPECT_EQ(pop->leagueClass->text(), "B1");
    // The player's own nickname keeps its markup as text.
    EXPECT_EQ(pop->nickname->nickname[0]->text(), engine::EscapeRichText("<b>Mio</b>"));
    EXPECT_EQ(pop->iconLight->activeSelf(), world);
    pop->Close();
    // Gives the closed popup frames to go away before the next pass opens its own.
    engine_->RunFrames(10);
  }
}

// The clip lasts 0.4 seconds: a few frames in it must still be playing, and sixty more must
// outlast it.
TEST_F(ResultPopupTest, OkAndTheBackKeyStayLockedUntilTheOpeningAnimationStops) {
  NewRecordPopup* pop = OpenNewRecord(false);
  ASSERT_TRUE(pop);
  ASSERT_TRUE(pop->anim);
  EXPECT_TRUE(Locked(*pop));
  engine_->RunFrames(2);
  ASSERT_TRUE(pop->anim->isPlaying());
  EXPECT_TRUE(Locked(*pop));
  // A locked back key has to leave the popup open.
  pop->OnBack();
  EXPECT_TRUE(pop->IsOpened()) << "the back key is locked";
  engine_->RunFrames(60);
  EXPECT_FALSE(pop->anim->isPlaying());
  EXPECT_FALSE(Locked(*pop));
}

TEST_F(ResultPopupTest, WithoutAPlayingAnimationThePopupUnlocksAtTheFirstFrameEnd) {
  auto* pop = dynamic_cast<NewRecordPopup*>(Popup::Load(NewRecordPopup::kResource));
  ASSERT_TRUE(pop);
  // Removed between Load and Open, so the lock starts with an empty animation reference.
  engine::Object::DestroyImmediate(pop->anim.get());
  pop->Open(Params(false));
  // One frame is enough: the lock starts in it, and the task finds nothing playing at its end.
  engine_->RunFrames(1);
  EXPECT_FALSE(Locked(*pop));
}

TEST_F(ResultPopupTest, APopupDestroyedDuringItsAnimationEndsItsTaskUntouched) {
  NewRecordPopup* pop = OpenNewRecord(false);
  ASSERT_TRUE(pop);
  engine_->RunFrames(2);
  // Destroyed directly, without Close, while the task is still waiting on the animation.
  engine::Object::DestroyImmediate(pop->gameObject());
  engine_->RunFrames(60);  // the task sees the popup gone and ends
  SUCCEED();
}

TEST_F(ResultPopupTest, WithoutTheLightObjectAWorldRecordShowsNothingMore) {
  Popup* loaded = Popup::Load(NewRecordPopup::kResource);
  auto* pop = dynamic_cast<NewRecordPopup*>(loaded);
  ASSERT_TRUE(pop);
  // The popup's reference now reads as null, and OnRefresh must skip the light yet fill the rest.
  engine::Object::DestroyImmediate(pop->iconLight.get());
  pop->Open(Params(true));
  engine_->RunFrames(1);
  EXPECT_FALSE(pop->iconLight);
  EXPECT_EQ(pop->score->text(), "12,345");
}

// Only the high row is given; the low one stays null and must not stop the build.
TEST_F(ResultPopupTest, TheArenaReversalShowsTheArrowOnlyAfterItsOpening) {
  auto high = std::make_shared<ArenaRanking>();
  high->Rank = 3;
  high->Score = 900;
  auto p = std::make_shared<ArenaRankingReversalPopup::Params>();
  p->high = high;
  p->detail = "+2";
  auto* pop = dynamic_cast<ArenaRankingReversalPopup*>(
      ViewControl::OpenPopup(ArenaRankingReversalPopup::kResource, p));
  ASSERT_TRUE(pop);
  engine_->RunFrames(1);
  EXPECT_EQ(pop->detail->text(), "+2");
  // Rank 3 counts from zero, so the row begins with "4".
  EXPECT_EQ(pop->highItem->text().substr(0, 1), "4");
  // The arrow stays hidden for as long as the lock holds.
  EXPECT_FALSE(pop->upArrowObj->activeSelf());
  EXPECT_TRUE(Locked(*pop));
  engine_->RunFrames(60);
  EXPECT_TRUE(pop->upArrowObj->activeSelf());
  EXPECT_FALSE(Locked(*pop));
}

}  // namespace
}  // namespace gn
