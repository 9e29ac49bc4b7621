// The card-pack preview drawn headless over the sample catalogue as the
// player sees it: icon, title and description, the emblem menu with the
// all-cards entry chosen, and the cards in group and theme sections; then one
// group chosen. The frames are written beside the test binary for a look.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/device/screen.h"
#include "engine/device/test_support.h"
#include "engine/render/render_pipeline.h"
#include "engine/ui/selectable.h"
#include "features/card/card_widget_templates.h"
#include "features/card_book/card_pack_preview_assist.h"
#include "features/reward/reward_test_support.h"

namespace gn {
namespace {

constexpr int kWidth = 1136, kHeight = 640;

class CardPackPreviewScreenshotTest : public rewardtest::RewardWorld {
 protected:
  void SetUp() override {
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    engine::Screen::SetSize(kWidth, kHeight);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(kWidth, kHeight));
    RewardWorld::SetUp();
    RegisterCardWidgetTemplates();
    RegisterCardPackPreviewPopupTemplate();
  }
  void TearDown() override {
    CardPackPreviewAssist::Close();
    RewardWorld::TearDown();
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
  }
  static CardPackPreviewPopup* Shown() {
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<CardPackPreviewPopup*>(p); c && c->IsOpened()) return c;
    return nullptr;
  }
  std::shared_ptr<engine::Texture> Shot(const std::string& name) {
    Frame(30);
    auto shot = engine::RenderPipeline::device()->ReadPixels();
    const auto path = engine::devtest::ScreenshotFolder() / name;
    EXPECT_TRUE(shot && shot->SavePNG(path.string())) << path;
    return shot;
  }
};

TEST_F(CardPackPreviewScreenshotTest, AllCardsThenOneGroup) {
  CardPackPreviewAssist::Open(nullptr, 0, 6001, [](bool) {});
  for (int i = 0; i < 600 && !Shown(); ++i) Frame();
  CardPackPreviewPopup* pop = Shown();
  ASSERT_NE(pop, nullptr);
  auto all = Shot("card_pack_preview_all.png");
  // The chosen all-cards entry's picture in the menu (pale yellow), at the
  // left end of the menu band (origin bottom left).
  const engine::Color32 menu = all->GetPixel(197, 490);
  EXPECT_GT(menu.r, 150);
  EXPECT_GT(menu.g, 150);

  pop->MenuObjects()[2]->GetComponent<engine::Toggle>()->SetIsOn(true);
  Shot("card_pack_preview_group.png");
  EXPECT_EQ(pop->ItemObjects().size(), 12u);
}

}  // namespace
}  // namespace gn
