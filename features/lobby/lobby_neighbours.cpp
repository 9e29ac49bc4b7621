/*
 * Binds the lobby's table of callables to the controls and assists of the features around it, so
 * the lobby's start chain and buttons can run without naming those features. Building the table
 * calls none of them; a feature is reached, and its state read, when an entry is invoked. Entries
 * with a callback hand it on, or wrap it where the feature reports in another shape, such as a
 * request handle turned into a code or a flag that is dropped. Where a feature may fail to start,
 * the entry calls back itself, because the chain waits for that call. The row entries look their
 * row up by index on each call and keep nothing between calls.
 */
#include "features/lobby/lobby_neighbours.h"

#include "features/settings/info_assist.h"

#include <charconv>
#include <memory>
#include <utility>

#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "data/locale_control.h"
#include "engine/tasks/task.h"
#include "features/card_book/card_book_control.h"
#include "features/league/league_control.h"
#include "features/league/league_ranking_row.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/favorite_control.h"
#include "features/league/league_reward_assist.h"
#include "features/league/take_headphone_assist.h"
#include "features/lobby/update_notice_assist.h"
#include "features/lobby/update_notice_control.h"
#include "features/mission/attendance/attendance_assist.h"
#include "features/mission/mission_assist.h"
#include "features/mission/mission_control.h"
#include "features/result/records/record_control.h"
#include "data/asset/music_download.h"
#include "foundation/time_extension.h"
#include "features/settings/help/help_assist.h"
#include "features/settings/tutorial/tutorial_assist.h"
#include "features/store/popup_list_store_assist.h"
#include "features/store/store_assist.h"
#include "services/ad/ad_assist.h"
#include "services/ad/ad_control.h"
#include "services/uri/url_scheme_receiver.h"

#include "app/shell/scene_control.h"
#include "app/shell/time_control.h"
#include "app/ui/view_control.h"
#include "app/ui/wait.h"
#include "client/command/platform.h"
#include "client/command/post_box.h"
#include "engine/device/preferences.h"
#include "features/account/player/user_control.h"
#include "features/league/glintnova_league_control.h"
#include "features/league/ranking_view_data.h"
#include "features/lobby/mail/message_control.h"
#include "features/lobby/message_assist.h"
#include "features/lobby/news/news_control.h"
#include "features/lobby/notice/server_notice_control.h"
#include "features/mission/event/collect_event_control.h"
#include "features/mission/event/event_management_control.h"
#include "features/mission/event/event_mission_control.h"
#include "features/settings/tutorial/tutorial_control.h"
#include "features/store/catalogue/recommend_store_control.h"
#include "features/store/store_control.h"
#include "foundation/coroutine_task_manager.h"
#include "native/video/video_control.h"
#include "services/tracking/tracking_control.h"
#include "services/uri/uri_execute_control.h"

