// The top bar: the screen-lock bits of the keys 7771 to 7775, the bar's
// visibility per scene, the counters' caps, the countdown text and how often
// it is formatted, and the consume animation's end under the touch lock.

#include "features/lobby/top_bar/top_view_control.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/ui/wait.h"
#include "data/asset/media_download.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "data/cdn/www_file.h"
#include "engine/core/rect_transform.h"
#include "engine/render/texture.h"
#include "features/account/player/profile.h"
#include "features/store/catalogue/currency_sprites.h"

namespace gn {
namespace {

// Adds the control directly and gives it a freshly built bar, without going through Instance. Open
// is left to the tests, so broadcasts reach the control only where a test calls it.
class TopViewControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::ManualEngine>(60);
    game_ = engine::GameObject::Create("Game");
    control_ = game_->AddComponent<TopViewControl>();
    control_->topView = TopView::Build(*game_);
  }
  void TearDown() override {
    // The control lets go of its receivers before its object is destroyed, and the engine goes
    // last because the objects live in it. The download flag is static and would otherwise carry
    // over into the next test.
    control_->Close();
    MediaDownload::SetIsResourceDownloadComplete(false);
    engine::Object::DestroyImmediate(game_);
    engine_.reset();
  }
  std::unique_ptr<engine::ManualEngine> engine_;
  engine::GameObject* game_ = nullptr;
  TopViewControl* control_ = nullptr;
};

TEST_F(TopViewControlTest, EachLockKeySetsItsOwnBitAndOtherKeysChangeNothing) {
  control_->Open();
  IntBoolTunnel::Notify(7771, true);
  IntBoolTunnel::Notify(7773, true);
  // 7771 sets 1 and 7773 sets 4, together 5; clearing 7771 must then leave the 4 alone.
  EXPECT_EQ(control_->ScreenLockFlags(), 5u);
  IntBoolTunnel::Notify(7771, false);
  EXPECT_EQ(control_->ScreenLockFlags(), 4u);
  IntBoolTunnel::Notify(7772, true);
  IntBoolTunnel::Notify(7774, true);
  IntBoolTunnel::Notify(7775, true);
  // The 4 still set, plus 2, 8 and 16, gives 30.
  EXPECT_EQ(control_->ScreenLockFlags(), 30u);
  // 7770 and 7776 lie just outside the range on either side, so only 7771 adds its 1 and makes 31.
  control_->OnScreenLocked(7770, true);
  control_->OnScreenLocked(7776, true);
  control_->OnScreenLocked(7771, true);
  EXPECT_EQ(control_->ScreenLockFlags(), 31u);
  EXPECT_TRUE(control_->IsScreenLocked());
  control_->Close();
  IntBoolTunnel::Notify(7771, false);  // no longer listened to
  // Close ends the listening but does not clear the bits: 31 stays.
  EXPECT_EQ(control_->ScreenLockFlags(), 31u);
}

// The profile button shows the picture of the path it is given (once the
// picture is had), and the empty face without one.
TEST_F(TopViewControlTest, TheProfileButtonShowsThePictureOfItsPath) {
  TopView* bar = control_->topView.get();
  bar->Show();
  ASSERT_TRUE(bar->profileFace);
  const std::string url = "http://cdn.test/face.png?1";
  WWWFile::ResultPtr held = WWWFile::LoadFrom_Ram_or_File_or_Location(
      WWWFile::TYPE::Texture, url, std::nullopt, std::nullopt, std::nullopt, WWWFile::OPTION_RAM_ONLY,
      WWWFile::ORDER::Default, nullptr);
  auto picture = std::make_shared<engine::Texture>(4, 4);
  // The picture is supplied by hand before the button asks for the address, so the face can be
  // checked straight after RefreshProfile without running a frame.
  held->data()->InternalComplete(picture, 0, 0);
  bar->RefreshProfile(url);
  EXPECT_EQ(bar->profileFace->face->texture(), picture);
  // Within the button, at the face's own size.
  const engine::Rect shown = dynamic_cast<engine::RectTransform*>(bar->profileFace->face->transform())->rect();
  EXPECT_FLOAT_EQ(shown.width, 50);
  EXPECT_FLOAT_EQ(shown.height, 50);
  bar->RefreshProfile("");
  EXPECT_EQ(bar->profileFace->face->texture(), bar->profileFace->faceTexture);
  // Our own hold is given up before the cache is emptied, so the picture does not remain for later
  // tests.
  held.reset();
  WWWFile::RemoveRamCacheAll();
}

TEST_F(TopViewControlTest, UpdateSceneShowsTheBarOnlyInItsScenes) {
  struct Row {
    SCENE_TYPE scene;
    bool shown;
  };
  // The lobby is expected hidden here because the download flag is still false; it gets its own
  // check after the loop.
  const Row rows[] = {{SCENE_TYPE::None, false},          {SCENE_TYPE::Entry, false},
                      {SCENE_TYPE::Title, false},         {SCENE_TYPE::Lobby, false},
                      {SCENE_TYPE::Inventory, true},      {SCENE_TYPE::CardBook, true},
                      {SCENE_TYPE::Help, false},          {SCENE_TYPE::SelectMusic, true},
                      {SCENE_TYPE::SelectMusicNova, true}, {SCENE_TYPE::IngameLoading, false},
                      {SCENE_TYPE::Ingame, false},        {SCENE_TYPE::Result, true}};
  // All rows run on one control, so the order tests hiding as well: CardBook leaves the bar shown,
  // and Help right after it must hide it.
  for (const Row& row : rows) {
    control_->UpdateScene(row.scene);
    EXPECT_EQ(control_->IsTopViewShown(), row.shown) << static_cast<int>(row.scene);
    EXPECT_EQ(control_->CurrentScene(), row.scene);
  }
  MediaDownload::SetIsResourceDownloadComplete(true);  // the lobby's bar waits for the downloads
  control_->UpdateScene(SCENE_TYPE::Lobby);
  EXPECT_TRUE(control_->IsTopViewShown());
}

