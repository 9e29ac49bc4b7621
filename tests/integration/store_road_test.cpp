// The store on the player's road, headless on the manual clock against the
// stand-in server run as its own process: a returning player opens the store
// from the lobby's button on its recommended tab (its rows, a count left and
// a countdown), buys the diamond row and the rhythm-point row through the
// confirmation, the reward popups and the success notice, sees the balances
// and the count go down on the screen and in the server's rows, meets a
// rhythm-point shortage that leads to the rhythm-point tab, buys an
// inventory expansion, sees a row leave the list when its term ends, and
// closes back to the lobby, through touches at the on-screen centres of the
// named objects. The top bar's counters open the store on their own tabs.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "content/tool/content_builder.h"
#include "engine/device/preferences.h"
#include "features/settings/help/help_assist.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/lobby/top_bar/top_view.h"
#include "features/lobby/top_bar/top_view_control.h"
#include "features/store/catalogue/recommend_store_control.h"
#include "features/store/store_assist.h"
#include "features/store/store_control.h"
#include "features/store/screen/store_slot_view.h"
#include "features/store/store_popup.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

using TYPE = StorePopup::TYPE;

class StoreRoad : public integration::LobbyRoad {
 protected:
  // The server's clock can be set, so that a row's end can be reached.
  StoreRoad() : LobbyRoad("gn_store_road") { serverFlags_ = {"--test-clock"}; }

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
  static const RecommendStoreControlData* RecommendRow(int16_t code) {
    const int at = RecommendIndex(code);
    return at < 0 ? nullptr : RecommendStoreControl::DisplayList()[static_cast<size_t>(at)].get();
  }
  // The top bar's shown counters.
  static std::string TopBar(engine::Ref<engine::Text> TopView::*counter) {
    TopViewControl* bar = TopViewControl::Instance();
    TopView* view = bar ? bar->View() : nullptr;
    return view && view->*counter ? (view->*counter)->text() : std::string();
  }
  static std::string TopBarDiamonds() { return TopBar(&TopView::diamond); }
  static std::string HeaderDiamonds() {
    StorePopup* store = Store();
    return store && store->diamond ? store->diamond->text() : std::string();
  }
  std::optional<int64_t> ServerDiamonds() const {
    return ServerInt("SELECT sum(amount) FROM wallet WHERE kind IN ('diamond', 'freeDiamond')");
  }
  // Both the server's and the game's clock at `ms`.
  void BothClocksAt(int64_t ms) {
    httplib::Client http("127.0.0.1", server_->port());
    auto set = http.Post(("/test/clock?set=" + std::to_string(ms)).c_str());
    ASSERT_TRUE(set);
    ASSERT_EQ(set->status, 200);
    TimeControl::SetServerTime(ms);
  }
  // OK on each popup in front of the store after `confirmation` (the reward
  // popups, then the result notice) until the store shows again; the
  // messages met, in order. Screenshots "<prefix>_<n>.png".
  std::vector<std::string> ThroughTheResults(Popup* confirmation, const std::string& prefix) {
    std::vector<std::string> messages;
    Popup* answered = confirmation;
    for (int i = 0; i < 6; ++i) {
      if (!Until([&] { return (Front() != nullptr && Front() != answered) ||
                              (Front() == nullptr && Store() && Store()->IsStoreShown()); }))
        break;
      if (Front() == nullptr) break;
      if (!Then("frames 30\nshot " + prefix + "_" + std::to_string(i) + ".png\n")) break;
      answered = Front();
      if (!answered) break;
      messages.push_back(answered->MessageString());
      answered->OnOk();
    }
    EXPECT_TRUE(Until([] { return Front() == nullptr && Store() && Store()->IsStoreShown(); })) << Where();
    return messages;
  }
  // OK on a confirmation as a player presses it: once no request locks the
  // screen, and again if the touch still met a locked screen (a request
  // began in that frame) and left the confirmation open.
  bool Confirm(Popup* confirmation) {
    const engine::Ref<Popup> kept(confirmation);
    auto open = [&kept] { return kept.get() != nullptr && kept->IsOpened(); };
    for (int touch = 0; touch < 3 && open(); ++touch) {
      if (!Until([] { return !Popup::ScreenLocked() && !LoadingIndicator::IsActive(); })) return false;
      if (!Then("tap Contents/BtnOk\nframes 1\n")) return false;
    }
    return !open();
  }
  static bool Has(const std::vector<std::string>& messages, const std::string& text) {
    return std::find(messages.begin(), messages.end(), text) != messages.end();
  }
  std::optional<int64_t> ServerRhythmPoints() const {
    // The run's one player holds every wallet row.
    return ServerInt("SELECT sum(amount) FROM wallet WHERE kind IN ('rhythmPoint', 'freeRhythmPoint')");
  }
};

