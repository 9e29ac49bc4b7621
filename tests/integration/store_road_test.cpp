// The store on the player's road, headless on the manual clock against the
// stand-in server run as its own process: a returning player opens the store
// from the lobby's button on its recommended tab, buys the row priced in
// rhythm points through the confirmation, the reward popups and the success
// notice, sees its count go down on the row and in the server's rows, meets
// a shortage that leads to the rhythm-point tab, and closes back to the
// lobby, through touches at the on-screen centres of the named objects.
// The top bar's counters open the store on their own tabs.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "engine/device/preferences.h"
#include "features/settings/help/help_assist.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/store/catalogue/recommend_store_control.h"
#include "features/store/store_assist.h"
#include "features/store/store_control.h"
#include "features/store/store_popup.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

using TYPE = StorePopup::TYPE;

class StoreRoad : public integration::LobbyRoad {
 protected:
  StoreRoad() : LobbyRoad("gn_store_road") {}

  static StorePopup* Store() {
    StoreAssist* a = StoreAssist::Instance();
    return a ? a->storePopup() : nullptr;
  }
  // The shown texts of the store's visible objects.
  static bool StoreShows(const std::string& text) {
    StorePopup* store = Store();
    if (!store) return false;
    for (engine::Text* t : store->gameObject()->GetComponentsInChildren<engine::Text>())
      if (t->text() == text) return true;
    return false;
  }
  static FullHelpPopup* FullHelp() {
    for (Popup* p : Popup::Opened())
      if (auto* h = dynamic_cast<FullHelpPopup*>(p); h && h->IsOpened()) return h;
    return nullptr;
  }
  // The popup in front of the store, when there is one.
  static Popup* Front() {
    Popup* front = nullptr;
    for (Popup* p : Popup::Opened())
      if (p && p->IsOpened() && !dynamic_cast<StorePopup*>(p)) front = p;
    return front;
  }
  // The display position of a recommended row.
  static int RecommendIndex(int16_t code) {
    const auto& list = RecommendStoreControl::DisplayList();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] && list[i]->Code() == code) return static_cast<int>(i);
    return -1;
  }
  std::optional<int64_t> ServerRhythmPoints() const {
    // The run's one player holds every wallet row.
    return ServerInt("SELECT sum(amount) FROM wallet WHERE kind IN ('rhythmPoint', 'freeRhythmPoint')");
  }
};

// The sample's rhythm-point row: 120.5 rhythm points, three per player.
constexpr int16_t kRhythmPointRow = 2;