namespace gn {
namespace {

constexpr int32_t kCodeOk = 1000;
constexpr int32_t kCodeExcept = -1000;

// Reduces a finished request to one number: 1000 for success, the request's own code for a
// failure, and -1000 when there is no handle to ask. A request that failed with -12009 is passed
// on as -12009.
int32_t CodeOf(const Client::Handle& h) {
  if (!h) return kCodeExcept;
  return h->isSucceed() ? kCodeOk : h->code();
}

// The player's own row in the lobby's panel: a deep gold on which the row's
// white texts read.
void MarkOwnRow(RankingItemParams& p) {
  // Rows of other types keep the colour they were given. Call this after the row data is filled
  // in, so that the gold is what remains.
  if (p.type == RankingItemParams::TYPE::My) p.color = engine::Color(0.62f, 0.45f, 0.08f, 0.95f);
}

}  // namespace

// The lambdas capture nothing from this function, so the returned table can be copied and kept.
// What an entry answers may change from one call to the next.
LobbyNeighbours LobbyNeighbours::Game() {
  LobbyNeighbours n;
  n.getAdminInfo = [](Code cb) { ADControl::GetAdminInfo(cb); };
  n.isAdEnabled = [](int32_t type) { return ADControl::IsEnabled(static_cast<ADType>(type)); };
  n.getGMEvent = [](std::function<void(bool, const GMEntries&)> cb) {
    Promotion::getGMEvent([cb](const Client::Handle& h, const std::optional<GameEventInfo>& info) {
      GMEntries entries;
      // Success needs a handle, a successful answer and a parsed body. If one is missing, the
      // caller gets false with an empty list, so an empty list alone does not mean failure: with
      // true it means that no event is in force.
      const bool ok = h && h->isSucceed() && info;
      if (ok)
        for (const auto& e : info->gmEventList) entries.emplace_back(e.type, e.value);
      cb(ok, entries);
    });
  };
  // The week's rows are not kept by the league control yet.
  n.weeklyRow = [](int32_t index) {
    const auto row = LeagueControl::Find(index);
    if (!row) return std::optional<RankingRow>();
    // A row without a User is a filler and gets the id -1. No row at the index gives no value at
    // all, so the caller can tell the two apart.
    return std::optional<RankingRow>(RankingRow{row->User ? row->User->ObjectID() : -1, row->IsMe()});
  };
  // The row is looked up again at the press, so the popup shows what stands at that index now.
  // isMe comes from the caller and only chooses the kind of popup.
  n.openInfo = [](int32_t index, bool isMe) {
    InfoAssist::Open(LeagueControl::Find(index), nullptr, isMe ? InfoPopup::TYPE::Player : InfoPopup::TYPE::LeagueRanking, {});
  };
  n.lobbyNewsLink = [](int32_t index) {
    const auto& list = NewsControl::LobbyDisplayList();
    // The sign is tested first, because a negative index cast to size_t would become a huge
    // number. An empty slot in the list gives no link, just as an index out of range does.
    if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[index]) return std::optional<NewsLink>();
    return std::optional<NewsLink>(NewsLink{list[index]->PressUri().OriginalString(), list[index]->External()});
  };
  // Closing a flow is not silent for its caller: the headphone flow still reports to whoever
  // opened it. A chain that calls this must be ready for callbacks of steps it has given up.
  n.closeAssists = [] {
    TakeHeadphoneAssist::Close();
    TutorialAssist::Close();
    LeagueRewardAssist::Close();
    AttendanceAssist::Close();
    UpdateNoticeAssist::Close();
    ComebackAttendanceAssist::Close();
    HelpAssist::Close();
    MessageAssist::Close();
  };
  n.text = [](int32_t code) { return LocaleControl::GetString(code); };
  // Judged against the clock at the moment of the call, so the answer can turn from false to true
  // while the lobby is open.
  n.leagueIsReward = [] { return LeagueControl::IsReward(TimeControl::CurrentTime()); };
  n.takeHeadphone = [](Done cb) { TakeHeadphoneAssist::Open(cb); };
  n.tutorial = [](Flag cb) { TutorialAssist::Open(cb); };
  // The command answers with a request handle, which CodeOf turns into the plain code the chain
  // expects; a missing handle arrives as -1000.
  n.takeUrlSchemeReward = [](const std::string& key, Code cb) {
    KelmaCmd::takeURLSchemeReward([cb](const Client::Handle& h) { cb(CodeOf(h)); }, key);
  };
  n.getMessageList = [](bool isForce, Code cb) { MessageControl::GetMessageList(isForce, cb); };
  n.leagueReward = [](Flag cb) { LeagueRewardAssist::Open(cb); };
  n.novaRankExpired = [] { return GlintnovaLeagueControl::IsExpired(); };
  n.getNovaRank = [](Code cb) { GlintnovaLeagueControl::GetRank(cb); };
  n.novaRewardWaiting = [] { return GlintnovaLeagueControl::IsReceivedReward(); };
  n.novaReward = [](Code cb) { NovaLeagueWeekReward::Open(cb); };
  n.attendance = [](Flag cb) { AttendanceAssist::Open(false, cb); };
  // Same flow as the entry above, with the first argument marking the button. No step waits for
  // it, so it passes no callback.
  n.attendanceButton = [] { AttendanceAssist::Open(true, nullptr); };
  n.getMembership = [](Code cb) { StoreControl::GetMembership(cb); };
  // Rewards that come back null are left out, so the list can be shorter than the reward count and
  // its positions need not match the reward indices.
  n.membershipProducts = [] {
    std::vector<std::string> products;
    for (int32_t i = 0; i < UserControl::GetMembershipRewardCount(); ++i)
      if (const MembershipReward* r = UserControl::GetMembershipReward(i)) products.push_back(r->product);
    return products;
  };
  // Each product has its own stored time, under the shared prefix followed by the product. The
  // time is kept as decimal text, and a product without an entry reads as "0".
  n.lastMembershipTicks = [](const std::string& product) -> int64_t {
    const std::string text =
        engine::Preferences::GetString(std::string(UserControl::kLastTimeMembershipKey) + product, "0");
    int64_t ticks = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // The whole text has to be a number that fits. "638" gives 638, while "638x", an empty text or
    // an overflowing number gives 0, which callers take as never shown.
    return ec == std::errc() && p == text.data() + text.size() ? ticks : 0;
  };
  // The entry above must find what this one stores, so both have to agree on the key and on plain
  // decimal text.
  n.setLastMembershipTicks = [](const std::string& product, int64_t ticks) {
    UserControl::SetLastTimeMembership(product, ticks);
  };
  n.openLocalePopup = [](int32_t code, Flag cb) { ViewControl::OpenLocalePopup(code, cb); };
  n.openMailBox = [](Done cb) { MessageAssist::Open(cb); };
  n.updateNotice = [](bool force, bool checkBox, Flag cb) { UpdateNoticeAssist::Open(force, checkBox, cb); };
  n.popupStore = [](Done cb) { PopupListStoreAssist::Open(cb, true); };
  n.comebackAttendance = [](Done cb) { ComebackAttendanceAssist::Open(cb); };
  n.getNewsData = [](Code cb) { NewsControl::GetNewsData(cb); };
  n.getCollectEventInfo = [](Code cb) { CollectEventControl::GetCollectEventInfo(cb); };
  // The number is cast without a check, so the topics the lobby passes must match the values of
  // HelpControl::STATE.
  n.help = [](int32_t state, Done cb) { HelpAssist::Open(static_cast<HelpControl::STATE>(state), cb); };
  n.isEnableHelp = [] { return HelpControl::IsEnableHelp(); };
  n.preloadTextures = [](Paths paths, Done cb) {
    std::vector<const WWWFile::DownloadPath*> list;
    // The list holds raw pointers into the objects that paths owns. Moving paths into the callback
    // below moves only the shared pointers, so these addresses stay valid, but the list has to be
    // filled before that move.
    for (const auto& path : paths) MusicDownload::AddPathSafe(&list, path.get());
    // The paths live until the pictures are in.
    MusicDownload::PreloadTexture(list, [paths = std::move(paths), cb = std::move(cb)] {
      if (cb) cb();
    });
  };
  n.announcement = [](Flag cb) {
    // The placement is set before the ad is opened, so that the opening finds the announcement's
    // own.
    ADControl::SetAnnouncementPlacement();
    ADAssist::Open(ADType::Announcement, 0, cb);
  };
  n.wait = [](float seconds, Done cb) {
    // Without the wait overlay the wait ends at once rather than never.
    if (!Wait::Active(seconds, true, [cb](WaitData&) { cb(); })) cb();
  };
  // For a link from outside the external flag is not used; only the lobby's own links choose with
  // it how they open.
  n.openUri = [](const std::string& uri, bool external) {
    // A link another app handed over runs only as far as such links may.
    if (URLSchemeReceiver::Instance()->IsOutsideLink(uri))
      UriExecuteControl::OpenOutsideUri(uri);
    else
      UriExecuteControl::OpenUri(uri, external);
  };
  n.startServerNotice = [] { ServerNoticeControl::StartServerNotice(); };
  n.openTitle = [] { SceneControl::OpenScene(SCENE_TYPE::Title); };

