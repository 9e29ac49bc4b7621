// The play view over whole plays, headless on the manual clock: a chart of the
// data folder opened through the stand-alone path with the real chart
// library, a real song on the null audio device, and fingers through the
// engine's input layer.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "app/ui/fade.h"
#include "app/ui/wait.h"
#include "features/settings/setting.h"
#include "native/audio/bgm_player.h"
#include "native/native_test_support.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/random.h"
#include "platform/engine/device/network.h"
#include "platform/engine/engine.h"
#include "platform/engine/input/input.h"
#include "platform/engine/render/render_device.h"
#include "platform/engine/render/virtual_display.h"
#include "platform/engine/log/logger.h"
#include "platform/engine/time/clock.h"
#include "platform/engine/core/test_support.h"
#include "play/loading/ingame_note_rules.h"
#include "play/play_test_support.h"
#include "play/view/ingame_view_component.h"
#include "play/view/ingame_script_play.h"
#include "play/view/play_view_test_support.h"
#include "content/tool/media_writer.h"
#include "qsv/writer/chart_writer.h"

namespace gn {
namespace {

using J = Note::JUDGEMENT;
using STATE = IngameView::STATE;
using TW = TuneWeaveCS;

class IngamePlayTest : public playtest::PlayWorld {
 protected:
  void SetUp() override {
    PlayWorld::SetUp();
    test::StartRealAudio();
    engine::NullAudioDevice().SetAutoPump(false);
    QSV::qsv::qsv_open(2, 2, 2);
    engine::Input::Reset();
    engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { engine::Input::NewFrame(); }, -30);
    engine::Random::InitState(7);
    BgmPlayer::SetIsEffectSound(true);
    engine::GameObject::Create("Fade")->AddComponent<Fade>();
    engine::GameObject::Create("Wait")->AddComponent<Wait>();
    playtest::MakeFan(fan_);
    auto* screen = engine::GameObject::Create("IngameScene");
    renderer_ = screen->AddComponent<IngameRenderer>();
    renderer_->Perspective2dSetting = &fan_;
    renderer_->NoteScaleMaximum = {100, 30, 1};
    renderer_->LongNoteScaleMaximum = {90, 30, 1};
    view_ = std::make_shared<IngameView>();
    view_->Renderer = renderer_;
    playtest::LayOutLanes(*view_, fan_);
    view_->Difficult = IngameView::DIFFICULT_MODE::Hard;
    component_ = screen->AddComponent<IngameViewComponent>();
    for (int32_t e = 0; e <= static_cast<int32_t>(IngameView::EVENT::ForceClear); ++e) {
      view_->Events.Bind(e, [this](int32_t key, engine::GameObject*) { events_.push_back(key); });
    }
  }
  void TearDown() override {
    component_->View.reset();
    view_->Unload();
    view_.reset();
    engine::Input::Reset();
    QSV::qsv::qsv_close();
    TW::CleanUp();
    PlayWorld::TearDown();
  }

