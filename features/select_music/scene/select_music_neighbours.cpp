/*
 * Binds each entry of the music selection's call table to the static control that does the work.
 * No entry captures anything from Game(), so the returned set can be copied and kept, and
 * singletons such as the top bar or the video control are looked up at the moment of the call.
 * Callbacks are passed straight on or wrapped where the control reports more than the scene wants
 * to hear.
 */
#include "features/select_music/scene/select_music_neighbours.h"

#include <utility>

#include "app/shell/network_control.h"
#include "app/shell/scene_control.h"
#include "app/ui/fade.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "client/command/game.h"
#include "data/asset/music_download.h"
#include "data/locale_control.h"
#include "features/account/player/user_control.h"
#include "features/league/take_headphone_assist.h"
#include "features/lobby/notice/server_notice_control.h"
#include "features/lobby/top_bar/top_view_control.h"
#include "features/result/rankings/music_ranking_control.h"
#include "features/result/records/record_control.h"
#include "features/select_music/favorite_control.h"
#include "features/settings/help/help_assist.h"
#include "features/settings/tutorial/tutorial_control.h"
#include "features/store/store_assist.h"
#include "native/audio/sound_fx.h"
#include "native/video/video_control.h"
#include "play/session/game_control.h"
#include "services/tracking/tracking_control.h"

namespace gn {

SelectMusicNeighbours SelectMusicNeighbours::Game() {
  SelectMusicNeighbours n;
  n.takeHeadphone = [](Done cb) { TakeHeadphoneAssist::Open(std::move(cb)); };
  // The topic is cast unchecked, so callers must pass a number that HelpControl::STATE knows; the
  // nova scene passes 9.
  n.help = [](int32_t topic, Done cb) { HelpAssist::Open(static_cast<HelpControl::STATE>(topic), std::move(cb)); };
  n.getFavorites = [](Code cb) { FavoriteControl::GetFavoriteDatas(std::move(cb)); };
  n.sendFavorites = [] { FavoriteControl::CheckToSendFavoriteDatas(); };
  n.indicator = [](bool active) {
    if (active)
      LoadingIndicator::Active();
    else
      LoadingIndicator::Complete();
  };
  n.playSound = [](const std::string& sound) { SoundFx::Play(sound); };
  n.isTutorialCompleted = [] { return TutorialControl::IsCompleted(); };
  // Without a top bar the stored count is returned as it is. With one, the count goes through
  // GetPlayItemCount first and the caller gets what that leaves in it.
  n.headphones = [] {
    int32_t count = UserControl::Headphone();
    if (TopViewControl* top = TopViewControl::Instance()) top->GetPlayItemCount(count, true);
    return count;
  };
  n.openHeadphoneShortage = [](Done cb) { ViewControl::OpenHeadphoneShortagePopup([cb] { cb(); }); };
  n.trackLackHeadphone = [] { TrackingControl::TrackEvent("04_flow", "shopHeadphone", "lackHeadphone", {}, "quantity", 1); };
  n.openStore = [](int32_t tab) { StoreAssist::Open(tab); };
  n.isDownloadable = [] { return NetworkControl::CheckDownloadable(); };
  n.downloadMusic = [](MusicPtr music, Progress cb) { MusicDownload::DownloadMusic(std::move(music), std::move(cb)); };
  // The world record code is read when the ranking is asked for, not when the table is filled.
  n.loadRanking = [](int16_t code, bool needRequest, std::function<void(Ranking)> cb) {
    MusicRankingControl::LoadRankData(code, RecordControl::GetCurrentWorldRecordCode(), needRequest,
                                      MusicRankingControl::MusicRank::Type::Summary, std::move(cb), true);
  };
  // Without a top bar nothing can be animated, but cb still has to run, because the start
  // continues from it.
  n.playConsumeTicket = [](Done cb) {
    TopViewControl* top = TopViewControl::Instance();
    if (!top) return cb();
    int32_t count = 0;
    top->GetPlayItemCount(count, true);
    top->PlayConsumeTicket(count, 1, std::move(cb));
  };
  n.fadeOut = [](float seconds, Done cb) { Fade::Out(engine::Color{0, 0, 0, 1}, seconds, [cb] { cb(); }); };
  n.fadeClose = [] { Fade::Close(); };
  n.openMovie = [](int32_t sceneType) {
    if (VideoControl* video = VideoControl::Instance()) video->OpenScene(sceneType);
  };
  n.closeMovie = [] {
    if (VideoControl* video = VideoControl::Instance()) video->Close();
  };
  // The popup's result is dropped, so the caller learns that it was answered but not how.
  n.openDownloadFailed = [](Done cb) {
    ViewControl::OpenDownloadFailedPopup([cb](Popup*, Popup::Result&) { cb(); });
  };
  n.startServerNotice = [] { ServerNoticeControl::StartServerNotice(); };
  n.prepareLists = [] {
    MusicControl::UpdateDisplayList();
    GameControl::UnlockMission::Update();
    RecordControl::CheckMonthlyAchievementTime();
  };
  n.text = [](int32_t code) { return LocaleControl::GetString(code); };
  n.openLocalePopup = [](int32_t code, Flag cb) { ViewControl::OpenLocalePopup(code, std::move(cb)); };
  // A null handle counts as a failure. On success the mission is cleared before cb runs, so the
  // callback already finds it gone; on failure the mission is kept and cb gets false.
  n.giveUpChallenge = [](Flag cb) {
    gn::Game::giveUpChallenge([cb](const Client::Handle& h) {
      const bool ok = h && h->isSucceed();
      if (ok) GameControl::ChallengeMission::Clear();
      cb(ok);
    });
  };
  // The scene comes in as an argument, which keeps the table free of any tie to one scene object.
  n.openScene = [](Scene& scene, SCENE_TYPE type, Done cb) { scene.SetStateOpenScene(type, std::move(cb)); };
  return n;
}

}  // namespace gn
