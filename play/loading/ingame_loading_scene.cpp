/*
 * Runs the loading screen as a chain of states, from the ranking request to the fade into the
 * play. The ranking's answer lays out the screen, and a check on each frame then waits for the
 * pictures and the background video. After that come the install and, except in the calibration
 * play, the stage start, which lead to Loading. Failures leave the chain through a popup or a
 * return to an earlier scene. Callbacks that use the scene share its alive flag, because they can
 * arrive after it is gone.
 */
#include "play/loading/ingame_loading_scene.h"

#include <string>
#include <utility>

#include "app/shell/api_except_control.h"
#include "app/shell/local_config.h"
#include "features/mission/event/collect_event_control.h"
#include "app/shell/scene_control.h"
#include "app/shell/sleep_timeout_wrapper.h"
#include "app/shell/system_control.h"
#include "app/ui/fade.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "client/network_handler.h"
#include "data/asset/asset_control.h"
#include "data/asset/install_music_assist.h"
#include "data/cdn/download_path.h"
#include "data/cdn/www_file.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "features/account/login/login_control.h"
#include "features/account/player/profile_control.h"
#include "features/account/player/user_control.h"
#include "features/card/card_item.h"
#include "features/card/card_view_data.h"
#include "features/league/glintnova_league_control.h"
#include "features/league/league_control.h"
#include "features/lobby/top_bar/top_view_control.h"
#include "features/result/records/record_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/catalogue/hidden_game_control.h"
#include "features/settings/tutorial/tutorial_control.h"
#include "features/store/store_assist.h"
#include "foundation/string_extension.h"
#include "native/audio/bgm_player.h"
#include "native/audio/sound_fx.h"
#include "native/video/video_control.h"
#include "play/loading/ingame_loading_record_view.h"
#include "play/session/game_control.h"
#include "play/view/ingame_view.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

using PlayMode = GameControl::PLAYMODE_TYPE;

// Given to the wait overlay as its limit, so that in practice the limit that counts is
// kReadyLimitSeconds, tested in OnWaitFrame.
constexpr float kNoPracticalLimit = 100000000.0f;
constexpr int32_t kHeadphoneStoreTab = 4;
// These two stage-start answers get a way out of their own in OnStageStart.
constexpr int32_t NOT_EQUAL_NOVALEAGUE_DAY = -8026;
constexpr int32_t NOT_ENOUGH_HEADPHONE = -6002;

std::string Text(int32_t code) { return LocaleControl::GetString(code); }

std::string DifficultName(int32_t difficult) {
  switch (difficult) {
    case 0: return Text(90103001);
    case 1: return Text(90103002);
    case 2: return Text(90103003);
    // A difficulty outside 0 to 2 gives an empty name, so the label goes blank instead of naming a
    // wrong one.
    default: return {};
  }
}

void ShowObject(engine::GameObject* object, bool on) {
  // Null is accepted, so UpdateMission can pass parts that the view does not have.
  if (object && object->activeSelf() != on) object->SetActive(on);
}

void SetOverflowText(engine::Text* text, const std::string& value) {
  if (!text) return;
  text->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  text->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  text->SetText(value);
}

std::shared_ptr<WWWFile::DownloadPath> EmblemPath(int16_t groupCode) {
  // A negative code means no group and is not looked up. Like an unknown code it yields null, and
  // the record panel hides its emblem for that.
  const GroupControl::Data* group = groupCode < 0 ? nullptr : GroupControl::Find(groupCode);
  return group ? group->EmblemImagePath : nullptr;
}

std::shared_ptr<WWWFile::DownloadPath> ProfilePath(int32_t profileCode) {
  const ProfileControl::Data* profile = profileCode < 0 ? nullptr : ProfileControl::Find(profileCode);
  return profile ? profile->ProfileImagePath() : nullptr;
}

// The leader card's small-card parameters, through the card model's own
// shared picture paths; empty without a card.
CardSmallView::Params CardParams(const InventoryControl::CardPtr& card) {
  CardSmallView::Params p;
  CardViewData::GetSmallCardViewData(card.get(), nullptr, false, p);
  return p;
}

// The score a row's best song counts with; a row without one never wins.
int32_t TopScore(const std::optional<RecordInfo>& top) { return top ? top->Score : -1; }

