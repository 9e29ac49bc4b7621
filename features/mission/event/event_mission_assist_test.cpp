// The mission popup of one event against the in-process stand-in server's
// answers: tabs by group, the layout of rows, group heads and pictures, a
// claim and its reset, a mission's link answering the link that opened the
// popup, the end of the event closing it, and one answer per caller.
#include "features/mission/event/event_mission_assist.h"

#include <gmock/gmock.h>

#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "engine/core/rect_transform.h"
#include "engine/core/test_support.h"
#include "engine/engine.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/mission/event/event_mission_control.h"
#include "features/mission/event/event_test_support.h"
#include "features/mission/event/mission_event_detail_popup.h"
#include "features/mission/event/mission_event_popup.h"
#include "features/mission/mission_popup.h"
#include "features/reward/provide_control.h"

namespace gn::eventtest {
namespace {

using Result = UriExecuteControl::URI_RESULT;

// Event 5: group 1 (51 head, 52), group 2 (53, 54 head), group 3 (55 head,
// with a link), the closing tab's head 56 (group 4, no mission states).
constexpr const char* kEventMissions = R"([
  {"code":51,"eventCode":5,"groupCode":1,"tabTitleLocale":101,"titleLocale":101,"orderIndex":1,"backgroundImage":"cdn:bg.png?1"},
  {"code":52,"eventCode":5,"groupCode":1,"titleLocale":102,"orderIndex":150},
  {"code":53,"eventCode":5,"groupCode":2,"titleLocale":103,"orderIndex":10},
  {"code":54,"eventCode":5,"groupCode":2,"tabTitleLocale":102,"titleLocale":104,"orderIndex":20},
  {"code":55,"eventCode":5,"groupCode":3,"tabTitleLocale":103,"titleLocale":105,"orderIndex":1,"uri":"gn://selectmusic"},
  {"code":56,"eventCode":5,"groupCode":4,"tabTitleLocale":104,"titleLocale":104,"orderIndex":1}])";

// One mission state as the server sends it. The progress id differs from the code on purpose, as
// claims are made by progress id. Status 0 is still to do, 1 can be claimed and 2 is cleared.
std::string State(int code, int progressId, int status) {
  return "{\"code\":" + std::to_string(code) + ",\"category\":2,\"progressId\":" + std::to_string(progressId) +
         ",\"status\":" + std::to_string(status) + ",\"eventCode\":5}";
}

// One claimable mission (51) and one cleared (54); the other three are open. Row 56 has no state
// here, so the fourth group comes from the table alone and is not counted as a group of missions.
const std::string kStates = "[" + State(51, 1, 1) + "," + State(52, 2, 0) + "," + State(53, 3, 0) + "," +
                            State(54, 4, 2) + "," + State(55, 5, 0) + "]";