  n.isCardBookNew = [] { return CardBookControl::IsNewMark(); };
  n.isMailNew = [] { return MessageControl::IsNewMark(); };
  n.setMailNew = [](bool v) { MessageControl::SetIsNewMark(v); };
  n.isMissionNew = [] { return MissionAssist::IsNewMark(); };
  n.achievementMusicCount = [] { return RecordControl::AchievementMusicCount(); };
  // The favourite changes a failed send left pending, once a run.
  n.sendFavorites = [] { FavoriteControl::CheckToSendFavoriteDatas(); };
  n.isTutorialCompleted = [] { return TutorialControl::IsCompleted(); };
  // The flow reports a flag that this entry drops. An empty callback is allowed here, unlike in
  // openNovaRewardTable and openNovaLeagueInfo, which call theirs without a check.
  n.openMission = [](Done cb) {
    MissionAssist::Open([cb](bool) {
      if (cb) cb();
    });
  };
  n.openStore = [](int32_t tab) { StoreAssist::Open(tab); };
  n.hasRecommendedStore = [] { return !RecommendStoreControl::DisplayList().empty(); };
  // Only the event's name varies. The category, the place and a quantity of 1 are fixed here, so
  // lobby events are counted alike.
  n.track = [](const std::string& name) { TrackingControl::TrackEvent("04_flow", name, "lobby", {}, "quantity", 1); };
  n.openLobbyAd = [](Flag cb) { ADAssist::Open(ADType::Lobby, 16, cb); };
  n.getAdReward = [](Done cb) { ADAssist::GetAdReward(ADType::Lobby, cb); };
  n.closePopupsForce = [] {
    // Without a popup root there is nothing to close, and the call does nothing.
    if (PopupRoot* root = PopupRoot::Instance()) root->ClosePopupForce();
  };
  n.openNovaRewardTable = [](Done cb) { NovaLeagueRewardAssist::Open([cb](bool) { cb(); }); };
  n.openWeeklyRewardTable = [](Done cb) { LeagueRewardInfoAssist::Open(cb); };
  n.openNovaLeagueInfo = [](Done cb) {
    auto p = std::make_shared<Popup::Params>();
    p->icon = LocaleControl::GetString(21700034);
    p->title = LocaleControl::GetString(21700040);
    p->message = LocaleControl::GetString(21700041);
    p->btnOkText = LocaleControl::GetString(21700042);
    // A popup that opens calls back when it is done, whichever way it was answered. One that
    // cannot open never would, so the callback runs at once, and the caller hears exactly once in
    // both cases.
    if (!ViewControl::OpenNoticePopup(p, [cb](bool) { cb(); })) cb();
  };

