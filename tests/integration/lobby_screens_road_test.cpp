// The lobby's screens on the road, headless on the manual clock against the
// stand-in server run as its own process, with the script scripts/play runs
// too (lobby_screens.txt): a returning guest logs in; the update notices the
// title's arrival forces turn their pages by themselves every 8 s, take the
// right arrow and the box; the chain reaches the lobby. The mail box lists
// the server's mails with their countdowns and Rin's gift; the notice with a
// picture opens; the diamond mail is taken and the bar shows the diamonds
// the server's SQLite holds; one mail is deleted and gone from the server's
// list; take-all grants the rest; closing clears the mark. The news strip's
// "gn://popupbanner" banner opens the event banners with both areas; the
// banner that ends during the run answers locale popup 70 and is rebuilt
// away; closing rebuilds the strip. A second start on the same server day
// shows no update notice until "more" and its notice button.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/scene_control.h"
#include "app/shell/time_control.h"
#include "app/ui/popup.h"
#include "engine/core/game_object.h"
#include "engine/host/host.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/recycling_scroll_list.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/card_book/card_get_popup.h"
#include "features/lobby/lobby_view.h"
#include "features/lobby/mail/message_contents_popup.h"
#include "features/lobby/mail/message_control.h"
#include "features/lobby/mail/message_list_popup.h"
#include "features/lobby/news/event_banners_assist.h"
#include "features/lobby/news/event_banners_popup.h"
#include "features/lobby/news/lobby_news_view.h"
#include "features/lobby/news/news_control.h"
#include "features/lobby/notice/update_notice_popup.h"
#include "features/lobby/update_notice_control.h"
#include "tests/integration/lobby_road.h"
#include "tests/integration/test_clock.h"

namespace gn {
namespace {

class LobbyScreensRoad : public integration::LobbyRoad {
 protected:
  LobbyScreensRoad() : LobbyRoad("gn_lobby_screens") {}

  template <class T>
  static T* Opened() {
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<T*>(p); c && c->IsOpened()) return c;
    return nullptr;
  }
  // The shown row of a mail, once the list has made it.
  static MessageItem* Row(int64_t mailId) {
    for (MessageItem* row : engine::Object::FindObjectsOfType<MessageItem>())
      if (row->ObjectId() == mailId && row->gameObject()->activeInHierarchy()) return row;
    return nullptr;
  }
  // The list scrolled so that the mail's row shows.
  bool ShowRow(int64_t mailId) {
    MessageListPopup* box = Opened<MessageListPopup>();
    if (!box || !box->scroller) return false;
    const auto& rows = box->Rows();
    const auto at = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.objectId == mailId; });
    if (at == rows.end()) return false;
    box->scroller->JumpToDataIndex(static_cast<int>(at - rows.begin()), 0.5f, 0.5f);
    int frames = 0;
    return Run([&] { return Row(mailId) != nullptr || ++frames > 120; }) && Row(mailId) != nullptr &&
           Then("frames 20");
  }
  // The mail the server gave for a welcome row of the sample's content.
  int64_t WelcomeMail(int code) const {
    return ServerInt("SELECT mail_id FROM mail WHERE object_id = ? AND welcome_code = ?",
                     {UserControl::ObjectID(), code})
        .value_or(-1);
  }
  std::vector<int64_t> ServerOpenMails() const {
    std::vector<int64_t> out;
    for (const std::string& id : integration::ServerColumn(serverData_ / "devserver.db",
                                                           "SELECT mail_id FROM mail WHERE object_id = ? AND state = 0",
                                                           {UserControl::ObjectID()}))
      out.push_back(std::stoll(id));
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::vector<int64_t> ListedMails() {
    std::vector<int64_t> out;
    for (const MessageControl::Data& mail : MessageControl::DisplayList()) out.push_back(mail.ObjectID());
    std::sort(out.begin(), out.end());
    return out;
  }
  int64_t ServerDiamonds() const {
    return ServerInt("SELECT COALESCE(SUM(amount), 0) FROM wallet WHERE owner = ? AND kind IN ('diamond', 'freeDiamond')",
                     {UserControl::ObjectID()})
        .value_or(-1);
  }
  int64_t ServerFreeDiamonds() const {
    return ServerInt("SELECT COALESCE(SUM(amount), 0) FROM wallet WHERE owner = ? AND kind = 'freeDiamond'",
                     {UserControl::ObjectID()})
        .value_or(-1);
  }
  bool TapOk(Popup& pop) { return pop.btnOk.Button() && Tap(*pop.btnOk.Button()->gameObject()); }
  // Every popup over the mail box answered OK (the rewards of a take); a
  // card reveal is moved on through its one entry, as the back key does.
  bool ThroughThePopupsOverTheMailBox() {
    for (int i = 0; i < 60; ++i) {
      std::vector<Popup*> over;
      for (Popup* p : Popup::Opened())
        if (!dynamic_cast<MessageListPopup*>(p) && p->IsOpened()) over.push_back(p);
      if (over.empty()) return true;
      if (auto* reveal = dynamic_cast<CardGetPopup*>(over.back())) {
        reveal->OnNext();
        if (!Then("frames 30")) return false;
      } else if (!TapOk(*over.back()) && (over.back()->OnOk(), !Then("frames 30"))) {
        return false;
      }
    }
    return false;
  }
  bool UntilShot(size_t count) { return Run([&] { return Shots() >= count; }); }
};

