// The card book's way back through the real scene switch: to the scene it
// was entered from, never to the inventory it visited, and to the lobby when
// it was first entered from the inventory.

#include <gtest/gtest.h>

#include <memory>

#include "app/shell/shell_hooks.h"
#include "app/shell/shell_test_support.h"
#include "app/ui/fade.h"
#include "app/ui/wait.h"
#include "features/card_book/card_book_scene.h"

namespace gn {
namespace {

class CardBookSceneSwitchTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    RecordAll();
    shell_hooks::SetSceneFactory(SCENE_TYPE::CardBook, [] { return std::make_unique<CardBookScene>(); });
    Boot();
    SceneControl::SetIsEnableBackButton(true);
    CardBookScene::SetPrevSceneId(SCENE_TYPE::None);
  }
  // The back key once the screen has settled (no indicator, fade or wait).
  void Back() {
    RunUntil([] { return !LoadingIndicator::IsActive() && !Fade::IsActive() && !Wait::IsActive(); }, 600);
    SceneControl::Back();
    engine_->RunFrames(2);
  }
};

TEST_F(CardBookSceneSwitchTest, BackReturnsWhereTheBookWasEnteredPastTheInventory) {
  Switch(SCENE_TYPE::Lobby);
  Switch(SCENE_TYPE::CardBook);
  Switch(SCENE_TYPE::Inventory);
  Switch(SCENE_TYPE::CardBook);
  EXPECT_EQ(CardBookScene::PrevSceneId(), SCENE_TYPE::Lobby);
  Back();
  RunUntil([] { return Shown(SCENE_TYPE::Lobby); });
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
}

TEST_F(CardBookSceneSwitchTest, FirstEnteredFromTheInventoryBackOpensTheLobby) {
  Switch(SCENE_TYPE::Inventory);
  Switch(SCENE_TYPE::CardBook);
  EXPECT_EQ(CardBookScene::PrevSceneId(), SCENE_TYPE::None);
  Back();
  RunUntil([] { return Shown(SCENE_TYPE::Lobby); });
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
}

}  // namespace
}  // namespace gn
