// The league's headphone gifts against the in-process stand-in server's
// answers: one free headphone per entry at once, one popup per shown gift
// after the previous has closed, and the arrivals that take nothing.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "client/command/command_test_support.h"
#include "data/locale_control.h"
#include "engine/engine.h"
#include "engine/render/text_generator.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/league/headphone_popups.h"
#include "features/league/league_control.h"
#include "features/league/league_templates.h"
#include "features/league/league_ranking_row.h"
#include "features/league/take_headphone_assist.h"
#include "services/tracking/tracking_control.h"
#include "services/tracking/tracking_vocabulary_test_support.h"

namespace gn {
namespace {

// The server time the fixture sets. Week ends are given relative to it: 3600'000 ms later is a
// week with an hour left, 1000 ms earlier is one that has ended.
constexpr int64_t kNowMs = 1790000000000;

// Holds a signed-in player with ten free headphones, a running week with three possible givers and
// the flags of an arrival from a result, so a test only has to serve a gift list and call Run.
class TakeHeadphoneTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    RouteFailuresToCallers();
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterLeagueTemplates();
    // The one text row fills just the enUS column, the second after the code, so the language has
    // to be set to enUS for the message to have words. Its {0} is where the giver's name goes.
    ASSERT_TRUE(LocaleControl::OpenFromTexts(
        "#,code,koKR,enUS,esES,ptPT,arAR,trTR,idID\n#,int,string,string,string,string,string,string,string\n"
        "#,,,,,,,,\n,120403001,,{0} gave you a headphone,,,,,\n",
        "code,value\nint,string\nnotes,\n0,ko\n1,ja\n2,tw\n",
        "#,code,stringValue,integerValue,floatValue,booleanValue\n#,a,b,c,d,e\n#,,,,,\n"));
    LocaleControl::SetLanguageCode(Language::enUS);
    Player me = test::PlayerInDisplayLanguage();
    me.objectID = test::kUser;
    me.nickname = "Me";
    UserControl::Open(me);
    // A known start above zero lets the tests tell "added three" (13) from "set to three", and
    // "added nothing" (10) from "cleared".
    UserControl::SetFreeHeadphone(10);
    TimeControl::Reset();
    TimeControl::SetServerTime(kNowMs);
    TimeControl::Update();
    OpenWeek(kNowMs + 3600'000);
    // These two flags say where the player came from. With both false the flow sends no request,
    // so one has to be true for any test that expects gifts.
    ViewControl::IsEscapeResult = true;
    ViewControl::IsEscapeTitle = false;
  }
  // The flow is closed first, while the popups, the league and the player it works with still
  // exist. The escape flags are static and would otherwise carry over into the next test.
  void TearDown() override {
    TakeHeadphoneAssist::Close();
    Popup::CloseAll(true);
    Popup::Purge();
    LoadingIndicator::Complete();
    LeagueControl::Close();
    UserControl::Close();
    TimeControl::Reset();
    ViewControl::IsEscapeResult = false;
    ViewControl::IsEscapeTitle = false;
    CommandTest::TearDown();
  }
  // The week: the player and the givers 5 ("Ann"), 6 ("<i>Bo</i>") and 7 ("Cy").
  void OpenWeek(int64_t endAt) {
    LeagueWeeklyInfo week;
    week.endAt = endAt;
    // Bo's name carries markup on purpose, to show that a nickname is escaped before it reaches a
    // text. Sender 99 is absent from these rows, which makes it the unknown giver of the tests.
    const std::pair<int64_t, const char*> rows[] = {{test::kUser, "Me"}, {5, "Ann"}, {6, "<i>Bo</i>"}, {7, "Cy"}};
    for (const auto& [id, name] : rows) {
      auto row = std::make_shared<LeagueWeeklyInfo::Ranking>();
      row->objectID = id;
      row->nickname = name;
      week.ranking.push_back(row);
    }
    LeagueControl::Open(week);
  }
  // Counts only the gift requests among everything recorded in posted_, so other commands do not
  // disturb the figure. It covers all posts since posted_ was last cleared.
  int Posts() {
    int n = 0;
    for (size_t i = 0; i < posted_.size(); ++i)
      if (Read(i).method == "takeLeagueGiftAll") ++n;
    return n;
  }
  // The three lists run in parallel, one entry per popup in the order they were shown. A
  // headphonesAtFirstPopup of -1 means that no gift popup appeared.
  struct Seen {
    std::vector<std::string> nicknames, messages, headphones;
    int headphonesAtFirstPopup = -1;
    int mostOpenAtOnce = 0;
  };
  // Runs the flow, closing each gift popup a few frames after it opened.
  Seen Run(bool& ended) {
    Seen seen;
    ended = false;
    TakeHeadphoneAssist::Open([&] { ended = true; });
    // The condition is also the player: on each pass it reads the gift popups that are up, presses
    // OK on them and then reports whether the flow has called back. Without the press the flow
    // would wait on its first popup.
    RunUntil([&] {
      int open = 0;
      for (Popup* p : Popup::Opened()) {
        auto* gift = dynamic_cast<TakeHeadphonePopup*>(p);
        // Texts are read only from a popup that is both open and started. A popup that passed this
        // check again after OnOk would put its giver in the lists twice, and the comparisons would
        // fail.
        if (!gift || !gift->IsOpened() || !gift->IsStarted()) continue;
        ++open;
        // Taken before the first OK, so it shows that the headphones were added on the answer and
        // not by closing popups.
        if (seen.headphonesAtFirstPopup < 0) seen.headphonesAtFirstPopup = UserControl::FreeHeadphone();
        seen.nicknames.push_back(gift->nickname->text());
        seen.messages.push_back(gift->GetParam()->message);
        seen.headphones.push_back(gift->headphone->text());
        gift->OnOk();
      }
      seen.mostOpenAtOnce = std::max(seen.mostOpenAtOnce, open);
      return ended;
    });
    return seen;
  }
};

TEST_F(TakeHeadphoneTest, EachEntryAddsOneHeadphoneAtOnceAndEachShownGiftItsPopupInTurn) {
  const vocabulary::Recorder recorded;
  struct Case {
    const char* name;
    std::string list;
    int added;
    std::vector<std::string> nicknames;
  };
  // The added count follows the entries of the list, not their quantities or the popups. For the
  // list with a null and giver 7, two are added, so the count is 12 at the first popup, yet only
  // "Cy" is shown.
  const Case cases[] = {
      {"three gifts", R"([{"senderID":5,"quantity":1},{"senderID":6,"quantity":1},{"senderID":7,"quantity":1}])", 3,
       {"Ann", engine::EscapeRichText("<i>Bo</i>"), "Cy"}},
      {"a quantity of 5 is still one", R"([{"senderID":5,"quantity":5}])", 1, {"Ann"}},
      {"a null entry counts, and shows nothing", R"([null,{"senderID":7,"quantity":1}])", 2, {"Cy"}},
      {"an unknown giver: no name", R"([{"senderID":99,"quantity":1}])", 1, {""}},
  };
  for (const Case& c : cases) {
    // The case before has raised the count, so it goes back to 10 and each expectation can be 10 +
    // added.
    UserControl::SetFreeHeadphone(10);
    const int32_t events = TrackingControl::EventCount();
    Serve("LeagueWeekly", "takeLeagueGiftAll", 1000, c.list);
    bool ended = false;
    const Seen seen = Run(ended);
    ASSERT_TRUE(ended) << c.name;
    EXPECT_EQ(seen.headphonesAtFirstPopup, 10 + c.added) << c.name << ": added before the first popup";
    EXPECT_EQ(UserControl::FreeHeadphone(), 10 + c.added) << c.name;
    EXPECT_EQ(seen.nicknames, c.nicknames) << c.name;
    EXPECT_EQ(seen.headphones, std::vector<std::string>(c.nicknames.size(), "+1")) << c.name;
    EXPECT_EQ(seen.mostOpenAtOnce, 1) << c.name << ": one after another";
    // One event covers the whole answer: three gifts raise the event count by one, with value1 at
    // 3.
    EXPECT_EQ(TrackingControl::EventCount(), events + 1) << c.name;
    EXPECT_EQ(TrackingControl::LastEvent().value1, c.added) << c.name;
  }
  EXPECT_TRUE(recorded.Sent("01_economy/07_earnHeadphone"));
  EXPECT_EQ(recorded.Outside(), std::vector<std::string>{});
}

TEST_F(TakeHeadphoneTest, TheMessageNamesTheGiverAsPlainText) {
  Serve("LeagueWeekly", "takeLeagueGiftAll", 1000, R"([{"senderID":6,"quantity":1}])");
  bool ended = false;
  // The expected message is the escaped name put in place of {0}, so the tags in Bo's nickname
  // appear as characters and do not style the popup's text.
  const Seen seen = Run(ended);
  ASSERT_EQ(seen.messages.size(), 1u);
  EXPECT_EQ(seen.messages[0], engine::EscapeRichText("<i>Bo</i>") + " gave you a headphone");
}

TEST_F(TakeHeadphoneTest, ArrivalsThatTakeNothing) {
  struct Case {
    const char* name;
    bool fromResult, fromTitle, weekOver;
    std::string list;
    int32_t code;
    int posts;
  };
  // The first two arrivals are turned away before any request, hence 0 posts. The other three do
  // ask once, and get nothing they could add.
  const Case cases[] = {
      {"neither from a result nor the title", false, false, false, "[]", 1000, 0},
      {"from the title with the week over", false, true, true, "[]", 1000, 0},
      {"an empty list", true, false, false, "[]", 1000, 1},
      {"no list", false, true, false, "null", 1000, 1},
      {"a failed request", true, false, false, "null", -12009, 1},
  };
  for (const Case& c : cases) {
    // Posts counts from the last clear, so without this a case would also count the requests of
    // the cases before it.
    posted_.clear();
    OpenWeek(c.weekOver ? kNowMs - 1000 : kNowMs + 3600'000);
    ViewControl::IsEscapeResult = c.fromResult;
    ViewControl::IsEscapeTitle = c.fromTitle;
    UserControl::SetFreeHeadphone(10);
    const int32_t events = TrackingControl::EventCount();
    Serve("LeagueWeekly", "takeLeagueGiftAll", c.code, c.list);
    bool ended = false;
    const Seen seen = Run(ended);
    // The callback is expected even where no request goes out, since a caller waiting on the flow
    // would otherwise stop there.
    EXPECT_TRUE(ended) << c.name;
    EXPECT_EQ(Posts(), c.posts) << c.name;
    EXPECT_TRUE(seen.nicknames.empty()) << c.name;
    EXPECT_EQ(UserControl::FreeHeadphone(), 10) << c.name;
    EXPECT_EQ(TrackingControl::EventCount(), events) << c.name;
  }
}

TEST(GiveHeadphonePopupBuild, MarksTheOwnRowAndTheOvertakenTurned) {
  RegisterPopupTemplates();
  RegisterLeagueTemplates();
  engine::ManualEngine engine(1000);
  CreatePersistentUI();
  auto p = std::make_shared<GiveHeadphonePopup::Params>();
  p->headphone = 1234;
  using T = RankingItemParams::TYPE;
  // Five rows and the null one after them fill the six slots checked below. Degrade comes twice,
  // so more than one overtaken row can be marked.
  for (T kind : {T::None, T::My, T::Degrade, T::Degrade, T::None}) {
    RankingItemParams row;
    row.type = kind;
    row.nickname = "n";
    p->itemParams.emplace_back(row);
  }
  p->itemParams.emplace_back(std::nullopt);
  auto* popup = dynamic_cast<GiveHeadphonePopup*>(ViewControl::OpenPopup(GiveHeadphonePopup::kResource, p));
  ASSERT_NE(popup, nullptr);
  engine.RunFrames(3);
  EXPECT_EQ(popup->headphone->text(), "+1,234");
  // By slot: None hides the mark, My and both Degrade rows show it, and the last None and the null
  // row hide it.
  const bool shown[] = {false, true, true, true, false, false};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(popup->status[i]->gameObject()->activeSelf(), shown[i]) << i;
    EXPECT_FALSE(popup->reward[i]->activeSelf()) << i;
  }
  EXPECT_FLOAT_EQ(popup->status[1]->transform()->localEulerAngles().z, 0);
  // Half a turn may be reported as 180 or -180, so the absolute value is compared, with a small
  // tolerance.
  EXPECT_NEAR(std::abs(popup->status[2]->transform()->localEulerAngles().z), 180, 0.01);
  EXPECT_EQ(popup->items[1]->GetParam()->type, T::My);
  EXPECT_FALSE(popup->items[5]->GetParam().has_value()) << "a null row fills nothing";
  Popup::CloseAll(true);
  Popup::Purge();
}

}  // namespace
}  // namespace gn
