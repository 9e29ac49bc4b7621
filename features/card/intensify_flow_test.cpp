// The intensify flow against the stand-in server, whose intensify and
// upgrade rows are scripted per test: the popup and its try button by the
// target, the attempts shown one at a time with the card rising level by
// level, OK acting only once a clip has stopped, the R card's score bar, the
// shortages before and after the request, and one completion on every path
// (the change reported however the popup closes once the server made it).

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <optional>
#include <thread>

#include "content/tool/content_builder.h"
#include "app/ui/kit/quarn_extension.h"
#include "engine/device/test_support.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "client/client.h"
#include "data/asset/asset_test_support.h"
#include "data/locale_control.h"
#include "devserver/card_module.h"
#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "engine/device/screen.h"
#include "engine/render/render_pipeline.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/card/card_intensify_popup.h"
#include "features/card/card_item.h"
#include "features/card/card_test_support.h"
#include "features/card/card_widget_templates.h"
#include "features/card/intensify_assist.h"
#include "features/card/inventory_control.h"

namespace gn {
namespace {

using A = IntensifyAssist;
using P = CardIntensifyPopup;
using R = A::RESULT;

// Fixture for the whole flow: Give puts cards on the server, Reload brings them to the client,
// Script fixes the next answer, and Start opens the try and hands back its popup. The order
// matters, since Start looks its cards up in the inventory that Reload filled.
class IntensifyFlowTest : public assettest::LoaderTest {
 protected:
  IntensifyFlowTest() { masterFolder_ = content::DefaultSourceFolder(); }
  void SetUp() override {
    LoaderTest::SetUp();
    Client::ResetForTests();
    Client::SetEndpoint(server_->GameUrl());
    Client::SetIsDecrypted(true);
    // The failures the flow handles come back to the request's callback.
    Client::registExceptionHandler([](const Client::Handle& h) {
      if (h->request.callback) h->request.callback(h);
    });
    player_ = server_->State().CreatePlayer();
    UserControl::Open(test::PlayerInDisplayLanguage());
    Client::SetUserObjectID(player_.objectId);
    Client::SetAccessToken(player_.accessToken);
    InventoryControl::ResetConfig();
    cardtest::OpenContentCatalogue();
    InventoryControl::ApplyConfig();
    // Well above the default price of 100 in Start, so only the tests that lower it meet a
    // shortage.
    UserControl::SetFreeRhythmPoint(100000);
    ViewControl::LocaleText = [](int32_t code) { return LocaleControl::GetString(code); };
    engine::Screen::SetSize(1136, 640);
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterCardWidgetTemplates();
    RegisterCardIntensifyPopupTemplates();
    // Both requests get the same scripted handler, so a test need not care which of the two its
    // target leads to; sent_ counts them together.
    for (const char* method : {"intensify", "upgrade"})
      server_->Commands().Add("CardInventory", method, [this](const devserver::CommandCall&) {
        ++sent_;
        devserver::CommandAnswer a;
        a.code = code_;
        // Only code 1000 carries a body; any other code is answered bare. An outcome of {0, 1, 0}
        // is joined to "0,1,0", with a comma put before each entry but the first.
        if (code_ == 1000) {
          std::string list;
          for (int32_t r : outcome_) list += (list.empty() ? "" : ",") + std::to_string(r);
          a.resultJson = R"({"intensifyResult":[)" + list + R"(],"card":)" + devserver::CardModule::CardJson(final_) +
                         R"(,"provide":null})";
        }
        return a;
      });
  }
  void TearDown() override {
    // A try left open by a failed assertion is ended first, while the popups, the catalogue and
    // the client it works with still stand.
    A::Close();
    Popup::CloseAll(true);
    Popup::Purge();
    ViewControl::LocaleText = nullptr;
    engine::Screen::Reset();
    InventoryControl::Close();
    cardtest::CloseCatalogue();
    InventoryControl::ResetConfig();
    UserControl::Close();
    Client::unregistExceptionHandlerAll();
    Client::ResetForTests();
    LoaderTest::TearDown();
  }

