#include "app/ui/tip_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ui/popup_test_support.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace gn {
namespace {

namespace ui = engine::ui;

// At 60 frames a second: a delay of 0.5 s and a term of 1 s.
class TipViewTest : public ui_test::PersistentUiTest {
 protected:
  void SetUp() override {
    PersistentUiTest::SetUp();
    engine::GameObject* base = ui::MakeChild(*ui, "Tip", ui::Place::Fill());
    tip = base->AddComponent<TipView>();
    tip->message = ui::MakeText(*base, "Message", ui::Place::Fill(), {}, "");
  }
  // Answers the texts in turn, then empty texts.
  TipView::OnMessageCallback Texts(std::vector<std::string> texts) {
    return [this, texts] {
      ++asked;
      return asked <= static_cast<int>(texts.size()) ? texts[static_cast<size_t>(asked - 1)] : std::string();
    };
  }
  bool Shown() const { return tip->gameObject()->activeSelf(); }
  std::string Text() const { return tip->message->text(); }

  TipView* tip = nullptr;
  int asked = 0;
};

TEST_F(TipViewTest, WithoutATermTheFirstTextStaysAfterTheDelay) {
  tip->Setup(0.5f, 0, Texts({"a", "b"}));
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Text(), "a");
  Frame(25);
  EXPECT_FALSE(Shown());
  Frame(10);
  EXPECT_TRUE(Shown());
  Frame(200);
  EXPECT_EQ(Text(), "a");
  EXPECT_EQ(asked, 1);
}

TEST_F(TipViewTest, WithATermTheTextsRotateAndAnEmptyOneKeepsTheLast) {
  tip->Setup(0.5f, 1.0f, Texts({"a", "b", "c"}));
  Frame(35);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Text(), "b");  // replaced as the view shows
  Frame(62);
  EXPECT_EQ(Text(), "c");
  Frame(62);
  EXPECT_EQ(Text(), "c");  // the callback ran out of texts
  EXPECT_EQ(asked, 4);
}

TEST_F(TipViewTest, StopDuringTheDelayKeepsTheViewHidden) {
  tip->Setup(0.5f, 1.0f, Texts({"a", "b"}));
  tip->Stop();
  Frame(200);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(tip->IsSetup());

  TipView* other = tip;
  other->Setup(0, 1.0f, {});  // no callback: nothing happens
  EXPECT_FALSE(other->IsSetup());
  EXPECT_EQ(other->SetText(""), nullptr);
  EXPECT_EQ(*other->SetText("x"), "x");
}

}  // namespace
}  // namespace gn
