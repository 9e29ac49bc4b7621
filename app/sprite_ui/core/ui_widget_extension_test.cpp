// Filling texture widgets through the image loader: only the newest
// request's answer is applied, failures fall back to the built-in image, and
// two widgets are centred side by side.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/sprite_ui/core/kit_test_support.h"
#include "app/sprite_ui/core/ui_widget_extension.h"

namespace gn {
namespace {

using kit_test::KitTest;
using Ext = UIWidgetExtension;

// A loader that keeps every request and answers only when the test says so.
class FakeLoader {
 public:
  // The same object sits in the loader's list and in the hands of the code under test. Cancel only
  // sets a flag, so a cancelled request can still be answered, which the late-answer cases depend
  // on.
  struct Pending : Ext::LoadHandle {
    Ext::TextureRequest request;
    Ext::LoadAnswer answer;
    bool done = false;
    bool cancelled = false;
    bool IsDone() const override { return done; }
    void Cancel() override { cancelled = true; }
  };
  FakeLoader() {
    // The handle returned is the very Pending kept in the list, so a test can see a Cancel made
    // through it. Requests are numbered in the order they were made.
    Ext::SetLoader([this](const Ext::TextureRequest& r, Ext::LoadAnswer a) {
      auto p = std::make_shared<Pending>();
      p->request = r;
      p->answer = std::move(a);
      pending.push_back(p);
      return p;
    });
  }
  // The installed lambda holds this, so it has to be taken back before the object goes.
  ~FakeLoader() { Ext::SetLoader(nullptr); }
  void Answer(size_t i, bool ok, std::shared_ptr<engine::Texture> tex) {
    // Set before the callback runs, so that code inside the answer already sees the handle as
    // done.
    pending[i]->done = true;
    pending[i]->answer(ok, std::move(tex));
  }
  std::vector<std::shared_ptr<Pending>> pending;
};

class WidgetExtensionTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    MakeRoot();
    panel_ = MakePanel();
    auto* go = engine::GameObject::Create("Picture", panel_->transform());
    tex_ = go->AddComponent<UITexture>();
  }
  UIPanel* panel_ = nullptr;
  UITexture* tex_ = nullptr;
};

// A download-cache file at version 1.
TexturePath Download(const std::string& url, const std::string& file) {
  return std::make_shared<WWWFile::DownloadPath>(WWWFile::TYPE::Texture, url, file, "1", false);
}

TEST_F(WidgetExtensionTest, OnlyTheAnswerToTheNewestRequestIsApplied) {
  FakeLoader loader;
  std::vector<bool> answers;
  auto record = [&](bool ok) { answers.push_back(ok); };
  auto first = std::make_shared<engine::Texture>(8, 8);
  auto second = std::make_shared<engine::Texture>(16, 4);
  Ext::SetTexture(tex_, Download("https://cdn/a.png", "a.png"), true, true, record);
  EXPECT_FALSE(tex_->enabled()) << "hidden while loading";
  Ext::SetTexture(tex_, Download("https://cdn/b.png", "b.png"), true, true, record);
  ASSERT_EQ(loader.pending.size(), 2u);
  EXPECT_TRUE(loader.pending[0]->cancelled);
  EXPECT_EQ(loader.pending[1]->request.options, Ext::kAutoDelete);
  // The newest request is answered first. The older answer then arrives last and would overwrite
  // the picture if it were applied.
  loader.Answer(1, true, second);
  loader.Answer(0, true, first);
  EXPECT_EQ(tex_->mainTexture(), second);
  // 16 by 4 is the size of the second texture; applying the first would have left 8 by 8.
  EXPECT_EQ(tex_->transform()->localScale(), engine::Vector3(16, 4, 1));
  EXPECT_TRUE(tex_->enabled());
  // One entry for two requests: the superseded one never reports, neither when it is cancelled nor
  // when its answer comes in late.
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(WidgetExtensionTest, FailuresAndMissingPathsFallBackToTheBuiltInImage) {
  FakeLoader loader;
  auto builtIn = std::make_shared<engine::Texture>(4, 4);
  std::vector<bool> answers;
  auto record = [&](bool ok) { answers.push_back(ok); };
  // With only a built-in image there is nothing to load: no handle comes back, and the callback
  // hears false although an image is shown. The next request is therefore number 0.
  EXPECT_EQ(Ext::SetTexture(tex_, TexturePath(builtIn), false, false, record), nullptr);
  EXPECT_EQ(tex_->mainTexture(), builtIn);
  Ext::SetTexture(tex_, TexturePath(Download("https://cdn/c.png", "c.png").downloadPath, builtIn), false, true, record);
  loader.Answer(0, false, nullptr);
  EXPECT_EQ(tex_->mainTexture(), builtIn);
  EXPECT_TRUE(tex_->enabled());
  // The first false comes from the path without a download, the second from the failed load.
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));

  // A built-in image set while a load runs is not replaced by its late answer.
  Ext::SetTexture(tex_, Download("https://cdn/d.png", "d.png"), false, false, record);
  Ext::SetTextureFromBuiltIn(tex_, builtIn, false, false);
  loader.Answer(1, true, std::make_shared<engine::Texture>(2, 2));
  EXPECT_EQ(tex_->mainTexture(), builtIn);

  // A destroyed widget gets nothing.
  Ext::SetTexture(tex_, Download("https://cdn/e.png", "e.png"), false, false, record);
  engine::Object::Destroy(tex_->gameObject());
  RunFrames(1);
  loader.Answer(2, true, std::make_shared<engine::Texture>(2, 2));
  // Still the two answers from before: neither the load replaced by the built-in image nor the one
  // of the destroyed widget has reported.
  EXPECT_EQ(answers.size(), 2u);
}

// Widths 100 and 50 with a gap of 10 make 160, so the pair spans -80 to 80: A covers -80 to 20 and
// B 30 to 80. Each expected position is where the pivot falls in that span: the middles -30 and
// 55, the left edges -80 and 30, the right edges 20 and 80. Only the horizontal side of the pivot
// matters.
TEST_F(WidgetExtensionTest, TwoWidgetsAreCentredSideBySide) {
  auto* a = MakeSprite(panel_->transform(), nullptr, "", {0, 0}, {100, 10}, "A");
  auto* b = MakeSprite(panel_->transform(), nullptr, "", {0, 0}, {50, 10}, "B");
  struct Case {
    UIWidget::Pivot pivot;
    float posA, posB;
  } cases[] = {
      {UIWidget::Pivot::Center, -30, 55},
      {UIWidget::Pivot::Left, -80, 30},
      {UIWidget::Pivot::BottomRight, 20, 80},
  };
  for (const Case& c : cases) {
    a->SetPivot(c.pivot);
    b->SetPivot(c.pivot);
    const auto r = Ext::CalculateCenterLeftRight(a, b, 10);
    EXPECT_FLOAT_EQ(r.posA, c.posA);
    EXPECT_FLOAT_EQ(r.posB, c.posB);
  }
}

}  // namespace
}  // namespace gn