// Each of the four counters shows its currency's picture beside its number.
TEST_F(TopViewControlTest, EachCounterShowsItsCurrency) {
  using Cash = PaymentCategoryControl::PaymentCash::TYPE;
  TopView& bar = *control_->topView;
  const std::pair<engine::Ref<engine::Text>*, Cash> counters[] = {{&bar.diamond, Cash::Diamond},
                                                                  {&bar.rhythmPoint, Cash::RhythmPoint},
                                                                  {&bar.vintreCoin, Cash::VintreCoin},
                                                                  {&bar.headphone, Cash::Headphone}};
  for (const auto& [text, currency] : counters) {
    SCOPED_TRACE(static_cast<int>(currency));
    ASSERT_TRUE(*text);
    // The picture is looked up as a sibling of the number, a child named "Icon" under the same
    // parent.
    engine::Transform* icon = (*text)->transform()->parent()->Find("Icon");
    ASSERT_NE(icon, nullptr);
    auto* image = icon->gameObject()->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite(), CurrencySprite(currency));
    // Two null sprites would pass the comparison above, so the sprite must also exist.
    EXPECT_NE(image->sprite(), nullptr);
  }
}

TEST(TopViewText, CountersShowTheirCapCommaGroupedAndTheCountdownTheWholeMinutes) {
  EXPECT_EQ(TopView::CappedText(10'000'000, TopViewControl::kDiamondCap), "9,999,999");
  EXPECT_EQ(TopView::CappedText(1'000'000'000, TopViewControl::kRhythmPointCap), "999,999,999");
  EXPECT_EQ(TopView::CappedText(100'000, TopViewControl::kHeadphoneCap), "99,999");
  EXPECT_EQ(TopView::CappedText(0, TopViewControl::kVintreCoinCap), "0");
  // 245,999 ms count as 245 whole seconds, 4 minutes and 5 seconds; the remaining 999 ms are
  // dropped.
  EXPECT_EQ(TopView::RemainingText((4 * 60 + 5) * 1000 + 999), "04:05");
  // Minutes run on past 59 and do not turn into hours.
  EXPECT_EQ(TopView::RemainingText(65 * 60 * 1000), "65:00");
  // A time already past reads as zero.
  EXPECT_EQ(TopView::RemainingText(-5), "00:00");
}

TEST_F(TopViewControlTest, TheCountdownIsFormattedOnlyWhenItsSecondChangesAndItsGroupBelowTheMaximum) {
  TopView* view = control_->View();
  view->Show();
  const int before = view->RemainingTimeFormatCount();
  int64_t left = 600'000;
  // 1000 / 60 is a whole-number division and gives 16, so the last of the 600 calls passes 600,000
  // - 599 * 16 = 590,416 ms. The whole seconds seen are 600 down to 590, eleven different values.
  for (int frame = 0; frame < 600; ++frame, left -= 1000 / 60) view->RefreshRemainingTime(left);
  EXPECT_EQ(view->RemainingTimeFormatCount() - before, 10 + 1);  // 600 s, then each of the ten seconds passed
  view->RefreshHeadphone(5, TopViewControl::kHeadphoneCap, true);
  EXPECT_TRUE(view->remainingTimeBase->activeSelf());
  // The count is 5 in both calls: the flag alone shows or hides the group.
  view->RefreshHeadphone(5, TopViewControl::kHeadphoneCap, false);
  EXPECT_FALSE(view->remainingTimeBase->activeSelf());
}

TEST_F(TopViewControlTest, TheConsumeAnimationEndsWithTheCappedCountMinusTheCostAndCallsBackOnce) {
  engine::GameObject* wait = engine::GameObject::Create("Wait");
  // The touch lock is counted on this component, so it has to exist before the animation starts.
  wait->AddComponent<Wait>();
  TopView* view = control_->View();
  view->Show();
  int calls = 0;
  // The cap comes before the cost: 150,000 is cut to 99,999 and minus 1 gives 99,998. Taking the
  // cost off first would leave 149,999 and show 99,999.
  control_->PlayConsumeTicket(150000, 1, [&] { ++calls; });
  int lockedFrames = 0;
  // Ends with the callback; the limit of 240 frames keeps an animation that never finishes from
  // hanging the test.
  for (int frame = 0; frame < 240 && calls == 0; ++frame) {
    // Checked before each frame runs, so the lock must already be held when PlayConsumeTicket
    // returns.
    EXPECT_GT(Wait::Instance()->LockCount(), 0) << "the touch lock held throughout, frame " << frame;
    engine::Engine::RunFrame();
    ++lockedFrames;
  }
  // Runs on for another 60 frames, so that a second callback would be counted.
  for (int frame = 0; frame < 60; ++frame) engine::Engine::RunFrame();
  EXPECT_EQ(calls, 1);
  EXPECT_GT(lockedFrames, 1) << "both clips play under the lock";
  EXPECT_EQ(Wait::Instance()->LockCount(), 0);
  EXPECT_EQ(view->headphone->text(), "99,998");
  engine::Object::DestroyImmediate(wait);
}

}  // namespace
}  // namespace gn