bool IsChallengePlay(const MusicControl::Data& md) {
  return GameControl::ChallengeMission::IsMision(md.Code(), static_cast<int32_t>(GameControl::SelectedDifficult()));
}

}  // namespace

IngameLoadingScene::IngameLoadingScene() = default;

IngameLoadingScene::~IngameLoadingScene() {
  *alive_ = false;
  // The alive flag is already false at this point, so a wait callback that still runs returns
  // without touching the scene.
  if (waitHandle_) Wait::Stop(waitHandle_);
}

void IngameLoadingScene::OnOpen() {
  // The cast gives null for a view of another class; the methods below test the view before they
  // use it.
  sceneView = dynamic_cast<IngameLoadingView*>(SceneViewComponent.get());
  SleepTimeoutWrapper::SetNeverSleep();
  WWWFile::RemoveUnusedRamCacheAll();
  BgmPlayer::StopAll();

  const bool isLogin = LoginControl::IsLogined();
  const bool others = GameControl::PlayMode() != PlayMode::AutoSync;
  // The calibration play shows the notes and their judgement alone; every
  // other play shows everything.
  IngameView::EnableLeftHud = IngameView::EnableRightHud = IngameView::EnableCardData = others;
  IngameView::EnableCardBonus = IngameView::EnableCardChange = IngameView::EnableTopScore = others;
  IngameView::EnableMission = IngameView::EnableRaveAndGauge = IngameView::EnableRaveFx = others;
  IngameView::EnableRaveParticle = IngameView::EnableThemeBonus = others;
  IngameView::EnableMiss = IngameView::EnableJudgement = IngameView::EnableCoolbomb = true;
  IngameView::EnableCoolbombLong = IngameView::EnableNoteGuide = IngameView::EnableCardAction = true;
  IngameView::EnableAnalytics = IngameView::EnableNetwork = true;
  IngameView::IsLogin = isLogin;
  if (!others) {
    // EnableHud and IsTutorialPlay are not set on this path and keep their earlier values;
    // SetStateWaiting passes that IsTutorialPlay on to the sync layout.
    IngameView::EnableCollectEvent = false;
    IngameView::IsSyncMode = IngameView::IsInvincible = IngameView::IsCustomMode = true;
    GameControl::SetSelectedMusicCode(GameControl::MUSIC_AUTOSYNC);
    // The song the install and the loading read follows the code.
    const MusicControl::Data* sync = MusicControl::GetData(GameControl::MUSIC_AUTOSYNC);
    // The selection gets its own copy of the catalogue entry, or null when the catalogue lacks the
    // song.
    GameControl::SetSelectedMusic(sync ? std::make_shared<MusicControl::Data>(*sync) : nullptr);
  } else {
    IngameView::EnableHud = true;
    IngameView::IsSyncMode = IngameView::IsCustomMode = false;
    const bool beforeTutorial = !TutorialControl::IsCompleted();
    // Both flags take the one value, so outside the calibration a play is invincible exactly while
    // the tutorial is not completed.
    IngameView::IsInvincible = IngameView::IsTutorialPlay = beforeTutorial;
  }
  // The calibration play takes this step too, although only PlayMode::Game uses the ranking that
  // comes back.
  SetStateMusicRanking();
}

void IngameLoadingScene::SetStateMusicRanking() {
  SetState(STATE::GetMusicRank);
  MusicRankingControl::LoadRankData(
      GameControl::SelectedMusicCode(), RecordControl::GetCurrentWorldRecordCode(), false,
      MusicRankingControl::MusicRank::Type::Summary,
      [this, alive = alive_](MusicRankingControl::DataPtr data) {
        // The alive flag is tested first because State() reads the scene. Accepting the answer
        // only in this state also keeps a second answer from starting the wait again.
        if (!*alive || State() != static_cast<int32_t>(STATE::GetMusicRank)) return;
        rankData = std::move(data);
        SetStateWaiting();
      },
      true);
}