// Sets up the tables, the popup templates and a registry with event 5, and gives the tests helpers
// to open the popup and read its rows and tabs.
class EventMissionPopupTest : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    TableType<int16_t, EventMissionData> t("EventMissionData", [](const EventMissionData& v) { return v.code; });
    // The storage has to be filled before EventMissionDataControl opens on it.
    ASSERT_TRUE(AssetControl::OpenStorage(kEventMissions, t));
    EventMissionDataControl::Open();
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterMissionEventTemplates();
    ProvideControl::Open();
    // Inside the event's time, which runs from 1 December to 10 January.
    SetNow(WallMs(2026, 12, 26, 10));
    // The event with its head picture.
    std::string event = Row(2, 2, 5, WallMs(2026, 12, 1, 0), WallMs(2027, 1, 10, 0));
    // Inserts the head list in front of the closing brace of the row. Both entries are the same,
    // so the picture does not depend on the language.
    event.insert(event.size() - 1, R"(,"eventImageHead":["cdn:head.png?1","cdn:head.png?1"])");
    OpenRegistry("[" + event + "]");
    // Tests may replace the targets with lambdas that refer to their own locals, so the originals
    // are put back in TearDown.
    savedTargets_ = UriExecuteControl::Targets();
  }
  void TearDown() override {
    UriExecuteControl::Targets() = savedTargets_;
    // The flow is dropped before the popups are closed. The callbacks given to Open point to
    // vectors of the test body, which are gone by now, and closing a popup with a running flow
    // would call them.
    EventMissionAssist::Close();
    Popup::CloseAll(true);
    Popup::Purge();
    ProvideControl::Close();
    EventMissionControl::Close();
    EventMissionDataControl::Close();
    EventTest::TearDown();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::RunFrame();
  }
  // Counts all requests to a method since the test began, so a reload after the opening fetch
  // shows up as 2.
  int Posts(const std::string& method) {
    int n = 0;
    for (size_t i = 0; i < posted_.size(); ++i)
      if (Read(i).method == method) ++n;
    return n;
  }
  // Opens event 5 and waits until its popup is both known to the flow and focused. The two vectors
  // collect the answers to the caller and to the link, and have to outlive the flow.
  MissionEventDetailPopup* OpenPopup(std::vector<bool>* results, std::vector<Result>* links) {
    // The answer is put in place before Open, which sends the request at once when no list is
    // stored.
    Serve("Mission", "getEventMissionList", 1000, kStates);
    EventMissionAssist::Open(
        5, [results](bool ok) { results->push_back(ok); },
        [links](Result r) { links->push_back(r); });
    EXPECT_TRUE(RunUntil([] {
      return EventMissionAssist::ShownPopup() != nullptr && Popup::Focused() == EventMissionAssist::ShownPopup();
    }));
    Frames(2);
    return EventMissionAssist::ShownPopup();
  }
  // Reads the label of the unselected state; CreateMenu writes the same title to the selected one.
  static std::string TabTitle(MissionEventDetailPopup* popup, size_t i) {
    return popup->Tabs()[i]->transform()->Find("Box/Text")->gameObject()->GetComponent<engine::Text>()->text();
  }
  // The position as the popup's layout sets it, relative to the anchor; y falls as rows go down.
  static engine::Vector2 At(const engine::Ref<engine::GameObject>& object) {
    return dynamic_cast<engine::RectTransform*>(object->transform())->anchoredPosition();
  }
  static MissionItem* Item(MissionEventDetailPopup* popup, size_t i) {
    return popup->Items()[i]->GetComponent<MissionItem>();
  }
  UriTargets savedTargets_;
};

TEST_F(EventMissionPopupTest, TabsByGroupAndTheAllTabWithItsGroupHeads) {
  std::vector<bool> results;
  std::vector<Result> links;
  MissionEventDetailPopup* popup = OpenPopup(&results, &links);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Posts("getEventMissionList"), 1) << "no stored list: fetched first";
  // 1 + 3 + 1: the group count comes from the missions with a state, so 56 adds a title to the
  // closing tab but no group.
  ASSERT_EQ(popup->Tabs().size(), 5u) << "all, three groups, the closing tab";
  EXPECT_EQ(TabTitle(popup, 1), LocaleControl::GetString(101));
  EXPECT_EQ(TabTitle(popup, 4), LocaleControl::GetString(104)) << "the closing tab's head row";
  EXPECT_TRUE(popup->Tabs()[0]->GetComponent<engine::Toggle>()->isOn());
  EXPECT_TRUE(popup->Tabs()[1]->transform()->Find("Badge")->gameObject()->activeSelf()) << "51 is claimable";
  // Group 2 holds 53, still open, and 54, already cleared, so there is nothing to claim.
  EXPECT_FALSE(popup->Tabs()[2]->transform()->Find("Badge")->gameObject()->activeSelf());
  ASSERT_EQ(popup->Items().size(), 5u);
  EXPECT_EQ(popup->Groups().size(), 3u) << "every group begins with its head";
  EXPECT_TRUE(popup->header->gameObject()->activeSelf()) << "the event's head picture only on the all tab";

  // Group 2: its two rows, no event head; the same tab again changes nothing.
  popup->SelectTab(2);
  EXPECT_EQ(EventMissionAssist::GroupCode(), 2);
  ASSERT_EQ(popup->Items().size(), 2u);
  // Row 0 of the tab is mission 53, the first of its group, with title 103.
  EXPECT_EQ(Item(popup, 0)->title->text(), LocaleControl::GetString(103));
  EXPECT_FALSE(popup->header->gameObject()->activeSelf());
  // Without force the selected tab is refused before anything is cleared, so the two rows stay.
  EXPECT_FALSE(EventMissionAssist::RefreshItems(popup, 2, false));
  // The closing tab lists nothing and shows the event's tail.
  popup->SelectTab(4);
  EXPECT_TRUE(popup->Items().empty());
  EXPECT_TRUE(popup->footer->gameObject()->activeSelf());
  // Back closes with OK, hence true for the caller. The link hears Cancel all the same, because no
  // mission's link was followed.
  popup->OnClickedBack();
  ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(links, std::vector<Result>{Result::Cancel});
  EXPECT_FALSE(EventMissionAssist::IsOpened());
}