TEST_F(StoreRoad, BuysTheRhythmPointRowThenMeetsAShortageAndClosesToTheLobby) {
  // The returning player holds 200 rhythm points on the server before the
  // login that reaches the lobby: enough for the row once, not twice.
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  ServerExec(
      "INSERT OR REPLACE INTO wallet (owner, kind, amount) SELECT max(object_id), 'freeRhythmPoint', 200 FROM player");
  Start("to_lobby.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  // The store's help has not been seen on this device yet: it comes first,
  // and the store opens once its last page is passed.
  engine::Preferences::SetString("help_full_Store", "False");
  ASSERT_TRUE(Then(R"(
shot 40_lobby_before.png
tap LobbyScene/Canvas/WithEventButton/BtnStore
)")) << Where();
  ASSERT_TRUE(Until([] { return FullHelp() != nullptr || Store() != nullptr; })) << Where();
  ASSERT_TRUE(FullHelp()) << "the store opened before its help";
  EXPECT_EQ(Store(), nullptr);
  ASSERT_TRUE(Then("frames 30\nshot 40_store_help.png\n")) << Where();
  for (int page = 0; page < 8 && FullHelp(); ++page) {
    FullHelpPopup* help = FullHelp();
    ASSERT_TRUE(help->btnOk.gameObject);
    ASSERT_TRUE(Then("tap Contents/" + help->btnOk.gameObject->name() + "\nframes 20\n")) << Where();
  }
  EXPECT_EQ(FullHelp(), nullptr);
  EXPECT_TRUE(HelpAssist::GetCompleted(HelpControl::STATE::Store));
  ASSERT_TRUE(Then(R"(
wait Contents/Tabs/0 2400
frames 60
shot 41_store_recommended.png
)")) << Where();
  ASSERT_TRUE(Store());
  EXPECT_EQ(Store()->Type(), TYPE::Recommend);
  const int row = RecommendIndex(kRhythmPointRow);
  ASSERT_GE(row, 0);
  EXPECT_TRUE(StoreShows("3/3"));
  const int64_t pointsBefore = UserControl::RhythmPoint();
  ASSERT_EQ(ServerRhythmPoints(), pointsBefore);
  ASSERT_EQ(pointsBefore, 200);

  // The row's press asks for confirmation; OK buys it on the server.
  const std::string cell = "Tab0/Mask/Scroller/Viewport/Content/" + std::to_string(row);
  ASSERT_TRUE(Then("tap " + cell + "\nwait Contents/BtnOk 600\nframes 30\nshot 42_confirmation.png\n")) << Where();
  Popup* confirmation = Front();
  ASSERT_TRUE(confirmation);
  ASSERT_TRUE(Then("tap Contents/BtnOk\nframes 1\n")) << Where();
  // The reward popups, then the success notice: each answered with OK.
  int popups = 0;
  std::string success;
  Popup* answered = confirmation;
  for (int i = 0; i < 6 && success.empty(); ++i) {
    ASSERT_TRUE(Until([&] { return Front() != nullptr && Front() != answered; })) << Where();
    ASSERT_TRUE(Then("frames 30\nshot 4" + std::to_string(3 + i) + "_after_buy_" + std::to_string(i) + ".png\n"))
        << Where();
    answered = Front();
    ASSERT_TRUE(answered);
    if (answered->MessageString() == ViewControl::Text(60303001)) success = answered->MessageString();
    ++popups;
    answered->OnOk();
  }
  EXPECT_FALSE(success.empty()) << "no success notice after " << popups << " popups";
  ASSERT_TRUE(Until([] { return Front() == nullptr && Store() && Store()->IsStoreShown(); })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 50_store_after_buy.png\n")) << Where();
  EXPECT_TRUE(StoreShows("2/3"));
  EXPECT_EQ(UserControl::RhythmPoint(), pointsBefore - 121);
  EXPECT_EQ(ServerRhythmPoints(), UserControl::RhythmPoint());
  EXPECT_EQ(ServerInt("SELECT count(*) FROM store_purchase WHERE store = 'recommend' AND code = ?", {kRhythmPointRow}), 1);
  EXPECT_EQ(ServerInt("SELECT count(*) FROM store_purchase"), 1);
  // The server's own count, fetched again.
  int32_t fetched = 0;
  StoreControl::GetBuyCount([&](int32_t code) { fetched = code; });
  ASSERT_TRUE(Until([&] { return fetched != 0; })) << Where();
  EXPECT_EQ(fetched, 1000);
  EXPECT_EQ(StoreControl::FindCount(kRhythmPointRow), 1);

  // The same row again with 79 points left: the rhythm-point shortage, then
  // the rhythm-point tab; nothing is taken on either side.
  ASSERT_TRUE(Then("tap " + cell + "\nwait Contents/BtnOk 600\nframes 20\n")) << Where();
  confirmation = Front();
  ASSERT_TRUE(confirmation);
  ASSERT_TRUE(Then("tap Contents/BtnOk\nframes 1\n")) << Where();
  ASSERT_TRUE(Until([&] { return Front() != nullptr && Front() != confirmation; })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 51_shortage.png\n")) << Where();
  EXPECT_EQ(Front()->MessageString(), ViewControl::Text(60403002));
  ASSERT_TRUE(Then("tap Contents/BtnOk\nframes 60\nshot 52_rhythm_point_tab.png\n")) << Where();
  ASSERT_TRUE(Store());
  EXPECT_EQ(Store()->Type(), TYPE::RhythmPoint);
  EXPECT_TRUE(Store()->IsStoreShown());
  EXPECT_EQ(UserControl::RhythmPoint(), 79);
  EXPECT_EQ(ServerRhythmPoints(), 79);
  EXPECT_EQ(ServerInt("SELECT count(*) FROM store_purchase"), 1);

  // The other tabs as a player flips through them.
  ASSERT_TRUE(Then(R"(
tap Contents/Tabs/2
frames 40
shot 60_diamond_tab.png
tap Contents/Tabs/4
frames 40
shot 61_headphone_tab.png
tap Contents/Tabs/5
frames 40
shot 62_card_pack_tab.png
tap Contents/Tabs/6
frames 40
shot 63_expansion_tab.png
tap Contents/Tabs/1
frames 40
shot 64_special_tab.png
)")) << Where();
  EXPECT_EQ(Store()->Type(), TYPE::Special);

  // The expansion tab buys its first step with the player's 50 diamonds and
  // shows the new capacity.
  const int32_t capacity = UserControl::CardInvenMaxCount();
  ASSERT_EQ(UserControl::CardInvenExpandCount(), 0);
  ASSERT_EQ(UserControl::PaidDiamond() + UserControl::FreeDiamond(), 50);
  ASSERT_TRUE(Then("tap Contents/Tabs/6\nframes 30\ntap Tab6/0\nwait Contents/BtnOk 600\nframes 20\n")) << Where();
  confirmation = Front();
  ASSERT_TRUE(confirmation);
  ASSERT_TRUE(Then("shot 65_expansion_confirmation.png\ntap Contents/BtnOk\nframes 1\n")) << Where();
  ASSERT_TRUE(Until([&] { return Front() != nullptr && Front() != confirmation; })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 66_expansion_bought.png\n")) << Where();
  EXPECT_EQ(Front()->MessageString(), ViewControl::Text(60303001));
  Front()->OnOk();
  ASSERT_TRUE(Until([] { return Front() == nullptr && Store() && Store()->IsStoreShown(); })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 67_expansion_after.png\n")) << Where();
  EXPECT_EQ(Store()->Type(), TYPE::InvenExpand);
  EXPECT_EQ(UserControl::CardInvenExpandCount(), 15);
  EXPECT_EQ(UserControl::CardInvenMaxCount(), capacity + 15);
  EXPECT_EQ(UserControl::PaidDiamond() + UserControl::FreeDiamond(), 0);
  EXPECT_EQ(ServerInt("SELECT sum(amount) FROM wallet WHERE kind IN ('diamond', 'freeDiamond')").value_or(0), 0);

  // Closing brings the lobby back, well within the run's frame budget.
  ASSERT_TRUE(Then(R"(
tap Header/BtnX
wait LobbyScene/Canvas/BtnReady 1200
frames 30
shot 53_lobby_after.png
)")) << Where();
  EXPECT_EQ(StoreAssist::Instance(), nullptr);
  EXPECT_FALSE(StoreAssist::IsViewingStore());
  EXPECT_LT(engine::Host::FramesRun(), kFrameLimit);
}

// The top bar's counters open the store on their own tabs; closing it each
// time brings the lobby back.
TEST_F(StoreRoad, TheTopBarsCountersOpenTheStoreOnTheirTabs) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  struct Row {
    const char* counter;
    TYPE tab;
  };
  for (const Row& row : {Row{"Headphone", TYPE::Headphone}, Row{"RhythmPoint", TYPE::RhythmPoint},
                         Row{"Diamond", TYPE::Diamond}, Row{"VintreCoin", TYPE::Special}}) {
    SCOPED_TRACE(row.counter);
    ASSERT_TRUE(Then(std::string("tap ForegroundSystemCanvas/Layout/TopView/") + row.counter)) << Where();
    ASSERT_TRUE(Until([] { return Store() && Store()->IsStoreShown(); })) << Where();
    ASSERT_TRUE(Then(std::string("frames 30\nshot 70_from_the_bar_") + row.counter + ".png")) << Where();
    ASSERT_TRUE(Store());
    EXPECT_EQ(Store()->Type(), row.tab);
    ASSERT_TRUE(Then("tap Header/BtnX\nwait LobbyScene/Canvas/BtnReady 1200\nframes 10")) << Where();
    EXPECT_EQ(StoreAssist::Instance(), nullptr);
  }
  EXPECT_LT(engine::Host::FramesRun(), kFrameLimit);
}

}  // namespace
}  // namespace gn