  // The link is returned as a copy, so a caller can read it, clear the receiver and go on using
  // the text.
  n.launchLink = [] { return URLSchemeReceiver::Instance()->received; };
  n.clearLaunchLink = [] { URLSchemeReceiver::Instance()->URLSchemeReceivedClear(); };
  n.announceLink = [] { return URLSchemeReceiver::Instance()->strAnnounceReceived; };
  n.clearAnnounceLink = [] { URLSchemeReceiver::Instance()->AnnouneQuilClear(); };
  n.addUpdateNoticeShowCount = [] { UpdateNoticeControl::SetShowCount(UpdateNoticeControl::ShowCount() + 1); };
  n.collectLastRequestTicks = [] { return CollectEventControl::LastRequestTime().Ticks(); };
  n.weeklyRowCount = [] { return static_cast<int32_t>(LeagueControl::RankingList().size()); };
  // The nova rows: the standings as the server listed them, and the
  // player's own row after them when the list lacks it (no nova play yet).
  n.novaRowCount = [] {
    // SlotMe is the player's place in the list, negative when absent. Three listed rows with
    // SlotMe 1 count as 3; with SlotMe -1 the player's own row is added and the count is 4.
    const auto& rank = GlintnovaLeagueControl::Rank();
    return static_cast<int32_t>(rank.RankingList.size()) + (rank.SlotMe < 0 ? 1 : 0);
  };
  n.novaRowParams = [](int32_t index) {
    RankingItemParams p;
    const auto& rank = GlintnovaLeagueControl::Rank();
    const bool listed = index >= 0 && index < static_cast<int32_t>(rank.RankingList.size());
    // With three listed rows and SlotMe -1, index 3 is not listed and becomes the player's own
    // row. Every other unlisted index would too, so callers should stay below novaRowCount. If
    // SlotMe is 0 or more, an index past the list has no row.
    const bool own = index == rank.SlotMe || (!listed && rank.SlotMe < 0);
    const auto row = listed ? rank.GetRanking(index) : own ? rank.GetMyRanking() : nullptr;
    // The row may be null here. Nova rows pass no league class, where the weekly rows below pass
    // the player's.
    RankingViewData::GetRankingItemViewData(row.get(), static_cast<int32_t>(LeagueRankingRow::PLACE::LOBBY_RANK_NOVA),
                                            std::nullopt,
                                            own ? RankingItemParams::TYPE::My : RankingItemParams::TYPE::None, p,
                                            true, false, true);
    // Set after the fill, so that -1 is the rank that stays and marks the slot as having no row.
    if (!row) p.rank = -1;
    MarkOwnRow(p);
    return p;
  };
  n.weeklyRowParams = [](int32_t index) {
    RankingItemParams p;
    const auto row = LeagueControl::Find(index);
    if (!row) {
      // A slot without a row keeps the default drawing and takes its index as rank, so callers get
      // a usable value for it.
      p.rank = index;
      return p;
    }
    RankingViewData::GetRankingItemViewData(row.get(), static_cast<int32_t>(LeagueRankingRow::PLACE::LOBBY_RANK),
                                            LeagueControl::LeagueClass(),
                                            row->IsMe() ? RankingItemParams::TYPE::My : RankingItemParams::TYPE::None,
                                            p, true, true, true);
    // Takes effect only for the player's own row, whose type was set to My in the call above.
    MarkOwnRow(p);
    return p;
  };
  n.weeklyRowPaths = [](int32_t index) {
    Paths paths;
    // An index without a row gives an empty list, so the result can go straight to a preload.
    if (const auto row = LeagueControl::Find(index)) row->ExtractPath(paths);
    return paths;
  };
  n.leagueClassName = [] { return LeagueControl::ClassName(); };
  n.leagueClassIndex = [] { return static_cast<int32_t>(LeagueControl::LeagueClass()); };
  n.leagueEmblemPath = [] {
    const auto mine = LeagueControl::MyRanking();
    // Without an own row the group is -1, which skips the lookup. A group that is not found also
    // ends in a null path, so callers have to check the result.
    const int16_t group = mine ? mine->GetEmblemGroupCode() : int16_t{-1};
    const auto* data = group >= 0 ? GroupControl::Find(group) : nullptr;
    return data ? data->EmblemImagePath : nullptr;
  };
  n.openLobbyMovie = [] {
    // The lobby opens without its movie when there is no video control.
    if (VideoControl* video = VideoControl::Instance()) video->OpenScene(static_cast<int32_t>(SCENE_TYPE::Lobby));
  };
  // Reads the display list as it stands. The refresh is done by lobbyNews below, so call that
  // first if the news may have changed.
  n.lobbyNewsPaths = [] {
    Paths paths;
    for (const NewsControl::DataPtr& news : NewsControl::LobbyDisplayList())
      if (news && news->ImagePath()) paths.push_back(news->ImagePath());
    return paths;
  };

