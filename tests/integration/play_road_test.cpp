// The play on the road, headless on the manual clock against the stand-in
// server run as its own process, driven by script alone: the play screen's
// sprite-kit widgets are waited for and tapped by name, and the script's
// "play" verb plays the running chart through the engine's touch input.
// - "play perfect" plays a sample song to its result: a full combo, every
//   note SuperPerfect, the result's score the one the server stored, the
//   new-record popup, the song's ranking and the records popup showing it;
// - "play mix" plays one to its result judged as its mix planned;
// - the back key pauses a play, resumes it and pauses it again, and the
//   pause menu leaves it for the lobby;
// - a new guest's calibration play is finished by script, to the lobby.
// Screenshots of the plays (judgements, combo, score) go to
// road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "app/shell/scene_control.h"
#include "app/ui/popup.h"
#include "app/ui/wait.h"
#include "engine/host/input_script.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/league/league_result_popups.h"
#include "features/lobby/lobby_scene.h"
#include "features/result/new_record_popup.h"
#include "features/result/rankings/music_ranking_popup.h"
#include "features/result/rankings/ranking_item.h"
#include "features/result/records/my_record_info_assist.h"
#include "features/result/records/my_record_info_popup.h"
#include "features/result/result_scene.h"
#include "features/select_music/scene/select_music_scene.h"
#include "features/select_music/scene/select_music_view.h"
#include "foundation/format.h"
#include "play/render/ingame_renderer.h"
#include "play/session/game_control.h"
#include "play/view/ingame_auto_sync.h"
#include "play/view/ingame_script_play.h"
#include "play/view/ingame_view.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

using J = Note::JUDGEMENT;

class PlayRoad : public integration::LobbyRoad {
 protected:
  PlayRoad() : LobbyRoad("gn_play_road") { frameBudget_ = kFrameLimit * 4; }

  static IngameView* Play() { return IngameView::Instance; }
  static float ChartSec() {
    IngameView* view = Play();
    return view && view->Sequencer ? view->Sequencer->Sec() : -1;
  }
  // The last judging second of the running chart's notes.
  static float LastNoteSec() {
    float last = 0;
    if (IngameView* view = Play())
      for (const auto& note : view->Notes)
        if (note && note->IsPlayNote) last = std::max(last, note->SecCali);
    return last;
  }
  // The script's commands, with screenshots taken by the test while a play
  // runs: `shots` pairs a fraction of the chart (of its last note's second)
  // with a file name. `player`, when set, plays along (steps before each frame).
  // With `judgementShots`, also a shot a few frames after the play's first
  // Good and its first Miss ("<prefix>_good.png", "<prefix>_miss.png").
  bool ThenPlaying(const std::string& commands, std::vector<std::pair<float, std::string>> shots = {},
                   IngameScriptPlay* player = nullptr, const std::string& judgementShots = "") {
    std::string error;
    if (!engine::Host::Script()->Parse(commands, &error)) {
      ADD_FAILURE() << error;
      return false;
    }
    size_t shot = 0;
    std::array<int32_t, 2> after{-1, -1};  // frames since the first Good, Miss (-1: none yet)
    std::array<bool, 2> taken{false, false};
    return Run([&] {
             if (player) player->Step();
             if (!judgementShots.empty() && Play()) {
               const J kinds[2] = {J::Good, J::Miss};
               const char* names[2] = {"_good.png", "_miss.png"};
               for (size_t k = 0; k < 2; ++k) {
                 if (after[k] < 0 && Play()->JudgementCount[static_cast<size_t>(kinds[k])] > 0) after[k] = 0;
                 if (after[k] >= 0 && !taken[k] && ++after[k] >= 4) {
                   engine::InputScript::SaveShot((shots_ / (judgementShots + names[k])).string(), nullptr);
                   taken[k] = true;
                 }
               }
             }
             if (shot < shots.size() && Play() && Play()->State == IngameView::STATE::Running &&
                 ChartSec() >= shots[shot].first * LastNoteSec()) {
               engine::InputScript::SaveShot((shots_ / shots[shot].second).string(), nullptr);
               ++shot;
             }
             return engine::Host::Script()->Done() || engine::Host::Script()->Failed();
           }) &&
           !engine::Host::Script()->Failed();
  }
  // From the lobby to the music selection, its list settled.
  void ToTheSelection() {
    ASSERT_TRUE(Then("tap LobbyScene/Canvas/BtnReady\nwait SelectMusicScene/Start 2400\nframes 240")) << Where();
    song_ = GameControl::SelectedMusicCode();
    ASSERT_GT(song_, 0);
  }
  static ResultScene* Result() { return dynamic_cast<ResultScene*>(SceneControl::SceneInstance()); }
  // The score the stand-in server stored for the player's latest play of the song.
  std::optional<int64_t> ServerScore() const {
    return ServerInt("SELECT score FROM play WHERE object_id = ? AND music_id = ? ORDER BY play_id DESC LIMIT 1",
                     {UserControl::ObjectID(), song_});
  }
  template <class T>
  static T* Opened() {
    for (Popup* p : Popup::Opened())
      if (auto* t = dynamic_cast<T*>(p); t && t->IsOpened()) return t;
    return nullptr;
  }
  // After the play: the result screen through its popups (each answered OK;
  // the new-record popup and the leader-card popup checked and shot on the
  // way) to Complete.
  void ThroughTheResult(const std::string& prefix) {
    ASSERT_TRUE(Run([] { return SceneControl::SceneId() == SCENE_TYPE::Result && Result() != nullptr; })) << Where();
    constexpr auto kComplete = static_cast<int32_t>(ResultScene::STATE::Complete);
    const std::string score = FormatValue(GameControl::ResultsInstance().TotalScore, "N0");
    bool shotScore = false;
    for (int i = 0; i < 80 && Result() && Result()->State() != kComplete; ++i) {
      ASSERT_TRUE(Then("frames 30")) << Where();
      if (!shotScore && Result()->State() >= static_cast<int32_t>(ResultScene::STATE::StageAnim)) {
        ASSERT_TRUE(Then("shot " + prefix + "_result_score.png")) << Where();
        shotScore = true;
      }
      if (auto* record = Opened<NewRecordPopup>()) {
        ASSERT_TRUE(Then("frames 60\nshot " + prefix + "_new_record.png")) << Where();
        ASSERT_TRUE(record->score);
        EXPECT_EQ(record->score->text(), score) << "the new-record popup shows the play's score";
        newRecordShown_ = true;
      }
      if (auto* leader = Opened<LeagueLeaderCardPopup>()) {
        ASSERT_TRUE(Then("frames 60\nshot " + prefix + "_leader_card.png")) << Where();
        ASSERT_TRUE(leader->score);
        EXPECT_EQ(leader->score->text(), score) << "the leader-card popup shows the play's score";
      }
      for (Popup* pop : Popup::Opened()) pop->OnOk();
    }
    ASSERT_TRUE(Result());
    ASSERT_EQ(Result()->State(), kComplete) << Where();
    ASSERT_TRUE(Then("frames 60\nshot " + prefix + "_result.png")) << Where();
  }