TEST_F(EventMissionPopupTest, RowsGroupHeadsAndTheFooterFollowTheLayout) {
  // A fixture of groups of 3, 2 and 4 missions in two columns under a
  // 200-high head picture, rows 300 apart and 140 high.
  const std::vector<int> groups = {1, 1, 1, 2, 2, 3, 3, 3, 3};
  auto params = std::make_shared<MissionEventDetailPopup::Params>();
  params->groupSize = 3;
  params->headerPath = std::make_shared<WWWFile::DownloadPath>(WWWFile::TYPE::Texture, "cdn:head.png?1");
  int last = -1;
  // Stands in for CreateItem: it answers Group whenever the group changes. Its memory is the local
  // last, which is set back to -1 before each rebuild, or the first row could miss its head.
  params->createItemCallback = [&](MissionEventDetailPopup*, int32_t j, engine::GameObject*) {
    if (groups[static_cast<size_t>(j)] != last) {
      last = groups[static_cast<size_t>(j)];
      return MissionEventDetailPopup::RET_CREATE_ITEM::Group;
    }
    return MissionEventDetailPopup::RET_CREATE_ITEM::Normal;
  };
  params->createGroupCallback = [](MissionEventDetailPopup*, int32_t, engine::GameObject*) {};
  params->createMenuCallback = [](MissionEventDetailPopup*, int32_t, engine::GameObject*) {};
  auto* popup = dynamic_cast<MissionEventDetailPopup*>(ViewControl::OpenPopup(MissionEventDetailPopup::kResource, params));
  ASSERT_NE(popup, nullptr);
  Frames(2);
  // Set after the popup has been opened, so the measures take effect with the RefreshItems call
  // below and do not depend on the template's own.
  popup->itemColumnCount = 2;
  popup->itemInterval = {300, 140};
  popup->groupIntervalY = 134;
  popup->defaultGroupPosY = 112;
  popup->defaultHeaderPosY = 0;
  popup->defaultContentsHeight = 420;
  dynamic_cast<engine::RectTransform*>(popup->header->transform())->SetSizeDelta({900, 200});
  dynamic_cast<engine::RectTransform*>(popup->footer->transform())->SetSizeDelta({900, 120});
  last = -1;
  popup->RefreshItems(0, 9, nullptr);

  // Group 1 fills one row and leaves its second row open at -340, so group 2 starts one group step
  // of 134 lower, at -474. Group 2 fills its row, so group 3 starts 140 + 134 lower, at -748.
  const std::vector<engine::Vector2> items = {{0, -200},   {300, -200}, {0, -340},   {0, -474},  {300, -474},
                                              {0, -748},   {300, -748}, {0, -888},   {300, -888}};
  ASSERT_EQ(popup->Items().size(), items.size());
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(At(popup->Items()[i]), items[i]) << "item " << i;
  ASSERT_EQ(popup->Groups().size(), 3u);
  // A head stands 112 above the first row of its group: -200 + 112 = -88, -474 + 112 = -362 and
  // -748 + 112 = -636.
  EXPECT_EQ(At(popup->Groups()[0]), (engine::Vector2{0, -88}));
  EXPECT_EQ(At(popup->Groups()[1]), (engine::Vector2{0, -362}));
  EXPECT_EQ(At(popup->Groups()[2]), (engine::Vector2{0, -636}));
  // D = 140 x 4 rows + 134 x 3 groups = 962; the tail under it.
  EXPECT_EQ(At(engine::Ref<engine::GameObject>(popup->footer->gameObject())), (engine::Vector2{0, -1162}));
  // Head picture, tail and rows together: 200 + 120 + 962 = 1282, well above the least height of
  // 420.
  EXPECT_EQ(popup->ContentsHeight(), 200 + 120 + 962);

  // An event without a head picture: no header, and the first group starts
  // at the top instead of under an empty band.
  params->headerPath = nullptr;
  last = -1;
  popup->RefreshItems(0, 9, nullptr);
  EXPECT_FALSE(popup->header->gameObject()->activeSelf());
  // Everything moves up by the 200 of the missing picture: the first row from -200 to 0 and its
  // head from -88 to 112.
  EXPECT_EQ(At(popup->Items()[0]), (engine::Vector2{0, 0}));
  EXPECT_EQ(At(popup->Groups()[0]), (engine::Vector2{0, 112}));
  EXPECT_EQ(popup->ContentsHeight(), 120 + 962);

  // One group's tab: no head; its background closes the list, mirrored, outside the height.
  last = -1;
  popup->RefreshItems(3, 4, std::make_shared<WWWFile::DownloadPath>(WWWFile::TYPE::Texture, "cdn:bg.png?1"));
  EXPECT_FALSE(popup->header->gameObject()->activeSelf());
  EXPECT_EQ(popup->footer->transform()->localScale().y, -1);
  EXPECT_EQ(popup->ContentsHeight(), 420) << "280 + 134 is below the least height";
}