  n.lobbyNews = [] {
    // The refresh must come before the loop, or the banners would be built from the earlier list.
    // News without a picture is left out, since a banner has nothing else to draw.
    NewsControl::UpdateDisplayList();
    std::vector<LobbyNews> list;
    for (const NewsControl::DataPtr& news : NewsControl::LobbyDisplayList())
      if (news && news->ImagePath()) list.push_back({news->ImagePath(), news->MusicBanner(), news->TextColor()});
    return list;
  };
  n.newsTurnSeconds = [] { return NewsControl::RefreshTime(); };
  n.dailyMissionEndMs = [] {
    const DateTime end = MissionControl::GetEndTime(MissionControl::EVENT_TYPE::Daily);
    // DateNone means no end is known and becomes 0. Callers must test for 0 before counting down,
    // as it would otherwise read as a time long past.
    return end == DateTime::DateNone ? int64_t{0} : TimeExtension::DateTimeToUnixTimeMs(end);
  };
  // Passes an empty callback: the list is fetched for its effect, and the caller is not told when
  // it arrives.
  n.getMissionList = [] { MissionAssist::GetMissionList({}); };
  n.isEventMissionChanged = [] { return EventMissionAssist::IsChanged(); };
  n.getEventMissionList = [](Done cb) { EventMissionAssist::GetEventMissionList(cb); };
  n.isEventRunning = [] { return EventManagementControl::IsEvent(); };
  n.openEventMission = [](Done cb) { EventManagementAssist::Open(cb, false); };
  n.checkCollectEventData = [] { return CollectEventControl::CheckEventData(); };
  n.latestEventEndMs = [] {
    // Refreshed first, so that the latest event is picked from the current list and not from one
    // that may still hold an ended event.
    EventManagementControl::UpdateDisplayList();
    const EventManagementControl::Data* latest = EventManagementControl::GetLatestData();
    if (latest == nullptr) return int64_t{0};
    // The item end wins when it is set. With an end of 1000 and an item end of 2000 the answer is
    // 2000; with an item end of 0 it is 1000.
    return latest->EventItemEndAt() > 0 ? latest->EventItemEndAt() : latest->EndAt();
  };
  n.isEventNewLobby = [] { return EventMissionControl::IsNewLobby(); };
  // The emblem of each displayed event's group, in the list's order.
  n.eventEmblemPaths = [] {
    std::vector<std::shared_ptr<WWWFile::DownloadPath>> paths;
    for (const EventManagementControl::Data* event : EventManagementControl::DisplayList()) {
      // Events without a group, and below those whose group or emblem is not found, add nothing.
      // Positions in the result therefore need not match the event list, and two events of one
      // group give its emblem twice.
      if (event == nullptr || event->GroupCode() <= 0) continue;
      if (const auto* group = GroupControl::Find(event->GroupCode()); group && group->EmblemImagePath)
        paths.push_back(group->EmblemImagePath);
    }
    return paths;
  };
  return n;
}

}  // namespace gn