  int16_t song_ = 0;
  bool newRecordShown_ = false;
};

TEST_F(PlayRoad, PlayPerfectReachesTheResultWithAFullComboAndTheScoreTheServerStored) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ToTheSelection();
  ASSERT_FALSE(HasFatalFailure());
  // The play screen's pause button is a sprite-kit widget: the script waits for it by name.
  ASSERT_TRUE(ThenPlaying("tap SelectMusicScene/Start\nwait BtnPause 3600\nframes 5\nshot 10_play_loaded.png\n"
                          "play perfect\n",
                          {{0.3f, "11_play_perfect_early.png"}, {0.75f, "12_play_perfect_late.png"}}))
      << Where();
  // The record is written as the play's closing fade ends and the result opens.
  ASSERT_TRUE(Run([] { return SceneControl::SceneId() == SCENE_TYPE::Result; })) << Where();
  const GameControl::Results& r = GameControl::ResultsInstance();
  ASSERT_TRUE(r.IsStageClear);
  EXPECT_EQ(r.MissCount, 0);
  EXPECT_EQ(r.GoodCount, 0);
  EXPECT_EQ(r.PerfectCount, 0);
  EXPECT_GT(r.NoteCount, 30);
  EXPECT_EQ(r.SPerfectCount, r.NoteCount) << "every note SuperPerfect";
  EXPECT_GE(r.MaxCombo, r.NoteCount) << "a full combo";
  ThroughTheResult("20");
  ASSERT_FALSE(HasFatalFailure());
  const int32_t score = GameControl::ResultsInstance().TotalScore;
  EXPECT_GT(score, 10000);
  EXPECT_EQ(ServerScore(), score) << "the result's score is the one the server stored";
  EXPECT_TRUE(newRecordShown_) << "a first play of the song is a new record";

  // Back in the music selection on the same song: its ranking and the
  // records popup show the play's score.
  ASSERT_TRUE(Then("tap ResultScene/BtnSelectMusic\nwait SelectMusicScene/Start 2400\nframes 240")) << Where();
  auto* scene = dynamic_cast<SelectMusicScene*>(SceneControl::SceneInstance());
  ASSERT_NE(scene, nullptr);
  // The list opens on the next unlock mission where the play cleared one:
  // the song played is chosen in it again (the popups follow the choice).
  if (GameControl::SelectedMusicCode() != song_) {
    scene->SelectMusic(song_, false, true, false);
    ASSERT_TRUE(Then("frames 120")) << Where();
  }
  ASSERT_EQ(GameControl::SelectedMusicCode(), song_);
  ASSERT_NE(GameControl::SelectedMusic(), nullptr);
  EXPECT_EQ(GameControl::SelectedMusic()->Code(), song_);
  SelectMusicView* view = scene->View();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(Tap(*view->btnRanking->gameObject()));
  ASSERT_TRUE(Run([] { return Opened<MusicRankingPopup>() != nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 60\nshot 30_ranking.png")) << Where();
  bool mine = false;
  for (const auto& item : Opened<MusicRankingPopup>()->Items()) {
    const auto& frame = item->item->typeList[static_cast<size_t>(RankingItem::TYPE::My)];
    if (frame.root && frame.root->activeInHierarchy()) {
      mine = true;
      EXPECT_EQ(frame.score->text(), FormatValue(score, "N0")) << "the ranking's own row";
    }
  }
  EXPECT_TRUE(mine) << "the ranking holds the player's row";
  ASSERT_TRUE(Tap(*Opened<MusicRankingPopup>()->transform()->Find("Contents/BtnX")->gameObject()));
  ASSERT_TRUE(Run([] { return Opened<MusicRankingPopup>() == nullptr; })) << Where();
  ASSERT_TRUE(Tap(*view->myRecordView->gameObject()));
  ASSERT_TRUE(Run([] { return Opened<MyRecordInfoPopup>() != nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 60\nshot 31_records.png")) << Where();
  bool month = false;
  for (const auto& cell : MyRecordInfoAssist::Instance()->RecordsParam())
    if (cell.isPlay && cell.score == FormatValue(score, "N0")) month = true;
  EXPECT_TRUE(month) << "the records popup shows the play's score in its month";
}

TEST_F(PlayRoad, PlayMixIsJudgedAndScoredAsItsMixPlanned) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ToTheSelection();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(ThenPlaying("tap SelectMusicScene/Start\nwait BtnPause 3600\nplay mix 70 15 10 5\n",
                          {{0.35f, "11_play_mix_early.png"}, {0.8f, "12_play_mix_late.png"}}, nullptr, "13_play_mix"))
      << Where();
  ASSERT_TRUE(Run([] { return SceneControl::SceneId() == SCENE_TYPE::Result; })) << Where();
  const std::array<int32_t, 4> planned = IngameScriptPlay::Scripted().PlannedJudgements();
  const GameControl::Results& r = GameControl::ResultsInstance();
  ASSERT_TRUE(r.IsStageClear);
  EXPECT_EQ(r.MissCount, planned[static_cast<size_t>(J::Miss)]);
  EXPECT_EQ(r.GoodCount, planned[static_cast<size_t>(J::Good)]);
  EXPECT_EQ(r.PerfectCount, planned[static_cast<size_t>(J::Perfect)]);
  EXPECT_EQ(r.SPerfectCount, planned[static_cast<size_t>(J::SuperPerfect)]);
  EXPECT_EQ(r.NoteCount, planned[0] + planned[1] + planned[2] + planned[3]);
  for (int32_t n : planned) EXPECT_GT(n, 0) << "every kind of the mix is played";
  // Near the mix's shares of the notes.
  EXPECT_NEAR(r.SPerfectCount, r.NoteCount * 0.70, r.NoteCount * 0.08);
  EXPECT_NEAR(r.MissCount, r.NoteCount * 0.05, r.NoteCount * 0.05);
  ThroughTheResult("20");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(ServerScore(), GameControl::ResultsInstance().TotalScore);
  EXPECT_EQ(ServerInt("SELECT miss FROM play WHERE object_id = ? AND music_id = ? ORDER BY play_id DESC LIMIT 1",
                      {UserControl::ObjectID(), song_}),
            planned[static_cast<size_t>(J::Miss)]);
}

TEST_F(PlayRoad, TheBackKeyPausesAndResumesAndThePauseMenuLeavesForTheLobby) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ToTheSelection();
  ASSERT_FALSE(HasFatalFailure());
  const auto playsBefore = ServerInt("SELECT COUNT(*) FROM play WHERE object_id = ?", {UserControl::ObjectID()});
  ASSERT_TRUE(Then("tap SelectMusicScene/Start\nwait BtnPause 3600")) << Where();
  ASSERT_TRUE(Run([] { return Play() && Play()->State == IngameView::STATE::Running; })) << Where();
  // Fingers on every note meanwhile: judgements, combo and score show.
  IngameScriptPlay player;
  ASSERT_TRUE(player.Start(*Play(), {100, 0, 0, 0}));
  ASSERT_TRUE(ThenPlaying("frames 900\nshot 30_playing.png\nback\nwait PopupPause/PauseObj/BtnResume 120\n"
                          "frames 10\nshot 31_paused_by_back.png",
                          {}, &player))
      << Where();
  IngameView& view = *Play();
  EXPECT_TRUE(view.PopupPauseShown) << "one press pauses, and the menu shows";
  EXPECT_TRUE(view.IsPaused);
  EXPECT_GT(view.ComboCount, 10u);
  const float pausedAt = ChartSec();
  ASSERT_TRUE(ThenPlaying("frames 60\nback\nframes 20\nshot 32_resume_countdown.png", {}, &player)) << Where();
  EXPECT_FALSE(view.PopupPauseShown);
  EXPECT_TRUE(view.PopupPauseContinueShown) << "back resumes from the menu";
  EXPECT_FLOAT_EQ(ChartSec(), pausedAt);
  ASSERT_TRUE(ThenPlaying("frames 300\nshot 33_resumed.png", {}, &player)) << Where();
  EXPECT_FALSE(view.IsPaused);
  EXPECT_GT(ChartSec(), pausedAt + 1);
  EXPECT_EQ(view.JudgementCount[static_cast<size_t>(J::Miss)], 0);
  ASSERT_TRUE(ThenPlaying("back\nwait PopupPause/PauseObj/BtnLobby 120\nframes 10\ntap PopupPause/PauseObj/BtnLobby\n"
                          "wait PopupPause/EndObj/BtnYes 60\nframes 10\nshot 34_leave_confirm.png\n"
                          "tap PopupPause/EndObj/BtnYes\nwait LobbyScene/Canvas/BtnReady 2400\nframes 30\n"
                          "shot 35_lobby.png",
                          {}, &player))
      << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_FALSE(Wait::IsActive()) << "no leave is left waiting";
  // The player gave up: no play is stored.
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM play WHERE object_id = ?", {UserControl::ObjectID()}), playsBefore);
}

TEST_F(PlayRoad, ANewGuestFinishesTheCalibrationPlayByScriptToTheLobby) {
  Start("new_guest.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_TRUE(ThenPlaying("wait Step1/Step1Touch 3600\nframes 30\nshot 40_calibration.png\ntap Step1/Step1Touch\n"
                          "play perfect\nwait Step4_1/BtnReplay 1800\nframes 30\nshot 41_calibration_nice.png\n"
                          "tap Step4_1/BtnReplay\nplay perfect\nwait Step8/BtnNext 1800\nframes 30\n"
                          "shot 43_calibration_great.png\n",
                          {{0.6f, "42_calibration_play.png"}}))
      << Where();
  auto* sync = engine::Object::FindObjectOfType<IngameAutoSync>();
  ASSERT_NE(sync, nullptr);
  EXPECT_TRUE(sync->IsAutoSyncSucceed);
  // Every note of the second play, with the offset applied, was planned to
  // be hit SuperPerfect; the markers took every one (the shots show them).
  const auto& planned = IngameScriptPlay::Scripted().PlannedJudgements();
  EXPECT_GT(planned[static_cast<size_t>(J::SuperPerfect)], 0);
  EXPECT_EQ(planned[static_cast<size_t>(J::Miss)], 0);
  ASSERT_TRUE(Then("tap Step8/BtnNext")) << Where();
  // The lobby opens; a new player's first lobby goes through the title's
  // loading of the player's downloads and comes back (its start chain then
  // shows its first popup over it). It stays.
  int32_t inLobby = 0;
  ASSERT_TRUE(Run([&] {
    const bool lobby =
        dynamic_cast<LobbyScene*>(SceneControl::SceneInstance()) != nullptr && !SceneControl::IsSceneChanging();
    inLobby = lobby ? inLobby + 1 : 0;
    return inLobby >= 600;
  })) << Where();
  ASSERT_TRUE(Then("wait LobbyScene/Canvas 600\nframes 120\nshot 44_lobby.png")) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
}

}  // namespace
}  // namespace gn