void IngameLoadingScene::SetStateWaiting() {
  SetState(STATE::Waiting);
  const MusicControl::Data* md = MusicControl::GetData(GameControl::SelectedMusicCode());
  const int32_t difficult = static_cast<int32_t>(GameControl::SelectedDifficult());
  IngameLoadingView* view = sceneView.get();
  switch (GameControl::PlayMode()) {
    case PlayMode::HiddenGame: {
      const auto& game = GameControl::SelectedHiddenGame();
      // A hidden game that is not selected or not found still gets its layout, just with a null
      // picture path.
      const HiddenGameControl::Data* data = game ? HiddenGameControl::Find(game->code) : nullptr;
      if (view) view->ShowHiddenLayout(data ? data->LoadingImagePath : nullptr);
      break;
    }
    case PlayMode::AutoSync:
      if (view) view->ShowSyncLayout(IngameView::IsTutorialPlay);
      break;
    case PlayMode::Game: {
      // This leaves only the switch: the results, the bonus and the wait below are still set up
      // without a view or a song.
      if (!view || !md) break;
      const std::shared_ptr<Record> record = GameControl::GetRecord(md->Code());
      // May be null, which UpdateWorldRecord shows as no record. Only the normal layout below uses
      // it.
      const MusicRankingControl::RankingPtr first = WorldRecordHolder(rankData.get(), *md, record.get());
      if (GameControl::IsGlintnovaLeague()) {
        view->ShowVintreLayout();
        UpdateDefault(*md, difficult);
      } else {
        view->ShowNormalLayout();
        UpdateDefault(*md, difficult);
        UpdateWorldRecord(first.get());
        UpdateMyRecord(record.get());
        UpdateMission(*md);
      }
      break;
    }
  }
  GameControl::OpenResults();
  // Set in both cases, because the value is kept in GameControl and one from an earlier play would
  // otherwise carry over.
  if (md)
    SetAnniversaryValue(*md);
  else
    GameControl::SetAnniversaryBonusValue(0);

  // Taken before the wait begins, since OnWaitFrame measures its time limit from here.
  waitTimer = engine::Time::time();
  waitHandle_ = Wait::ActiveWithProgress(kNoPracticalLimit, true, [this, alive = alive_](Wait::Data&) {
    if (*alive) OnWaitFrame();
  });
  // Without a wait overlay there is nothing to wait under: look once now.
  if (!waitHandle_) OnWaitFrame();
}

// Goes on once the background video is open and the view's pictures are ready; passing the time
// limit satisfies both. The calibration play skips the picture test but still waits for the video.
void IngameLoadingScene::OnWaitFrame() {
  // The last step below changes the state, so a further callback stops here and the fade, the
  // sound and the install are not started twice.
  if (State() != static_cast<int32_t>(STATE::Waiting)) return;
  const bool overLimit = engine::Time::time() - waitTimer > kReadyLimitSeconds;
  const IngameLoadingView* view = sceneView.get();
  // A missing view counts as ready, as there are no pictures to wait for.
  const bool ready = overLimit || !view || (view->IsDone() && view->IsDoneHierarchy());
  // A background video that never opens would hold the screen-locked wait
  // for good: past the readiness limit it counts as open.
  const VideoControl* video = VideoControl::Instance();
  const bool videoOpened = video && video->IsOpened();
  if (!videoOpened && !overLimit) return;
  if (GameControl::PlayMode() != PlayMode::AutoSync && !ready) return;
  if (waitHandle_) Wait::Stop(waitHandle_);
  waitHandle_.reset();
  Fade::Close();
  LoadingIndicator::Complete();
  SoundFx::Play(AssetControl::SOUND_LOADINGCHEER);
  SetStateLoadingAndNetwork();
}

void IngameLoadingScene::SetStateLoadingAndNetwork() {
  SetState(STATE::LoadingAndNetwork);
  progressBegin = progressNext = progressSubTask = 0;
  if (IngameLoadingView* view = sceneView.get()) view->StartProgress();
  // The number is captured by value, so the signal can compare generations without this scene.
  // Once the scene control moves on, tasks holding the signal see it as cancelled.
  const int32_t generation = SceneControl::Generation();
  // Created before the install opens, because the install's callback leads to Loading, which
  // receives this signal.
  signal_ = Ext::Async::CancellableSignal::Create([generation] { return SceneControl::Generation() != generation; },
                                                  "IngameLoadingScene");
  InstallMusicAssist::Open([this, alive = alive_](bool isInstalled) {
    if (*alive) OnInstalled(isInstalled);
  });
}