// Each row shows the part of its own status only (GO, GET or CLEAR), also
// when the popup is opened again after its states changed.
TEST_F(EventMissionPopupTest, EveryRowShowsThePartOfItsStatusWhenOpenedAgain) {
  // Joins the numbers of the visible status parts. A plain "1" therefore proves that part 1 shows
  // and the other two do not; two visible parts would read "01".
  auto shows = [](MissionEventDetailPopup* popup, size_t i) {
    std::string parts;
    for (int s = 0; s < 3; ++s)
      if (popup->Items()[i]->transform()->Find(("Status" + std::to_string(s)).c_str())->gameObject()->activeInHierarchy())
        parts += std::to_string(s);
    return parts;
  };
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // 51 goes from GO to GET to CLEAR; 54 stays cleared.
    const std::string states = "[" + State(51, 1, round) + "," + State(52, 2, 0) + "," + State(53, 3, 0) + "," +
                               State(54, 4, 2) + "," + State(55, 5, 0) + "]";
    Serve("Mission", "getEventMissionList", 1000, states);
    // Open uses a stored list without asking the server, so the new states are fetched before it.
    // Without this, the second and third rounds would show the states of the first.
    EventMissionControl::GetEventMissionList([](int32_t) {});
    ASSERT_TRUE(RunUntil([&] { return !client().isWork(); }));
    std::vector<bool> results;
    std::vector<Result> links;
    EventMissionAssist::Open(5, [&](bool ok) { results.push_back(ok); }, [&](Result r) { links.push_back(r); });
    ASSERT_TRUE(RunUntil([] {
      return EventMissionAssist::ShownPopup() != nullptr && Popup::Focused() == EventMissionAssist::ShownPopup();
    }));
    Frames(2);
    MissionEventDetailPopup* popup = EventMissionAssist::ShownPopup();
    ASSERT_EQ(popup->Items().size(), 5u);
    EXPECT_EQ(shows(popup, 0), std::to_string(round)) << "51";
    EXPECT_EQ(shows(popup, 1), "0") << "52";
    EXPECT_EQ(shows(popup, 3), "2") << "54";
    // Closing ends the flow, so the next round opens the popup anew.
    popup->OnClickedBack();
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
    Frames(2);
  }
}

