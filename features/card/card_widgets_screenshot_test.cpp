// The card widgets drawn headless through the renderer, as a player sees
// them: a row of small cells of every grade with their marks, a large S card
// with its frame, stars, emblem, names and background, an R card with its
// number, the stat bars and the theme steps. Pictures come from the loopback
// CDN; pixel probes find the pictures' colours, not the default textures.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "data/cdn/cdn_test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/device/screen.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_test_util.h"
#include "engine/scene/resources.h"
#include "engine/ui/ui_builder.h"
#include "features/card/card_stat_info_view.h"
#include "features/card/card_view.h"
#include "features/card/card_widget_templates.h"

namespace gn {
namespace {

using N = CardWidgetTemplateNames;
using engine::Color32;
namespace ui = engine::ui;

constexpr int kWidth = 852, kHeight = 480;  // three quarters of the reference size

class CardWidgetsScreenshotTest : public cdntest::CdnTest {
 protected:
  void SetUp() override {
    CdnTest::SetUp();
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    engine::Screen::SetSize(kWidth, kHeight);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(kWidth, kHeight));
    RegisterCardWidgetTemplates();
    root_ = engine::GameObject::Create("Canvas");
    ui::MakeCanvasRoot(*root_);
    ui::MakeImage(*root_, "Back", ui::Place::Fill(), ui::Look::Of(engine::Color(0.08f, 0.08f, 0.12f, 1)));
  }
  void TearDown() override {
    engine::Object::DestroyImmediate(root_);
    engine::RenderPipeline::Reset();
    engine::Screen::Reset();
    CdnTest::TearDown();
  }
  template <class T>
  T* Make(const char* name, engine::Vector2 at) {
    engine::GameObject* made = engine::Object::Instantiate(engine::Resources::Load(name), root_->transform());
    made->SetActive(true);
    static_cast<engine::RectTransform*>(made->transform())->SetAnchoredPosition(at);
    return made->GetComponent<T>();
  }
  // A picture in one colour with a darker band across its lower third.
  CardView::PathPtr Picture(const std::string& name, int w, int h, Color32 c, bool clearInside = false) {
    std::vector<Color32> px(static_cast<size_t>(w * h), c);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Color32& p = px[static_cast<size_t>(y * w + x)];
        const bool edge = x < 5 || y < 5 || x >= w - 5 || y >= h - 5;
        if (clearInside && !edge) p = {0, 0, 0, 0};
        if (!clearInside && y > h / 6 && y < h / 3) p = {static_cast<uint8_t>(c.r / 2), static_cast<uint8_t>(c.g / 2),
                                                         static_cast<uint8_t>(c.b / 2), 255};
      }
    const std::vector<uint8_t> png = engine::Texture(w, h, px).EncodeToPNG();
    Serve(name, std::string(png.begin(), png.end()));
    return std::make_shared<WWWFile::DownloadPath>(WWWFile::TYPE::Texture, Url(name));
  }
  void Settle() {
    for (int i = 0; i < 600; ++i) {
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  // The pixel at canvas-reference coordinates (1136 × 640, origin bottom left).
  static Color32 Probe(const engine::Texture& shot, float x, float y) {
    return shot.GetPixel(static_cast<int>(x * kWidth / 1136.0f), static_cast<int>(y * kHeight / 640.0f));
  }
  engine::GameObject* root_ = nullptr;
};

TEST_F(CardWidgetsScreenshotTest, SmallCellsLargeCardsAndStats) {
  const Color32 photos[5] = {{60, 170, 90, 255}, {70, 110, 200, 255}, {200, 80, 120, 255}, {210, 160, 50, 255},
                             {150, 80, 200, 255}};
  const Color32 frames[5] = {{150, 150, 150, 255}, {70, 150, 230, 255}, {230, 70, 90, 255}, {240, 190, 40, 255},
                             {200, 90, 240, 255}};
  std::vector<CardSmallView*> cells;
  for (int grade = 0; grade < 5; ++grade) {
    auto* cell = Make<CardSmallView>(N::kCardSmall, {-480.0f + grade * 104, 200});
    CardSmallView::Params& p = cell->GetParam();
    p.photoPath = Picture("s" + std::to_string(grade) + ".png", 92, 130, photos[grade]);
    p.tierPath = Picture("fs" + std::to_string(grade) + ".png", 92, 130, frames[grade], true);
    p.tier = grade;
    p.isRCard = grade == 4;
    p.maxLevel = grade == 4 ? 50 : 5;
    p.level = grade == 4 ? 42 : grade + 1;
    p.isGray = false;
    p.isEquip = grade == 0;
    p.isNew = grade == 1;
    p.isLock = grade == 2;
    cell->RefreshWithMark(&p);
    cells.push_back(cell);
  }
  // An empty slot with the default picture and frame.
  auto* emptySlot = Make<CardSmallView>(N::kCardSmall, {40, 200});
  CardSmallView::Params& e = emptySlot->GetParam();
  e.tier = 5;
  emptySlot->RefreshWithMark(&e);

  auto* large = Make<CardLargeView>(N::kCardLarge, {-250, -110});
  CardLargeView::Params& l = large->GetParam();
  l.photoPath = Picture("l3.png", 226, 318, photos[3]);
  l.tierPath = Picture("fl3.png", 226, 318, frames[3], true);
  l.emblemPath = Picture("emblem.png", 64, 64, {240, 240, 240, 255});
  l.themePath = Picture("theme.png", 120, 30, {40, 40, 40, 255});
  l.artistPath = Picture("artist.png", 180, 30, {255, 255, 255, 255});
  l.backgroundPath = Picture("bg.png", 226, 318, {30, 30, 60, 255});
  l.tier = 3;
  l.level = 4;
  l.maxLevel = 5;
  l.useReflection = true;
  large->Refresh(&l);

  auto* rcard = Make<CardLargeView>(N::kCardLarge, {40, -110});
  CardLargeView::Params& r = rcard->GetParam();
  r.photoPath = Picture("l4.png", 226, 318, photos[4]);
  r.tierPath = Picture("fl4.png", 226, 318, frames[4], true);
  r.tier = 4;
  r.isRCard = true;
  r.level = 42;
  r.maxLevel = 50;
  rcard->Refresh(&r);
  rcard->ShowSelectEffect();

  auto* stats = Make<CardStatInfoView>(N::kCardStatInfo, {360, 60});
  CardStatInfoView::Params& s = stats->GetParam();
  s.score = 640;
  s.energy = 410;
  s.maxCardScore = 1000;
  s.maxCardEnergy = 600;
  stats->Refresh(&s);
  stats->RefreshRise(&s, 120, 0);
  auto* theme = Make<CardThemeInfoView>(N::kCardThemeInfo, {360, -80});
  CardThemeInfoView::Params& t = theme->GetParam();
  t.memberCount = 5;
  t.themeValues = {5, 10, 20};
  t.themeLevel = 2;
  theme->Refresh(t);

  // Every picture in, however slow the loopback is under load.
  ASSERT_TRUE(RunUntil([&] {
    for (CardSmallView* cell : cells)
      if (!cell->PhotoVisible() || !cell->TierVisible()) return false;
    return large->EmblemVisible() && large->ArtistNameVisible() && large->ThemeNameVisible() &&
           large->BackgroundVisible() && large->TierVisible() && rcard->TierVisible() && rcard->PhotoVisible();
  }));
  Settle();
  // Stop the looping effects at a fixed point so that the picture is the same every run.
  for (CardView* card : std::vector<CardView*>{large, rcard}) card->HideReflection();
  rcard->effect->Stop();
  rcard->selectEffect->Stop();
  rcard->halo->Stop();
  engine::Engine::RunFrame();

  auto shot = engine::RenderPipeline::device()->ReadPixels();
  // The first cell's photo (upper part, above its band) and the S card's frame edge.
  const Color32 photo = Probe(*shot, 568 - 480, 320 + 200 + 40);
  EXPECT_NEAR(photo.g, 170, 12) << "the card's own picture, not the default";
  const Color32 frame = Probe(*shot, 568 - 250 - 111, 320 - 110);
  EXPECT_NEAR(frame.r, 240, 12);
  EXPECT_NEAR(frame.g, 190, 12) << "the S frame's colour at the large card's edge";
  engine::render_test::ExpectMatchesReference(*shot,
                                              engine::render_test::ReferencePath(__FILE__, "card_widgets.png"));
}

}  // namespace
}  // namespace gn