void IngameLoadingScene::OnInstalled(bool isInstalled) {
  const bool isSync = GameControl::PlayMode() == PlayMode::AutoSync;
  // Without an install nothing is loaded. The calibration play goes to the failure popup; other
  // plays end in the music selection, opened directly when there is no top bar and otherwise by
  // the callback given to PlayConsumeTicket.
  if (!isInstalled) {
    LoadingIndicator::Complete();
    if (LocalConfig::ENABLE_STREAMING_MODE) AssetControl::EmptySoundDirectory();
    if (isSync) return GiveUpLoading();
    int32_t count = UserControl::Headphone();
    TopViewControl* top = TopViewControl::Instance();
    if (!top) return SceneControl::OpenScene(SCENE_TYPE::SelectMusic);
    top->GetPlayItemCount(count, true);
    top->PlayConsumeTicket(count, 1, [] { SceneControl::OpenScene(SCENE_TYPE::SelectMusic); });
    return;
  }
  if (isSync) {
    LoadingIndicator::Complete();
    // The calibration play sends no stage start, so no answer will come to raise this flag; the
    // loading's last step would wait for it without end.
    isNetworkDone = true;
    Loading(signal_);
    return;
  }
  // Lowered before the request goes out; OnStageStart raises it again on success.
  isNetworkDone = false;
  const MusicControl::Data* md = MusicControl::GetData(GameControl::SelectedMusicCode());
  const int32_t difficult = static_cast<int32_t>(GameControl::SelectedDifficult());
  // Reported installed while the difficulty's files are missing: the play
  // cannot load, so the player is told and taken back.
  if (!md || !md->IsInstalled(difficult)) return GiveUpLoading();
  const bool collectTime = CollectEventControl::IsItemCollectTime();
  // Collecting is on only when all four hold: the normal play mode, no league, no challenge
  // mission for this song and difficulty, and a running collect time.
  IngameView::EnableCollectEvent = GameControl::PlayMode() == PlayMode::Game && !GameControl::IsGlintnovaLeague() &&
                                   !IsChallengePlay(*md) && collectTime;
  LoadingIndicator::Active();
  GameControl::StageStart([this, alive = alive_](int32_t code) {
    if (*alive) OnStageStart(code);
  });
}

// Only code 1000 starts the loading. A changed league day leads through a notice to a system
// reset, a lack of headphones leads to the music selection with a shortage popup, and any other
// code goes to the general error handling.
void IngameLoadingScene::OnStageStart(int32_t code) {
  LoadingIndicator::Complete();
  if (code == 1000) {
    isNetworkDone = true;
    Loading(signal_);
    return;
  }
  if (code == NOT_EQUAL_NOVALEAGUE_DAY) {
    auto p = std::make_shared<Popup::Params>();
    // Without this entry the popup still opens with default fields, so the reset behind it can
    // still be reached.
    if (const LocalePopupControl::Data* text = LocalePopupControl::Find(kNovaDayChangedPopup)) {
      p->icon = text->Icon();
      p->title = text->Title();
      p->message = text->GetMessage(0);
      p->btnOkText = text->GetButton(0);
    }
    // The popup's result is ignored: whichever way it is answered, the system resets.
    ViewControl::OpenNoticePopup(p, [](bool) { SystemControl::Reset(); });
    return;
  }
  if (code == NOT_ENOUGH_HEADPHONE) {
    isNetworkDone = true;
    // The record is emptied before leaving, since no play will take over what it holds.
    Datas.Clear();
    // This scene is gone when the music selection has opened: nothing of it
    // is held by what follows.
    SetStateOpenScene(SCENE_TYPE::SelectMusic, [] {
      ViewControl::OpenHeadphoneShortagePopup([] {
        TrackingControl::TrackEvent("04_flow", "shopHeadphone", "lackHeadphone", {}, "quantity", 1);
        StoreAssist::Open(kHeadphoneStoreTab);
      });
    });
    return;
  }
  // The error handed on is the network handler's last one, not the `code` argument.
  ApiExceptControl::Except(Client::NetworkHandler::lastErrorCode(), {});
}