TEST_F(EventMissionPopupTest, AClaimPaysOnceAndRebuildsTheSameTab) {
  std::vector<bool> results;
  std::vector<Result> links;
  MissionEventDetailPopup* popup = OpenPopup(&results, &links);
  ASSERT_NE(popup, nullptr);
  // Tab 1 holds 51 and 52, so row 0 below is the claimable mission.
  popup->SelectTab(1);
  // Both answers are set before the click: the claim's reward, and the reload that follows it,
  // where 51 has become cleared.
  Serve("Mission", "getMissionReward", 1000, R"({"reward":[{"tag":"m","item":9,"quantity":10}]})");
  Serve("Mission", "getEventMissionList", 1000,
        "[" + State(51, 1, 2) + "," + State(52, 2, 0) + "," + State(53, 3, 0) + "," + State(54, 4, 2) + "," +
            State(55, 5, 0) + "]");
  Item(popup, 0)->OnClickedReceipt();
  ASSERT_TRUE(RunUntil([&] {
    // Confirms whatever window covers the popup, here the reward window, whose closing starts the
    // reload.
    if (Popup* top = Popup::Focused(); top && top != EventMissionAssist::ShownPopup()) top->OnOk();
    // The first request came from the opening and the second from the reset. Waiting for the focus
    // as well makes sure the popup is shown again.
    return Posts("getEventMissionList") == 2 && !client().isWork() && Popup::Focused() == popup;
  }));
  Frames(2);
  EXPECT_EQ(Posts("getMissionReward"), 1);
  EXPECT_EQ(ProvideControl::Grants().size(), 1u);
  // The reset rebuilds with the group code kept in the flow.
  EXPECT_EQ(EventMissionAssist::GroupCode(), 1) << "the tab survives the reset";
  ASSERT_EQ(popup->Items().size(), 2u);
  EXPECT_FALSE(popup->Tabs()[1]->transform()->Find("Badge")->gameObject()->activeSelf()) << "nothing left to claim";
  // A claim hides and shows the popup but does not end the flow, so the caller has no answer yet.
  EXPECT_TRUE(results.empty());
}

TEST_F(EventMissionPopupTest, AMissionTheServerNoLongerHasShowsItsNoticeAndReloads) {
  std::vector<bool> results;
  std::vector<Result> links;
  MissionEventDetailPopup* popup = OpenPopup(&results, &links);
  ASSERT_NE(popup, nullptr);
  // The code Claim treats as a missing mission; other failing codes would not lead to a reload.
  Serve("Mission", "getMissionReward", -13002);
  Item(popup, 0)->OnClickedReceipt();
  // The notice (answered at once here, its text table not open), then one reload.
  ASSERT_TRUE(RunUntil([&] { return Posts("getEventMissionList") == 2 && !client().isWork(); }));
  Frames(2);
  // The popup is back in front after the notice, and the flow goes on.
  EXPECT_EQ(Popup::Focused(), popup);
  EXPECT_TRUE(results.empty());
}

TEST_F(EventMissionPopupTest, AMissionsLinkAnswersTheLinkThatOpenedThePopup) {
  std::vector<std::string> opened;
  // The targets are replaced so that the link counts as online and opening a scene just leaves a
  // note. Calling done at once lets the link finish without a real scene change.
  UriExecuteControl::Targets().isOnline = [] { return true; };
  UriExecuteControl::Targets().openScene = [&opened](SCENE_TYPE, UriTargets::Done done) {
    opened.push_back("scene");
    done();
  };
  std::vector<bool> results;
  std::vector<Result> links;
  MissionEventDetailPopup* popup = OpenPopup(&results, &links);
  ASSERT_NE(popup, nullptr);
  // Row 2 of the all tab is 53. Its empty link returns before the link's callback is taken over,
  // so the popup can still answer later.
  Item(popup, 2)->OnClickedGo();  // 53: no link, nothing happens
  Frames(2);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(Popup::Focused(), popup);
  Item(popup, 4)->OnClickedGo();  // 55 goes to the music selection
  // Waits for both answers, since the caller is answered by the popup closing and the opening link
  // by the mission's link.
  ASSERT_TRUE(RunUntil([&] { return !results.empty() && !links.empty(); }));
  EXPECT_EQ(opened, std::vector<std::string>{"scene"});
  EXPECT_EQ(results, std::vector<bool>{false}) << "closed as with X";
  EXPECT_EQ(links, std::vector<Result>{Result::Ok}) << "the mission's link answered, not Cancel";
}

