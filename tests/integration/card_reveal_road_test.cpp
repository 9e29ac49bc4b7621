// The card reveal on the player's road, headless on the manual clock against
// the stand-in server run as its own process: a returning player's 30 cards
// come as reward delivery opens a pack of 30, with the pack's icon, and are
// driven through touches at the on-screen centres of the named objects: the
// sealed pack, its opening, three groups of ten, the equip choice and OK.
// The sounds are heard in the null audio device's mix by their tones, and the
// last group's photos and frames are probed on the screen. A single R card in
// the choice state follows, with its effect. Screenshots go to
// road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "content/tool/builtin_media.h"
#include "engine/audio/audio_output.h"
#include "engine/core/rect_transform.h"
#include "engine/native/native_glue.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "data/extra_resource_control.h"
#include "data/asset/asset_control.h"
#include "features/card/card_item.h"
#include "features/card/inventory_control.h"
#include "features/card_book/card_get_popup.h"
#include "features/reward/card_reveal_opener.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

// The screen point at (u, v) of an object's rect, from its lower left corner.
std::optional<engine::Vector2> ScreenPoint(const engine::GameObject& object, float u, float v) {
  const auto* rect = object.GetComponent<engine::RectTransform>();
  const auto* canvas = object.GetComponentInParent<engine::Canvas>();
  if (rect == nullptr || canvas == nullptr) return std::nullopt;
  engine::Vector3 c[4];
  rect->GetWorldCorners(c);
  const engine::Vector3 at{c[0].x + (c[2].x - c[0].x) * u, c[0].y + (c[2].y - c[0].y) * v, c[0].z};
  const engine::Canvas* root = canvas->rootCanvas() ? canvas->rootCanvas() : canvas;
  const engine::Vector3 screen = engine::CanvasViewCamera(*root).WorldToScreenPoint(at);
  return engine::Vector2{screen.x, screen.y};
}

bool Near(engine::Color32 a, engine::Color32 b, int tolerance = 24) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The level of a tone of `hz` in the first channel of the captured mix, one
// value every 50 ms for the 200 ms from there: the Goertzel filter over a
// Hann window, narrow enough to tell apart the sample sounds' tones, which lie
// 20 Hz apart.
std::vector<double> ToneLevels(const std::vector<float>& mix, int channels, int rate, double hz) {
  const size_t window = static_cast<size_t>(rate / 5), hop = static_cast<size_t>(rate / 20);
  const size_t frames = mix.size() / static_cast<size_t>(channels);
  const double k = 2.0 * std::cos(2.0 * M_PI * hz / rate);
  std::vector<double> level;
  for (size_t start = 0; start + window <= frames; start += hop) {
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < window; ++i) {
      const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(window));
      const double s0 = hann * mix[(start + i) * static_cast<size_t>(channels)] + k * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    level.push_back(4.0 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - k * s1 * s2)) / static_cast<double>(window));
  }
  return level;
}

class CardRevealRoad : public integration::LobbyRoad {
 protected:
  CardRevealRoad() : LobbyRoad("gn_card_reveal") {}

  static CardGetPopup* Reveal() {
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<CardGetPopup*>(p); c && c->IsOpened()) return c;
    return nullptr;
  }
  // Opens the card-get popup as the delivery's reveal opener does, and keeps
  // its answer.
  void Open(const ProvideControl::CardReveal& reveal) {
    ViewControl::OpenPopup(CardGetPopup::kName, MakeCardGetParams(reveal), [this](Popup*, Popup::Result& r) {
      const auto* result = dynamic_cast<const CardGetPopup::Result*>(&r);
      answered_ = true;
      equipped_ = result && result->isEquip;
    });
  }
  bool answered_ = false, equipped_ = false;
};