void IngameLoadingScene::GiveUpLoading() {
  LoadingIndicator::Complete();
  // Read when the popup opens and captured, so the way back does not depend on a play mode that
  // changes while the popup is up.
  const bool isSync = GameControl::PlayMode() == PlayMode::AutoSync;
  ViewControl::OpenDownloadFailedPopup([this, alive = alive_, isSync](Popup*, Popup::Result&) {
    if (!*alive) return;
    if (!isSync) return Rollback();
    // The calibration play goes back to where it was started.
    isNetworkDone = true;
    Datas.Clear();
    const SCENE_TYPE back = SceneControl::PrevSceneId();
    // Going back to this loading scene would start the same loading again, and None is no scene to
    // open, so both fall back to the lobby.
    SetStateOpenScene(back == SCENE_TYPE::None || back == SCENE_TYPE::IngameLoading ? SCENE_TYPE::Lobby : back);
  });
}

void IngameLoadingScene::SetStateGoToIngame() {
  SetState(STATE::GoToIngame);
  if (IngameLoadingView* view = sceneView.get()) view->UpdateProgress(1);
  // The play scene opens from the fade's callback, behind the black cover. Datas stays filled
  // here, unlike in Rollback, because the play takes its contents over.
  Fade::Out(engine::Color(0, 0, 0, 1), kFadeSeconds, [] { SceneControl::OpenScene(SCENE_TYPE::Ingame); }, 0);
}

void IngameLoadingScene::Rollback() {
  isNetworkDone = true;
  Datas.Clear();
  // The hidden game and the play mode are kept in GameControl and outlast this scene; left set,
  // they would shape the next play that is started.
  GameControl::SetSelectedHiddenGame(nullptr);
  GameControl::SetPlayMode(PlayMode::Game);
  SetStateOpenScene(GameControl::IsGlintnovaLeague() ? SCENE_TYPE::SelectMusicNova : SCENE_TYPE::SelectMusic);
}

void IngameLoadingScene::UpdateDefault(const MusicControl::Data& md, int32_t difficult) {
  IngameLoadingView* view = sceneView.get();
  if (!view) return;
  const bool isNova = GameControl::IsGlintnovaLeague();
  // The two layouts have separate top parts. Only the league's gets an emblem below; the other
  // fields are filled alike.
  LoadingMusicTop* top = isNova ? view->vintreMusicTop.get() : view->normalMusicTop.get();
  if (!top) return;
  if (isNova && top->emblem) top->SetEmblem(EmblemPath(md.GroupCode()));
  top->SetAlbum(md.AlbumImagePath());
  if (top->musicName) top->musicName->SetText(md.MusicName());
  if (top->groupName) top->groupName->SetText(md.DisplayGroupName());
  SetOverflowText(top->difficult.get(), DifficultName(difficult));
}

void IngameLoadingScene::UpdateWorldRecord(const MusicRankingControl::MusicRanking* row) {
  IngameLoadingView* view = sceneView.get();
  if (!view || !view->WorldRecord()) return;
  IngameLoadingRecordView::Params p;
  p.isWorldRecord = true;
  p.header = Text(90803010);
  p.noRecord = Text(80303002);
  if (row) {
    p.emblemPath = EmblemPath(row->GetEmblemGroupCode());
    p.profilePath = ProfilePath(row->ProfileCode());
    p.nickname = row->Name();
    p.specialUserCode = row->SpecialUserCode();
    p.score = row->Score;
    p.cardParams = CardParams(row->CardItem());
  } else {
    // The score stays 0 here, and as the no-record text is set, the panel shows that text instead
    // of a number.
    p.nickname = Text(80303001);
    p.cardParams = CardParams(nullptr);
  }
  view->WorldRecord()->Refresh(p);
}

void IngameLoadingScene::UpdateMyRecord(const Record* record) {
  IngameLoadingView* view = sceneView.get();
  if (!view || !view->MyRecord()) return;
  IngameLoadingRecordView::Params p;
  p.isWorldRecord = false;
  p.header = Text(90903011);
  if (UserControl::Me()) {
    p.profilePath = ProfilePath(UserControl::ProfileCode());
    p.nickname = UserControl::Nickname();
    p.specialUserCode = UserControl::MySpecialUserType();
  } else {
    p.nickname = Text(80303001);
  }
  InventoryControl::CardPtr card;
  // Emblem and card come from the same ranking row. Without a league row both stay empty, and the
  // arena row is not looked at.
  if (const auto league = LeagueControl::MyRanking()) {
    const auto arena = ArenaControl::MyRanking();
    if (MyRecordFromArena(*league, arena.get())) {
      p.emblemPath = EmblemPath(arena->GetEmblemGroupCode());
      card = arena->CardItem();
    } else {
      p.emblemPath = EmblemPath(league->GetEmblemGroupCode());
      card = league->CardItem();
    }
  }
  p.cardParams = CardParams(card);
  // A missing record scores 0, which together with the text set next makes the panel show the
  // no-record label.
  p.score = record ? record->highscore : 0;
  p.noRecord = Text(80303002);
  view->MyRecord()->Refresh(p);
}