TEST_F(EventMissionPopupTest, TheEventsEndClosesThePopupOnce) {
  std::vector<bool> results;
  std::vector<Result> links;
  MissionEventDetailPopup* popup = OpenPopup(&results, &links);
  ASSERT_NE(popup, nullptr);
  EXPECT_GT(popup->CountdownFormats(), 0) << "the count-down shows from the first frame";
  const int formats = popup->CountdownFormats();
  // The clock stands still, so thirty more frames may not format the text again.
  Frames(30);
  EXPECT_EQ(popup->CountdownFormats(), formats) << "the same second";
  // One millisecond past the event's end, which the popup got as its end time from the registry.
  SetNow(WallMs(2027, 1, 10, 0) + 1);
  ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
  // Further frames would show a second answer if the end were acted on more than once.
  Frames(5);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(links, std::vector<Result>{Result::Cancel});
}

TEST_F(EventMissionPopupTest, SixHundredFramesOfTheOpenPopupAllocateNothingAndFormatOnceASecond) {
  std::vector<bool> results;
  std::vector<Result> links;
  MissionEventDetailPopup* popup = OpenPopup(&results, &links);
  ASSERT_NE(popup, nullptr);
  const int64_t start = WallMs(2026, 12, 26, 10);
  int64_t frame = 0;
  // The frame number runs on through both calls, so the clock goes forward without a jump between
  // the warm-up and the measured part.
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i, ++frame) {
      // Multiplied before dividing, so the rounding does not add up: frame 60 is exactly 1000 ms,
      // while steps of a whole 16 ms would reach 960.
      SetNow(start + frame * 1000 / 60);
      Frames(1);
    }
  };
  frames(660);  // warm-up: every digit drawn once, every text grown to its length
  const int32_t before = popup->CountdownFormats();
  {
    // Lives in its own block, so that only the 600 frames are counted and not the checks after it.
    engine::test::AllocationCounter count;
    frames(600);
    EXPECT_EQ(count.Count(), 0);
  }
  // 600 frames at 60 a second are ten seconds, so about ten formats. One more or less depends on
  // where the second changes within the span.
  EXPECT_NEAR(popup->CountdownFormats() - before, 10, 1);
  EXPECT_TRUE(results.empty());
}

TEST_F(EventMissionPopupTest, AnUnknownEventOpensNothingAndASecondOpeningAnswersTheFirst) {
  std::vector<bool> results;
  std::vector<Result> links;
  Serve("Mission", "getEventMissionList", 1000, kStates);
  // Event 9 is not in the registry: the fetch succeeds, but Start finds no entry and answers false
  // and Cancel without a popup.
  EventMissionAssist::Open(9, [&](bool ok) { results.push_back(ok); }, [&](Result r) { links.push_back(r); });
  ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(links, std::vector<Result>{Result::Cancel});

  std::vector<bool> first, second;
  std::vector<Result> firstLinks, secondLinks;
  ASSERT_NE(OpenPopup(&first, &firstLinks), nullptr);
  // The first popup is still open here. Open answers its caller and its link before the new flow
  // starts, so both answers are there once the second popup shows.
  MissionEventDetailPopup* again = OpenPopup(&second, &secondLinks);
  EXPECT_EQ(first, std::vector<bool>{false});
  EXPECT_EQ(firstLinks, std::vector<Result>{Result::Cancel});
  ASSERT_NE(again, nullptr);
  // Closing the first popup must not answer the second caller, whose flow is still running.
  EXPECT_TRUE(second.empty());
}

}  // namespace
}  // namespace gn::eventtest
