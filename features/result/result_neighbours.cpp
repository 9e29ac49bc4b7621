/*
 * Fills the table of callbacks through which the result scene reaches the stage completion, the
 * popups, the picture preloads, the rankings, the ads and the scene changes. The entries capture
 * nothing of the scene, so a filled table can be copied or have single entries replaced before a
 * scene takes it over. Popup entries build their parameters from locale codes first and then open
 * the popup with the callback that carries the scene on. The leader-card entry has the longest
 * road: it collects pictures, loads them under the indicator, and only then builds its parameters
 * and opens.
 */
#include "features/result/result_neighbours.h"

#include <any>
#include <utility>

#include "app/shell/api_except_control.h"
#include "app/shell/sleep_timeout_wrapper.h"
#include "app/ui/fade.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/music_download.h"
#include "data/locale_control.h"
#include "engine/time/time.h"
#include "features/account/player/user_control.h"
#include "features/card/card_view_data.h"
#include "features/league/glintnova_league_control.h"
#include "features/league/headphone_popups.h"
#include "features/league/league_control.h"
#include "features/league/league_ranking_row.h"
#include "features/league/league_result_popups.h"
#include "features/league/ranking_view_data.h"
#include "features/lobby/top_bar/top_view_control.h"
#include "features/result/new_record_popup.h"
#include "features/reward/provide_control.h"
#include "features/settings/tutorial/tutorial_control.h"
#include "features/store/store_assist.h"
#include "foundation/debug_x.h"
#include "native/audio/bgm_player.h"
#include "native/audio/sound_fx.h"
#include "native/video/video_control.h"
#include "play/session/game_control.h"
#include "services/ad/ad_assist.h"
#include "services/ad/ad_control.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

// The store's headphone tab.
constexpr int32_t kStoreHeadphone = 4;
// The league popups are the league feature's templates, registered with the
// game's others at start-up; a template that is missing makes the facade
// answer at once, and the chain goes on.
constexpr std::string_view kLeaderCardPopup = "Custom/Popup_League_LeaderCard";
constexpr std::string_view kReversalPopup = "Custom/Popup_League_Ranking_Reversal";
constexpr std::string_view kGiveHeadphonePopup = "Custom/Popup_Give_Headphone";

// A code of 0 leaves that text as the parameters' default: Texts(100401001, 100402001, 0,
// 100404001) sets icon, title and button and leaves the message alone.
std::shared_ptr<Popup::Params> Texts(int32_t icon, int32_t title, int32_t message, int32_t ok) {
  auto p = std::make_shared<Popup::Params>();
  if (icon) p->icon = LocaleControl::GetString(icon);
  if (title) p->title = LocaleControl::GetString(title);
  if (message) p->message = LocaleControl::GetString(message);
  if (ok) p->btnOkText = LocaleControl::GetString(ok);
  return p;
}

// The popup and its result are ignored, so the chain goes on the same way whichever answer the
// popup gives.
void OpenThen(std::string_view name, std::shared_ptr<Popup::Params> p, ResultNeighbours::Done cb) {
  ViewControl::OpenPopup(name, std::move(p), [cb = std::move(cb)](Popup*, Popup::Result&) { cb(); });
}

}  // namespace

// Returned through the base pointer but built as the popup's own type, since the cards, nickname
// and score live in the derived part. It opens nothing, so it can be called without a popup on
// screen.
std::shared_ptr<Popup::Params> ResultNeighbours::LeaderCardParams(const ResultLeaderCardChange& change) {
  auto p = std::make_shared<LeagueLeaderCardPopup::Params>();
  // The assignment through the base reference copies the shared popup fields alone. It comes first
  // so that it cannot overwrite anything set below.
  static_cast<Popup::Params&>(*p) = *Texts(100401001, 100402001, 0, 100404001);
  // Without a player on the target row the picture falls back to the signed-in player's profile
  // code.
  p->profilePath = ViewControl::ToProfilePath(change.player ? change.player->ProfileCode() : UserControl::ProfileCode());
  // Both cards are optional: a row that had no card leaves prevCardParams unset, and the popup
  // gets no previous card.
  if (change.previous) {
    CardSmallView::Params card;
    p->prevCardParams = CardViewData::GetSmallCardViewData(change.previous.get(), nullptr, false, card);
  }
  if (change.next) {
    CardSmallView::Params card;
    p->nextCardParams = CardViewData::GetSmallCardViewData(change.next.get(), nullptr, false, card);
  }
  // Nickname and user type come from the signed-in account; change.player supplies only the
  // picture.
  p->nickname = UserControl::Nickname();
  p->specialUserCode = UserControl::MySpecialUserType();
  p->score = change.totalScore;
  return p;
}

