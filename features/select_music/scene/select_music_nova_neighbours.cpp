/*
 * Fills the nova selection's second call table with the league, account, popup and download
 * controls behind it. The getters read their control anew on each call, while the popup entries
 * reduce the popup's answer to a plain "done" or an OK flag. As no entry captures local state, the
 * set stays valid after Game() returns.
 */
#include <utility>

#include "app/shell/time_control.h"
#include "app/ui/view_control.h"
#include "data/asset/music_download.h"
#include "features/account/player/user_control.h"
#include "features/league/glintnova_league_control.h"
#include "features/league/league_control.h"
#include "features/league/nova/nova_league_reward_assist.h"
#include "features/lobby/top_bar/top_view_control.h"
#include "features/select_music/scene/select_music_nova_scene.h"
#include "services/tracking/tracking_control.h"

namespace gn {

SelectMusicNovaNeighbours SelectMusicNovaNeighbours::Game() {
  SelectMusicNovaNeighbours n;
  n.getMusic = [](Code cb) { GlintnovaLeagueControl::GetMusic(std::move(cb)); };
  n.getRank = [](Code cb) { GlintnovaLeagueControl::GetRank(std::move(cb)); };
  n.music = [] { return GlintnovaLeagueControl::Music(); };
  // Gives the address of the rank the control holds, so this binding does not yield null; the
  // scene still tests for it because another set may be passed to its constructor.
  n.rank = [] { return &GlintnovaLeagueControl::Rank(); };
  n.now = [] { return TimeControl::CurrentTime(); };
  n.endTime = [] { return LeagueControl::EndTime(); };
  // The rules are built afresh per call. A caller that takes several decisions from them, as
  // OnStart does, should keep one copy.
  n.rules = [] { return NovaPlayRules::FromCommon(); };
  n.rhythmPoint = [] { return static_cast<int64_t>(UserControl::RhythmPoint()); };
  n.diamond = [] { return static_cast<int64_t>(UserControl::Diamond()); };
  n.openNotice = [](std::shared_ptr<Popup::Params> p, Done cb) {
    ViewControl::OpenNoticePopup(std::move(p), [cb](bool) { cb(); });
  };
  n.openRhythmPointShortage = [](Done cb) { ViewControl::OpenRhythmPointShortagePopup([cb] { cb(); }); };
  n.openDiamondShortage = [](Done cb) { ViewControl::OpenDiamondShortagePopup([cb] { cb(); }); };
  n.trackFlow = [](const char* name, const char* parameter) {
    TrackingControl::TrackEvent("04_flow", name, parameter, {}, "quantity", 1);
  };
  // Only isOk is passed on; the scene goes on to the play when it is true.
  n.openFeePlay = [](std::shared_ptr<NovaLeagueFeePlayPopup::Params> p, Flag cb) {
    ViewControl::OpenPopup(NovaLeagueFeePlayPopup::kResource, std::move(p),
                           [cb](Popup*, Popup::Result& result) { cb(result.isOk); });
  };
  n.openChangeMusic = [](std::shared_ptr<ChangeMusicPopup::Params> p, Done cb) {
    ViewControl::OpenPopup(ChangeMusicPopup::kResource, std::move(p), [cb](Popup*, Popup::Result&) { cb(); });
  };
  n.openReward = [](Done cb) { NovaLeagueRewardAssist::Open([cb](bool) { cb(); }); };
  n.preload = [](std::vector<const WWWFile::DownloadPath*> paths, Done cb) {
    MusicDownload::PreloadTexture(paths, [cb] { cb(); });
  };
  // `use` is how many units the animation takes off the count read just before. Without a top bar
  // cb runs at once, so the start is not held up.
  n.consume = [](int32_t use, Done cb) {
    TopViewControl* top = TopViewControl::Instance();
    if (!top) return cb();
    int32_t count = 0;
    top->GetPlayItemCount(count, true);
    top->PlayConsumeTicket(count, use, std::move(cb));
  };
  return n;
}

}  // namespace gn
