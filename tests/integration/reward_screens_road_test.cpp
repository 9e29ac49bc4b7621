// The reward screens of missions, events, attendance and the leagues on the
// player's road, headless on the manual clock against the stand-in server
// run as its own process with the sample's seeded members: the sample
// member logs in on a new device; the day's calendar shows every day's and
// milestone's reward picture, and today's take reaches the 7-day milestone
// (its reward follows); the mission popup's rows show their reward icons and
// the server's date on all three tabs; the event list, a mission event's
// all, group and closing tabs, the shorter event's tabs (no head picture, no
// band); the collect event's box popup with the normal box's price and the
// ticket prices beside the ticket's picture, a premium box won with a
// select-card ticket whose Use opens the group picker and brings the box
// popup back; the calendar again from the "more" menu with its gift-box and
// birthday previews; the weekly panel, its reward table on the total and
// the Bronze tab (first place paid the class's summed reward); the arena
// notice naming no date; the nova panel and its reward table, every icon
// within its slot; the bottom buttons in both modes. Screenshots go to
// road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/shell/scene_control.h"
#include "app/shell/time_control.h"
#include "app/ui/flow_title.h"
#include "app/ui/popup.h"
#include "app/ui/toast.h"
#include "data/locale_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/device/preferences.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/account/player/user_control.h"
#include "features/card_book/select_group_assist.h"
#include "features/league/glintnova_league_control.h"
#include "features/league/league_reward_info_assist.h"
#include "features/league/lobby_league_view.h"
#include "features/league/league_reward_info_popup.h"
#include "features/league/league_weekly_reward_control.h"
#include "features/league/nova/nova_league_popups.h"
#include "features/mission/attendance/attendance_popup.h"
#include "features/mission/attendance/attendance_reward_popup.h"
#include "features/mission/event/collect_event_assist.h"
#include "features/mission/event/collect_event_control.h"
#include "features/mission/event/collect_event_popup.h"
#include "features/mission/event/event_management_assist.h"
#include "features/mission/event/event_mission_assist.h"
#include "features/mission/event/mission_event_detail_popup.h"
#include "features/mission/event/mission_event_popup.h"
#include "features/mission/mission_assist.h"
#include "features/mission/mission_control.h"
#include "features/mission/mission_popup.h"
#include "features/reward/reward_popup.h"
#include "features/card_book/card_get_popup.h"
#include "features/card_book/ticket/select_card_item.h"
#include "features/card_book/ticket/select_card_popup.h"
#include "features/select_music/change_group/change_group_popup.h"
#include "foundation/string_extension.h"
#include "foundation/time_extension.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

constexpr int16_t kSelectCardKind = 16;
constexpr int32_t kBoxTicket = 1;  // the select-card ticket the premium box holds

class RewardScreensRoad : public integration::LobbyRoad {
 protected:
  RewardScreensRoad() : LobbyRoad("gn_reward_screens") {
    serverFlags_ = SamplePlayers();
    frameBudget_ = kFrameLimit * 6;
  }
  void SetUp() override {
    LobbyRoad::SetUp();
    // The premium box of this road always holds the select-card ticket the
    // special store sells (the sample's box draws it one time in ten).
    std::ofstream boxes(serverData_ / "content" / "server" / "collect_boxes.json");
    boxes << R"([{"box":"normal","draws":1,"items":[{"item":9,"quantity":10,"weight":1}]},)"
             R"({"box":"premium","draws":1,"items":[{"item":16,"quantity":1,"detail":1,"weight":1}]}])";
  }