  // Adds a row on the server only and returns the id the server gave it; the client does not see
  // the card until Reload.
  int64_t Give(int32_t cardId, int32_t grade, int32_t level, int32_t score = 10, int32_t energy = 10) {
    return server_->Cards()
        .Add({0, player_.objectId, cardId, grade, level, score, energy, false, false, 0})
        .objectId;
  }
  // Fetches the list and opens the inventory with it. The assertion leaves only this helper, so on
  // a timeout the inventory stays unopened while the calling test goes on, already marked as
  // failed.
  void Reload() {
    bool done = false;
    InventoryControl::GetCardList([&](int32_t) { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    InventoryControl::Open();
  }
  // Runs engine frames until the condition holds or the frames are used up, testing it before each
  // frame and once more at the end. The short sleep leaves time for work outside the frame loop,
  // such as the server's answer. A condition that is constantly false simply runs the given number
  // of frames.
  bool RunUntil(const std::function<bool()>& done, int frames = 20000) {
    for (int i = 0; i < frames && !done(); ++i) {
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return done();
  }
  // Gives null once the card has left the inventory, which the tests use to see whether a material
  // was spent.
  InventoryControl::CardPtr Item(int64_t id) { return InventoryControl::FindToCardItem(id); }
  // The server's answer to the try: the outcome per attempt and the card after it.
  void Script(std::vector<int32_t> outcome, devserver::CardRow card, int32_t code = 1000) {
    // Call this before the try: the handler reads these members when the request arrives. The
    // owner is overwritten with the test's player, so the rows passed in can leave it 0.
    outcome_ = std::move(outcome);
    final_ = card;
    final_.owner = player_.objectId;
    code_ = code;
  }
  // Opens the flow and answers the popup it showed, if any.
  P* Start(int64_t target, std::vector<int64_t> materials, bool isEvent = false, int32_t price = 100) {
    A::Request request;
    request.target = Item(target);
    for (int64_t m : materials) request.materials.push_back(Item(m));
    request.isEvent = isEvent;
    request.price = price;
    request.powerupSprite = powerup_;
    request.ratingupSprite = ratingup_;
    // Cleared before Open, so calls_ and result_ speak of this run alone even when a test starts
    // several.
    result_.reset();
    calls_ = 0;
    // Switched on here because the flow is expected to end it once its popup has loaded, which the
    // first test checks.
    LoadingIndicator::Active();
    A::Open(std::move(request), [this](R r) {
      ++calls_;
      result_ = r;
    });
    // The popup opened by this run, once built (a closed one may still be
    // on its way out).
    auto opened = [] {
      Popup* pop = Popup::Focused();
      return pop && pop->IsOpened() && pop->IsStarted() ? pop : nullptr;
    };
    // Stops at a ready popup or at a completion, whichever comes first; a few more frames then let
    // the popup settle.
    RunUntil([&] { return opened() != nullptr || calls_ > 0; }, 300);
    RunUntil([] { return false; }, 3);
    // The popup is looked up again after those frames. A popup of another kind, such as the
    // shortage notice, fails the cast and gives null, just as no popup does.
    return dynamic_cast<P*>(opened());
  }
  // Tries and waits for the first attempt to show.
  void TryAndWait(P* popup) {
    // Returns at the first frame that shows a result, so its clip is normally still playing; use
    // WaitClip before tapping OK.
    popup->OnTry();
    ASSERT_TRUE(RunUntil([&] { return popup->State() == P::STATE::Result; }));
  }
  // Hands the click straight to the popup without a hit test, so it works even on a button that is
  // hidden; check Shown where that matters.
  void Tap(P* popup, const ButtonCache& button) { popup->OnClick(button.gameObject.get()); }
  void WaitClip(P* popup) {
    // A negative clip number means that nothing is playing.
    ASSERT_TRUE(RunUntil([&] { return popup->PlayingClip() < 0; }));
  }
  static bool Shown(const ButtonCache& b) { return b.gameObject && b.gameObject->activeSelf(); }

  devserver::PlayerRow player_;
  std::atomic<int> sent_{0};
  // One entry per attempt, 0 for a success and 1 for a failure.
  std::vector<int32_t> outcome_;
  devserver::CardRow final_;
  int32_t code_ = 1000;
  // Empty until the completion runs; calls_ beside it catches a completion that runs twice.
  std::optional<R> result_;
  int calls_ = 0;
  // Plain 4x4 pictures: the tests compare the sprite pointers, so the two need only be different
  // objects.
  std::shared_ptr<engine::Sprite> powerup_ = engine::Sprite::Create(
      std::make_shared<engine::Texture>(4, 4, std::vector<engine::Color32>(16, {60, 90, 160, 255})), {0, 0, 4, 4});
  std::shared_ptr<engine::Sprite> ratingup_ = engine::Sprite::Create(
      std::make_shared<engine::Texture>(4, 4, std::vector<engine::Color32>(16, {200, 120, 40, 255})), {0, 0, 4, 4});
};

TEST_F(IntensifyFlowTest, EachAttemptShowsInTurnAndTheCardRisesLevelByLevel) {
  const int64_t target = Give(111, 0, 2, 10, 10);
  const int64_t m1 = Give(121, 0, 1), m2 = Give(131, 0, 1), m3 = Give(121, 0, 2);
  Reload();
  // Two successes around one failure take the card from level 2 to the level 4 of the scripted
  // row. The 777 and 555 must not show before the last step, as the steps between use figures
  // worked out on the client.
  Script({0, 1, 0}, {target, 0, 111, 0, 4, 777, 555});
  P* popup = Start(target, {m1, m2, m3});
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->TitleString(), ViewControl::Text(A::kTitle));
  EXPECT_EQ(popup->State(), P::STATE::Arrow);
  EXPECT_EQ(popup->PlayingClip(), P::ANIM_ARROW);
  EXPECT_FALSE(LoadingIndicator::IsOne()) << "the indicator ends once the popup has loaded";

  popup->OnTry();
  EXPECT_EQ(popup->PlayingClip(), P::ANIM_STARTING);
  EXPECT_TRUE(popup->GetParam()->backBtnLock);
  ASSERT_TRUE(RunUntil([&] { return popup->State() == P::STATE::Result; }));
  EXPECT_EQ(sent_, 1);
  // The outcome 0, 1, 0 turns into true, false, true: in this list true stands for success.
  EXPECT_EQ(popup->ContextList(), (std::vector<bool>{true, false, true}));

  // The first success: level 3 with the midpoints of its stat-range row.
  const auto row3 = InventoryControl::CardItem(cardtest::Owned(0, 111, CardGrade::C, 3)).FindBalanceData();
  ASSERT_NE(row3, nullptr);
  const auto& shown = A::PrevCardItem();
  EXPECT_EQ(shown->Level(), 3);
  EXPECT_EQ(shown->Score(), (row3->minScore + row3->maxScore) / 2);
  EXPECT_EQ(shown->Energy(), (row3->minEnergy + row3->maxEnergy) / 2);
  EXPECT_EQ(popup->NewCard()->paramBuffer().level, 3);
  EXPECT_EQ(popup->Stat()->score->text(), std::to_string(shown->Score()));
  // The rise is counted from 10, the score the target had before the try.
  EXPECT_EQ(popup->Stat()->scoreRise->text(), "+" + std::to_string(shown->Score() - 10));
  EXPECT_EQ(popup->header->sprite(), popup->headerSprites[P::SPRITE_SUCCEED]);
  EXPECT_EQ(popup->PlayingClip(), P::ANIM_SUCCEED);
  EXPECT_TRUE(popup->IsNext());
  EXPECT_EQ(popup->BtnOkString(), ViewControl::Text(A::kNext));

  // OK does nothing while the clip plays.
  Tap(popup, popup->btnOk);
  // Index counts the attempts already shown: 1 after the first, 3 after the last. The ignored tap
  // must leave it at 1.
  EXPECT_EQ(popup->Index(), 1);
  EXPECT_TRUE(popup->IsOpened());
  WaitClip(popup);

  // The failure: still level 3, the sparkle off.
  Tap(popup, popup->btnOk);
  EXPECT_EQ(popup->Index(), 2);
  EXPECT_EQ(popup->header->sprite(), popup->headerSprites[P::SPRITE_FAILED]);
  EXPECT_EQ(popup->NewCard()->paramBuffer().level, 3);
  EXPECT_FALSE(popup->NewCard()->EffectVisible());
  EXPECT_EQ(popup->BtnOkString(), ViewControl::Text(A::kNext));
  WaitClip(popup);

  // The last success: the server's card.
  popup->OnBack();  // the back key acts as OK once the attempts show
  EXPECT_EQ(popup->Index(), 3);
  EXPECT_EQ(popup->NewCard()->paramBuffer().level, 4);
  EXPECT_EQ(popup->Stat()->score->text(), "777");
  EXPECT_EQ(popup->Stat()->energy->text(), "555");
  EXPECT_FALSE(popup->IsNext());
  EXPECT_EQ(popup->BtnOkString(), ViewControl::Text(A::kOk));
  // Showing the last attempt does not complete the flow; that takes one more OK after the clip has
  // stopped.
  EXPECT_EQ(calls_, 0);
  WaitClip(popup);
  Tap(popup, popup->btnOk);
  RunUntil([&] { return calls_ > 0; }, 100);
  EXPECT_EQ(calls_, 1);
  EXPECT_EQ(result_, R::Refresh);
  // The inventory now holds the server's card, and the material is gone from it.
  EXPECT_EQ(Item(target)->Level(), 4);
  EXPECT_EQ(Item(m1), nullptr);
}

// Closes the popup with X at three moments and checks that the result depends on whether the
// server made the change, not on what the player had seen of it.
TEST_F(IntensifyFlowTest, ClosingReportsTheChangeWheneverTheServerMadeIt) {
  struct Case {
    const char* when;
    bool tries, waitsForAnswer;
    R result;
  };
  const Case cases[] = {
      {"X before trying", false, false, R::None},
      {"X while the request is under way", true, false, R::Refresh},
      {"X on the first attempt", true, true, R::Refresh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    // New cards for each round, because a round that tries uses up its material.
    const int64_t target = Give(111, 0, 1);
    const int64_t m1 = Give(121, 0, 1);
    Reload();
    Script({0}, {target, 0, 111, 0, 2, 50, 50});
    // The fixture lives through all rounds, so the count is reset by hand; Start does not do it.
    sent_ = 0;
    P* popup = Start(target, {m1});
    ASSERT_NE(popup, nullptr);
    if (c.tries) popup->OnTry();
    if (c.waitsForAnswer) {
      ASSERT_TRUE(RunUntil([&] { return popup->State() == P::STATE::Result; }));
    }
    Tap(popup, popup->btnX);
    // Waits with the full frame allowance, since closing during the request completes only when
    // the answer is in. The 50 frames after it give a second, wrong completion time to show
    // itself.
    ASSERT_TRUE(RunUntil([&] { return calls_ > 0; }));
    RunUntil([] { return false; }, 50);
    EXPECT_EQ(calls_, 1);
    EXPECT_EQ(result_, c.result);
    EXPECT_EQ(sent_, c.tries ? 1 : 0);
    EXPECT_EQ(Item(m1) == nullptr, c.tries) << "the material is gone exactly when the server took it";
  }
}

TEST_F(IntensifyFlowTest, TheTryButtonAndTitleFollowTheTargetAndTheEvent) {
  // The targets differ in what decides the popup: an ordinary card at level 1, the same card at
  // level 5, which gets the upgrade texts, and one of grade 4, which gets the R texts and the R
  // popup.
  const int64_t plain = Give(111, 0, 1), top = Give(111, 0, 5), rCard = Give(111, 4, 1, 2000, 100);
  const int64_t m = Give(121, 0, 1);
  Reload();
  struct Case {
    int64_t target;
    bool event;
    bool eventButton;
    int32_t text, title;
    bool sparkle;
  };
  // The event button replaces the plain one only when an event runs and the target is not the
  // level 5 card. The sparkle needs the R card as well.
  const Case cases[] = {
      {rCard, true, true, A::kRatingup, A::kTitleR, true},
      {rCard, false, false, A::kRatingup, A::kTitleR, false},
      {top, true, false, A::kUpgrade, A::kTitleUpgrade, false},
      {top, false, false, A::kUpgrade, A::kTitleUpgrade, false},
      {plain, true, true, A::kPowerup, A::kTitle, false},
      {plain, false, false, A::kPowerup, A::kTitle, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target << (c.event ? " event" : ""));
    P* popup = Start(c.target, {m}, c.event);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->gameObject()->name().find("_R") != std::string::npos, c.target == rCard);
    EXPECT_EQ(popup->TitleString(), ViewControl::Text(c.title));
    EXPECT_EQ(Shown(popup->btnTryEvent.button), c.eventButton);
    EXPECT_EQ(Shown(popup->btnTry), !c.eventButton);
    const ButtonCache& b = c.eventButton ? popup->btnTryEvent.button : popup->btnTry;
    EXPECT_EQ(b.Text(), ViewControl::Text(c.text));
    if (c.eventButton) {
      EXPECT_EQ(b.Box()->sprite(), c.target == rCard ? ratingup_ : powerup_);
      EXPECT_EQ(popup->btnTryEvent.sparkle->activeSelf(), c.sparkle);
    }
    // Closing before a try spends nothing, so one material serves all the rounds and no request
    // may have been sent at the end.
    Tap(popup, popup->btnX);
    RunUntil([&] { return calls_ > 0; }, 100);
    EXPECT_EQ(result_, R::None);
  }
  EXPECT_EQ(sent_, 0);
}

TEST_F(IntensifyFlowTest, AnRCardsScoreBarFollowsTheRiseAcrossItsTier) {
  const int32_t min = InventoryControl::MinRCardScore(), range = InventoryControl::MaxRCardTierRange();
  // Worked example with a minimum of 1000 and a range of 1000: before is 1998 and after is 2500,
  // so the rise reads +502. The bar starts at 998/1000 in tier 1, runs over into tier 2 and stops
  // at 500/1000.
  ASSERT_GT(range, 0);
  // From the top of tier 1 to the middle of tier 2.
  const int32_t before = min + range - 2, after = min + range + range / 2;
  const int64_t target = Give(111, 4, 1, before, 100);
  const int64_t m = Give(121, 0, 1);
  Reload();
  Script({0}, {target, 0, 111, 4, 2, after, 120});
  P* popup = Start(target, {m});
  ASSERT_NE(popup, nullptr);
  TryAndWait(popup);
  CardStatInfoView* stat = popup->Stat();
  EXPECT_TRUE(stat->IsAnimating());
  EXPECT_EQ(popup->ScoreTier(), 1);
  EXPECT_EQ(stat->scoreRise->text(), "+" + std::to_string(after - before));
  // Read before another frame runs, while the bar still stands at the old score; a frame in
  // between could move it past the tolerance.
  const float startBar = stat->scoreGauge->Value();
  EXPECT_NEAR(startBar, static_cast<float>(range - 2) / static_cast<float>(range), 1e-4);
  ASSERT_TRUE(RunUntil([&] { return !stat->IsAnimating(); }, 5000));
  EXPECT_EQ(popup->ScoreTier(), 2);
  EXPECT_NEAR(stat->scoreGauge->Value(), static_cast<float>(range / 2) / static_cast<float>(range), 1e-3);
}

TEST_F(IntensifyFlowTest, ShortagesBeforeAndAfterTheRequest) {
  const int64_t target = Give(111, 0, 1);
  const int64_t m = Give(121, 0, 1);
  Reload();

  // Before: the shortage popup, then NotEnough; nothing is sent.
  UserControl::SetFreeRhythmPoint(50);
  P* popup = Start(target, {m}, false, 100);
  EXPECT_EQ(popup, nullptr);
  ASSERT_NE(Popup::Focused(), nullptr);
  EXPECT_EQ(calls_, 0);
  Popup::Focused()->OnOk();
  RunUntil([&] { return calls_ > 0; }, 100);
  EXPECT_EQ(result_, R::NotEnough);
  EXPECT_EQ(sent_, 0);

  // After: the server refuses; the intensify popup hides behind the shortage
  // popup and then closes with None.
  UserControl::SetFreeRhythmPoint(100000);
  Script({}, {}, -6004);
  popup = Start(target, {m});
  ASSERT_NE(popup, nullptr);
  popup->OnTry();
  // Two popups are open at this point, so the notice is found by skipping the intensify popup.
  auto other = [&]() -> Popup* {
    for (Popup* pop : Popup::Opened())
      if (pop && pop != popup && pop->IsOpened()) return pop;
    return nullptr;
  };
  ASSERT_TRUE(RunUntil([&] { return other() != nullptr; }));
  EXPECT_EQ(calls_, 0);
  EXPECT_TRUE(QuarnExtension::IsHideTransform(popup->contentsBase->transform()))
      << "the intensify popup hides behind the shortage popup";
  other()->OnOk();
  RunUntil([&] { return calls_ > 0; }, 200);
  EXPECT_EQ(calls_, 1);
  // Unlike the first shortage this one ends with None, and the material is still there because the
  // server changed nothing.
  EXPECT_EQ(result_, R::None);
  EXPECT_FALSE(popup->IsOpened());
  EXPECT_NE(Item(m), nullptr);
}


// The popup drawn headless at the reference size, as the player sees it:
// the target and its material before the try, a success and a failure, and
// the R popup during an event. The pictures land in the build tree.
class IntensifyPopupScreenshotTest : public IntensifyFlowTest {
 protected:
  void SetUp() override {
    // The pipeline is reset before the base set-up, and the headless device goes in after it.
    // TearDown runs the other way round, so the popups are gone before the pipeline is reset.
    engine::RenderPipeline::Reset();
    IntensifyFlowTest::SetUp();
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(1136, 640));
  }
  void TearDown() override {
    IntensifyFlowTest::TearDown();
    engine::RenderPipeline::Reset();
  }
  void Shot(const std::string& name) {
    // A few frames first, so that changes made just before the call are in the picture that is
    // read back.
    for (int i = 0; i < 3; ++i) engine::Engine::RunFrame();
    const std::filesystem::path dir = engine::devtest::ScreenshotFolder();
    std::filesystem::create_directories(dir);
    auto shot = engine::RenderPipeline::device()->ReadPixels();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->SavePNG((dir / name).string())) << (dir / name);
  }
};

TEST_F(IntensifyPopupScreenshotTest, BeforeTheTryASuccessAFailureAndTheRPopup) {
  const int64_t target = Give(111, 0, 2, 10, 10);
  const int64_t m1 = Give(121, 0, 1), m2 = Give(131, 0, 1), m3 = Give(121, 0, 2);
  const int64_t rCard = Give(111, 4, 1, InventoryControl::MinRCardScore() + 10, 100);
  Reload();
  Script({0, 1}, {target, 0, 111, 0, 3, 300, 200});
  P* popup = Start(target, {m1, m2});
  ASSERT_NE(popup, nullptr);
  RunUntil([] { return false; }, 300);
  Shot("intensify_popup_ready.png");
  TryAndWait(popup);
  WaitClip(popup);
  Shot("intensify_popup_success.png");
  Tap(popup, popup->btnOk);
  WaitClip(popup);
  Shot("intensify_popup_failure.png");
  Tap(popup, popup->btnOk);
  ASSERT_TRUE(RunUntil([&] { return calls_ > 0; }, 200));

  const int32_t range = InventoryControl::MaxRCardTierRange();
  // The second try uses m3, because the first has already spent m1 and m2.
  Script({0}, {rCard, 0, 111, 4, 2, InventoryControl::MinRCardScore() + range + 40, 130});
  popup = Start(rCard, {m3}, true);
  ASSERT_NE(popup, nullptr);
  RunUntil([] { return false; }, 300);
  Shot("intensify_popup_r_event.png");
  TryAndWait(popup);
  RunUntil([] { return false; }, 1600);  // the score bar halfway through its rise
  Shot("intensify_popup_r_success.png");
}

}  // namespace
}  // namespace gn
