#include "play/render/ingame_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "play/chart_test_support.h"

namespace gn {
namespace {

class IngameRendererTest : public playtest::ChartWorld {
 protected:
  void SetUp() override {
    ChartWorld::SetUp();
    fan_.Top = 500;
    fan_.Bottom = -200;
    fan_.Degree = 60;
    fan_.Count = 14;
    fan_.Acceleration = 2;
    fan_.Reset();
    renderer_.Perspective2dSetting = &fan_;
    renderer_.NoteScaleMaximum = {120, 40, 1};
    renderer_.LongNoteScaleMaximum = {100, 30, 1};
  }

  Perspective2dSettings fan_;
  IngameRenderer renderer_;
};

void ExpectCentred(const Rect2& rect, engine::Vector2 centre, engine::Vector2 size) {
  EXPECT_FLOAT_EQ(rect.width, size.x);
  EXPECT_FLOAT_EQ(rect.height, size.y);
  EXPECT_FLOAT_EQ(rect.x + rect.width * 0.5f, centre.x);
  EXPECT_FLOAT_EQ(rect.y + rect.height * 0.5f, centre.y);
}

TEST_F(IngameRendererTest, PlacesDrawnAndJudgedPositionsOnTheLaneFan) {
  // tick, duration, channel, object, property; 48 ticks are half a second.
  Build({{96, 0, 5, -1, 0}});
  Note& note = N(0);
  note.Resync(context_, 0.25f, 0.0f);  // drawn a quarter second (24 ticks) later than judged
  ASSERT_EQ(note.Tick, 120);
  ASSERT_EQ(note.TickCali, 96);

  // Fractional tick 60 with a view of 96 ticks: the top of the view is at 156.
  renderer_.UpdateNotePosition(note, 60.0f + 96.0f, 96);
  EXPECT_FLOAT_EQ(note.Pos01, 36.0f / 96.0f);
  EXPECT_FLOAT_EQ(note.PosCali01, 60.0f / 96.0f);
  EXPECT_FLOAT_EQ(note.PosAccel01, std::pow(note.Pos01, 2.0f));
  EXPECT_FLOAT_EQ(note.PosCaliAccel01, std::pow(note.PosCali01, 2.0f));
  const engine::Vector2 drawn = fan_.SampleTopToBottomCen(5, note.PosAccel01);
  const engine::Vector2 judged = fan_.SampleTopToBottomCen(5, note.PosCaliAccel01);
  EXPECT_EQ(note.Pos2d, drawn);
  EXPECT_EQ(note.PosCali2d, judged);
  EXPECT_LT(note.Pos2d.y, 500.0f);
  EXPECT_GT(note.Pos2d.y, note.PosCali2d.y);  // the drawn note trails the judged one

  const engine::Vector2 size{120 * note.PosAccel01, 40 * note.PosAccel01};
  EXPECT_EQ(note.Size2d, size);
  EXPECT_EQ(note.RenderSize2d, size);
  ExpectCentred(note.Rect2d, drawn, size);
  ExpectCentred(note.TouchRect2d, judged, {120 * note.PosCaliAccel01 * 1.1f, 40 * note.PosCaliAccel01 * 2.0f});

  // At the judgement line the note sits on its lane's bottom centre.
  renderer_.UpdateNotePosition(note, 120.0f + 96.0f, 96);
  EXPECT_FLOAT_EQ(note.Pos01, 1.0f);
  EXPECT_FLOAT_EQ(note.Pos2d.x, fan_.BottomCenPos[5].x);
  EXPECT_FLOAT_EQ(note.Pos2d.y, -200.0f);
}

TEST_F(IngameRendererTest, SizesByNoteKind) {
  // A tap, a long start with a middle part and an end, and two special taps.
  Build({{0, 0, 0, -1, 0}, {0, 0, 2, -1, 11}, {0, 0, 4, -1, 0}, {0, 0, 6, -1, 0}, {24, 0, 2, -1, 12},
         {48, 0, 2, -1, 12}});
  N(2).SetSpecial(Note::SPECIAL_TYPE::CollectEvent);
  N(3).SetSpecial(Note::SPECIAL_TYPE::Glintnova);
  ASSERT_TRUE(N(5).IsLongEnd());
  ASSERT_TRUE(N(4).IsLongMiddle());
  ASSERT_FALSE(N(4).IsLongEnd());

  struct Row {
    int32_t id;
    engine::Vector2 renderAtFull;  // render size at progress 1
    float touchHeightFactor;
  };
  const Row rows[] = {
      {0, {120, 40}, 2.0f},                // tap
      {1, {120, 40}, 2.0f},                // long start
      {4, {100, 30}, 2.5f},                // long middle
      {5, {100, 30}, 2.5f},                // long end
      {2, {120, 40}, 2.0f},                // collect-event note: normal size
      {3, {120 * 1.1f, 40 * 1.1f}, 2.0f},  // special note: 1.1 times
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    Note& note = N(row.id);
    // Progress 1 for every note: the top of the view sits a view above it.
    renderer_.UpdateNotePosition(note, static_cast<float>(note.Tick) + 96.0f, 96);
    ASSERT_FLOAT_EQ(note.PosAccel01, 1.0f);
    EXPECT_EQ(note.Size2d, (engine::Vector2{120, 40}));
    EXPECT_FLOAT_EQ(note.RenderSize2d.x, row.renderAtFull.x);
    EXPECT_FLOAT_EQ(note.RenderSize2d.y, row.renderAtFull.y);
    EXPECT_FLOAT_EQ(note.TouchSize2d.x, 120 * 1.1f);
    EXPECT_FLOAT_EQ(note.TouchSize2d.y, 40 * row.touchHeightFactor);
  }
}

TEST_F(IngameRendererTest, RenderPassIsOpenedByBeginAndClosedByTheLatePass) {
  EXPECT_FALSE(renderer_.IsBeginRender);
  renderer_.BeginRender();
  EXPECT_TRUE(renderer_.IsBeginRender);
  renderer_.LateUpdate();
  EXPECT_FALSE(renderer_.IsBeginRender);
}

}  // namespace
}  // namespace gn