  std::string DataFile(const std::string& name) const {
    return (std::filesystem::path(engine::Folders::DataPath()) / name).string();
  }
  // Writes a 13-key chart (120 beats a minute, 48 ticks a beat) with the
  // song-start object at tick 0 and a song as long as the chart, and loads it.
  bool Load(std::vector<::qsv::ChartEventSource> events, double songSeconds, int32_t type = 113) {
    ::qsv::ChartSource chart;
    chart.type = type;
    chart.channelProperties.assign(32, 0);
    chart.objects = {{}, {}};
    events.insert(events.begin(), {0, 0, IngameView::MUSIC_START_ID, 1, 0});
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.tick < b.tick; });
    chart.events = std::move(events);
    EXPECT_TRUE(::qsv::WriteChartFile(chart, DataFile("test.qsv")));
    EXPECT_TRUE(test::WriteTone(DataFile("test.a.bytes"), songSeconds));
    std::filesystem::create_directories(DataFile("soundfx"));
    for (const char* name : {"resumebeep.a.bytes", "cardselect.a.bytes", "cancel.a.bytes", "gameover.a.bytes"}) {
      EXPECT_TRUE(test::WriteTone(DataFile(std::string("soundfx/") + name), 0.5));
    }
    IngameStandaloneLoader::Options options;
    options.chartPath = DataFile("test.qsv");
    options.songPath = DataFile("test.a.bytes");
    const bool loaded = IngameStandaloneLoader::Load(*view_, options);
    component_->View = view_;
    return loaded;
  }
  void Frame() {
    engine_->RunFrames(1);
    engine::NullAudioDevice().Pump();
    TW::Update(1.0f / 60);
  }
  // Runs frames until the view is Running (the random wait before the start).
  void RunUntilRunning() {
    for (int32_t i = 0; i < 400 && view_->State != STATE::Running; ++i) Frame();
    ASSERT_EQ(view_->State, STATE::Running);
  }
  float ChartSec() const { return view_->Sequencer ? view_->Sequencer->Sec() : 0; }

  // Loads a sample chart of the content tool with a song as long as it.
  bool LoadSample(int32_t code, int32_t keys) {
    const double bpm = content::SongBpm(code);
    const int32_t beats = content::SongBeats(code);
    const bool dense = code == content::kDenseSongCode && keys == 13;
    const int32_t step = keys == 4 ? 48 : keys == 7 ? 24 : dense ? 6 : 12;
    const auto bytes = content::MakePlayChart(bpm, beats, *content::FindKeyMode(keys), step,
                                              std::to_string(code) + ".a.bytes", dense);
    {
      std::ofstream out(DataFile("test.qsv"), std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    EXPECT_TRUE(test::WriteTone(DataFile("test.a.bytes"), beats * 60.0 / bpm + 0.5));
    IngameStandaloneLoader::Options options;
    options.chartPath = DataFile("test.qsv");
    options.songPath = DataFile("test.a.bytes");
    const bool loaded = IngameStandaloneLoader::Load(*view_, options);
    component_->View = view_;
    return loaded;
  }

  void FrameWith(const std::vector<playtest::ScriptedTouch>& script, size_t& next) {
    playtest::InjectScript(*view_, script, next, ChartSec(), 1.0f / 60);
    Frame();
  }

  Perspective2dSettings fan_;
  IngameRenderer* renderer_ = nullptr;
  IngameViewComponent* component_ = nullptr;
  std::shared_ptr<IngameView> view_;
  std::vector<int32_t> events_;
};

TEST_F(IngamePlayTest, AfterTheRandomWaitThePlayRunsOnTheSongAndEndsWithClear) {
  ASSERT_TRUE(Load({{96, 0, 6, -1, 0}}, 4.0));
  EXPECT_EQ(view_->PlayNoteCount, 1);
  EXPECT_EQ(view_->ViewDuration, static_cast<int32_t>(96 * 3.5f));
  EXPECT_EQ(view_->State, STATE::Waiting);
  Frame();  // loaded: ready, and without an intro straight to the wait
  ASSERT_EQ(view_->State, STATE::DelayTime);
  EXPECT_GE(view_->delayTime, 1);
  EXPECT_LE(view_->delayTime, 2999);
  const int64_t waitStart = engine::Clock::NowMillis();
  RunUntilRunning();
  const int64_t waited = engine::Clock::NowMillis() - waitStart;
  EXPECT_GT(waited, view_->delayTime);
  EXPECT_LE(waited, view_->delayTime + 17 + 17);

  // The song-start object at second 0 starts the song in the first frame.
  Frame();
  EXPECT_TRUE(view_->IsAudioPlayStart);
  ASSERT_GE(view_->AudioHandle, 0);
  EXPECT_EQ(TW::GetState(view_->AudioHandle), TW::TNWV_STATE_PLAYING);

  // No finger: the note is missed once it is more than 0.3 s late.
  while (ChartSec() < 1.0f + IngameView::CalibrationSec() + 0.3f) {
    EXPECT_FALSE(view_->Notes[1]->IsJudged());
    Frame();
  }
  Frame();
  EXPECT_EQ(view_->Notes[1]->Judge, J::Miss);
  EXPECT_EQ(view_->JudgementCount[0], 1);

  // The chart ends (two bars): no rave bonus, so the closing fade starts at once.
  for (int32_t i = 0; i < 400 && view_->State == STATE::Running; ++i) Frame();
  EXPECT_EQ(view_->State, STATE::Ending);
  EXPECT_EQ(view_->AudioHandle, -1);
  for (int32_t i = 0; i < 29; ++i) Frame();
  EXPECT_TRUE(events_.empty());
  for (int32_t i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(events_, (std::vector<int32_t>{static_cast<int32_t>(IngameView::EVENT::Clear)}));
}

// A reset with cards shows the first cards' images, not only their values.
TEST_F(IngamePlayTest, AResetShowsTheFirstCardsImages) {
  ASSERT_TRUE(Load({{96, 0, 6, -1, 0}}, 2.0));
  view_->Cards = {IngameView::IngameCard{.Grade = 2, .Level = 3, .Score = 0, .Energy = 0}, std::nullopt};
  view_->CardRandomList = {1, 0};
  const int before = view_->outbox.cardImageResets;
  view_->Reset();
  EXPECT_EQ(view_->outbox.cardImageResets, before + 1);
  EXPECT_EQ(IngameView::CurrentCardTier, -1);  // the empty member 1 in front
}

TEST_F(IngamePlayTest, ScriptedFingersHitEveryNoteOfASampleChartSuperPerfect) {
  IngameView::IsLogin = true;
  ASSERT_TRUE(LoadSample(101, 13));
  const int32_t notes = view_->PlayNoteCount;
  ASSERT_GT(notes, 50);
  const auto script = playtest::ScriptEveryNote(*view_);
  Frame();
  RunUntilRunning();
  size_t next = 0;
  for (int32_t i = 0; i < 60 * 60 && view_->State == STATE::Running; ++i) FrameWith(script, next);
  EXPECT_EQ(next, script.size());
  EXPECT_EQ(view_->JudgementCount[static_cast<size_t>(J::Miss)], 0);
  EXPECT_EQ(view_->JudgementCount[static_cast<size_t>(J::SuperPerfect)], notes);
  EXPECT_EQ(view_->LongExceptCount, 0);
  for (const auto& note : view_->Notes) {
    if (note->IsPlayNote) {
      EXPECT_EQ(note->Judge, J::SuperPerfect) << "note " << note->Id;
    }
  }
  // Never broken: the longest combo is every note plus the hold combos.
  EXPECT_EQ(view_->ComboCountMax, view_->ComboCount);
  EXPECT_EQ(view_->ComboCountMax, static_cast<uint32_t>(notes) + static_cast<uint32_t>(view_->LongNoteCombo[3]));
  EXPECT_GT(view_->LongNoteCombo[3], 0);

  // The score is what the rules give for that many SuperPerfect notes, the
  // life and fever rules running after each, and the rave bonus applied at the end.
  IngameView::CurrentFeverState = IngameView::FEVER::Begin;
  IngameView rules;
  rules.Difficult = view_->Difficult;
  rules.FeverTable = std::make_shared<IngameView::FeverTableData>(notes);
  rules.Score = std::make_shared<ScoreData>(notes, 0, 2, 0, 0);
  rules.LoadLifeConstants();
  rules.ResetLifeAndFever();
  rules.SetLifeGaugeState();
  for (int32_t i = 0; i < notes; ++i) {
    rules.Score->AddScore(J::SuperPerfect);
    rules.CalcLifeAndFeverState(J::SuperPerfect);
  }
  if (rules.Score->CurrentRaveBonus() >= 1 && IngameView::CurrentFeverState >= IngameView::FEVER::Fever) {
    rules.Score->ApplyRaveBonus();
  }
  EXPECT_EQ(view_->Score->currentScore, rules.Score->currentScore);
  EXPECT_GT(view_->Score->currentScore, 0);

  // Ended in fever with a rave bonus: the bonus is applied and the closing
  // fade waits 3 s.
  ASSERT_GE(IngameView::CurrentFeverState, IngameView::FEVER::Fever);
  EXPECT_EQ(view_->State, STATE::EndingRaveFinal);
  EXPECT_EQ(view_->outbox.raveCompletes, 1);
  EXPECT_GE(view_->outbox.raveCompleteBonus, 1);
  for (int32_t i = 0; i < 170; ++i) Frame();
  EXPECT_EQ(view_->State, STATE::EndingRaveFinal);
  for (int32_t i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(view_->State, STATE::Ending);
  for (int32_t i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(events_, (std::vector<int32_t>{static_cast<int32_t>(IngameView::EVENT::Clear)}));

  // Unloading leaves no open song, sequencer, chart or effect sound.
  const int32_t songHandle = view_->Audio ? view_->Audio->Handle : -1;
  ASSERT_GE(songHandle, 0);
  view_->Unload();
  EXPECT_FALSE(view_->Sequencer);
  EXPECT_FALSE(view_->Context);
  EXPECT_FALSE(view_->Audio);
  EXPECT_EQ(view_->AudioHandle, -1);
  EXPECT_TRUE(view_->Notes.empty());
  EXPECT_EQ(view_->PlayNoteCount, 0);
  for (const auto& sfx : view_->PreloadedIngameSfxs) EXPECT_FALSE(sfx);
  EXPECT_EQ(IngameView::Instance, nullptr);
  IngameView::IsLogin = false;
}

TEST_F(IngamePlayTest, TheDenseChartPlaysToItsEndWithoutAnAllocationPerFrame) {
  ASSERT_TRUE(LoadSample(content::kDenseSongCode, 13));
  ASSERT_GE(view_->PlayNoteCount, 2000);
  component_->View.reset();  // frames by hand: only the play's own work is counted
  constexpr int64_t kFrameMicros = 8333;  // 120 frames a second
  constexpr float kFrameSec = 1.0f / 120;
  const auto script = playtest::ScriptEveryNote(*view_, kFrameSec);
  view_->Update();
  view_->GameFireRun();
  ASSERT_EQ(view_->State, STATE::Running);
  size_t next = 0;
  int64_t allocations = 0, frames = 0;
  while (view_->State == STATE::Running && frames < 200 * 120) {
    playtest::InjectScript(*view_, script, next, ChartSec(), kFrameSec);
    engine::Clock::Advance(kFrameMicros);
    engine::Input::NewFrame();
    {
      engine::test::AllocationCounter counter;
      view_->Update();
      // After two seconds of warm-up; the frame that ends the play starts its closing fade.
      if (frames >= 240 && view_->State == STATE::Running) {
        if (counter.Count() > 0) ADD_FAILURE() << "frame " << frames << " at " << ChartSec() << " s: " << counter.Count();
        allocations += counter.Count();
      }
    }
    engine::NullAudioDevice().Pump();
    TW::Update(kFrameSec);
    ++frames;
  }
  EXPECT_NE(view_->State, STATE::Running);
  EXPECT_EQ(allocations, 0) << "over " << frames << " frames";
  EXPECT_EQ(view_->JudgementCount[static_cast<size_t>(J::Miss)], 0);
  EXPECT_EQ(view_->JudgementCount[static_cast<size_t>(J::SuperPerfect)], view_->PlayNoteCount);
}

// Auto play, and the script player's frames, on the dense chart at 120
// frames a second: after warm-up nothing they add to a frame allocates.
TEST_F(IngamePlayTest, AutoPlayAndTheScriptPlayerAllocateNothingPerFrame) {
  IngameView::IsInvincible = true;
  for (const bool autoPlay : {true, false}) {
    SCOPED_TRACE(autoPlay ? "auto play" : "the script player");
    ASSERT_TRUE(LoadSample(content::kDenseSongCode, 13));
    view_->GameInit();
    component_->View.reset();  // frames by hand
    constexpr int64_t kFrameMicros = 8333;
    IngameScriptPlay player;
    view_->SetAutoPlay(autoPlay);
    if (!autoPlay) {
      ASSERT_TRUE(player.Start(*view_, {70, 10, 10, 10}));
    }
    view_->Update();
    view_->GameFireRun();
    ASSERT_EQ(view_->State, STATE::Running);
    int64_t allocations = 0;
    for (int64_t frames = 0; view_->State == STATE::Running && frames < 200 * 120; ++frames) {
      engine::test::AllocationCounter counter;
      if (!autoPlay) player.Step();
      engine::Clock::Advance(kFrameMicros);
      engine::Input::NewFrame();
      view_->Update();
      if (frames >= 240 && view_->State == STATE::Running) allocations += counter.Count();
      engine::NullAudioDevice().Pump();
      TW::Update(1.0f / 120);
    }
    EXPECT_NE(view_->State, STATE::Running);
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(view_->JudgementCount[static_cast<size_t>(J::SuperPerfect)], view_->PlayNoteCount / 2);
    view_->SetAutoPlay(false);
    view_->Unload();
    component_->View = view_;
  }
  IngameView::IsInvincible = false;
}

TEST_F(IngamePlayTest, WithoutFingersAHardPlayEndsInGameOverAtTheFourthMiss) {
  IngameView::IsLogin = true;
  ASSERT_TRUE(LoadSample(101, 13));
  Frame();
  RunUntilRunning();
  for (int32_t i = 0; i < 60 * 60 && view_->State == STATE::Running && !view_->IsGameOver; ++i) {
    Frame();
    if (view_->JudgementCount[0] < 4) {
      EXPECT_FALSE(view_->IsGameOver);
    }
  }
  EXPECT_TRUE(view_->IsGameOver);
  EXPECT_EQ(view_->JudgementCount[0], 4);
  EXPECT_EQ(IngameView::CurrentLifeGauge, 0);
  EXPECT_TRUE(view_->IsPaused);
  EXPECT_EQ(events_, (std::vector<int32_t>{static_cast<int32_t>(IngameView::EVENT::Gameover)}));
  view_->ShowGameOverPopup();
  EXPECT_TRUE(view_->PopupGameOverShown);
  EXPECT_EQ(view_->outbox.lastSfx, IngameView::INGAME_SFX::GAMEOVER);
  IngameView::IsLogin = false;
}

class IngameSongClockTest : public IngamePlayTest {
 protected:
  // Loads a chart of `seconds` and runs until the song has started.
  void Start(double seconds, bool onEngineClockOnly, const std::function<void()>& afterLoad = {}) {
    ASSERT_TRUE(Load({{static_cast<int32_t>(seconds) * 96, 0, 6, -1, 0}}, seconds + 5));
    if (afterLoad) afterLoad();
    Frame();
    RunUntilRunning();
    if (onEngineClockOnly) view_->Sequencer->SetClock(nullptr);
    for (int32_t i = 0; i < 10 && !view_->IsAudioPlayStart; ++i) Frame();
    ASSERT_TRUE(view_->IsAudioPlayStart);
  }
  // Three minutes of the real song on the null device running at a rate of
  // its own: 0.2 % fast, then 0.2 % slow, with a stall of 40 ms at second 30.
  // Answers the largest change, over the run, of the gap between the chart
  // and the song's heard position in a frame; `moved` counts the frames in which the song's position
  // jumped, which only the drift correction does.
  double Run(bool onEngineClockOnly, int32_t& moved) {
    Start(185, onEngineClockOnly);
    if (HasFatalFailure()) return 1;
    engine::NullAudioOutput& device = engine::NullAudioDevice();
    double worst = 0, latency = 0;
    moved = 0;
    const double step = 1.0 / 60;
    device.SetRateFactor(1.002);
    double last = TW::GetSecTime(view_->AudioHandle);
    int32_t frame = 0;
    for (; frame < 180 * 60 && view_->State == STATE::Running; ++frame) {
      if (frame == 30 * 60) device.Stall(40'000);
      if (frame == 90 * 60) device.SetRateFactor(0.998);
      // The frame as Frame() runs it, with the chart and the song compared
      // between the frame's step and the device consuming the frame's time.
      engine_->RunFrames(1);
      const double song = TW::GetSecTime(view_->AudioHandle);
      // The chart runs a fixed output latency behind the heard position;
      // what must not change is that gap.
      const double gap = static_cast<double>(view_->AudioSyncSec()) - song;
      if (frame == 0) latency = gap;
      worst = std::max(worst, std::abs(gap - latency));
      if (std::abs((song - last) - step) > 0.02) ++moved;
      last = song;
      device.Pump();
      TW::Update(1.0f / 60);
    }
    EXPECT_EQ(frame, 180 * 60);  // three minutes played
    return worst;
  }
};

TEST_F(IngameSongClockTest, TheChartKeepsTheSongsPaceThroughADeviceOfItsOwnRate) {
  int32_t moved = 0;
  EXPECT_LE(Run(false, moved), 0.001);
  EXPECT_EQ(moved, 0);  // the drift correction never fires
}

TEST_F(IngameSongClockTest, OnTheEngineClockAloneTheChartLeavesTheSong) {
  int32_t moved = 0;
  EXPECT_GT(Run(true, moved), 0.001);
  EXPECT_GT(moved, 0);  // and the drift correction has to step in
}

// A song whose position the test moves itself, to make it lag the chart.
struct FakeSong {
  static inline double pos = 0;
  static inline std::vector<float> moves;
  static void Plug() {
    moves.clear();
    auto& plug = TW::Plug();
    plug.tnwv_get_state.Override([](int32_t) { return TW::TNWV_STATE_PLAYING; });
    plug.tnwv_get_sec_time.Override([](int32_t) { return static_cast<float>(pos); });
    plug.tnwv_set_sec_time.Override([](int32_t, float sec) {
      moves.push_back(sec);
      pos = sec;
      return 0;
    });
  }
};

class IngameSeekTest : public IngameSongClockTest {
 protected:
  void TearDown() override {
    TW::Plug().RestoreAll();
    IngameSongClockTest::TearDown();
  }
};

TEST_F(IngameSeekTest, ASeekThatMakesTheSongLagIsCorrectedAfterTwentyOneFrames) {
  Start(60, false, FakeSong::Plug);
  FakeSong::pos = view_->AudioSyncSec();
  for (int32_t i = 0; i < 60; ++i) {
    FakeSong::pos += 1.0 / 60;
    Frame();
  }
  EXPECT_NEAR(view_->AudioSyncSec(), FakeSong::pos, 0.001);
  FakeSong::pos -= 0.1;  // the song is moved back a tenth of a second
  for (int32_t i = 0; i < 20; ++i) {
    FakeSong::pos += 1.0 / 60;
    Frame();
  }
  EXPECT_TRUE(FakeSong::moves.empty());
  EXPECT_NEAR(view_->AudioSyncSec() - FakeSong::pos, 0.1, 0.001);  // the chart did not follow the jump
  FakeSong::pos += 1.0 / 60;
  Frame();
  ASSERT_EQ(FakeSong::moves.size(), 1u);
  EXPECT_NEAR(FakeSong::moves[0], view_->AudioSyncSec() + 0.05f, 0.002f);  // half the gap past the chart
}

TEST_F(IngamePlayTest, NoteSyncAndCalibrationMoveTheDrawingAndJudgingTimes) {
  Setting::SetNoteSync(2);
  Setting::SetCalibration(-0.05f);
  ASSERT_TRUE(Load({{960, 0, 6, -1, 0}}, 12.0));  // chart second 10
  const Note& note = *view_->Notes[1];
  EXPECT_NEAR(note.Sec, 10.16f, 1e-5);
  EXPECT_NEAR(note.SecCali, 10.05f, 1e-5);
  EXPECT_EQ(note.Tick, 975);  // 10.16 s at 96 ticks a second
}

TEST_F(IngamePlayTest, ABluetoothDelayStartsTheSongEarlierFromItsSecondZero) {
  GameControl::SetIsBluetooth(true);
  GameControl::SetBluetoothEarphonesDelayTime(0.2f);
  // The song-start object sits at second 1 here: the chart's first object at 0 is moved away.
  ASSERT_TRUE(Load({{96, 0, 6, -1, 0}}, 4.0));
  const Note& start = *view_->Notes[0];
  ASSERT_EQ(start.Raw.channelId, IngameView::MUSIC_START_ID);
  EXPECT_NEAR(start.SecOrigin, -0.2f, 1e-6);
  Frame();
  RunUntilRunning();
  EXPECT_TRUE(view_->IsAudioPlayStart);
  EXPECT_NEAR(view_->AudioStartSec, -0.2f, 1e-6);
  // Played from the song's second 0.2 of chart time earlier: the song is 0.2 s ahead of the chart.
  for (int32_t i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(TW::GetSecTime(view_->AudioHandle) - ChartSec(), 0.2f, 0.02f);
  GameControl::SetIsBluetooth(false);
}

TEST_F(IngamePlayTest, SuspendAndLostReachabilityOpenThePauseMenuAndResumeLeavesItPaused) {
  ASSERT_TRUE(Load({{960, 0, 6, -1, 0}}, 12.0));
  Frame();
  RunUntilRunning();
  for (int32_t i = 0; i < 30; ++i) Frame();
  const float before = ChartSec();
  view_->AppSuspend();
  EXPECT_TRUE(view_->PopupPauseShown);
  EXPECT_TRUE(view_->IsPaused);
  EXPECT_EQ(TW::GetState(view_->AudioHandle), TW::TNWV_STATE_PAUSED);
  view_->AppResume();
  for (int32_t i = 0; i < 30; ++i) Frame();
  EXPECT_TRUE(view_->IsPaused);
  EXPECT_TRUE(view_->PopupPauseShown);
  EXPECT_NEAR(ChartSec(), before, 0.02f);

  // The menu's resume: a 3 s countdown, then the play goes on.
  view_->OnClickResume();
  EXPECT_TRUE(view_->PopupPauseContinueShown);
  for (int32_t i = 0; i < 170; ++i) Frame();
  EXPECT_TRUE(view_->IsPaused);
  for (int32_t i = 0; i < 20; ++i) Frame();
  EXPECT_FALSE(view_->IsPaused);
  EXPECT_FALSE(view_->PopupPanelShown);
  EXPECT_EQ(TW::GetState(view_->AudioHandle), TW::TNWV_STATE_PLAYING);

  // Lost reachability is a suspend in every frame it lasts.
  engine::Network::SetReachability(engine::NetworkReachability::NotReachable);
  Frame();
  EXPECT_TRUE(view_->IsSuspended);
  EXPECT_TRUE(view_->PopupPauseShown);
  EXPECT_TRUE(view_->IsPaused);
  engine::Network::SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(IngamePlayTest, TheBackKeyInEachState) {
  ASSERT_TRUE(Load({{960, 0, 6, -1, 0}}, 12.0));
  Frame();
  RunUntilRunning();
  Frame();
  // The shell's back routing calls the view once a press (the play screen's
  // own component leaves the key alone: the booted game's road tests the key).
  auto back = [&] {
    view_->OnBack();
    Frame();
    Frame();
  };
  back();  // playing: the pause menu
  EXPECT_TRUE(view_->PopupPauseShown);
  EXPECT_EQ(view_->outbox.lastSfx, IngameView::INGAME_SFX::PAUSE);
  EXPECT_EQ(view_->PopupPause.GetActiveType(), IngamePaused::ACTIVE::ACTIVATES);
  EXPECT_TRUE(view_->PopupPause.PopupPause);
  EXPECT_EQ(view_->PopupPause.textObj, IngamePaused::LANGUAGE_default);
  view_->OnClickLobbyCheck();
  EXPECT_TRUE(view_->PopupPause.EndObj);
  back();  // the leave confirmation goes back to the menu
  EXPECT_FALSE(view_->PopupPauseLobbyConfirm);
  EXPECT_FALSE(view_->PopupPause.EndObj);
  EXPECT_TRUE(view_->PopupPauseShown);
  back();  // the menu: resume, with its countdown and beep
  EXPECT_TRUE(view_->PopupPauseContinueShown);
  const int32_t beep = view_->PauseContinueAudioHandle;
  ASSERT_GE(beep, 0);
  back();  // the countdown: the menu again, the countdown and its beep stopped
  EXPECT_TRUE(view_->PopupPauseShown);
  EXPECT_FALSE(view_->PopupPauseContinueShown);
  EXPECT_EQ(view_->PauseContinueAudioHandle, -1);
  EXPECT_NE(TW::GetState(beep), TW::TNWV_STATE_PLAYING);
  for (int32_t i = 0; i < 200; ++i) Frame();
  EXPECT_TRUE(view_->IsPaused);  // the stopped countdown never resumes

  // The game-over popup: back to song selection.
  view_->PopupPauseShown = false;
  view_->ShowGameOverPopup();
  back();
  EXPECT_EQ(events_, (std::vector<int32_t>{static_cast<int32_t>(IngameView::EVENT::SelectMusic)}));
}

TEST_F(IngamePlayTest, AForcedStageClearMissesTheOpenNotesAndEnds) {
  ASSERT_TRUE(Load({{960, 0, 6, -1, 0}, {970, 0, 7, -1, 0}}, 12.0));
  Frame();
  RunUntilRunning();
  for (int32_t i = 0; i < 10; ++i) Frame();
  view_->ForceClear = 1;
  view_->ForceStageClear();
  EXPECT_EQ(view_->JudgementCount[0], 2);
  EXPECT_EQ(view_->State, STATE::Ending);
  EXPECT_FALSE(view_->Sequencer->IsPlaying());
  // The back key while the play ends opens nothing.
  engine::Input::InjectKeyDown(engine::KeyCode::Escape);
  Frame();
  engine::Input::InjectKeyUp(engine::KeyCode::Escape);
  EXPECT_FALSE(view_->PopupPanelShown);
  for (int32_t i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(events_, (std::vector<int32_t>{static_cast<int32_t>(IngameView::EVENT::ForceClear)}));
  EXPECT_EQ(view_->ForceClear, 0);
}

TEST_F(IngamePlayTest, ATruncatedChartLeavesTheViewWithoutASequencer) {
  std::vector<std::string> errors;
  const auto listener = engine::Logger::AddListener([&](const std::string& text, const std::string&, engine::LogType type) {
    if (type == engine::LogType::Error) errors.push_back(text);
  });
  ::qsv::ChartSource chart;
  chart.channelProperties.assign(13, 0);
  chart.events = {{0, 0, 0, -1, 0}, {48, 0, 1, -1, 0}};
  ASSERT_TRUE(::qsv::WriteChartFile(chart, DataFile("test.qsv")));
  std::filesystem::resize_file(DataFile("test.qsv"), std::filesystem::file_size(DataFile("test.qsv")) / 2);
  IngameStandaloneLoader::Options options;
  options.chartPath = DataFile("test.qsv");
  EXPECT_FALSE(IngameStandaloneLoader::Load(*view_, options));
  EXPECT_FALSE(view_->Sequencer);
  // One error that names the chart.
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
  EXPECT_NE(errors[0].find("test.qsv"), std::string::npos) << errors[0];
  component_->View = view_;
  for (int32_t i = 0; i < 200; ++i) Frame();  // the clock operations are no-ops
  EXPECT_EQ(view_->State, STATE::Running);

  // A chart outside the data and package folders is not opened.
  options.chartPath = "/etc/hostname";
  EXPECT_FALSE(IngameStandaloneLoader::Load(*view_, options));
  engine::Logger::RemoveListener(listener);
}

// The play screen's component leaves the back key to the shell: a press that
// reaches the view through its component alone does nothing.
TEST_F(IngamePlayTest, TheBackKeyReachesTheViewOnlyThroughTheShell) {
  ASSERT_TRUE(Load({{960, 0, 6, -1, 0}}, 12.0));
  Frame();
  RunUntilRunning();
  engine::Input::InjectKeyDown(engine::KeyCode::Escape);
  Frame();
  engine::Input::InjectKeyUp(engine::KeyCode::Escape);
  Frame();
  EXPECT_FALSE(view_->PopupPanelShown);
  EXPECT_FALSE(view_->IsPaused);
}

// The developer auto play: switched on a loaded play, its two touches hit
// every note of a sample chart (never more than two at once) at its drawing
// tick on its lane's collider: every note SuperPerfect, the combo unbroken.
TEST_F(IngamePlayTest, AutoPlayHitsEveryNoteOfASampleChart) {
  for (const int32_t keys : {4, 7, 13}) {
    SCOPED_TRACE(std::to_string(keys) + " keys");
    ASSERT_TRUE(LoadSample(101, keys));
    view_->GameInit();  // a play view loaded again starts from its first state
    const int32_t notes = view_->PlayNoteCount;
    ASSERT_GT(notes, 20);
    view_->SetAutoPlay(true);
    EXPECT_EQ(view_->AutoL.Id, IngameView::AUTO_TOUCH_ID_L);
    EXPECT_EQ(view_->AutoR.Id, IngameView::AUTO_TOUCH_ID_R);
    Frame();
    RunUntilRunning();
    for (int32_t i = 0; i < 60 * 60 && view_->State == STATE::Running; ++i) Frame();
    EXPECT_NE(view_->State, STATE::Running);
    EXPECT_EQ(view_->JudgementCount[static_cast<size_t>(J::Miss)], 0);
    EXPECT_EQ(view_->JudgementCount[static_cast<size_t>(J::SuperPerfect)], notes);
    EXPECT_EQ(view_->ComboCountMax, view_->ComboCount);
    for (int32_t i = 0; i < 300 && view_->State != STATE::Ending; ++i) Frame();
    view_->Unload();
    view_->SetAutoPlay(false);
    events_.clear();
  }
}

// Auto play is off by default and in the game's flow; off, nothing presses.
TEST_F(IngamePlayTest, AutoPlayIsOffUnlessSwitchedOn) {
  ASSERT_TRUE(Load({{96, 0, 6, -1, 0}}, 4.0));
  EXPECT_FALSE(view_->IsAutoPlay);
  EXPECT_FALSE(view_->IsToolVer);
  Frame();
  RunUntilRunning();
  for (int32_t i = 0; i < 120; ++i) Frame();
  EXPECT_EQ(view_->JudgementCount[static_cast<size_t>(J::Miss)], 1);
}

// The script player: "play perfect" hits every note SuperPerfect through the
// engine's touch input; a mix is judged as planned, a repeatable plan.
TEST_F(IngamePlayTest, TheScriptPlayerPlaysPerfectAndAMixAsPlanned) {
  struct Case {
    const char* name;
    std::array<int32_t, 4> mix;
    int32_t keys;
  };
  IngameView::IsLogin = true;
  IngameView::IsInvincible = true;  // the misses of a mix may not end the play
  for (const Case& c : {Case{"perfect", {100, 0, 0, 0}, 13}, Case{"a mix on 13 lanes", {55, 20, 15, 10}, 13},
                        Case{"a mix on 7 lanes", {55, 20, 15, 10}, 7}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LoadSample(101, c.keys));
    view_->GameInit();
    const int32_t notes = view_->PlayNoteCount;
    IngameScriptPlay player;
    ASSERT_TRUE(player.Start(*view_, c.mix));
    const auto planned = player.PlannedJudgements();
    int32_t sum = 0;
    for (int32_t n : planned) sum += n;
    EXPECT_EQ(sum, notes);
    // Every kind near its share of the notes.
    const J order[4] = {J::SuperPerfect, J::Perfect, J::Good, J::Miss};
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_NEAR(planned[static_cast<size_t>(order[k])], notes * c.mix[k] / 100.0, notes * 0.06 + 2) << k;
    }
    // The same chart plans the same way.
    IngameScriptPlay again;
    ASSERT_TRUE(again.Start(*view_, c.mix));
    EXPECT_EQ(again.PlannedJudgements(), planned);
    EXPECT_EQ(again.Events().size(), player.Events().size());
    again.Stop();

    Frame();
    RunUntilRunning();
    for (int32_t i = 0; i < 60 * 60 && !player.Step(); ++i) {
      engine_->RunFrames(1);
      engine::NullAudioDevice().Pump();
      TW::Update(1.0f / 60);
    }
    EXPECT_NE(view_->State, STATE::Running);
    EXPECT_EQ(view_->JudgementCount, planned);
    EXPECT_EQ(view_->LongExceptCount, 0);
    const J judged[4] = {J::SuperPerfect, J::Perfect, J::Good, J::Miss};
    for (const auto& unit : player.Units()) {
      for (const Note* part = unit.start; part != nullptr; part = part->LongNext) {
        EXPECT_EQ(part->Judge, judged[static_cast<size_t>(unit.kind)])
            << "note " << part->Id << " of the unit at " << unit.start->SecCali << " s, lane " << unit.start->ChannelId
            << ", planned " << static_cast<int>(unit.kind);
        if (unit.start->NoteType == Note::NOTE_TYPE::Default) break;
      }
    }
    if (c.mix[0] == 100) {
      EXPECT_EQ(view_->ComboCountMax, view_->ComboCount);
    }
    for (int32_t i = 0; i < 300 && view_->State != STATE::Ending; ++i) Frame();
    view_->Unload();
  }
  IngameView::IsInvincible = false;
  IngameView::IsLogin = false;
}

// Keys of the desktop hold fingers on the lane centres of the loaded key
// mode, one key a lane in lane order; unloading takes them away.
TEST_F(IngamePlayTest, TheLoadedKeyModeHoldsItsLaneKeysAsFingers) {
  using K = engine::KeyCode;
  for (const int32_t keys : {4, 7, 13}) {
    SCOPED_TRACE(std::to_string(keys) + " keys");
    ASSERT_TRUE(LoadSample(101, keys));
    const auto& row = IngameView::LaneKeys(view_->Mode);
    ASSERT_EQ(row.size(), static_cast<size_t>(keys));
    EXPECT_EQ(engine::Input::KeyFingerCount(), keys);
    for (int32_t i = 0; i < keys; ++i) EXPECT_EQ(engine::Input::KeyFingerIndex(row[static_cast<size_t>(i)]), i);
    view_->Unload();
    EXPECT_EQ(engine::Input::KeyFingerCount(), 0);
  }
  EXPECT_EQ(IngameView::LaneKeys(IngameView::MODE::_7K),
            (std::vector<K>{K::S, K::D, K::F, K::Space, K::J, K::K, K::L}));
  EXPECT_EQ(IngameView::LaneKeys(IngameView::MODE::_13K).back(), K::Backslash);
}

// Keys held as fingers clear a song: each note's key pressed at its time
// (a tap's for 50 ms, a long note's through its end), through the input's
// key events as the window hands them over.
TEST_F(IngamePlayTest, KeysHeldAsFingersClearASongOfSevenLanes) {
  ASSERT_TRUE(LoadSample(101, 7));
  const int32_t notes = view_->PlayNoteCount;
  struct Press {
    float sec;
    engine::KeyCode key;
    bool down;
  };
  std::vector<Press> presses;
  const auto& row = IngameView::LaneKeys(view_->Mode);
  auto key = [&](int32_t channel) { return row[static_cast<size_t>(channel / view_->TouchTrackStride)]; };
  bool slides = false;
  for (const auto& note : view_->Notes) {
    if (!note->IsPlayNote) continue;
    if (note->NoteType == Note::NOTE_TYPE::Default) {
      presses.push_back({note->SecCali, key(note->ChannelId), true});
      presses.push_back({note->SecCali + 0.05f, key(note->ChannelId), false});
    } else if (note->IsLongStart()) {
      // A key a lane: a long note sliding to other lanes is followed by
      // their keys, each pressed as the slide reaches it and held to the end.
      const Note* last = note.get();
      std::vector<int32_t> lanes{note->ChannelId};
      presses.push_back({note->SecCali, key(note->ChannelId), true});
      for (const Note* part = note->LongNext; part != nullptr; last = part, part = part->LongNext) {
        if (std::find(lanes.begin(), lanes.end(), part->ChannelId) != lanes.end()) continue;
        slides = true;
        lanes.push_back(part->ChannelId);
        presses.push_back({part->SecCali - 0.02f, key(part->ChannelId), true});
      }
      for (int32_t lane : lanes) presses.push_back({last->SecCali + 0.02f, key(lane), false});
    }
  }
  std::stable_sort(presses.begin(), presses.end(), [](const Press& a, const Press& b) { return a.sec < b.sec; });
  Frame();
  RunUntilRunning();
  size_t next = 0;
  for (int32_t i = 0; i < 60 * 60 && view_->State == STATE::Running; ++i) {
    const float now = ChartSec();
    const int64_t clock = engine::Clock::NowMicros();
    for (; next < presses.size() && presses[next].sec <= now + 1.0f / 60; ++next) {
      const int64_t at = clock + static_cast<int64_t>((presses[next].sec - now) * 1e6);
      if (presses[next].down) {
        engine::Input::InjectKeyDown(presses[next].key, at);
      } else {
        engine::Input::InjectKeyUp(presses[next].key, at);
      }
    }
    Frame();
  }
  EXPECT_TRUE(slides);
  EXPECT_EQ(next, presses.size());
  EXPECT_EQ(view_->JudgementCount[static_cast<size_t>(J::Miss)], 0);
  EXPECT_GE(view_->JudgementCount[static_cast<size_t>(J::SuperPerfect)] +
                view_->JudgementCount[static_cast<size_t>(J::Perfect)],
            notes * 9 / 10);
  for (int32_t i = 0; i < 300 && view_->State != STATE::Ending; ++i) Frame();
  for (int32_t i = 0; i < 40 && events_.empty(); ++i) Frame();
  EXPECT_EQ(events_, (std::vector<int32_t>{static_cast<int32_t>(IngameView::EVENT::Clear)}));
}

// In a window (on the display there, else a virtual one under Xvfb), keys
// held as fingers clear a song: the test pushes each key's press and release
// into the window's event queue as the chart reaches it, and the window's
// event pump hands them to the input with their own times, as a person's
// keyboard would.
TEST_F(IngamePlayTest, InAWindowKeysHeldAsFingersClearASong) {
  engine::test::VirtualDisplay xvfb;
  std::string display;
  const char* existing = std::getenv("DISPLAY");
  const bool hadDisplay = existing && *existing;
  if (hadDisplay) {
    display = existing;
  } else {
    if (!xvfb.Start("960x640x24")) GTEST_SKIP() << "no display and no Xvfb to start one";
    display = xvfb.display();
  }
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  std::string error;
  auto window = engine::RenderDevice::CreateWindow("keys", 960, 640, &error);
  if (!window) GTEST_SKIP() << "no window could be opened: " << error;
  ASSERT_TRUE(window->isWindow());

  ASSERT_TRUE(LoadSample(101, 7));
  const int32_t notes = view_->PlayNoteCount;
  struct Press {
    float sec;
    SDL_Keycode key;
    bool down;
  };
  std::vector<Press> presses;
  const auto& row = IngameView::LaneKeys(view_->Mode);
  auto key = [&](int32_t channel) {
    return static_cast<SDL_Keycode>(row[static_cast<size_t>(channel / view_->TouchTrackStride)]);
  };
  for (const auto& note : view_->Notes) {
    if (!note->IsPlayNote) continue;
    if (note->NoteType == Note::NOTE_TYPE::Default) {
      presses.push_back({note->SecCali, key(note->ChannelId), true});
      presses.push_back({note->SecCali + 0.05f, key(note->ChannelId), false});
    } else if (note->IsLongStart()) {
      const Note* last = note.get();
      std::vector<int32_t> lanes{note->ChannelId};
      presses.push_back({note->SecCali, key(note->ChannelId), true});
      for (const Note* part = note->LongNext; part != nullptr; last = part, part = part->LongNext) {
        if (std::find(lanes.begin(), lanes.end(), part->ChannelId) != lanes.end()) continue;
        lanes.push_back(part->ChannelId);
        presses.push_back({part->SecCali - 0.02f, key(part->ChannelId), true});
      }
      for (int32_t lane : lanes) presses.push_back({last->SecCali + 0.02f, key(lane), false});
    }
  }
  std::stable_sort(presses.begin(), presses.end(), [](const Press& a, const Press& b) { return a.sec < b.sec; });
  Frame();
  RunUntilRunning();
  size_t next = 0;
  int32_t pumped = 0;
  for (int32_t i = 0; i < 60 * 60 && view_->State == STATE::Running; ++i) {
    // The events of the coming frame, into the window's queue; its pump
    // hands them to the input, which applies them as the frame begins.
    const float now = ChartSec();
    for (; next < presses.size() && presses[next].sec <= now + 0.5f / 60; ++next) {
      SDL_Event e{};
      e.type = presses[next].down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = presses[next].down ? SDL_PRESSED : SDL_RELEASED;
      e.key.repeat = 0;
      e.key.keysym.sym = presses[next].key;
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
      ++pumped;
    }
    window->PumpEvents();
    Frame();
  }
  EXPECT_EQ(next, presses.size());
  EXPECT_GT(pumped, notes);
  EXPECT_EQ(view_->JudgementCount[static_cast<size_t>(J::Miss)], 0);
  EXPECT_GE(view_->JudgementCount[static_cast<size_t>(J::SuperPerfect)] +
                view_->JudgementCount[static_cast<size_t>(J::Perfect)],
            notes * 9 / 10);
  for (int32_t i = 0; i < 300 && view_->State != STATE::Ending; ++i) Frame();
  for (int32_t i = 0; i < 40 && events_.empty(); ++i) Frame();
  EXPECT_EQ(events_, (std::vector<int32_t>{static_cast<int32_t>(IngameView::EVENT::Clear)}));
  window.reset();
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("SDL_RENDER_DRIVER");
  if (!hadDisplay) unsetenv("DISPLAY");
}

}  // namespace
}  // namespace gn