MusicRankingControl::RankingPtr IngameLoadingScene::WorldRecordHolder(const MusicRankingControl::Data* rankData,
                                                                      const MusicControl::Data& md,
                                                                      const Record* record) {
  if (!rankData) return nullptr;
  const auto& me = UserControl::Me();
  // The player's own record goes into the calculation along with the ranking, so the holder is
  // worked out from both.
  MusicRankingControl::RankingPtr first = rankData->CalcWorldRanker(me ? &*me : nullptr, record);
  // A top score below the song's qualifying score means no holder: with a threshold of 500000,
  // 499999 gives null and 500000 is kept.
  if (first && first->Score < md.model().worldrecordQualifyingScore) return nullptr;
  return first;
}

bool IngameLoadingScene::MyRecordFromArena(const Ranking& league, const ArenaRanking* arena) {
  // A tie stays with the league because the comparison is strict. A row without a top song counts
  // as -1, so an arena score of 0 beats an empty league row, while two empty rows give the league.
  return arena && TopScore(arena->TopRecord()) > TopScore(league.TopRecord());
}

void IngameLoadingScene::UpdateMission(const MusicControl::Data& md) {
  IngameLoadingView* view = sceneView.get();
  if (!view) return;
  // All parts are hidden first, because the mission and challenge parts exclude each other and a
  // refresh may switch between them.
  for (engine::GameObject* part : {view->BottomBox(), view->ClearMissionBase(), view->ClearChallengeBase(),
                                   view->RewardMissionBase(), view->RewardChallengeBase()})
    ShowObject(part, false);
  // A goal of -1 keeps the whole box hidden, -2 shows the mission parts with a fixed text, and any
  // other value is shown as the challenge's number.
  const int32_t goal = GameControl::GetGoalsValue(&md, static_cast<int32_t>(GameControl::SelectedDifficult()));
  if (goal == -1) return;
  ShowObject(view->BottomBox(), true);
  auto set = [](engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
  };
  if (goal == -2) {
    set(view->ClearHeader(), Text(90603008));
    ShowObject(view->ClearMissionBase(), true);
    set(view->ClearMission(), Text(90403006));
    ShowObject(view->RewardMissionBase(), true);
    set(view->RewardMissionHeader(), Text(90203001));
    return;
  }
  set(view->ClearHeader(), Text(90703009));
  ShowObject(view->ClearChallengeBase(), true);
  set(view->ClearChallenge(), Ext::String::StringExtension::ToCommaSeparatedStringI(goal, 3));
  set(view->ClearChallengeFooter(), Text(90503007));
  ShowObject(view->RewardChallengeBase(), true);
  set(view->RewardChallengeHeader(), Text(90303001));
}

// The bonus stays 0 outside the normal play mode, in the league and for a challenge mission.
// Otherwise it is the song's own anniversary value or, in rehearsal, the sum of the bonuses
// switched on: a release bonus of 10 and a birthday bonus of 5 give 15 with both on, 5 with only
// the birthday, and 0 with neither.
void IngameLoadingScene::SetAnniversaryValue(const MusicControl::Data& md) {
  double value = 0;
  if (GameControl::PlayMode() == PlayMode::Game && !GameControl::IsGlintnovaLeague() && !IsChallengePlay(md)) {
    if (!GameControl::RehearsalModeState()) {
      value = md.AnniversaryBonusValue();
    } else {
      if (GameControl::SelectedRehearsalRelease() == RehearsalRelease::RELEASE_ON) value += md.ReleaseBonusValue();
      if (GameControl::SelectedRehearsalBirthday() == RehearsalBirthday::BIRTHDAY_ON) value += md.BirthdayBonusValue();
    }
  }
  GameControl::SetAnniversaryBonusValue(value);
}

}  // namespace gn