namespace {

// The texts of `from` on a popup's own parameters.
template <class P>
std::shared_ptr<P> WithTexts(const Popup::Params& from) {
  // Lifts plain texts onto a popup's derived parameters; the derived fields keep their defaults
  // until the caller fills them.
  auto p = std::make_shared<P>();
  static_cast<Popup::Params&>(*p) = from;
  return p;
}

// A weekly row of the result's league popups, at `place`, of the row's kind.
std::optional<RankingItemParams> RowParams(const ResultRankingRow& r, LeagueRankingRow::PLACE place) {
  // An absent row gives an empty optional, so the view data is not asked with a null ranking.
  if (!r.row) return std::nullopt;
  RankingItemParams params;
  // The row's type number is cast straight to the item's TYPE, so the numbers used by
  // ResultRankingRow and that enum have to stay equal.
  RankingViewData::GetRankingItemViewData(r.row.get(), static_cast<int32_t>(place), LeagueControl::LeagueClass(),
                                          static_cast<RankingItemParams::TYPE>(r.type), params, false, false, false);
  return params;
}

}  // namespace

// The entries read the controls when they are called, not when the table is made. The scene relies
// on this: weeklyMyRanking called before and after weeklyGetRank can give the old row and then the
// new one.
ResultNeighbours ResultNeighbours::Game() {
  ResultNeighbours n;
  // Exactly one completion request is sent. The arena is tested first, then the Glintnova league,
  // and an ordinary stage is what remains; the callback is moved into the branch taken.
  n.completeStage = [](Complete cb) {
    if (GameControl::IsArenaLeague()) return GameControl::ArenaLeagueComplete(std::move(cb));
    if (GameControl::IsGlintnovaLeague()) return GameControl::GlintnovaLeagueComplete(std::move(cb));
    GameControl::StageComplete(std::move(cb));
  };
  n.routeLastError = [] { ApiExceptControl::Except(0, {}); };
  n.indicator = [](bool active) {
    if (active)
      LoadingIndicator::Active();
    else
      LoadingIndicator::Complete();
  };
  n.playSound = [](const std::string& sound, float volume) { SoundFx::Play(sound, volume); };
  n.playResultMusic = [] { BgmPlayer::PlaySingle(AssetControl::BGM_RESULT, true, 0.7f, true, true); };
  n.fadeClose = [] { Fade::Close(); };
  // The fade goes to opaque black; the scene passes 2.0 seconds before a hidden game and 0.5
  // before a normal start.
  n.fadeOut = [](float seconds, Done cb) { Fade::Out(engine::Color{0, 0, 0, 1}, seconds, [cb] { cb(); }); };
  n.text = [](int32_t code) { return LocaleControl::GetString(code); };
  n.leagueClassName = [] { return LeagueControl::ClassName(); };
  n.clock = [] { return static_cast<double>(engine::Time::time()); };
  n.preload = [](std::vector<std::shared_ptr<WWWFile::DownloadPath>> paths, Done cb) {
    std::vector<const WWWFile::DownloadPath*> raw;
    // Null paths are dropped here, so callers may pass a list with gaps or an empty one.
    for (const auto& p : paths)
      if (p) raw.push_back(p.get());
    // The loader gets raw pointers, so the owning list moves into the completion callback and
    // keeps the paths alive until the load is done. Moving the vector does not move the paths
    // themselves, so the raw pointers stay valid.
    MusicDownload::PreloadTexture(raw, [paths = std::move(paths), cb] { cb(); });
  };
  n.openNewRecord = [](std::shared_ptr<NewRecordPopupParams> p, Done cb) {
    OpenThen(NewRecordPopup::kResource, std::move(p), std::move(cb));
  };
  n.openMonthlyAchievement = [](Done cb) { ViewControl::OpenMonthlyAchievementPopup([cb] { cb(); }); };
  n.openLeaderCard = [](const ResultLeaderCardChange& change, Done cb) {
    // The target row's pictures and the new card's small picture first,
    // under the loading indicator; then the popup with the row's player, the
    // two cards, the player's nickname and the play's score.
    auto paths = std::make_shared<InventoryControl::PathList>();
    // A row without a player or a play without a leader card just adds no pictures.
    if (change.player) change.player->ExtractPath(*paths);
    if (change.next) change.next->ExtractSmallImagePath(*paths);
    std::vector<const WWWFile::DownloadPath*> raw;
    for (const auto& path : *paths)
      if (path) raw.push_back(path.get());
    LoadingIndicator::Active();
    // The change is copied because the caller's reference may be gone when the load ends, and the
    // path list is held so the raw pointers stay valid. The lambda is mutable so that the callback
    // can be moved on to the popup.
    MusicDownload::PreloadTexture(raw, [paths, change, cb = std::move(cb)]() mutable {
      LoadingIndicator::Complete();
      OpenThen(kLeaderCardPopup, ResultNeighbours::LeaderCardParams(change), std::move(cb));
    });
  };
  // The reward popup offers the video only while the server offers the kind.
  n.isAdReady = [] { return ADControl::IsEnabled(ADType::Reward); };
  // The result's entry kinds are the delivery chain's popup kinds.
  static_assert(static_cast<int32_t>(ResultRewardEntry::KIND::Unlock) ==
                    static_cast<int32_t>(ProvideControl::TYPE::Unlock) &&
                static_cast<int32_t>(ResultRewardEntry::KIND::Card) == static_cast<int32_t>(ProvideControl::TYPE::Card) &&
                static_cast<int32_t>(ResultRewardEntry::KIND::Rhythm) ==
                    static_cast<int32_t>(ProvideControl::TYPE::Rhythm) &&
                static_cast<int32_t>(ResultRewardEntry::KIND::Ticket) ==
                    static_cast<int32_t>(ProvideControl::TYPE::Ticket) &&
                static_cast<int32_t>(ResultRewardEntry::KIND::Special) ==
                    static_cast<int32_t>(ProvideControl::TYPE::Special));
  // With Unlock, Card and Ticket queued and grants of rhythm points and play energy but no card,
  // the player sees the unlock, headphone and rhythm-point popups, and the card entry opens
  // nothing.
  n.openRewards = [](std::vector<ResultRewardEntry> queue, ResultRewardEntry last, Flag watchAd) {
    // One popup of the delivery chain per entry, in the queue's order and the
    // rhythm points last (with the video offer): each opens only when the
    // play's grants hold its kind, an unlock whenever it is queued.
    auto param = [](const ResultRewardEntry& e) {
      // The cast of the kind holds only because of the assertion above; a new kind needs a line
      // there as well.
      return ProvideControl::Param(static_cast<ProvideControl::TYPE>(e.kind), LocaleControl::GetString(e.icon),
                                   LocaleControl::GetString(e.title), LocaleControl::GetString(e.message),
                                   LocaleControl::GetString(e.ok), e.isStore, e.gradeUp, e.adOffer);
    };
    // The queue has to be added before Open starts the chain. If the delivery control is not
    // opened, the queue is left out and only the last entry goes to Open.
    if (ProvideControl::IsOpened())
      for (const ResultRewardEntry& e : queue) ProvideControl::AddParams(param(e));
    // The tag selects the grants the chain works on; the scene files the play's main grants under
    // this same name.
    ProvideControl::Open(param(last), [watchAd](bool use) { watchAd(use); }, "clearReward");
  };
  // The helper's callback carries no code, so a fixed 1000 is passed on; the scene goes on
  // whatever the number is.
  n.getAdReward = [](Code cb) {
    ADAssist::GetAdRewardResult([cb] { cb(1000); });
  };
  n.track = [](std::string_view category, std::string_view name, std::string_view parameter1,
               std::string_view value1Name, int64_t value1, std::string_view value2Name, int64_t value2) {
    TrackingControl::TrackEvent(category, name, parameter1, {}, value1Name, value1, value2Name, value2);
  };
  n.isNovaMusicExpired = [] { return GlintnovaLeagueControl::IsExpired(); };
  // The notice's answer is dropped, as both answers continue in the same way.
  n.openNovaExpiredNotice = [](Done cb) {
    ViewControl::OpenNoticePopup(Texts(21700034, 21700040, 21700043, 21700044), [cb](bool) { cb(); });
  };
  n.novaGetRank = [](Code cb) { GlintnovaLeagueControl::GetRank(std::move(cb)); };
  n.weeklyGetRank = [](Code cb) { LeagueControl::GetRank(std::move(cb)); };
  n.weeklyMyRanking = [] { return LeagueControl::MyRanking(); };
  // The written return type matters: without it the lambda would return a copy, and the caller's
  // reference would point at a destroyed list.
  n.weeklyRankingList = []() -> const std::vector<std::shared_ptr<Ranking>>& { return LeagueControl::RankingList(); };
  n.arenaMyRanking = [] { return ArenaControl::MyRanking(); };
  n.isTutorialCompleted = [] { return TutorialControl::IsCompleted(); };
  // The upper row goes first. Both rows are built for the rank-change place, and their types tell
  // the popup which one rose and which one fell.
  n.openRankingReversal = [](const ResultRankingRow& high, const ResultRankingRow& low, Done cb) {
    auto p = WithTexts<LeagueRankingReversalPopup::Params>(*Texts(100201001, 100202001, 0, 100204001));
    p->highItemParams = RowParams(high, LeagueRankingRow::PLACE::CHANGE_RANK);
    p->lowItemParams = RowParams(low, LeagueRankingRow::PLACE::CHANGE_RANK);
    OpenThen(kReversalPopup, std::move(p), std::move(cb));
  };
  n.openGiveHeadphone = [](const std::vector<ResultRankingRow>& rows, int32_t whelmCount, Done cb) {
    auto p = WithTexts<GiveHeadphonePopup::Params>(*Texts(37001001, 37002001, 37003001, 37004001));
    p->useBtnX = true;
    p->promote = LeagueControl::Promote();
    p->degrade = LeagueControl::Degrade();
    p->headphone = whelmCount;
    // One entry is pushed per row, an empty one for an absent row, so positions in the popup match
    // the list given.
    for (const ResultRankingRow& r : rows) p->itemParams.push_back(RowParams(r, LeagueRankingRow::PLACE::RANKING_RESULT));
    OpenThen(kGiveHeadphonePopup, std::move(p), std::move(cb));
  };
  // No hidden game becomes an empty pointer, which the scene tests before it changes the play
  // mode.
  n.drawHiddenGame = []() -> std::shared_ptr<HiddenGameData> {
    const HiddenGameControl::Data* hidden = HiddenGameControl::GetHiddenGame();
    return hidden ? hidden->model : nullptr;
  };
  n.setEscapeResult = [] { ViewControl::IsEscapeResult = true; };
  n.deleteMusicFolder = [] { AssetControl::DeleteMusicFile(AssetControl::PATH_FOLDER_SOUND()); };
  n.openScene = [](Scene& scene, SCENE_TYPE type, Done cb) { scene.SetStateOpenScene(type, std::move(cb)); };
  n.playConsumeTicket = [](Done cb) {
    TopViewControl* top = TopViewControl::Instance();
    // Without a top bar there is nothing to animate, so the callback runs at once; otherwise the
    // start of the next play would wait for an animation that cannot run.
    if (!top) return cb();
    int32_t count = 0;
    top->GetPlayItemCount(count, true);
    top->PlayConsumeTicket(count, 1, std::move(cb));
  };
  n.closeVideo = [] {
    if (VideoControl* video = VideoControl::Instance()) video->Close();
  };
  n.openHeadphoneShortage = [](Done cb) { ViewControl::OpenHeadphoneShortagePopup([cb] { cb(); }); };
  n.openHeadphoneStore = [] { StoreAssist::Open(kStoreHeadphone); };
  n.openLocalePopup = [](int32_t code, Flag cb) { ViewControl::OpenLocalePopup(code, std::move(cb)); };
  n.updateSleep = [] { SleepTimeoutWrapper::UpdateSystemSetting(); };
  n.allowSleep = [] { SleepTimeoutWrapper::SetSystemSetting(); };
  // The lock request is dropped when no top bar exists.
  n.topBarTouchLock = [](bool on) {
    if (TopViewControl* top = TopViewControl::Instance()) top->TouchLockEnable(on);
  };
  return n;
}

}  // namespace gn
