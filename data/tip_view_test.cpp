// Tip rotation: the first tip at setup, the delay before showing, a display
// term of 0 that keeps the first tip, empty tips that keep the one on show,
// and a stop during the delay.

#include "data/tip_view.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {
namespace {

namespace ui = engine::ui;

class TipViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject::Create("Tasks")->AddComponent<CoroutineTaskManager>();
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    ui::MakeCanvasRoot(*root);
    engine::GameObject* go = ui::MakeChild(*root, "Tip", ui::Place::Center({600, 80}));
    tip = go->AddComponent<TipView>();
    tip->message = ui::MakeText(*go, "Message", ui::Place::Center({600, 80}), {}, "");
  }
  // Hands out the texts in turn, then empty ones.
  TipView::OnMessageCallback Texts(std::vector<std::string> texts) {
    return [this, texts] { return asked < texts.size() ? texts[asked++] : (++asked, std::string()); };
  }
  std::string Shown() const { return tip->message->text(); }
  void RunSeconds(float seconds) { engine_.RunFrames(static_cast<int>(seconds * 60)); }

  engine::ManualEngine engine_;  // 60 frames a second
  TipView* tip = nullptr;
  size_t asked = 0;
};

TEST_F(TipViewTest, ShowsAfterTheDelayAndRotatesEveryTerm) {
  tip->Setup(1.0f, 2.0f, Texts({"one", "two", "three"}));
  EXPECT_EQ(Shown(), "one");
  EXPECT_FALSE(tip->IsShown());
  RunSeconds(0.5f);
  EXPECT_FALSE(tip->IsShown());
  RunSeconds(0.6f);
  EXPECT_TRUE(tip->IsShown());
  EXPECT_EQ(Shown(), "two");  // replaced at the moment the view shows
  RunSeconds(2.1f);
  EXPECT_EQ(Shown(), "three");
  RunSeconds(2.1f);
  EXPECT_EQ(Shown(), "three");  // an empty tip keeps the one on show
  EXPECT_EQ(asked, 4u);
  tip->Stop();
  EXPECT_FALSE(tip->IsShown());
  RunSeconds(4.1f);
  EXPECT_EQ(asked, 4u);  // the rotation ended
}

TEST_F(TipViewTest, ATermOfZeroKeepsTheFirstTip) {
  tip->Setup(0.0f, 0.0f, Texts({"one", "two"}));
  EXPECT_TRUE(tip->IsShown());
  RunSeconds(3);
  EXPECT_EQ(Shown(), "one");
  EXPECT_EQ(asked, 1u);
}

TEST_F(TipViewTest, AStopDuringTheDelayKeepsTheViewHidden) {
  tip->Setup(1.0f, 1.0f, Texts({"one", "two"}));
  tip->Stop();
  RunSeconds(2);
  EXPECT_FALSE(tip->IsShown());
  EXPECT_EQ(Shown(), "one");
  EXPECT_EQ(asked, 1u);
}

TEST_F(TipViewTest, NoCallbackDoesNothingAndEmptyTextsAreIgnored) {
  tip->Setup(0.0f, 1.0f, nullptr);
  EXPECT_FALSE(tip->IsSetup());
  EXPECT_EQ(tip->SetText(""), std::nullopt);
  EXPECT_EQ(tip->SetText("tip"), "tip");
  EXPECT_EQ(Shown(), "tip");
}

}  // namespace
}  // namespace gn
