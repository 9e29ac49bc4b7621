#include "features/account/scenes/entry_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/scene_control.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/time/time.h"
#include "features/account/scenes/entry_view.h"
#include "features/card_book/emblem_info.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {
namespace {

using STATE = EntryScene::STATE;

// The scene over its built view, stepped frame by frame with no boot
// connection running (the connection never reports done).
class EntrySceneFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject::Create("Game")->AddComponent<CoroutineTaskManager>();
    BuildEntryScene({});
    view_ = engine::GameObject::Find("EntryScene")->GetComponent<EntryView>();
    ASSERT_NE(view_, nullptr);
    engine_.RunFrames(1);
  }
  void TearDown() override {
    if (scene_.IsOpened()) scene_.Close();
  }
  // Steps until the state changes (or `seconds` have passed); answers the
  // time the new state was entered, from the scene's opening.
  float StepUntilChange(float seconds) {
    const STATE from = scene_.State();
    while (scene_.State() == from && engine::Time::time() - opened_ < seconds) {
      engine_.RunFrames(1);
      scene_.Update();
    }
    return engine::Time::time() - opened_;
  }
  void Open() {
    opened_ = engine::Time::time();
    scene_.Open(nullptr, view_);
  }

  engine::ManualEngine engine_;
  EntryView* view_ = nullptr;
  EntryScene scene_;
  float opened_ = 0;
};

// Ready for 0.3 s with the back key off, Play while the logo plays (1.5 s),
// whose end starts the emblems' build, then Wait, which does not complete
// while the boot connection is not done.
TEST_F(EntrySceneFrames, ReadyThenThePlayOfTheLogoThenAWaitForTheBoot) {
  SceneControl::SetIsEnableBackButton(true);
  Open();
  EXPECT_EQ(scene_.State(), STATE::Ready);
  EXPECT_FALSE(SceneControl::IsEnableBackButton());
  EXPECT_FALSE(view_->Play());

  const float play = StepUntilChange(10);
  ASSERT_EQ(scene_.State(), STATE::Play);
  EXPECT_NEAR(play, 0.3f, 0.05f);
  EXPECT_TRUE(view_->Play());

  const float wait = StepUntilChange(10);
  ASSERT_EQ(scene_.State(), STATE::Wait);
  EXPECT_NEAR(wait - play, EntryView::kLogoSeconds, 0.05f);
  EXPECT_FALSE(view_->Play());
  EXPECT_FALSE(view_->Background()->activeSelf()) << "the title's movie shows behind from here";

  StepUntilChange(wait + 3);
  EXPECT_EQ(scene_.State(), STATE::Wait) << "no completion before the boot is done";
  EXPECT_TRUE(EmblemInfo::IsLoaded()) << "the logo's end started the emblems' build";
  EXPECT_FALSE(EntryScene::IsAllCompleted());
  EXPECT_FALSE(SceneControl::IsEnableBackButton());
}

// The refund address: the account code percent-encoded as a query value
// ("nil" without one), opened only as https (http only on this machine).
TEST(EntrySceneRefund, TheRefundAddressCarriesTheCodeEncodedAndOnlyOverHttps) {
  struct Case {
    const char* address;
    const char* code;
    const char* url;
  };
  const Case cases[] = {
      {"https://pay.example/r?u=XXXUSERCODEXXX", "mina@example.com", "https://pay.example/r?u=mina%40example.com"},
      {"https://pay.example/r?u=XXXUSERCODEXXX&v=XXXUSERCODEXXX", "a b&c=d", "https://pay.example/r?u=a%20b%26c%3Dd&v=a%20b%26c%3Dd"},
      {"https://pay.example/r?u=XXXUSERCODEXXX", "", "https://pay.example/r?u=nil"},
      {"http://127.0.0.1:8080/r?u=XXXUSERCODEXXX", "x", "http://127.0.0.1:8080/r?u=x"},
      {"http://pay.example/r?u=XXXUSERCODEXXX", "x", ""},
      {"http://127.0.0.1.example/r", "x", ""},
      {"javascript:alert(1)//XXXUSERCODEXXX", "x", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EntryScene::RefundUrl(c.address, c.code), c.url) << c.address;
}

}  // namespace
}  // namespace gn