// The sample's recommended rows: one for 300 diamonds without a limit, one
// for 120.5 rhythm points three times per player, one ending at the start of
// the next day (with another starting then).
constexpr int16_t kDiamondRow = 1;
constexpr int16_t kRhythmPointRow = 2;
constexpr int16_t kEndingRow = 7;
constexpr int16_t kStartingRow = 8;

TEST_F(StoreRoad, BuysRecommendedRowsMeetsAShortageBuysAnExpansionAndClosesToTheLobby) {
  // The returning player holds 200 rhythm points and 350 diamonds on the
  // server before the login that reaches the lobby: enough for the
  // rhythm-point row once, the diamond row once and the first expansion.
  // (The road later sets both clocks to a row's end, so it keeps the
  // server's own day rather than running on an earlier one.)
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  ServerExec(
      "INSERT OR REPLACE INTO wallet (owner, kind, amount) SELECT max(object_id), 'freeRhythmPoint', 200 FROM player");
  ServerExec("DELETE FROM wallet WHERE kind IN ('diamond', 'freeDiamond')");
  ServerExec("INSERT INTO wallet (owner, kind, amount) SELECT max(object_id), 'freeDiamond', 350 FROM player");
  Start("to_lobby.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  // The login's attendance pays rhythm points on some days: the shortage
  // needs the 200 alone, so what it paid is taken back on both sides.
  if (TodaysAttendance(integration::kRhythmPointKind) > 0) {
    ServerExec("UPDATE wallet SET amount = 200 WHERE kind = 'freeRhythmPoint'");
    ServerExec("DELETE FROM wallet WHERE kind = 'rhythmPoint'");
    UserControl::SetPaidRhythmPoint(0);
    UserControl::SetFreeRhythmPoint(200);
    ASSERT_NE(TopViewControl::Instance(), nullptr);
    TopViewControl::Instance()->OnRefreshAll();
  }
  // The login may grant diamonds of its own (the day's attendance): the
  // run counts from what the lobby shows, as the server holds it.
  const int64_t diamonds = UserControl::PaidDiamond() + UserControl::FreeDiamond();
  ASSERT_GE(diamonds, 350);
  ASSERT_LT(diamonds, 1000);  // shown without a group separator
  ASSERT_EQ(ServerDiamonds(), diamonds);
  ASSERT_EQ(TopBarDiamonds(), std::to_string(diamonds));
  ASSERT_EQ(TopBar(&TopView::rhythmPoint), "200");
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
  EXPECT_TRUE(StoreShows("3/3"));
  EXPECT_EQ(HeaderDiamonds(), std::to_string(diamonds));
  ASSERT_GE(RecommendIndex(kDiamondRow), 0);
  ASSERT_GE(RecommendIndex(kRhythmPointRow), 0);
  EXPECT_LT(RecommendIndex(kStartingRow), 0);

  // The ending row, further along the list, counts down to its end.
  const std::string content = "Tab0/Mask/Scroller/Viewport/Content/";
  const int ending = RecommendIndex(kEndingRow);
  ASSERT_GE(ending, 0);
  const int64_t endsAt = RecommendRow(kEndingRow)->EndAt();
  ASSERT_GT(endsAt, TimeControl::CurrentTimeMs());
  StoreSlotView* slots = Store()->menu(TYPE::Recommend).slots.get();
  ASSERT_TRUE(slots);
  engine::GameObject* scroller = slots->gameObject();
  ASSERT_TRUE(Swipe(*scroller, -700));
  ASSERT_TRUE(Swipe(*scroller, -700));
  ASSERT_TRUE(Then("frames 60\nshot 41_countdown.png\n")) << Where();
  {
    const int64_t left = endsAt - TimeControl::CurrentTimeMs();
    bool counting = false;
    for (int64_t skew : {-60'000LL, 0LL, 60'000LL})
      counting = counting ||
                 StoreShows(StoreAssist::GetTimeString(TimeSpan::FromSeconds(static_cast<double>(left + skew) / 1000)));
    EXPECT_TRUE(counting) << "no countdown to " << endsAt;
  }
  ASSERT_TRUE(Swipe(*scroller, 1400));
  ASSERT_TRUE(Swipe(*scroller, 1400));
  ASSERT_TRUE(Then("frames 60\n")) << Where();

  // The diamond row: its press asks for confirmation; OK buys it on the
  // server, the reward popups and the success notice follow.
  ASSERT_TRUE(Then("tap " + content + std::to_string(RecommendIndex(kDiamondRow)) +
                   "\nwait Contents/BtnOk 600\nframes 30\nshot 42_diamond_confirmation.png\n"))
      << Where();
  Popup* confirmation = Front();
  ASSERT_TRUE(confirmation);
  ASSERT_TRUE(Confirm(confirmation)) << Where();
  std::vector<std::string> met = ThroughTheResults(confirmation, "43_after_diamond_buy");
  EXPECT_TRUE(Has(met, ViewControl::Text(60303001))) << "no success notice after " << met.size() << " popups";
  EXPECT_GE(met.size(), 2u) << "no reward popup before the success notice";
  ASSERT_TRUE(Then("frames 30\nshot 44_store_after_diamond_buy.png\n")) << Where();
  EXPECT_EQ(UserControl::PaidDiamond() + UserControl::FreeDiamond(), diamonds - 300);
  EXPECT_EQ(ServerDiamonds(), diamonds - 300);
  EXPECT_EQ(HeaderDiamonds(), std::to_string(diamonds - 300));
  EXPECT_EQ(ServerInt("SELECT count(*) FROM store_purchase WHERE store = 'recommend' AND code = ?", {kDiamondRow}), 1);
  EXPECT_EQ(ServerInt("SELECT count(*) FROM store_purchase"), 1);

  // The rhythm-point row, bought the same way: its count goes down on the
  // row and on the server.
  const int64_t pointsBefore = UserControl::RhythmPoint();
  ASSERT_EQ(ServerRhythmPoints(), pointsBefore);
  ASSERT_EQ(pointsBefore, 200);
  ASSERT_TRUE(Then("tap " + content + std::to_string(RecommendIndex(kRhythmPointRow)) +
                   "\nwait Contents/BtnOk 600\nframes 30\nshot 45_rhythm_point_confirmation.png\n"))
      << Where();
  confirmation = Front();
  ASSERT_TRUE(confirmation);
  ASSERT_TRUE(Confirm(confirmation)) << Where();
  met = ThroughTheResults(confirmation, "46_after_rhythm_point_buy");
  EXPECT_TRUE(Has(met, ViewControl::Text(60303001))) << "no success notice after " << met.size() << " popups";
  ASSERT_TRUE(Then("frames 30\nshot 50_store_after_buy.png\n")) << Where();
  EXPECT_TRUE(StoreShows("2/3"));
  EXPECT_EQ(UserControl::RhythmPoint(), pointsBefore - 121);
  EXPECT_EQ(ServerRhythmPoints(), UserControl::RhythmPoint());
  EXPECT_EQ(ServerInt("SELECT count(*) FROM store_purchase WHERE store = 'recommend' AND code = ?", {kRhythmPointRow}), 1);
  EXPECT_EQ(ServerInt("SELECT count(*) FROM store_purchase"), 2);
  // The server's own count, fetched again.
  int32_t fetched = 0;
  StoreControl::GetBuyCount([&](int32_t code) { fetched = code; });
  ASSERT_TRUE(Until([&] { return fetched != 0; })) << Where();
  EXPECT_EQ(fetched, 1000);
  EXPECT_EQ(StoreControl::FindCount(kRhythmPointRow), 1);

  // A card pack of 300 rhythm points with 79 left: the rhythm-point
  // shortage, then the rhythm-point tab; nothing is taken on either side.
  ASSERT_TRUE(Then("tap Contents/Tabs/5\nframes 40\ntap Tab5/Scroll/Viewport/Content/0\nwait Contents/BtnOk 600\nframes 20\nshot 51_pack_confirmation.png\n"))
      << Where();
  confirmation = Front();
  ASSERT_TRUE(confirmation);
  ASSERT_TRUE(Confirm(confirmation)) << Where();
  ASSERT_TRUE(Until([&] { return Front() != nullptr && Front() != confirmation; })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 52_shortage.png\n")) << Where();
  EXPECT_EQ(Front()->MessageString(), ViewControl::Text(60403002));
  ASSERT_TRUE(Then("tap Contents/BtnOk\nframes 60\nshot 53_rhythm_point_tab.png\n")) << Where();
  ASSERT_TRUE(Store());
  EXPECT_EQ(Store()->Type(), TYPE::RhythmPoint);
  EXPECT_TRUE(Store()->IsStoreShown());
  EXPECT_EQ(UserControl::RhythmPoint(), 79);
  EXPECT_EQ(ServerRhythmPoints(), 79);
  EXPECT_EQ(ServerInt("SELECT count(*) FROM store_purchase"), 2);

  // The other tabs as a player flips through them.
  ASSERT_TRUE(Then(R"(
tap Contents/Tabs/2
frames 40
shot 60_diamond_tab.png
tap Contents/Tabs/4
frames 40
shot 61_headphone_tab.png
tap Contents/Tabs/6
frames 40
shot 63_expansion_tab.png
tap Contents/Tabs/1
frames 40
shot 64_special_tab.png
)")) << Where();
  EXPECT_EQ(Store()->Type(), TYPE::Special);

  // The expansion tab buys its first step for 50 diamonds and shows the new
  // capacity.
  const int32_t capacity = UserControl::CardInvenMaxCount();
  ASSERT_EQ(UserControl::CardInvenExpandCount(), 0);
  ASSERT_EQ(UserControl::PaidDiamond() + UserControl::FreeDiamond(), diamonds - 300);
  ASSERT_TRUE(Then("tap Contents/Tabs/6\nframes 30\ntap Tab6/0\nwait Contents/BtnOk 600\nframes 20\n")) << Where();
  confirmation = Front();
  ASSERT_TRUE(confirmation);
  ASSERT_TRUE(Then("shot 65_expansion_confirmation.png\n")) << Where();
  ASSERT_TRUE(Confirm(confirmation)) << Where();
  ASSERT_TRUE(Until([&] { return Front() != nullptr && Front() != confirmation; })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 66_expansion_bought.png\n")) << Where();
  EXPECT_EQ(Front()->MessageString(), ViewControl::Text(60303001));
  Front()->OnOk();
  ASSERT_TRUE(Until([] { return Front() == nullptr && Store() && Store()->IsStoreShown(); })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 67_expansion_after.png\n")) << Where();
  EXPECT_EQ(Store()->Type(), TYPE::InvenExpand);
  EXPECT_EQ(UserControl::CardInvenExpandCount(), 15);
  EXPECT_EQ(UserControl::CardInvenMaxCount(), capacity + 15);
  EXPECT_EQ(UserControl::PaidDiamond() + UserControl::FreeDiamond(), diamonds - 350);
  EXPECT_EQ(ServerDiamonds().value_or(0), diamonds - 350);
  EXPECT_EQ(HeaderDiamonds(), std::to_string(diamonds - 350));

  // Back on the recommended tab with the ending row in view, both clocks
  // reach two seconds before its end: the row leaves the list when its term
  // ends, and the row starting then joins it. (The clocks are set off the
  // manual clock's frame steps: a frame falling exactly on the shared
  // instant would show both rows, as both terms hold then.)
  ASSERT_TRUE(Then("tap Contents/Tabs/0\nframes 40\n")) << Where();
  ASSERT_EQ(Store()->Type(), TYPE::Recommend);
  ASSERT_GE(RecommendIndex(kEndingRow), 0);
  ASSERT_TRUE(Swipe(*scroller, -700));
  ASSERT_TRUE(Swipe(*scroller, -700));
  ASSERT_TRUE(Then("frames 60\nshot 68_before_the_end.png\n")) << Where();
  BothClocksAt(endsAt - 2005);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Until([] { return RecommendIndex(kEndingRow) < 0; }))
      << Where() << ": the game's time " << TimeControl::CurrentTimeMs() << ", the row's end " << endsAt;
  EXPECT_GE(TimeControl::CurrentTimeMs(), endsAt);
  ASSERT_TRUE(Then("frames 30\nshot 68_row_ended.png\n")) << Where();
  EXPECT_GE(RecommendIndex(kStartingRow), 0);
  EXPECT_EQ(Store()->Type(), TYPE::Recommend);
  EXPECT_TRUE(Store()->IsStoreShown());

  // Closing brings the lobby back, well within the run's frame budget.
  ASSERT_TRUE(Then(R"(
tap Header/BtnX
wait LobbyScene/Canvas/BtnReady 1200
frames 30
shot 69_lobby_after.png
)")) << Where();
  EXPECT_EQ(StoreAssist::Instance(), nullptr);
  EXPECT_FALSE(StoreAssist::IsViewingStore());
  // The top bar, hidden under the store, shows the balances the buys left.
  EXPECT_EQ(TopBarDiamonds(), std::to_string(diamonds - 350));
  EXPECT_EQ(TopBar(&TopView::rhythmPoint), "79");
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

// The sample member's store road as one stand-alone script, the file
// scripts/play runs (tests/integration/scripts/store.txt): the script sets
// her balances on the server, logs her in on a new device, passes the
// first-visit helps, buys the diamond row, meets the rhythm-point shortage,
// buys an expansion step and closes to the lobby. The test follows the
// script's screenshots and checks each screen, then the server's rows.
class StoreScriptRoad : public StoreRoad {
 protected:
  StoreScriptRoad() {
    serverFlags_.insert(serverFlags_.end(), {"--players", content::DefaultSourceFolder() + "/../players/players.json"});
  }
  static constexpr const char* kMember = "(SELECT object_id FROM player WHERE user_id = 'yuna@example.com')";
  // The member's balance of the wallet kinds on the server.
  std::optional<int64_t> MemberHolds(const std::string& kinds) const {
    return ServerInt(
        ("SELECT coalesce(sum(amount), 0) FROM wallet WHERE kind IN (" + kinds + ") AND owner = " + kMember).c_str());
  }
  std::optional<int64_t> MemberPurchases(const std::string& store) const {
    return ServerInt(("SELECT count(*) FROM store_purchase WHERE store = '" + store + "' AND owner = " + kMember).c_str());
  }
  // Plays the script on until it has written the screenshot.
  bool ToShot(const std::string& name) {
    return Run([&] {
      const auto& shots = engine::Host::Script()->ShotsWritten();
      return !shots.empty() && std::filesystem::path(shots.back()).filename() == name;
    });
  }
};

TEST_F(StoreScriptRoad, TheStoreScriptBuysMeetsTheShortageExpandsAndClosesToTheLobby) {
  // The login's attendance must add no rhythm points to the script's 200,
  // or the shortage would not come: the server runs on such a day.
  ToADayWhoseAttendancePaysNo(integration::kRhythmPointKind);
  ASSERT_FALSE(HasFatalFailure());
  Start("store.txt");
  ASSERT_TRUE(ToShot("01_member_login_done.png")) << Where();
  const int64_t loggedIn = engine::Host::FramesRun();
  ASSERT_TRUE(ToShot("03_lobby.png")) << Where();
  // The script's balances, plus what the login granted (the day's attendance).
  const int64_t diamonds = UserControl::PaidDiamond() + UserControl::FreeDiamond();
  ASSERT_GE(diamonds, 350);
  ASSERT_LT(diamonds, 1000);  // shown without a group separator
  ASSERT_EQ(MemberHolds("'diamond', 'freeDiamond'"), diamonds);
  ASSERT_EQ(UserControl::RhythmPoint(), 200);
  EXPECT_TRUE(HelpAssist::GetCompleted(HelpControl::STATE::League));
  EXPECT_FALSE(HelpAssist::GetCompleted(HelpControl::STATE::Store));

  ASSERT_TRUE(ToShot("05_store_recommended.png")) << Where();
  EXPECT_TRUE(HelpAssist::GetCompleted(HelpControl::STATE::Store));
  ASSERT_TRUE(Store());
  EXPECT_EQ(Store()->Type(), TYPE::Recommend);
  EXPECT_TRUE(StoreShows("3/3"));
  EXPECT_EQ(RecommendIndex(kDiamondRow), 0) << "the script taps the first row";
  EXPECT_EQ(HeaderDiamonds(), std::to_string(diamonds));
  ASSERT_TRUE(ToShot("06_countdown.png")) << Where();
  ASSERT_TRUE(RecommendRow(kEndingRow));
  {
    // The shown text was formatted at the last beat: its last place (a
    // second or a minute) may lie either side of the one computed now.
    const int64_t left = RecommendRow(kEndingRow)->EndAt() - TimeControl::CurrentTimeMs();
    bool counting = false;
    for (int64_t skew : {-60'000LL, -1'000LL, 0LL, 1'000LL, 60'000LL})
      counting = counting ||
                 StoreShows(StoreAssist::GetTimeString(TimeSpan::FromSeconds(static_cast<double>(left + skew) / 1000)));
    EXPECT_TRUE(counting) << "no countdown to the row's end";
  }

  ASSERT_TRUE(ToShot("08_diamond_reward.png")) << Where();
  ASSERT_TRUE(Front());
  EXPECT_NE(Front()->MessageString(), ViewControl::Text(60303001)) << "the reward comes before the notice";
  ASSERT_TRUE(ToShot("09_diamond_bought.png")) << Where();
  ASSERT_TRUE(Front());
  EXPECT_EQ(Front()->MessageString(), ViewControl::Text(60303001));
  ASSERT_TRUE(ToShot("10_store_after_diamond_buy.png")) << Where();
  EXPECT_EQ(HeaderDiamonds(), std::to_string(diamonds - 300));
  EXPECT_EQ(MemberHolds("'diamond', 'freeDiamond'"), diamonds - 300);
  EXPECT_EQ(MemberPurchases("recommend"), 1);

  ASSERT_TRUE(ToShot("12_shortage.png")) << Where();
  ASSERT_TRUE(Front());
  EXPECT_EQ(Front()->MessageString(), ViewControl::Text(60403002));
  ASSERT_TRUE(ToShot("13_rhythm_point_tab.png")) << Where();
  ASSERT_TRUE(Store());
  EXPECT_EQ(Store()->Type(), TYPE::RhythmPoint);
  EXPECT_TRUE(Store()->IsStoreShown());

  const int32_t capacity = UserControl::CardInvenMaxCount();
  ASSERT_TRUE(ToShot("15_expansion_bought.png")) << Where();
  ASSERT_TRUE(Front());
  EXPECT_EQ(Front()->MessageString(), ViewControl::Text(60303001));
  ASSERT_TRUE(ToShot("16_expansion_after.png")) << Where();
  ASSERT_TRUE(Store());
  EXPECT_EQ(Store()->Type(), TYPE::InvenExpand);
  EXPECT_EQ(UserControl::CardInvenMaxCount(), capacity + 15);
  // The tab's offer shows the capacity the step left.
  const auto offer = StoreAssist::GetInvenExpandParam();
  ASSERT_TRUE(offer);
  EXPECT_NE(offer->currentQuantity.find(std::to_string(capacity + 15)), std::string::npos) << offer->currentQuantity;
  EXPECT_TRUE(StoreShows(offer->currentQuantity));

  ASSERT_TRUE(Run()) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_EQ(StoreAssist::Instance(), nullptr);
  EXPECT_LT(engine::Host::FramesRun() - loggedIn, 6000);
  // The server's rows after the run: the two buys, nothing for the shortage.
  EXPECT_EQ(MemberHolds("'diamond', 'freeDiamond'"), diamonds - 350);
  EXPECT_EQ(MemberHolds("'rhythmPoint', 'freeRhythmPoint'"), 200);
  EXPECT_EQ(MemberHolds("'cardInvenExpandCount'"), 15);
  EXPECT_EQ(MemberPurchases("recommend"), 1);
  EXPECT_EQ(MemberPurchases("invenExpand"), 1);
  EXPECT_EQ(ServerInt("SELECT count(*) FROM store_purchase"), 2);
  EXPECT_EQ(TopBarDiamonds(), std::to_string(diamonds - 350));
  EXPECT_EQ(TopBar(&TopView::rhythmPoint), "200");
}

}  // namespace
}  // namespace gn
