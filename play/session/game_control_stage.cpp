// The server calls that bracket a play: the stage start with its local
// charge, and the completion with the challenge, the transaction and the
// card-book registration of the grants.
#include <algorithm>

#include "app/shell/time_control.h"
#include "client/command/game.h"
#include "client/network_handler.h"
#include "client/response_code.h"
#include "data/common_control.h"
#include "features/account/login/login_control.h"
#include "features/account/player/user_control.h"
#include "features/card/card_item.h"
#include "features/card_book/card_book_control.h"
#include "features/league/glintnova_league_control.h"
#include "features/lobby/notice/server_notice_control.h"
#include "features/result/records/record_control.h"
#include "features/settings/tutorial/tutorial_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "foundation/debug_x.h"
#include "services/tracking/tracking_control.h"
#include "play/session/game_control.h"

namespace gn {

namespace {

using Handle = Client::Handle;

// The notices of an accepted start answer, replaced only when the server's
// version differs from the one held; the version is then kept.
void ApplyNotices(const Game::Notices& notices, int32_t version) {
  if (!notices) return;
  if (version != ServerNoticeControl::ServerNoticeVersion()) ServerNoticeControl::SetData(*notices);
  ServerNoticeControl::SetServerNoticeVersion(version);
}

// The record month of an accepted start, read as "yyyyMM"; the current time
// when it does not read.
void ApplyListingMonth(int32_t yearMonth) {
  const DateTime month = TimeControl::IntConvertToDate(yearMonth);
  GameControl::SetMyRecordListingTime(month == DateTime::MinValue ? TimeControl::CurrentTime() : month);
}

Game::StartCallback StartAnswer(std::function<void(int32_t)> callback, bool listing) {
  return [callback = std::move(callback), listing](const Handle& h, const Game::Notices& notices, int32_t version,
                                                   int32_t yearMonth) {
    GameControl::ResultGameStart(h, callback);
    if (!h->isSucceed()) return;
    ApplyNotices(notices, version);
    if (listing) ApplyListingMonth(yearMonth);
  };
}

// The values of a completion, from the current results record.
struct CompletionValues {
  int32_t score, miss, good, perfect, sPerfect, combo;
  int64_t leader;
  bool mission;
  int32_t collect, missionGood, missionPerfect, missionSPerfect;
};

CompletionValues ValuesOf(const GameControl::Results& r, bool rehearsal) {
  const int64_t leader = r.LeaderCard && !rehearsal ? r.LeaderCard->ObjectID() : 0;
  return {r.TotalScore,
          r.MissCount,
          r.GoodCount,
          r.PerfectCount,
          r.SPerfectCount,
          r.MaxCombo,
          leader,
          r.IsChallengeMode,
          r.CollectCount,
          r.GoodCount + r.LongNoteCombo[1],
          r.PerfectCount + r.LongNoteCombo[2],
          r.SPerfectCount + r.LongNoteCombo[3]};
}

Game::StageCompleteDelegate ToResult(GameControl::StageCompleteCallback callback) {
  return [callback = std::move(callback)](const Handle& h, const std::optional<Challenge>& challenge,
                                          int64_t transactionID, const Game::Grants& grants, int32_t count) {
    GameControl::ResultGameComplete(h, challenge, transactionID, grants, count, callback);
  };
}

}  // namespace

void GameControl::StageStart(std::function<void(int32_t)> callback) {
  const int32_t music = SelectedMusicCode();
  const int32_t difficult = static_cast<int32_t>(SelectedDifficult());
  if (IsArenaLeague()) {
    Game::arenaLeagueStart(StartAnswer(std::move(callback), true), music, difficult);
  } else if (IsGlintnovaLeague()) {
    const GlintnovaLeagueControl::MusicData* week = GlintnovaLeagueControl::Music();
    if (!week) {
      // No week loaded: nothing to start (the music selection reloads it first).
      Ext::DebugX::LogWarning("GameControl.StageStart: no nova-league week is loaded");
      if (callback) callback(static_cast<int32_t>(ResponseCode::EXCEPT));
      return;
    }
    Game::glintnovaLeagueStart(
        [callback = std::move(callback)](const Handle& h) { GameControl::ResultGameStart(h, callback); },
        week->Today(), difficult);
  } else if (RehearsalModeState()) {
    Game::rehearsalStageStart(
        [inner = StartAnswer(std::move(callback), false)](const Handle& h, const Game::Notices& notices,
                                                          int32_t version) { inner(h, notices, version, 0); },
        music, difficult);
  } else {
    Game::stageStart(StartAnswer(std::move(callback), true), music, difficult);
  }
}

namespace {

// The headphone event after a spend while a song is selected: the song's and
// its group's analytics labels, and whether a challenge applies to the play.
void TrackHeadphoneUse() {
  const auto& song = GameControl::SelectedMusic();
  if (!song) return;
  const GroupControl::Data* group = GroupControl::Find(song->GroupCode());
  const bool challenge = GameControl::ChallengeMission::IsMision(
      GameControl::SelectedMusicCode(), static_cast<int32_t>(GameControl::SelectedDifficult()));
  TrackingControl::TrackEvent("01_economy", "08_useHeadphone", song->model().analyticsData,
                              group ? std::string_view(group->model->analyticsData) : std::string_view(), "quantity",
                              1, challenge ? "playChallenge" : "playNormal", 1);
}

// The headphones of a play the server has accepted and charged. A local
// count below them is behind the server; the next refresh of the player
// brings it back in step, so the play goes on with the count spent down to 0.
void SpendAcceptedHeadphones(int32_t count) {
  const int32_t held = UserControl::Headphone();
  if (held < count) {
    Ext::DebugX::LogWarning("GameControl.ResultGameStart: " + std::to_string(held) + " local headphones for a spend of " +
                            std::to_string(count));
  }
  if (held <= 0) return;
  UserControl::UseHeadphone(std::min(held, count));
  TrackHeadphoneUse();
}

// The nova league's charge of a play the server has accepted: the day's
// free plays cost play energy, the plays after them the fee step reached
// (the last step for every later play), in rhythm points or diamonds.
void ChargeNovaPlay() {
  const GlintnovaLeagueControl::MusicData* week = GlintnovaLeagueControl::Music();
  const int32_t free = CommonControl::GetValue(CommonCodes::NOVALEAGUE_PLAY_FREE_COUNT, 0);
  const int32_t played = week ? week->PlayCount() : 0;
  if (played >= free) {
    const int32_t steps = CommonControl::GetValue(CommonCodes::NOVALEAGUE_PLAY_FEE_COST_NUMBER, 0);
    const int32_t index = played >= free + steps ? steps - 1 : played - free;
    const int32_t type = CommonControl::GetValue(CommonCodes::NOVALEAGUE_PLAY_FEE_TYPE, 0);
    const int32_t cost = CommonControl::GetValue(CommonCodes::NOVALEAGUE_PLAY_FEE_COST, std::max(0, index));
    if (type == 3) {
      UserControl::DecreaseRhythmPoint(cost);
      TrackingControl::TrackEvent("01_economy", "02_useRhythmPoint", "normal", {}, "quantity", cost,
                                  "gnl_play_rhythmpoint", cost);
    } else {
      UserControl::DecreaseDiamond(cost);
      TrackingControl::TrackEvent("01_economy", "05_useDiamond", "normal", {}, "quantity", cost, "gnl_play_diamond",
                                  cost);
    }
    return;
  }
  const int32_t energy = CommonControl::GetValue(CommonCodes::NOVALEAGUE_HEADPHONE_USE, 0);
  if (energy >= 1) SpendAcceptedHeadphones(energy);
}

}  // namespace

void GameControl::ResultGameStart(const Client::Handle& handle, std::function<void(int32_t)> callback) {
  if (!handle->isSucceed()) {
    if (callback) callback(handle->code());
    return;
  }
  if (IsGlintnovaLeague()) {
    ChargeNovaPlay();
  } else if (PlayMode() == PLAYMODE_TYPE::Game && TutorialControl::IsCompleted()) {
    SpendAcceptedHeadphones(1);
  }
  LoginControl::SetGamePlayCount(LoginControl::GamePlayCount() + 1);
  if (callback) callback(static_cast<int32_t>(ResponseCode::OK));
}

void GameControl::StageComplete(StageCompleteCallback callback) {
  const bool rehearsal = RehearsalModeState();
  const CompletionValues v = ValuesOf(ResultsInstance(), rehearsal);
  if (rehearsal) {
    Game::rehearsalStageComplete(
        [callback = std::move(callback)](const Handle&, const std::optional<Challenge>&, int64_t,
                                         const Game::Grants&, int32_t) {
          if (callback) callback(static_cast<int32_t>(ResponseCode::OK), {}, 0);
        },
        v.score, v.miss, v.good, v.perfect, v.sPerfect, v.combo, v.leader, v.mission, v.collect, v.missionGood,
        v.missionPerfect, v.missionSPerfect);
    return;
  }
  Game::stageComplete(ToResult(std::move(callback)), v.score, v.miss, v.good, v.perfect, v.sPerfect, v.combo,
                      v.leader, v.mission, v.collect, v.missionGood, v.missionPerfect, v.missionSPerfect);
}

void GameControl::GlintnovaLeagueComplete(StageCompleteCallback callback) {
  const Results& r = ResultsInstance();
  const CompletionValues v = ValuesOf(r, false);
  Game::glintnovaLeagueComplete(ToResult(std::move(callback)), v.score, v.miss, v.good, v.perfect, v.sPerfect, v.combo,
                                v.leader, r.NovaMissCount, r.NovaGoodCount, r.NovaPerfectCount, r.NovaSPerfectCount,
                                v.missionGood, v.missionPerfect, v.missionSPerfect);
}

void GameControl::ArenaLeagueComplete(StageCompleteCallback callback) {
  const CompletionValues v = ValuesOf(ResultsInstance(), false);
  Game::arenaStageComplete(ToResult(std::move(callback)), v.score, v.miss, v.good, v.perfect, v.sPerfect, v.combo,
                           v.leader, v.mission, v.collect, v.missionGood, v.missionPerfect, v.missionSPerfect);
}

void GameControl::ResultGameComplete(const Client::Handle& handle, const std::optional<Challenge>& challenge,
                                     int64_t transactionID, const std::optional<std::vector<RecentProvide>>& grants,
                                     int32_t count, StageCompleteCallback callback) {
  if (!handle->isSucceed()) {
    if (callback) callback(handle->code(), {}, 0);
    return;
  }
  if (challenge) ChallengeMission::Set(&*challenge);
  SetTransactionID(IsGlintnovaLeague() ? 0 : transactionID);
  StageComplete_Step2(grants.value_or(std::vector<RecentProvide>{}), count, std::move(callback));
}

void GameControl::StageComplete_Step2(std::vector<RecentProvide> grants, int32_t count,
                                      StageCompleteCallback callback) {
  auto shared = std::make_shared<std::vector<RecentProvide>>(std::move(grants));
  CardBookControl::RegistWithProvideList(
      *shared,
      [shared, count, callback = std::move(callback)](int32_t code) {
        RecordControl::CheckMonthlyAchievementMusic();
        if (callback) callback(code, *shared, count);
      },
      "", false);
}

}  // namespace gn
