// The renderer's drawing, read from a captured frame of the real play screen:
// the note sorter's item list, the batch quads, sprite indices and colours,
// and the effects (guides, bursts, judgement texts, lane highlights, shake).

#include <gtest/gtest.h>

#include <cmath>

#include "play/render/ingame_renderer.h"
#include "play/render/render_test_support.h"

namespace gn {
namespace {

using engine::Vector2;
using Quad = UIBatchSprite::DefaultSpriteCache;
using Strip = UIBatchPolySprite::PolyCache;
using State = IngameView::TrackInfo::TRACK_STATE;

// Tests place notes by progress, draw between Begin and End, and read DrawList afterwards. End
// gives all lanes the same state, so a test about one lane still drives the others along with it.
class IngameRendererDrawTest : public render_test::PlayScreenWorld {
 protected:
  // Places a note so that its drawn progress is `pos01` (a view of 96 ticks).
  void Place(Note& note, float pos01) {
    // The view top is the note's own tick plus a share of the 96-tick view. For a note at tick 96,
    // progress 0.9 gives 96 + 86.4 = 182.4, and progress 1 puts it on the judgement line.
    renderer_->UpdateNotePosition(note, static_cast<float>(note.Tick) + pos01 * 96.0f, 96);
    // Set by hand, because a line whose next part has IsView false runs to the vanishing point
    // instead of to that part.
    note.IsView = true;
  }
  void Begin() {
    renderer_->BeginRender();
  }
  void End(State laneState = State::Idle) {
    for (auto& t : tracks_) t.State = laneState;
    renderer_->EndRender(tracks_);
  }
  // The cast is unchecked: the caller has to know that the entry is a Strip for a line or a Quad
  // for a note, and has to check the list's size before indexing.
  template <class T>
  const T& Item(size_t i) const {
    return *static_cast<const T*>(DrawList()[i]);
  }
  std::array<IngameView::TrackInfo, 13> tracks_{};
};

TEST_F(IngameRendererDrawTest, ANoteBelowTheCutOutIsPlacedButNotDrawnAndDrawsNoLine) {
  // In a row, the third number is the lane and the last one the kind: 0 is a tap, 11 opens a long
  // note and 12 is its later part.
  Build({{96, 0, 4, -1, 11}, {192, 0, 4, -1, 12}});
  Place(N(0), 0.4f);
  Place(N(1), 0.2f);
  Begin();
  renderer_->RenderLongLine(N(0), N(1), 0.5, false);
  renderer_->RenderNote(N(0), 0.5);
  End();
  // The touch area has to be filled even for a note too far away to be drawn, because judgement
  // depends on it.
  EXPECT_GT(N(0).TouchSize2d.x, 0);
  EXPECT_GT(N(0).TouchRect2d.height, 0);
  EXPECT_TRUE(DrawList().empty());
}

TEST_F(IngameRendererDrawTest, LinesLieUnderNotesAndTheNearerNoteOnTop) {
  Build({{96, 0, 4, -1, 11}, {144, 0, 4, -1, 12}, {96, 0, 7, -1, 0}, {120, 0, 7, -1, 0}});
  Place(N(0), 0.9f);
  Place(N(1), 0.6f);
  Place(N(2), 0.9f);
  Place(N(3), 0.65f);
  Begin();
  renderer_->RenderLongLine(N(0), N(1), 0.25, false);
  for (int id = 3; id >= 0; --id) renderer_->RenderNote(N(id), 0.25);  // last placed first
  End();
  ASSERT_EQ(DrawList().size(), 5u);
  // A line's key comes from the id of its near note, here 0, so it equals the line base.
  EXPECT_EQ(DrawList()[0]->Order(), IngameRenderer::kLineOrderBase - 0);
  EXPECT_EQ(DrawList()[0]->Count(), 3);
  // Notes by descending id: the smaller id (the nearer note) comes later, on top.
  const int32_t ids[] = {3, 2, 1, 0};
  // Ids 3 to 0 give the keys 19999700, 19999800, 19999900 and 20000000. The list runs in ascending
  // order, so id 0 is drawn last, and the line's key of 10000000 stays below them all.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(DrawList()[i + 1]->Order(), IngameRenderer::kNoteOrderBase - 100 * ids[i]);
}

TEST_F(IngameRendererDrawTest, ALineToAPartOutOfViewRunsToTheVanishingPointWithHalfWidthHalfAUnit) {
  Build({{96, 0, 2, -1, 11}, {400, 0, 2, -1, 12}});
  Place(N(0), 0.8f);
  // The next part is never placed, so its position can't serve as the far end; the line has to
  // take TopPos there.
  N(1).IsView = false;
  Begin();
  renderer_->RenderLongLine(N(0), N(1), 0, false);
  End();
  ASSERT_EQ(DrawList().size(), 1u);
  const Strip& strip = Item<Strip>(0);
  const Vector2 a = N(0).Pos2d, b = renderer_->Perspective2dSetting->TopPos;
  const float len = std::hypot(b.x - a.x, b.y - a.y);
  // The unit direction from the near note to the far end. Its perpendicular (n.y, -n.x) carries
  // the half width to both sides.
  const Vector2 n{(b.x - a.x) / len, (b.y - a.y) / len};
  // The near half width is half of 0.4 of the note's drawn height: a height of 50 gives 10. The
  // far end has no note to measure, so it is fixed at 0.5.
  const float hA = N(0).Size2d.y * IngameRenderer::LineHeightScale * 0.5f, hB = 0.5f;
  for (int k = 0; k < 3; ++k) {
    const auto v = static_cast<size_t>(4 * k);
    const float w = static_cast<float>(k);
    // Corners 0 and 1 lie at the far end, 2 and 3 at the near one. Sideways the half width is
    // stretched by 1.3, and quad k is k units wider on both sides. For a line straight up, n is
    // (0, 1), so the far offsets are 0.65, 1.65 and 2.65.
    EXPECT_NEAR(strip.pos[v + 0].x, b.x + 1.3f * hB * n.y + w, 1e-3f) << k;
    EXPECT_NEAR(strip.pos[v + 0].y, b.y - hB * n.x, 1e-3f) << k;
    EXPECT_NEAR(strip.pos[v + 1].x, b.x - 1.3f * hB * n.y - w, 1e-3f) << k;
    EXPECT_NEAR(strip.pos[v + 2].x, a.x - 1.3f * hA * n.y - w, 1e-3f) << k;
    EXPECT_NEAR(strip.pos[v + 3].y, a.y - hA * n.x, 1e-3f) << k;
  }
  EXPECT_EQ(strip.color, IngameRenderer::White.ToColor32());
}

TEST_F(IngameRendererDrawTest, EachQuadOfALineShowsItsOwnSpriteOfTheLook) {
  Build({{96, 0, 2, -1, 11}, {144, 0, 2, -1, 12}});
  Place(N(0), 0.9f);
  Place(N(1), 0.6f);
  Begin();
  renderer_->RenderLongLine(N(0), N(1), 0, true);
  End();
  const Strip& strip = Item<Strip>(0);
  for (int k = 0; k < 3; ++k) {
    const engine::Rect r = renderer_->LineBatchPolySprite->GetSpriteUV(k);  // the normal look's line sprites
    const auto v = static_cast<size_t>(4 * k);
    EXPECT_EQ(strip.uv[v + 0], (Vector2{r.xMax(), r.yMin()})) << k;
    EXPECT_EQ(strip.uv[v + 2], (Vector2{r.xMin(), r.yMax()})) << k;
  }
  // The quads must really differ; if the line sprites shared one rectangle, the loop above would
  // hold even with a wrong sprite index.
  EXPECT_NE(strip.uv[0], strip.uv[4]);
  EXPECT_EQ(strip.color, IngameRenderer::DarkGray.ToColor32());  // a missed long note's line
}

TEST_F(IngameRendererDrawTest, TheAnimationFrameFollowsTheBeatAndTheNoteKind) {
  Build({{96, 0, 1, -1, 0}, {100, 0, 3, -1, 11}, {144, 0, 3, -1, 12}, {150, 0, 5, -1, 0}, {160, 0, 6, -1, 0}});
  N(3).SetSpecial(Note::SPECIAL_TYPE::CollectEvent);
  N(4).SetSpecial(Note::SPECIAL_TYPE::Glintnova);
  // The expected index is a base for the kind plus a frame from 0 to 11. The frames listed fit the
  // beat times 12, rounded up, less 1 and never below 0: beat 0.25 gives 3 - 1 = 2, 0.5 gives 6 -
  // 1 = 5, 0.999 gives 12 - 1 = 11, and 0 stays at 0. The bases are 0 for a tap, 12 and 24 for the
  // long parts, 72 and 84 for the two special types.
  struct Case {
    int id;
    double beat;
    int32_t sprite;
  } cases[] = {
      {0, 0.999, 11},       {0, 1.0, 11},        {0, 0.0, 0},  {0, 0.5, 5},
      {1, 0.25, 12 + 2},    {2, 0.25, 24 + 2},   {3, 0.0, 72}, {4, 0.999, 84 + 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "note " << c.id << " beat " << c.beat);
    Place(N(c.id), 0.9f);
    Begin();
    renderer_->RenderNote(N(c.id), c.beat);
    End();
    // One entry per case also shows that a new pass doesn't keep the notes of the pass before.
    ASSERT_EQ(DrawList().size(), 1u);
    EXPECT_EQ(Item<Quad>(0).sprIdx, c.sprite);
  }
  // A special note of type 1 draws 1.1 times larger; type 0 at normal size.
  Place(N(3), 0.9f);
  // All three notes get the same progress, so distance can't account for a difference in width.
  Place(N(4), 0.9f);
  Place(N(0), 0.9f);
  Begin();
  renderer_->RenderNote(N(3), 0);
  renderer_->RenderNote(N(4), 0);
  renderer_->RenderNote(N(0), 0);
  End();
  // Looks the note up by its order key, since the list is sorted and doesn't follow the order of
  // the calls. Corner 0 is right of corner 2, so the width is positive.
  auto width = [&](int id) {
    for (auto* item : DrawList())
      if (item->Order() == IngameRenderer::kNoteOrderBase - 100 * id) {
        const Quad& q = *static_cast<const Quad*>(item);
        return q.pos[0].x - q.pos[2].x;
      }
    return 0.0f;
  };
  EXPECT_FLOAT_EQ(width(3), width(0));
  EXPECT_FLOAT_EQ(width(4), width(0) * 1.1f);
}

TEST_F(IngameRendererDrawTest, AMissedLongNoteDrawsItsOpenAndMissedPartsDark) {
  Build({{96, 0, 2, -1, 11}, {100, 0, 8, -1, 0}, {144, 0, 2, -1, 12}});
  Place(N(0), 0.9f);
  Place(N(1), 0.9f);
  Place(N(2), 0.7f);
  // The later part gets no mark of its own, so its dark colour has to come from this flag, set
  // through the start's LongInfo.
  N(0).LongInfo->IsMiss = true;
  N(0).Judge = Note::JUDGEMENT::Miss;
  Begin();
  for (int id = 2; id >= 0; --id) renderer_->RenderNote(N(id), 0);
  End();
  ASSERT_EQ(DrawList().size(), 3u);
  EXPECT_EQ(Item<Quad>(0).color, IngameRenderer::DarkGray.ToColor32());   // the open part (id 2)
  EXPECT_EQ(Item<Quad>(1).color, (engine::Color32{255, 255, 255, 255}));  // the tap
  EXPECT_EQ(Item<Quad>(2).color, IngameRenderer::DarkGray.ToColor32());   // the missed start
}

TEST_F(IngameRendererDrawTest, TheGuideTakesTheNearestNotesTargetAndOnlyRises) {
  Build({{96, 0, 6, -1, 0}, {144, 0, 6, -1, 0}});
  auto& guide = renderer_->Guides[6];
  // Progress of the far and the near note; the larger target of the two wins.
  struct Case {
    float far, near;
  } cases[] = {{0.6f, 0.8f}, {0.2f, 0.5f}, {0.9f, 0.7f}};
  for (const Case& c : cases) {
    // Puts the guide back to 0 between cases; without it the brighter value of an earlier case
    // would stay, as drawing a note never lowers it before the judgement line.
    renderer_->HideNoteGuide(N(0));
    Place(N(1), c.far);
    Place(N(0), c.near);
    renderer_->RenderNoteGuide(N(1));
    renderer_->RenderNoteGuide(N(0));
    const float p = std::max(N(0).PosAccel01, N(1).PosAccel01);
    // The alpha follows the accelerated position, not the plain progress: it is 0 below 0.3, then
    // rises to 1 at 0.8 and stays there. A position of 0.5 gives (0.5 - 0.3) * 2 = 0.4.
    const float want = p < 0.3f ? 0 : (std::min(p, 0.8f) - 0.3f) * 2;
    EXPECT_FLOAT_EQ(guide.widget->alpha(), want) << c.near;
    EXPECT_EQ(guide.gameObject->activeSelf(), want > 0) << c.near;
  }
  // Past the judgement line the guide goes off.
  Place(N(0), 1.2f);
  renderer_->RenderNoteGuide(N(0));
  EXPECT_FALSE(guide.gameObject->activeSelf());
  EXPECT_FLOAT_EQ(guide.widget->alpha(), 0);
}

TEST_F(IngameRendererDrawTest, AHeldLaneBurstsAgainOnlyPastThreeTenthsOfItsClip) {
  auto& burst = renderer_->NoteCoolbombs[3];
  renderer_->RenderLongCoolbombTouch(-1);  // nothing
  renderer_->RenderLongCoolbombTouch(3);
  ASSERT_TRUE(burst.gameObject->activeSelf());
  RunFrames(3);  // 0.05 s of a 0.3 s clip
  const float before = burst.defaultAnimState->time();
  ASSERT_GT(before, 0);
  // Only a sixth of the clip has run (0.05 of 0.3 s), below the three tenths, so this call must
  // leave the clip's time alone.
  renderer_->RenderLongCoolbombTouch(3);
  EXPECT_FLOAT_EQ(burst.defaultAnimState->time(), before);
  // Three more frames make 0.1 s, a third of the clip, so the next call may restart it from 0.
  RunFrames(3);  // past 0.3 of the clip
  renderer_->RenderLongCoolbombTouch(3);
  EXPECT_FLOAT_EQ(burst.defaultAnimState->time(), 0);
}

TEST_F(IngameRendererDrawTest, ASuperPerfectShowsItsComboOnBothNumbers) {
  Build({{96, 0, 6, -1, 0}});
  N(0).Judge = Note::JUDGEMENT::SuperPerfect;
  renderer_->RenderJudgement(N(0), 25, true);
  EXPECT_TRUE(renderer_->Judges[3].Text.gameObject->activeSelf());
  EXPECT_TRUE(renderer_->Judges[3].Combo.gameObject->activeSelf());
  EXPECT_EQ(renderer_->Judges[3].ComboNum->Value(), 25u);
  EXPECT_EQ(renderer_->ComboSuperNum->Value(), 25u);
  EXPECT_TRUE(renderer_->JudgeCardFxBase.gameObject->activeSelf());  // the front card is at scale 1
  // A miss hides the other texts and the card flash.
  N(0).Judge = Note::JUDGEMENT::Miss;
  renderer_->RenderJudgement(N(0), 0, true);
  EXPECT_FALSE(renderer_->Judges[3].Text.gameObject->activeSelf());
  EXPECT_TRUE(renderer_->Judges[0].Text.gameObject->activeSelf());
  EXPECT_FALSE(renderer_->JudgeCardFxBase.gameObject->activeSelf());
}

TEST_F(IngameRendererDrawTest, AMissDuringAShakeDoesNotRestartIt) {
  renderer_->PlayMissShake();
  RunFrames(6);
  // EndRender moves the shake on, so running engine frames alone would not use up its time.
  for (int i = 0; i < 6; ++i) End();
  const float left = renderer_->MissShakeAnimSecRemain;
  ASSERT_LT(left, renderer_->MissShakeAnimSec);
  ASSERT_TRUE(renderer_->IsMissShakeAnimPlaying());
  renderer_->PlayMissShake();
  EXPECT_FLOAT_EQ(renderer_->MissShakeAnimSecRemain, left);
  const float x = renderer_->MissShakeAnimTrans->localPosition().x;
  End();
  // A negative product means that the two offsets have opposite signs, and that neither is zero.
  EXPECT_LT(renderer_->MissShakeAnimTrans->localPosition().x * x, 0);  // swings to the other side
}

TEST_F(IngameRendererDrawTest, ALaneUsedOnceLightsLikeAPressedLane) {
  for (State s : {State::UseBegan, State::Use, State::UseOnetime}) {
    auto& track = renderer_->TouchTracks[5];
    // Hidden before each state, so that a highlight left on by the state before can't make the
    // check pass.
    track.gameObject->SetActive(false);
    End(s);
    EXPECT_TRUE(track.gameObject->activeSelf()) << static_cast<int>(s);
    EXPECT_FLOAT_EQ(track.widget->alpha(), 1) << static_cast<int>(s);
  }
  // Released while fully lit: the fade-out clip plays.
  End(State::End);
  EXPECT_TRUE(renderer_->TouchTracks[5].animation->isPlaying());
}

TEST_F(IngameRendererDrawTest, AReleasedLaneFadesToClearWithinItsTimeAndHides) {
  auto& track = renderer_->TouchTracks[5];
  End(State::Use);
  End(State::End);
  // The fade-out clip at speed 10 clears the highlight in 0.2 s: 12 frames at 60 a second.
  struct Moment {
    int frame;
    float alpha;
  };
  // Twelve frames clear the highlight evenly, so the alpha is 1 - frame / 12: frame 3 gives 0.75
  // and frame 9 gives 0.25.
  const Moment moments[] = {{3, 0.75f}, {6, 0.5f}, {9, 0.25f}, {12, 0}};
  int frame = 0;
  for (const Moment& m : moments) {
    for (; frame < m.frame; ++frame) {
      RunFrames(1);
      // An idle lane must let the running fade go on, neither lighting the highlight again nor
      // cutting it short.
      End(State::Idle);
    }
    EXPECT_NEAR(track.widget->alpha(), m.alpha, 1e-3f) << "frame " << m.frame;
  }
  // The clip reaches clear at frame 12; the object is checked as hidden one frame later, once the
  // clip has ended.
  RunFrames(1);
  End(State::Idle);
  EXPECT_FALSE(track.gameObject->activeSelf());
  // Touched again: lit at once, opaque.
  End(State::UseBegan);
  EXPECT_TRUE(track.gameObject->activeSelf());
  EXPECT_FLOAT_EQ(track.widget->alpha(), 1);
}

TEST_F(IngameRendererDrawTest, ALayoutOutsideItsTablesFailsWhenBuilt) {
  struct Case {
    // Spoils one field of a newly built layout. The lambdas capture nothing, so they convert to
    // this plain function pointer.
    void (*spoil)(IngameRenderer&);
    const char* field;
  } cases[] = {
      {[](IngameRenderer& r) { r.FeverFxs[2].NoteIndex = 90; }, "FeverFxs[2].NoteIndex"},
      {[](IngameRenderer& r) { r.FeverFxs[5].LongLineIndex = 4; }, "FeverFxs[5].LongLineIndex"},
      {[](IngameRenderer& r) { r.SpecialStartIndex[1] = -1; }, "SpecialStartIndex[1]"},
      {[](IngameRenderer& r) { r.SideBallSprNames.pop_back(); }, "SideBallSprNames"},
      {[](IngameRenderer& r) { r.JudgeCardFxs.pop_back(); }, "JudgeCardFxs"},
      {[](IngameRenderer& r) { r.FeverFxs[1].TextSpriteName = "no such text"; }, "FeverFxs[1].TextSpriteName"},
  };
  IngameScreenLayout::Validate(*renderer_);  // the real layout passes
  for (const Case& c : cases) {
    // A new layout for each case keeps the spoilt fields from adding up, so the error can only
    // name this case's field.
    IngameRenderer* r = IngameScreenLayout::Build(root_->transform(), atlas_);
    c.spoil(*r);
    try {
      IngameScreenLayout::Validate(*r);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.field << " passed";
    } catch (const IngameLayoutError& e) {
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace gn
