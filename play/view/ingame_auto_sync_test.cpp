#include "play/view/ingame_auto_sync.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "app/sprite_ui/core/ui_camera.h"
#include "app/ui/fade.h"
#include "app/ui/wait.h"
#include "features/settings/setting.h"
#include "play/render/ingame_renderer.h"
#include "play/render/render_test_support.h"
#include "play/view/ingame_view.h"

namespace gn {
namespace {

// Each marker's measurement; none for an invalid one (a miss or beyond 0.2 s).
IngameAutoSync Measured(const std::vector<std::optional<float>>& offsets) {
  IngameAutoSync sync;
  for (size_t i = 0; i < offsets.size(); ++i) {
    if (offsets[i]) {
      sync.SyncNotes[i].PlayTimingAppear(*offsets[i]);
    } else {
      sync.SyncNotes[i].SetInvalid();
    }
  }
  sync.CalculateTotalSyncSec();
  return sync;
}

TEST(IngameAutoSyncTest, TheOffsetIgnoresUpToTwoOutliersAndNeedsATightSpread) {
  struct Case {
    const char* name;
    std::vector<std::optional<float>> offsets;
    bool succeed;
    float total;
  };
  const Case cases[] = {
      {"two outliers dropped", {-0.15f, 0.03f, 0.04f, 0.05f, 0.06f, 0.07f, 0.08f, 0.19f}, true, 0.055f},
      {"two camps 0.2 apart", {-0.1f, -0.1f, -0.1f, -0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, false, 0},
      {"three invalid", {0.05f, 0.05f, 0.05f, 0.05f, 0.05f, std::nullopt, std::nullopt, std::nullopt}, false, 0},
      {"two invalid count as 0", {0.06f, 0.06f, 0.06f, 0.06f, 0.06f, 0.06f, std::nullopt, std::nullopt}, true, 0.06f},
      {"all on time", {0, 0, 0, 0, 0, 0, 0, 0}, true, 0},
      {"clamped late", {0.19f, 0.19f, 0.19f, 0.19f, 0.19f, 0.19f, 0.19f, 0.19f}, true, 0.19f},
      // Fewer markers measured than the chart has notes: the missing ones are invalid.
      {"five measured of eight", {0.05f, 0.05f, 0.05f, 0.05f, 0.05f}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const IngameAutoSync sync = Measured(c.offsets);
    EXPECT_EQ(sync.IsAutoSyncSucceed, c.succeed);
    EXPECT_NEAR(sync.TotalSyncSec, c.total, 1e-4f);
    EXPECT_LE(std::abs(sync.TotalSyncSec), IngameAutoSync::kOffsetMax);
  }
}

TEST(IngameAutoSyncTest, AnInvalidMarkerKeepsItsLastOffsetInTheSort) {
  IngameAutoSync sync;
  for (auto& n : sync.SyncNotes) n.PlayTimingAppear(0.05f);
  sync.SyncNotes[0].PlayTimingAppear(-0.18f);
  sync.SyncNotes[0].SetInvalid();  // a later miss: the -0.18 still takes part
  sync.CalculateTotalSyncSec();
  ASSERT_EQ(sync.SortedSyncNotes.size(), 8u);
  EXPECT_EQ(sync.SortedSyncNotes.front(), &sync.SyncNotes[0]);
  EXPECT_TRUE(sync.IsAutoSyncSucceed);
  EXPECT_NEAR(sync.TotalSyncSec, 0.05f, 1e-4f);
}

TEST(IngameAutoSyncTest, TheTimingLabelCutsTowardZero) {
  struct Case {
    float d;
    bool negative;
    int32_t whole, hundredths;
  };
  const Case cases[] = {{0.057f, false, 0, 5}, {-0.199f, true, 0, 19}, {1.25f, false, 1, 25}, {-0.0f, false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    IngameAutoSync::SyncNote n;
    n.PlayTimingAppear(c.d);
    EXPECT_EQ(n.TimingNegative, c.negative);
    EXPECT_EQ(n.TimingWhole, c.whole);
    EXPECT_EQ(n.TimingHundredths, c.hundredths);
    EXPECT_TRUE(n.IsValid && n.IsTimingAppear);
    EXPECT_EQ(n.DeltaSec, c.d);
  }
}

// The calibration built on the real play screen, under a play view.
class IngameAutoSyncScreenTest : public render_test::PlayScreenWorld {
 protected:
  void SetUp() override {
    PlayScreenWorld::SetUp();
    view_ = std::make_unique<IngameView>();
    view_->Renderer = renderer_;
    IngameView::Instance = view_.get();
    holder_ = engine::GameObject::Create("Holder");
    sync_ = BuildAutoSync(holder_->transform(), atlas_);
    engine::GameObject::Create("Fade")->AddComponent<Fade>();
    engine::GameObject::Create("Wait")->AddComponent<Wait>();
    for (auto e : {IngameView::EVENT::DeprecatedInterface_SendLeague, IngameView::EVENT::DeprecatedInterface_ClearTutorial})
      view_->Events.Bind(static_cast<int32_t>(e), [this](int32_t key, engine::GameObject*) { events_.push_back(key); });
  }
  void TearDown() override {
    IngameView::IsTutorialPlay = false;
    IngameView::IsTutorialNext = false;
    IngameView::Instance = nullptr;
    view_.reset();
    PlayScreenWorld::TearDown();
  }
  static bool On(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }

  std::unique_ptr<IngameView> view_;
  engine::GameObject* holder_ = nullptr;
  IngameAutoSync* sync_ = nullptr;
  std::vector<int32_t> events_;
};

TEST_F(IngameAutoSyncScreenTest, ItMovesUnderThePlayAndEachStepShowsItsPanelWithTouchesOnlyForButtons) {
  RunFrames(2);
  EXPECT_EQ(sync_->transform()->parent(), renderer_->transform()->parent());
  EXPECT_EQ(sync_->State(), IngameAutoSync::STATE::Step1_CheckYourRhythm);
  EXPECT_TRUE(On(sync_->Step1));
  EXPECT_FALSE(On(sync_->Step1Touch)) << "the start button waits for the play to be ready";
  EXPECT_TRUE(view_->SyncModeOnBackDel);

  struct Case {
    int32_t step;
    engine::Ref<engine::GameObject> IngameAutoSync::*shown;
    bool touch;
  };
  const Case cases[] = {{1, &IngameAutoSync::Step1, true},    {2, nullptr, false},
                        {3, &IngameAutoSync::Step3, false},   {41, &IngameAutoSync::Step4_1, true},
                        {42, &IngameAutoSync::Step4_2, true}, {6, nullptr, false},
                        {7, &IngameAutoSync::Step3, false},   {8, &IngameAutoSync::Step8, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    sync_->SetStep(c.step);
    for (auto panel : {&IngameAutoSync::Step1, &IngameAutoSync::Step3, &IngameAutoSync::Step4_1,
                       &IngameAutoSync::Step4_2, &IngameAutoSync::Step8})
      EXPECT_EQ(On(sync_->*panel), panel == c.shown);
    EXPECT_EQ(UICamera::EnableProcessTouch(), c.touch);
  }
  // One language's texts at a time.
  sync_->SetLanguage(Language::koKR);
  EXPECT_FALSE(On(sync_->Step8Text[0]));
  EXPECT_TRUE(On(sync_->Step8Text[1]));
  EXPECT_FALSE(On(sync_->Step8Text[2]));
}

TEST_F(IngameAutoSyncScreenTest, JudgedNotesStopTheirMarkersAndTheMarkersGatherOnTheLine) {
  // Eight taps a beat apart, then one more play note that has no marker.
  std::vector<::qsv::ChartEventSource> events;
  for (int32_t i = 0; i < 9; ++i) events.push_back({96 + i * 48, 0, i % 4, -1, 0});
  Build(events);
  view_->Notes = notes_;
  view_->Context = std::shared_ptr<QSV::QsvContext>(&context_, [](QSV::QsvContext*) {});
  RunFrames(2);
  auto& markers = sync_->SyncNotes;
  // Far away: nothing moves. In the last eighth of the approach the marker runs.
  N(0).PosCali01 = 0.5f;
  sync_->TrackNotes(*view_);
  EXPECT_FALSE(markers[0].IsNoteShown());
  N(0).PosCali01 = 0.9375f;
  sync_->TrackNotes(*view_);
  EXPECT_TRUE(markers[0].IsNoteShown());
  EXPECT_NEAR(markers[0].PosY(), sync_->SyncStart_ + (sync_->SyncCenter_ - sync_->SyncStart_) * 0.5f, 1e-3f);

  // Judged late by 0.05 s, early by 0.03 s, late beyond 0.2 s, and a miss.
  const auto judge = [&](int32_t id, float lateSec, Note::JUDGEMENT j) {
    Note& n = N(id);
    n.PosCali01 = 1;
    n.Judge = j;
    n.JudgeTick = n.TickCali + (lateSec >= 0 ? 1 : -1) * context_.SecToTick(std::fabs(lateSec));
  };
  judge(0, 0.05f, Note::JUDGEMENT::Perfect);
  judge(1, -0.03f, Note::JUDGEMENT::SuperPerfect);
  judge(2, 0.3f, Note::JUDGEMENT::Good);
  judge(3, 0, Note::JUDGEMENT::Miss);
  sync_->TrackNotes(*view_);
  EXPECT_TRUE(markers[0].IsStopShown() && markers[1].IsStopShown() && markers[2].IsStopShown());
  EXPECT_NEAR(markers[0].DeltaSec, 0.05f, 0.01f);
  EXPECT_NEAR(markers[1].DeltaSec, -0.03f, 0.01f);
  EXPECT_TRUE(markers[0].IsValid && markers[1].IsValid);
  EXPECT_FALSE(markers[2].IsValid);
  EXPECT_FALSE(markers[3].IsValid);
  // Each judgement hides the labels before it, even one that shows none.
  EXPECT_FALSE(markers[0].IsTimingAppear || markers[1].IsTimingAppear);
  judge(4, 0.01f, Note::JUDGEMENT::SuperPerfect);
  sync_->TrackNotes(*view_);
  EXPECT_TRUE(markers[4].IsTimingAppear);

  // Gathering: every marker walks to the line and shows its check.
  int frames = 0;
  while (!sync_->GatherNotes() && frames < 2000) ++frames;
  EXPECT_LT(frames, 2000);
  for (const auto& m : markers) {
    EXPECT_TRUE(m.IsCheckShown());
    EXPECT_FLOAT_EQ(m.PosY(), sync_->SyncCenter_);
  }
}

TEST_F(IngameAutoSyncScreenTest, TheBackKeyAnswersByState) {
  RunFrames(2);
  using S = IngameAutoSync::STATE;
  EXPECT_FLOAT_EQ(Setting::Calibration(), 0);  // nothing played yet
  struct Case {
    S state;
    S after;
    float stored;  // the calibration after the key
  };
  const Case cases[] = {
      {S::Step2_DefaultPlay, S::Step2_DefaultPlay, 0},  // during the play: nothing
      {S::Step3_Wait, S::Step3_Wait, 0},
      {S::Step4_1_Nice, S::Step6_SyncPlay, 0.07f},      // the offset applied, the chart again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    Setting::SetCalibration(0);
    sync_->TotalSyncSec = 0.07f;
    sync_->SetState(c.state);
    view_->SyncModeOnBackDel();
    EXPECT_EQ(sync_->State(), c.after);
    EXPECT_FLOAT_EQ(Setting::Calibration(), c.stored);
  }
  EXPECT_TRUE(events_.empty());
}

// In a tutorial play the league step is raised once, at the first end; next
// works once and, after its fade, waits for the tutorial's answer before
// leaving.
TEST_F(IngameAutoSyncScreenTest, InATutorialPlayNextWaitsForTheLeagueStepAndWorksOnce) {
  IngameView::IsTutorialPlay = true;
  RunFrames(2);
  using S = IngameAutoSync::STATE;
  using E = IngameView::EVENT;
  sync_->SetState(S::Step4_2_Bad);
  sync_->SetState(S::Step8_Great);
  ASSERT_EQ(events_, std::vector<int32_t>{static_cast<int32_t>(E::DeprecatedInterface_SendLeague)});
  sync_->OnNext();
  view_->SyncModeOnBackDel();  // the back key in Step8 is next again: ignored
  sync_->OnNext();
  RunFrames(60);  // the 0.6 s fade is over; the league step has not answered
  EXPECT_EQ(events_.size(), 1u);
  IngameView::IsTutorialNext = true;
  RunFrames(3);
  EXPECT_EQ(events_, (std::vector<int32_t>{static_cast<int32_t>(E::DeprecatedInterface_SendLeague),
                                           static_cast<int32_t>(E::DeprecatedInterface_ClearTutorial)}));
  RunFrames(60);
  EXPECT_EQ(events_.size(), 2u);  // left once
}

}  // namespace
}  // namespace gn