TEST_F(CardRevealRoad, APackOfThirtyComesInThreeGroupsAndItsEquipChoiceIsReported) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(InventoryControl::Cards().Count(), 30) << "the tutorial's pack";
  // The sounds the popup asks for, in order, on their way to the game's player.
  std::vector<std::string> sounds;
  std::vector<int64_t> askedAt;  // the null audio device's frame at each request
  const auto play = Popup::PlaySound;
  Popup::PlaySound = [&sounds, &askedAt, play](std::string_view name) {
    sounds.emplace_back(name);
    askedAt.push_back(engine::NullAudioDevice().FramesConsumed());
    if (play) play(name);
  };

  ProvideControl::CardReveal reveal;
  for (const auto& card : InventoryControl::Cards()) reveal.cards.push_back(card);
  reveal.itemType = ProvideControl::CardReveal::ItemType::Normal;
  reveal.iconPath = ExtraResourceControl::FindPath(802);
  reveal.message = "30 cards";
  ASSERT_TRUE(reveal.iconPath) << "the normal pack of 30's icon";
  // What the null audio device mixes from here to the end of the reveal.
  engine::NullAudioOutput& device = engine::NullAudioDevice();
  const int rate = device.Format().sampleRate > 0 ? device.Format().sampleRate : 48000;
  const int channels = device.Format().channels > 0 ? device.Format().channels : 2;
  device.StartCapture(int64_t{rate} * 60);
  Open(reveal);
  // The sealed pack takes its picture and then its touch prompt once the
  // picture's load has answered: the player waits for the prompt.
  ASSERT_TRUE(Then("wait OpenCardPackNormal/Pack 600")) << Where();
  ASSERT_TRUE(Reveal());
  const int64_t shownAt = engine::Host::FramesRun();
  ASSERT_TRUE(Until([&] {
    CardGetPopup* shown = Reveal();
    const engine::Text* touch = shown ? shown->openCardPackNormal.touchLabel.get() : nullptr;
    return (touch && !touch->text().empty()) || engine::Host::FramesRun() - shownAt > 600;
  }));
  ASSERT_TRUE(Reveal()->openCardPackNormal.touchLabel);
  ASSERT_FALSE(Reveal()->openCardPackNormal.touchLabel->text().empty()) << "the sealed pack's prompt";
  ASSERT_TRUE(Then(R"(
frames 40
shot 01_sealed_pack.png
tap OpenCardPackNormal/Pack
frames 95
shot 02_first_group_half_in.png
)")) << Where();
  CardGetPopup* popup = Reveal();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->State(), CardGetPopup::STATE::Card10X);
  EXPECT_EQ(popup->CurrentIndex(), 10);
  // Each group's next button, once its cards have come in.
  const auto groupIn = [&] { return popup->CurrentGroup() && popup->CurrentGroup()->IsDone(); };
  for (int32_t next : {20, 30}) {
    ASSERT_TRUE(Until(groupIn));
    EXPECT_TRUE(popup->IsNext());
    ASSERT_TRUE(Then("frames 10\ntap Card10X/BtnOk")) << Where();
    ASSERT_TRUE(Until([&] { return popup->CurrentIndex() == next; })) << next;
  }
  ASSERT_TRUE(Until(groupIn));
  EXPECT_FALSE(popup->IsNext());
  ASSERT_TRUE(Until([&] { return popup->MessageShown(); }));
  ASSERT_TRUE(Then(R"(
frames 20
shot 03_last_group.png
)")) << Where();
  // Probed as the player sees the last group: each photo's plain part shows
  // its sample picture's own colour (not the fallback texture), and each
  // frame's border its grade's colour from the frame picture.
  {
    const std::shared_ptr<engine::Texture> frame = engine::RenderPipeline::device()->ReadPixels();
    ASSERT_TRUE(frame);
    const AppearCardGroupView* group = popup->CurrentGroup();
    ASSERT_NE(group, nullptr);
    int probed = 0;
    for (const AppearCardUnitView& unit : group->unitCards) {
      CardLargeView* card = unit.card.get();
      if (card == nullptr || !card->gameObject()->activeInHierarchy()) continue;
      SCOPED_TRACE(card->gameObject()->name());
      engine::RawImage* photo = card->photo.get();
      ASSERT_NE(photo, nullptr);
      const std::shared_ptr<engine::Texture>& picture = photo->texture();
      ASSERT_TRUE(picture);
      EXPECT_NE(picture, card->photoTexture) << "the sample photo, not the fallback";
      // To the right of the label, above the artist's name strip.
      const auto at = ScreenPoint(*photo->gameObject(), 0.92f, 0.38f);
      ASSERT_TRUE(at);
      const engine::Color32 want =
          picture->GetPixel(static_cast<int>(0.92f * picture->width()), static_cast<int>(0.38f * picture->height()));
      const engine::Color32 got = frame->GetPixel(static_cast<int>(at->x), static_cast<int>(at->y));
      EXPECT_TRUE(Near(got, want)) << "photo " << int(got.r) << "," << int(got.g) << "," << int(got.b) << " want "
                                   << int(want.r) << "," << int(want.g) << "," << int(want.b);
      engine::RawImage* tier = card->tier.get();
      ASSERT_NE(tier, nullptr);
      const std::shared_ptr<engine::Texture>& border = tier->texture();
      ASSERT_TRUE(border);
      EXPECT_NE(border, card->tierTexture) << "the grade's frame picture, not the fallback";
      // The frame's left border at mid height: the first opaque column.
      const int y = border->height() / 2;
      int x = 0;
      while (x < border->width() / 4 && border->GetPixel(x, y).a < 250) ++x;
      const engine::Color32 edge = border->GetPixel(x + 1, y);
      ASSERT_GE(edge.a, 250) << "an opaque border";
      const auto on = ScreenPoint(*tier->gameObject(), (static_cast<float>(x) + 1.5f) / static_cast<float>(border->width()), 0.5f);
      ASSERT_TRUE(on);
      const engine::Color32 seen = frame->GetPixel(static_cast<int>(on->x), static_cast<int>(on->y));
      EXPECT_TRUE(Near(seen, edge)) << "frame " << int(seen.r) << "," << int(seen.g) << "," << int(seen.b) << " want "
                                    << int(edge.r) << "," << int(edge.g) << "," << int(edge.b);
      ++probed;
    }
    EXPECT_EQ(probed, 10);
  }
  ASSERT_TRUE(Then(R"(
tap Card10X/BtnEquip
frames 10
tap Card10X/BtnOk
frames 30
)")) << Where();
  ASSERT_TRUE(Until([&] { return answered_; }));
  EXPECT_TRUE(equipped_) << "the equip choice reaches the delivery";
  EXPECT_EQ(Reveal(), nullptr);

  // Opening, wind, card and equip, in that order.
  const auto at = [&](std::string_view name) {
    for (size_t i = 0; i < sounds.size(); ++i)
      if (sounds[i].find(name) != std::string::npos) return static_cast<int>(i);
    return -1;
  };
  EXPECT_GE(at(AssetControl::SOUND_OPENNORMAL), 0);
  EXPECT_GT(at(AssetControl::SOUND_RECIVEWIND), at(AssetControl::SOUND_OPENNORMAL));
  EXPECT_GT(at(AssetControl::SOUND_CARDRECIEVE), at(AssetControl::SOUND_RECIVEWIND));
  EXPECT_GT(at(AssetControl::SOUND_EQUIP), at(AssetControl::SOUND_CARDRECIEVE));
  // And heard: each sound's own tone is silent in the null audio device's
  // mix until the sound is first asked for and sounds within 0.3 s of it.
  const std::vector<float> mix = device.Captured();
  for (const char* name : {AssetControl::SOUND_OPENNORMAL, AssetControl::SOUND_RECIVEWIND,
                           AssetControl::SOUND_CARDRECIEVE, AssetControl::SOUND_EQUIP}) {
    SCOPED_TRACE(name);
    const double hz = content::BuiltInSoundToneHz(std::string("soundfx/") + name);
    ASSERT_GT(hz, 0);
    const int first = at(name);
    ASSERT_GE(first, 0);
    const double asked = static_cast<double>(askedAt[static_cast<size_t>(first)] - device.CaptureStart()) / rate;
    const std::vector<double> level = ToneLevels(mix, channels, rate, hz);
    double before = 0, after = 0;
    for (size_t i = 0; i < level.size(); ++i) {
      const double start = static_cast<double>(i) / 20.0;
      if (start + 0.2 < asked) before = std::max(before, level[i]);
      if (start >= asked - 0.1 && start <= asked + 0.3) after = std::max(after, level[i]);
    }
    EXPECT_GT(after, 0.01) << "never reached the audio output (asked at " << asked << " s)";
    EXPECT_LT(before, after / 3) << "sounding before it was asked for";
  }

  // One R card in the choice state, with its effect.
  ProvideControl::CardReveal one;
  ASSERT_TRUE(*InventoryControl::Cards().begin());
  auto r = std::make_shared<InventoryControl::CardItem>(**InventoryControl::Cards().begin());
  r->SetGrade(CardGrade::R);
  one.cards.push_back(r);
  auto params = MakeCardGetParams(one);
  params->state = OpenCardOneView::STATE::Select;
  answered_ = false;
  ViewControl::OpenPopup(CardGetPopup::kName, params, [this](Popup*, Popup::Result&) { answered_ = true; });
  // The choice state skips the sealed card: the card comes at once.
  ASSERT_TRUE(Then(R"(
wait Card1X/0 600
frames 60
shot 04_single_r_select.png
)")) << Where();
  popup = Reveal();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->State(), CardGetPopup::STATE::Card1X);
  Popup::PlaySound = play;
  EXPECT_TRUE(std::filesystem::exists(shots_ / "04_single_r_select.png"));
}

}  // namespace
}  // namespace gn