  template <class P>
  static bool OnTop() {
    Popup* top = Popup::Focused();
    return top != nullptr && dynamic_cast<P*>(top) != nullptr && top->IsStarted();
  }
  // Until, giving up after `frames` frames.
  bool Within(int frames, const std::function<bool()>& done) {
    const int64_t until = engine::Host::FramesRun() + frames;
    return Until([&] { return done() || engine::Host::FramesRun() >= until; }) && done();
  }
  bool Shot(const std::string& name) { return Then("frames 30\nshot " + name); }
  // A touch at a point of an object's rectangle (0..1 across it), for a
  // button partly covered by a neighbour: found through a marker made at
  // that point for the moment.
  bool TapAt(engine::GameObject& object, float across) {
    engine::GameObject* mark = engine::ui::MakeChild(object, "TapPoint", engine::ui::Place::Anchored({across, 0.5f}, {2, 2}));
    const auto at = engine::InputScript::ScreenCentre(*mark);
    engine::Object::DestroyImmediate(mark);
    if (!at) return false;
    engine::Input::InjectTouchDown(9, *at);
    engine::Host::Step();
    engine::Input::InjectTouchUp(9, *at);
    return Then("frames 30");
  }
  // Every popup over `below` answered OK once it has settled (its picture
  // shot first, `prefix` and its number), until `done` holds.
  bool AnswerPopupsUntil(Popup* below, const std::string& prefix, const std::function<bool()>& done, int* shots) {
    Popup* last = nullptr;
    int settled = 0;
    return Within(6000, [&] {
      if (done()) return true;
      Popup* top = Popup::Focused();
      if (top == nullptr || top == below || !top->IsStarted()) return false;
      if (top != last) {
        last = top;
        settled = 0;
      }
      if (++settled == 40) {
        engine::Host::Script()->Parse("shot " + prefix + std::to_string(++*shots) + ".png", nullptr);
        Run();
        top->OnOk();
        last = nullptr;
      }
      return false;
    });
  }
  static engine::GameObject* Lobby(const char* path) {
    engine::GameObject* root = engine::GameObject::Find("LobbyScene");
    engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  // Whether two objects' rectangles on the screen overlap.
  static bool Overlap(engine::GameObject& a, engine::GameObject& b) {
    engine::Vector3 ca[4], cb[4];
    a.GetComponent<engine::RectTransform>()->GetWorldCorners(ca);
    b.GetComponent<engine::RectTransform>()->GetWorldCorners(cb);
    return ca[0].x < cb[2].x && cb[0].x < ca[2].x && ca[0].y < cb[2].y && cb[0].y < ca[2].y;
  }
  static bool HasPicture(const engine::Ref<engine::RawImage>& image) {
    return image && image->texture() != nullptr && image->enabled();
  }
  // Rows of mission items, each showing its reward's picture.
  static bool EveryRowHasItsIcon(const std::vector<engine::Ref<engine::GameObject>>& rows) {
    for (const auto& row : rows)
      if (!row || !HasPicture(row->GetComponent<MissionItem>()->itemIcon)) return false;
    return !rows.empty();
  }
};

TEST_F(RewardScreensRoad, EveryRewardShowsItsPictureAndTrueAmount) {
  Start("reward_screens_member.txt");
  ASSERT_TRUE(Run()) << Where();
  // The helps of a first visit count as seen: the road is about the screens behind them.
  for (const char* topic : {"League", "Music", "Card", "CardBook", "Message", "Store", "NovaLeague", "NovaMusic"})
    engine::Preferences::SetString(std::string("help_full_") + topic, "True");

  // ---- the day's calendar: every cell of a day with a row and every
  // milestone marker shows its reward's picture, already loaded.
  AttendancePopup* calendar = Newest<AttendancePopup>();
  ASSERT_NE(calendar, nullptr);
  const DateTime now = TimeControl::CurrentTime();
  const int32_t first = calendar->FirstWeekday();
  const int32_t days = DateTime::DaysInMonth(now.Year(), now.Month());
  for (int32_t day = 1; day <= days; ++day)
    EXPECT_TRUE(HasPicture(calendar->cellIcons[static_cast<size_t>(day - 1 + first)])) << "day " << day;
  for (size_t m = 0; m < 4; ++m) EXPECT_TRUE(HasPicture(calendar->markerIcons[m])) << "marker " << m;
  // Today's take: the day's reward, the receipt notice, then (after the
  // 1st) the 7-day milestone's reward and its notice.
  ASSERT_TRUE(Then("tap Contents/BtnOk")) << Where();
  int taken = 0;
  ASSERT_TRUE(AnswerPopupsUntil(calendar, "02_take_", [&] {
    return Popup::Focused() == calendar && calendar->IsReceive() && !calendar->IsTouchLocked() &&
           calendar->GaugeFill() == calendar->DestFill();
  }, &taken)) << Where();
  EXPECT_GE(taken, 2) << "the day's reward and the receipt notice";
  if (now.Day() > 1) {
    EXPECT_GE(taken, 4) << "the milestone's reward and its notice";
  }
  ASSERT_TRUE(Shot("03_calendar_taken.png")) << Where();
  ASSERT_TRUE(Then("tap Contents/BtnOk\nwait Contents/TodayCheckBox 2400\nframes 10\ntap Contents/TodayCheckBox\n"
                   "wait LobbyScene/Canvas/BtnReady 4800\nwait LobbyScene/Canvas/News/News/PageIndicator 600"))
      << Where();
  ASSERT_TRUE(Shot("10_lobby_weekly.png")) << Where();

  // ---- the mission popup: each row's reward icon, the server's date.
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/WithEventButton/BtnMission\nwait Contents/Tabs/0 1200")) << Where();
  MissionPopup* missions = MissionAssist::ShownPopup();
  ASSERT_NE(missions, nullptr);
  ASSERT_TRUE(Within(600, [&] { return EveryRowHasItsIcon(missions->Items()); })) << "every row's reward icon";
  EXPECT_EQ(std::string(missions->currentDate->text()), TimeControl::CurrentTime().ToString("yyyy. MM. dd."));
  EXPECT_LE(missions->currentDate->preferredHeight(), missions->currentDate->rectTransform()->rect().height)
      << "the date's line fits its box, so it is drawn";
  ASSERT_TRUE(Shot("11_missions_daily.png")) << Where();
  ASSERT_TRUE(Then("tap Contents/Tabs/1")) << Where();
  ASSERT_TRUE(Shot("12_missions_weekly.png")) << Where();
  // No event-category mission: the event tab snaps back with its toast.
  ASSERT_TRUE(Then("tap Contents/Tabs/2\nframes 10\nshot 13_missions_event_tab.png")) << Where();
  EXPECT_EQ(missions->ToggleIndex(), 1);
  // The toast takes the touches until it has gone.
  ASSERT_TRUE(Within(600, [] { return !Toast::IsActive(); })) << Where();
  // The daily all-clear's go button: its notice names the target to reach.
  ASSERT_TRUE(Then("tap Contents/Tabs/0")) << Where();
  const MissionControl::List* daily = MissionControl::GetDisplayList(MissionControl::EVENT_TYPE::Daily);
  ASSERT_NE(daily, nullptr);
  for (size_t i = 0; i < daily->size(); ++i) {
    if ((*daily)[i].Type() != MissionType::DAILY_MISSION_CLEAR || (*daily)[i].info.status != 0) continue;
    missions->Items()[i]->GetComponent<MissionItem>()->OnClickedGo();
    ASSERT_TRUE(Within(600, [&] { return Popup::Focused() != missions && Popup::Focused()->IsStarted(); })) << Where();
    EXPECT_NE(Popup::Focused()->MessageString().find(std::to_string((*daily)[i].assetData.CompleteCount())),
              std::string::npos)
        << "the notice names the target";
    ASSERT_TRUE(Shot("14_missions_all_clear_notice.png")) << Where();
    ASSERT_TRUE(Then("tap Contents/BtnOk")) << Where();
    ASSERT_TRUE(Within(600, [&] { return Popup::Focused() == missions; })) << Where();
    break;
  }
  ASSERT_TRUE(Then("tap Contents/BtnX\nwait LobbyScene/Canvas/BtnReady 600")) << Where();

  // ---- the event list: its left part (the arena button may lie over its right part).
  engine::GameObject* eventButton = Lobby("Canvas/WithEventButton/BtnEvent");
  ASSERT_NE(eventButton, nullptr);
  ASSERT_TRUE(TapAt(*eventButton, 0.2f)) << Where();
  ASSERT_TRUE(Then("wait Contents/Strip/Viewport/Content/0/Item 2400\nframes 60")) << Where();
  ASSERT_TRUE(Shot("20_event_list.png")) << Where();
  // The third event's new mark (its done mission) stands beside its title, clear of it.
  MissionEventPopup* events = EventManagementAssist::ShownPopup();
  ASSERT_NE(events, nullptr);
  MissionEventItem* third = events->Cell(2);
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(third->newMark->gameObject()->activeSelf());
  engine::Vector3 room[4], mark[4];
  third->titleFlow->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(room);
  third->newMark->rectTransform()->GetWorldCorners(mark);
  EXPECT_LE(room[2].x, mark[0].x);
  // The longer mission event: all tab (head picture, groups, tail), its second group, the closing tab.
  ASSERT_TRUE(Then("tap Contents/Strip/Viewport/Content/1/Item/Event/Go\nwait Contents/TabScroll/Viewport/Content/0 2400"))
      << Where();
  MissionEventDetailPopup* detail = EventMissionAssist::ShownPopup();
  ASSERT_NE(detail, nullptr);
  ASSERT_TRUE(Within(600, [&] { return EveryRowHasItsIcon(detail->Items()); })) << "every mission's reward icon";
  ASSERT_TRUE(Shot("21_event_all.png")) << Where();
  ASSERT_TRUE(Then("tap Contents/TabScroll/Viewport/Content/2")) << Where();
  ASSERT_TRUE(Shot("22_event_group2.png")) << Where();
  const int32_t closing = EventMissionAssist::GroupSize() + 1;
  ASSERT_TRUE(Then("tap Contents/TabScroll/Viewport/Content/" + std::to_string(closing))) << Where();
  ASSERT_TRUE(Shot("23_event_closing.png")) << Where();
  ASSERT_TRUE(Then("tap Contents/BtnBack\nwait Contents/Strip/Viewport/Content/0/Item 600")) << Where();
  // The shorter one: no head picture, so its first group starts at the top;
  // its closing tab has its title and the event's tail picture.
  ASSERT_TRUE(Then("tap Contents/Strip/Viewport/Content/2/Item/Event/Go\nwait Contents/TabScroll/Viewport/Content/0 2400"))
      << Where();
  detail = EventMissionAssist::ShownPopup();
  ASSERT_NE(detail, nullptr);
  EXPECT_FALSE(detail->header->gameObject()->activeSelf()) << "no head picture: no header band";
  ASSERT_TRUE(Shot("24_short_event_all.png")) << Where();
  // Its done mission claimed: the reward popup's title names a reward, not a login's.
  ASSERT_FALSE(detail->Items().empty());
  detail->Items()[0]->GetComponent<MissionItem>()->OnClickedReceipt();
  ASSERT_TRUE(Within(1200, [] { return OnTop<RewardPopup>(); })) << Where();
  EXPECT_EQ(Popup::Focused()->TitleString(), LocaleControl::GetString(30122001));
  ASSERT_TRUE(Shot("24b_short_event_reward.png")) << Where();
  Popup::Focused()->OnOk();
  ASSERT_TRUE(Within(1200, [&] { return Popup::Focused() == detail; })) << Where();
  const int32_t shortClosing = EventMissionAssist::GroupSize() + 1;
  ASSERT_TRUE(Then("tap Contents/TabScroll/Viewport/Content/" + std::to_string(shortClosing))) << Where();
  ASSERT_TRUE(Within(600, [&] { return detail->footer->gameObject()->activeSelf() && detail->footer->texture(); }))
      << "the closing tab's tail picture";
  ASSERT_TRUE(Shot("25_short_event_closing.png")) << Where();
  ASSERT_TRUE(Then("tap Contents/BtnBack\nwait Contents/Strip/Viewport/Content/0/Item 600")) << Where();

  // ---- the collect event's box popup: the normal box's price, the free premium box.
  ASSERT_TRUE(Then("tap Contents/Strip/Viewport/Content/0/Item/Event/Go")) << Where();
  ASSERT_TRUE(Within(2400, [] { return CollectEventAssist::ShownPopup() != nullptr && OnTop<CollectEventPopup>(); }))
      << Where();
  CollectEventPopup* box = CollectEventAssist::ShownPopup();
  ASSERT_TRUE(Within(600, [&] { return HasPicture(box->normalIcon); })) << "the ticket's picture by the price";
  EXPECT_EQ(std::string(box->normalPrice->text()), "100");
  ASSERT_TRUE(Shot("30_box.png")) << Where();
  const int64_t ticketsBefore =
      UserControl::FindSelectCardCount(static_cast<PaymentCategory>(kSelectCardKind), kBoxTicket);
  ASSERT_TRUE(Tap(*box->openButtons[1]->gameObject())) << Where();
  ASSERT_TRUE(Within(2400, [] { return OnTop<CollectEventOpenPopup>(); })) << Where();
  ASSERT_TRUE(Then("frames 20\ntap Touch")) << Where();
  // The won ticket's reward popup offers Use.
  ASSERT_TRUE(Within(2400, [] {
    auto* reward = dynamic_cast<RewardPopup*>(Popup::Focused());
    return reward && reward->IsStarted() && reward->BtnUseVisible();
  })) << Where();
  ASSERT_TRUE(Shot("31_box_ticket_won.png")) << Where();
  EXPECT_EQ(UserControl::FindSelectCardCount(static_cast<PaymentCategory>(kSelectCardKind), kBoxTicket),
            ticketsBefore + 1);
  ASSERT_TRUE(Then("tap Contents/BtnUse")) << Where();
  // Use: the group picker for the held ticket, over the hidden box popup.
  ASSERT_TRUE(Within(2400, [] { return OnTop<ChangeGroupPopup>(); })) << Where();
  ASSERT_NE(SelectGroupAssist::Instance(), nullptr);
  EXPECT_EQ(SelectGroupAssist::Instance()->selectCardCode, kBoxTicket);
  EXPECT_EQ(SelectGroupAssist::Instance()->ticketCount, ticketsBefore + 1);
  ASSERT_TRUE(Shot("32_box_ticket_picker.png")) << Where();
  // A group, a card of it, its detail's OK: the card is taken, one ticket
  // is spent, the card-book grade-up popup (when the book's grade rose)
  // follows, and the box popup comes back, cooling down, with the paid
  // buttons' prices beside their pictures.
  ChangeGroupPopup* groups = Newest<ChangeGroupPopup>();
  engine::GameObject* group = nullptr;
  for (const auto& item : groups->Items())
    if (item && item->GetComponent<engine::Button>()->IsInteractable()) {
      group = item.get();
      break;
    }
  ASSERT_NE(group, nullptr) << "a group the ticket offers cards of";
  ASSERT_TRUE(Tap(*group)) << Where();
  ASSERT_TRUE(Within(2400, [] {
    SelectCardPopup* list = Newest<SelectCardPopup>();
    return list && list->IsStarted() && !list->Items().empty();
  })) << Where();
  ASSERT_TRUE(Shot("33_box_ticket_cards.png")) << Where();
  engine::GameObject* card = nullptr;
  for (const auto& item : Newest<SelectCardPopup>()->Items())
    if (item && !item->GetComponent<SelectCardItem>()->IsLocked()) {
      card = item.get();
      break;
    }
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(Tap(*card)) << Where();
  ASSERT_TRUE(Within(2400, [] { return OnTop<SelectCardDetailPopup>(); })) << Where();
  ASSERT_TRUE(Tap(*Newest<SelectCardDetailPopup>()->BtnOK().gameObject)) << Where();
  ASSERT_TRUE(Within(2400, [] { return OnTop<CardGetPopup>(); })) << Where();
  ASSERT_TRUE(Then("wait Card1X/BtnOk 600\nframes 30\nshot 34_box_ticket_reveal.png\ntap Card1X/BtnOk")) << Where();
  int after = 0;
  ASSERT_TRUE(AnswerPopupsUntil(box, "35_after_take_", [&] { return Popup::Focused() == box; }, &after)) << Where();
  EXPECT_EQ(UserControl::FindSelectCardCount(static_cast<PaymentCategory>(kSelectCardKind), kBoxTicket), ticketsBefore)
      << "the won ticket spent";
  EXPECT_EQ(ServerInt("SELECT COALESCE(SUM(count), 0) FROM store_ticket WHERE owner = ? AND category = 16 AND code = 1",
                      {UserControl::ObjectID()})
                .value_or(-1),
            ticketsBefore)
      << "on the server too";
  EXPECT_EQ(box->State(), CollectEventPopup::PremiumState::Cooling);
  EXPECT_TRUE(HasPicture(box->ticketIcon));
  ASSERT_TRUE(Shot("36_box_after_use.png")) << Where();
  // X closes the box popup and the event list with it.
  ASSERT_TRUE(Then("tap Contents/BtnX\nwait LobbyScene/Canvas/BtnReady 1200")) << Where();
  ASSERT_TRUE(Within(1200, [] { return Popup::Focused() == nullptr; })) << Where();

  // ---- the calendar from the "more" menu: today taken, the gift-box and
  // birthday days' previews (today itself would be taken, not previewed).
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/More/BtnMore\nframes 20\ntap LobbyScene/Canvas/More/Opened/BtnAttendance\n"
                   "wait Sheet/Background 2400"))
      << Where();
  calendar = Newest<AttendancePopup>();
  ASSERT_NE(calendar, nullptr);
  ASSERT_TRUE(Shot("40_calendar.png")) << Where();
  const int32_t today = TimeControl::CurrentTime().Day();
  for (const auto& [day, name] : {std::pair{15, std::string("41_gift_box_preview.png")},
                                  std::pair{25, std::string("42_birthday_preview.png")}}) {
    if (day == today || day > days) continue;
    ASSERT_TRUE(Tap(*calendar->cells[static_cast<size_t>(day - 1 + first)])) << Where();
    ASSERT_TRUE(Within(1200, [] { return OnTop<AttendanceRewardPopup>(); })) << Where();
    ASSERT_TRUE(Shot(name)) << Where();
    // The birthday's names, longer than their room, scroll in it.
    if (day == 25) {
      ASSERT_TRUE(Then("frames 240\nshot 42b_birthday_names_moved.png")) << Where();
    }
    ASSERT_TRUE(Then("tap Contents/BtnOk")) << Where();
    ASSERT_TRUE(Within(1200, [&] { return Popup::Focused() == calendar; })) << Where();
  }
  ASSERT_TRUE(Then("tap Contents/BtnOk\nwait LobbyScene/Canvas/BtnReady 600")) << Where();

  // ---- the weekly league: the reward table's total and Bronze tabs; first
  // place reads the class's summed reward, as the week's end pays it.
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/League/BtnRewardInfo\nwait Contents/Tab1 1200")) << Where();
  ASSERT_TRUE(Shot("50_reward_table_total.png")) << Where();
  ASSERT_TRUE(Then("tap Contents/Tab1")) << Where();
  const auto* base = LeagueWeeklyRewardControl::FindClass(0);
  ASSERT_NE(base, nullptr);
  const auto& bronze = LeagueRewardInfoAssist::Items(WeeklyRewardItems::ItemType::Detail);
  ASSERT_FALSE(bronze.empty());
  EXPECT_EQ(std::string(bronze[0]->detailInfo.items[0].rewardQuantity->text()),
            "X " + Ext::String::StringExtension::ToCommaSeparatedStringI(base->SumQuantity()));
  ASSERT_TRUE(Shot("51_reward_table_bronze.png")) << Where();
  ASSERT_TRUE(Then("tap Contents/BtnX\nwait LobbyScene/Canvas/BtnReady 600")) << Where();
  // The arena button carries its label and leaves the event button and the
  // league toggle whole.
  engine::GameObject* arena = Lobby("Canvas/BtnArena");
  ASSERT_NE(arena, nullptr);
  EXPECT_EQ(std::string(arena->GetComponentInChildren<engine::Text>()->text()), LocaleControl::GetString(43003040));
  for (const char* neighbour : {"Canvas/WithEventButton/BtnEvent", "Canvas/League/Toggle"})
    EXPECT_FALSE(Overlap(*arena, *Lobby(neighbour))) << neighbour;
  // The arena: no arena runs, and none lies ahead: the notice names no date.
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/BtnArena\nwait Contents/BtnOk 600")) << Where();
  EXPECT_EQ(Popup::Focused()->MessageString().find("{0}"), std::string::npos);
  ASSERT_TRUE(Shot("52_arena_notice.png")) << Where();
  ASSERT_TRUE(Then("tap Contents/BtnOk\nwait LobbyScene/Canvas/BtnReady 600")) << Where();

  // ---- the nova league: its panel, its reward table with every icon in its slot.
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/League/Toggle\nframes 60")) << Where();
  // The panel lists the nova rows, the player's own among them.
  auto* panel = Lobby("Canvas/League")->GetComponent<LobbyLeagueView>();
  const GlintnovaLeagueControl::RankData& novaRank = GlintnovaLeagueControl::Rank();
  ASSERT_GE(panel->RowCount(), 1);
  EXPECT_EQ(panel->RowCount(), novaRank.ShownCount());
  int32_t own = -1;
  for (int32_t i = 0; i < panel->RowCount(); ++i)
    if (novaRank.IsMeShownAt(i)) own = i;
  ASSERT_GE(own, 0) << "the player's own row";
  EXPECT_EQ(novaRank.ShownRow(own)->User->ObjectID(), UserControl::ObjectID());
  ASSERT_TRUE(Shot("60_lobby_nova.png")) << Where();
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/League/BtnRewardInfo")) << Where();
  ASSERT_TRUE(Within(1200, [] { return OnTop<NovaLeagueRewardPopup>(); })) << Where();
  auto* nova = dynamic_cast<NovaLeagueRewardPopup*>(Popup::Focused());
  ASSERT_TRUE(Within(1200, [&] {
    for (const auto& row : nova->items) {
      engine::Transform* t = row ? row->transform()->Find("RewardItems") : nullptr;
      RewardItems* items = t ? t->gameObject()->GetComponent<RewardItems>() : nullptr;
      if (items && !items->IsDone()) return false;
    }
    return true;
  })) << "every reward icon answered";
  for (const auto& row : nova->items) {
    RewardItems* items = row->transform()->Find("RewardItems")->gameObject()->GetComponent<RewardItems>();
    for (const auto& icon : items->rewardIcons) {
      const engine::Vector2 size = dynamic_cast<engine::RectTransform*>(icon->transform())->sizeDelta();
      EXPECT_LE(size.x, items->rewardIconBound.x) << row->name();
      EXPECT_LE(size.y, items->rewardIconBound.y) << row->name();
    }
  }
  ASSERT_TRUE(Shot("61_nova_reward_table.png")) << Where();
  ASSERT_TRUE(Then("tap Contents/BtnOk\nwait LobbyScene/Canvas/BtnReady 600\ntap LobbyScene/Canvas/League/Toggle\n"
                   "frames 60"))
      << Where();
  ASSERT_TRUE(Shot("62_lobby_weekly_again.png")) << Where();
}

}  // namespace
}  // namespace gn