TEST_F(LobbyScreensRoad, UpdateNoticesTurnTheMailBoxIsReadTakenAndDeletedAndTheSecondStartShowsNoNotice) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  Start("lobby_screens.txt");

  // The update notices of the player's language in their windows, in their
  // order: the first page, the automatic turn after 8 s, the right arrow.
  ASSERT_TRUE(UntilShot(1)) << Where();
  UpdateNoticePopup* notice = Opened<UpdateNoticePopup>();
  ASSERT_NE(notice, nullptr) << Where();
  EXPECT_EQ(notice->Dots().size(), 3u) << "three pages in their windows of the player's language";
  EXPECT_EQ(notice->PageIndex(), 0);
  const int64_t shownAt = engine::Host::FramesRun();
  ASSERT_TRUE(Run([&] { return notice->PageIndex() == 1; })) << Where();
  const int64_t turnedAfter = engine::Host::FramesRun() - shownAt;
  EXPECT_GT(turnedAfter, 6 * 60) << "the turn waits its 8 s";
  EXPECT_LT(turnedAfter, 9 * 60);
  ASSERT_TRUE(UntilShot(3)) << Where();
  EXPECT_EQ(notice->PageIndex(), 2) << "the right arrow turned once more";
  ASSERT_TRUE(Run()) << Where();
  EXPECT_TRUE(UpdateNoticeControl::SameTodayCheck()) << "the box keeps them away for the day";

  // The mail box lists the server's open mails.
  MessageListPopup* box = Opened<MessageListPopup>();
  ASSERT_NE(box, nullptr) << Where();
  EXPECT_EQ(ListedMails(), ServerOpenMails());
  const int64_t gift = WelcomeMail(10), picture = WelcomeMail(8), plain = WelcomeMail(9), diamonds = WelcomeMail(1);
  ASSERT_TRUE(gift > 0 && picture > 0 && plain > 0 && diamonds > 0);
  MessageItem* giftRow = Row(gift);
  ASSERT_NE(giftRow, nullptr) << "the newest mail is at the top";
  EXPECT_NE(giftRow->title->text().find("Rin"), std::string::npos) << giftRow->title->text();

  // The notice with a picture opens.
  ASSERT_TRUE(ShowRow(picture)) << Where();
  ASSERT_TRUE(Tap(*Row(picture)->btnDetail->gameObject())) << Where();
  ASSERT_TRUE(Until([] { return Opened<MessageContentsPopup>() != nullptr; })) << Where();
  MessageContentsPopup* contents = Opened<MessageContentsPopup>();
  int waited = 0;
  EXPECT_TRUE(Run([&] { return contents->pictureParent->activeInHierarchy() || ++waited > 600; }) && waited <= 600)
      << "the picture from the CDN";
  EXPECT_NE(contents->picture->texture(), nullptr);
  ASSERT_TRUE(Then("frames 30\nshot 22_mail_picture.png")) << Where();
  ASSERT_TRUE(TapOk(*contents)) << Where();
  ASSERT_TRUE(Until([] { return Opened<MessageContentsPopup>() == nullptr; })) << Where();

  // The diamond mail taken from its row: the reward popup, then the bar at
  // the diamonds the server holds, the mail's 3,000 among the free ones.
  const int64_t freeBefore = ServerFreeDiamonds();
  ASSERT_TRUE(ShowRow(diamonds)) << Where();
  ASSERT_TRUE(Row(diamonds)->objReceipt->activeInHierarchy());
  // Its three days count down on the row.
  EXPECT_TRUE(Row(diamonds)->remainingTime->gameObject()->activeInHierarchy());
  EXPECT_EQ(Row(diamonds)->RemainingText().substr(0, 1), "2") << Row(diamonds)->RemainingText();
  ASSERT_TRUE(Then("shot 23_mail_diamond_row.png")) << Where();
  ASSERT_TRUE(Tap(*Row(diamonds)->objReceipt)) << Where();
  ASSERT_TRUE(Until([] {
    for (Popup* p : Popup::Opened())
      if (!dynamic_cast<MessageListPopup*>(p) && p->IsOpened()) return true;
    return false;
  })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 24_mail_diamond_reward.png")) << Where();
  ASSERT_TRUE(ThroughThePopupsOverTheMailBox()) << Where();
  EXPECT_EQ(ServerFreeDiamonds(), freeBefore + 3000);
  EXPECT_EQ(UserControl::Diamond(), ServerDiamonds());
  ASSERT_TRUE(Until([&] { return ListedMails() == ServerOpenMails(); })) << Where();
  EXPECT_EQ(MessageControl::Find(diamonds), nullptr);
  ASSERT_TRUE(Then("frames 30\nshot 25_mail_diamond_taken.png")) << Where();

  // The plain notice deleted: gone from the server's list and the box.
  ASSERT_TRUE(ShowRow(plain)) << Where();
  ASSERT_TRUE(Row(plain)->objDelete->activeInHierarchy());
  ASSERT_TRUE(Tap(*Row(plain)->objDelete)) << Where();
  ASSERT_TRUE(Until([&] { return MessageControl::Find(plain) == nullptr; })) << Where();
  EXPECT_EQ(ServerInt("SELECT state FROM mail WHERE mail_id = ?", {plain}), 2);
  EXPECT_EQ(ListedMails(), ServerOpenMails());

  // Take-all grants the rest: no mail with an attachment is left open.
  ASSERT_TRUE(Then("tap ReceiptBase/BtnReceiptAll")) << Where();
  ASSERT_TRUE(Until([&] {
    return ServerInt("SELECT COUNT(*) FROM mail WHERE object_id = ? AND state = 0 AND provide_item IS NOT NULL",
                     {UserControl::ObjectID()}) == 0;
  })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 26_mail_take_all.png")) << Where();
  ASSERT_TRUE(ThroughThePopupsOverTheMailBox()) << Where();
  ASSERT_TRUE(Until([&] { return ListedMails() == ServerOpenMails(); })) << Where();
  EXPECT_FALSE(MessageControl::HasReceipt());
  EXPECT_EQ(UserControl::Diamond(), ServerDiamonds());
  ASSERT_TRUE(Then("frames 30\nshot 27_mail_box_after_take_all.png")) << Where();

  // Closing clears the lobby's mark.
  ASSERT_TRUE(Tap(*box->btnX.Button()->gameObject())) << Where();
  ASSERT_TRUE(Until([] { return Opened<MessageListPopup>() == nullptr; })) << Where();
  LobbyView* view = engine::Object::FindObjectOfType<LobbyView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(Until([&] {
    return !view->messageNewMark[0]->activeInHierarchy() && !view->messageNewMark[1]->activeInHierarchy();
  })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 28_lobby_mark_cleared.png")) << Where();
  EXPECT_LT(engine::Host::FramesRun(), 8000);

  // A second start on the same server day: no update notice on the way to
  // the lobby, but "more" and its notice button show it anyway.
  engine::Host::Stop();
  Start("to_lobby_again.txt");
  bool noticeOnTheWay = false;
  ASSERT_TRUE(Run([&] {
    noticeOnTheWay = noticeOnTheWay || Opened<UpdateNoticePopup>() != nullptr;
    return engine::Host::Script()->Done();
  })) << Where();
  EXPECT_FALSE(noticeOnTheWay);
  ASSERT_TRUE(Then(R"(
tap LobbyScene/Canvas/More/BtnMore
frames 10
tap BtnNotice
wait Contents/BtnRight 1200
frames 40
shot 30_update_notice_from_more.png
)")) << Where();
  notice = Opened<UpdateNoticePopup>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->Dots().size(), 3u);
  EXPECT_FALSE(notice->todayCheckBox->activeInHierarchy()) << "no box when shown on demand";
  ASSERT_TRUE(Tap(*notice->btnX.Button()->gameObject())) << Where();
  ASSERT_TRUE(Until([] { return Opened<UpdateNoticePopup>() == nullptr; })) << Where();
}

// The news strip's "gn://popupbanner" banner opens the event banners: both
// areas hold the server's banners of the player's language in their window,
// with their badges, and the clock runs. A banner that ends during the run
// (its end put 120 s ahead in the server's rows, past the lobby's arrival
// on a loaded machine) answers locale popup 70 when
// pressed, and the fetch after it rebuilds the area without it. Closing
// brings the lobby's strip back with its banners.
// The banner's end is reached on the stand-in server's test clock, moved
// with the game's, not waited for.
class LobbyBannerEndRoad : public LobbyScreensRoad {
 protected:
  LobbyBannerEndRoad() { serverFlags_ = {"--test-clock"}; }
};

TEST_F(LobbyBannerEndRoad, ThePopupBannerOpensBothAreasAndABannerEndingDuringTheRunIsRebuiltAway) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  const int64_t endsAt = integration::ServerClockNow(server_->port()) + 120'000;
  constexpr int64_t kEnding = 104;  // the notice area's first banner of the player's language
  ServerExec(("UPDATE news SET end_at = " + std::to_string(endsAt) + ", row = json_set(row, '$.endAt', " +
              std::to_string(endsAt) + ") WHERE object_id = " + std::to_string(kEnding))
                 .c_str());
  Start("to_lobby.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);

  // The strip's popup banner, turned to and touched.
  const auto& strip = NewsControl::LobbyDisplayList();
  const auto banner = std::find_if(strip.begin(), strip.end(), [](const auto& n) { return n->IsOpenPopupBannerURI(); });
  ASSERT_NE(banner, strip.end());
  const int index = static_cast<int>(banner - strip.begin());
  LobbyNewsView* view = engine::Object::FindObjectOfType<LobbyNewsView>();
  ASSERT_NE(view, nullptr);
  view->JumpToDataIndex(index);
  ASSERT_TRUE(Until([&] { return view->PageIndex() == index; })) << Where();
  ASSERT_TRUE(Then("frames 30\ntap News/Scroller/Content/" + std::to_string(index) + "/Button")) << Where();
  ASSERT_TRUE(Until([] { return Opened<EventBannersPopup>() != nullptr; })) << Where();
  EventBannersPopup* popup = Opened<EventBannersPopup>();
  ASSERT_TRUE(Then("frames 60\nshot 40_event_banners.png")) << Where();

  // Both areas: the server's banners of the strip's language that the popup
  // lists (bannerLocate 0), by position.
  auto shown = [&](EventBannersAreaView* area) {
    std::vector<int64_t> ids;
    for (const auto& item : area->bannerItems)
      if (item && item->gameObject()->activeInHierarchy()) ids.push_back(item->CurrentParam().objectID);
    std::sort(ids.begin(), ids.end());
    return ids;
  };
  auto server = [&](int position) {
    std::vector<int64_t> ids;
    const int64_t now = integration::ServerClockNow(server_->port());
    for (const std::string& id : integration::ServerColumn(
             serverData_ / "devserver.db",
             "SELECT n.object_id FROM news n, player p WHERE p.object_id = ?"
             " AND json_extract(n.row, '$.targetLanguage') = p.language AND json_extract(n.row, '$.bannerLocate') = 0"
             " AND json_extract(n.row, '$.bannerPosition') = ?"
             " AND coalesce(json_extract(n.row, '$.startAt'), 0) <= ? AND (n.end_at IS NULL OR n.end_at >= ?)",
             {UserControl::ObjectID(), position, now, now}))
      ids.push_back(std::stoll(id));
    std::sort(ids.begin(), ids.end());
    return ids;
  };
  EventBannersView* banners = popup->bannerView.get();
  ASSERT_NE(banners, nullptr);
  EXPECT_EQ(shown(banners->noticeAreaView.get()), server(0));
  EXPECT_EQ(shown(banners->eventAreaView.get()), server(1));
  ASSERT_FALSE(shown(banners->noticeAreaView.get()).empty());
  ASSERT_FALSE(shown(banners->eventAreaView.get()).empty());
  bool badge = false;
  for (const auto& item : banners->noticeAreaView->bannerItems)
    badge = badge || (item && item->newBadgeObj && item->newBadgeObj->activeInHierarchy());
  for (const auto& item : banners->eventAreaView->bannerItems)
    badge = badge || (item && item->popularBadgeOjb && item->popularBadgeOjb->activeInHierarchy());
  EXPECT_TRUE(badge) << "the sample's new and popular badges";
  ASSERT_TRUE(popup->timeLabel);
  const std::string clock = popup->timeLabel->text();
  // The server's date and time in the Japanese culture of the player's language.
  EXPECT_EQ(clock.find('{'), std::string::npos) << clock;
  ASSERT_GE(clock.size(), 19u) << clock;
  EXPECT_TRUE(clock[4] == '/' && clock[7] == '/' && clock.find(" (") == 10) << clock;
  EXPECT_EQ(clock.substr(clock.size() - 9, 1), " ") << clock;
  EXPECT_EQ(clock.find("(\xe9\x80\xb1"), std::string::npos) << clock;

  // The ending banner, pressed once both the game's clock and the server's
  // have passed its end: popup 70, then the area rebuilt without it.
  integration::BothClocksAt(server_->port(), endsAt + 1500);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Until([&] { return TimeControl::CurrentTimeMs() > endsAt + 1000; })) << Where();
  EventBannersItem* ending = nullptr;
  for (const auto& item : banners->noticeAreaView->bannerItems)
    if (item && item->gameObject()->activeInHierarchy() && item->CurrentParam().objectID == kEnding) ending = item.get();
  ASSERT_NE(ending, nullptr) << "still listed until it is pressed";
  ASSERT_TRUE(Tap(*ending->eventBtn->gameObject())) << Where();
  Popup* timeout = Popup::Focused();
  ASSERT_NE(timeout, nullptr);
  EXPECT_NE(timeout, popup);
  ASSERT_TRUE(Then("frames 10\nshot 41_event_banner_ended.png")) << Where();
  ASSERT_TRUE(TapOk(*timeout)) << Where();
  ASSERT_TRUE(Until([&] {
    const auto ids = shown(banners->noticeAreaView.get());
    return popup->IsOpened() && std::find(ids.begin(), ids.end(), kEnding) == ids.end();
  })) << Where();
  EXPECT_EQ(shown(banners->noticeAreaView.get()), server(0));
  ASSERT_TRUE(Then("frames 30\nshot 42_event_banners_rebuilt.png")) << Where();

  // Closing: the lobby's strip again, one dot a banner.
  ASSERT_TRUE(Tap(*popup->btnX.Button()->gameObject())) << Where();
  ASSERT_TRUE(Until([] { return Opened<EventBannersPopup>() == nullptr && !EventBannersAssist::IsRunning(); }))
      << Where();
  ASSERT_TRUE(Then("frames 60\nshot 43_lobby_strip.png")) << Where();
  view = engine::Object::FindObjectOfType<LobbyNewsView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(static_cast<size_t>(view->ShownDotCount()), NewsControl::LobbyDisplayList().size());
  EXPECT_LT(engine::Host::FramesRun(), 8000);
}

}  // namespace
}  // namespace gn
