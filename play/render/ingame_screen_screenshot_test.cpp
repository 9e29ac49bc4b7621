// The play screen drawn headless: a frame of notes approaching in perspective
// on the 13 lanes, a long note's line, a judgement with its combo, the gauges
// and the top score, and a fever frame; each probed at the objects' places
// and written as a PNG (GN_SCREENSHOT_DIR, else the test's temporary folder).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/test_support.h"
#include "play/render/ingame_renderer.h"
#include "play/render/render_test_support.h"

namespace gn {
namespace {

using engine::Color32;
using engine::Vector2;
using State = IngameView::TrackInfo::TRACK_STATE;

class IngameScreenScreenshotTest : public render_test::PlayScreenWorld {
 protected:
  void SetUp() override {
    PlayScreenWorld::SetUp();
    IngameView::CurrentLifeGaugeNormalized = 0.7;
    renderer_->LoadCardSprites(4);
    renderer_->LoadTierSprites(4);
    renderer_->Clear();
    renderer_->ResetCardImage(1, 2, 3, 2, 1, 2, 3, -1, -1);
    renderer_->SetCardTierColor(2);
    // A chart of a tap in every lane at rising ticks, and a long note in lane 6.
    std::vector<::qsv::ChartEventSource> events;
    for (int lane = 0; lane < 13; ++lane) events.push_back({96 + 8 * lane, 0, lane, -1, 0});
    events.push_back({180, 0, 6, -1, 11});
    events.push_back({240, 0, 6, -1, 12});
    Build(events);
  }
  // One frame of the play: notes placed at `top` (ticks), drawn, the pass closed.
  void DrawFrame(float top, bool fever) {
    renderer_->BeginRender();
    const int32_t n = static_cast<int32_t>(notes_.size());
    for (int32_t id = 0; id < n; ++id) {
      renderer_->UpdateNotePosition(N(id), top, 192);
      N(id).IsView = N(id).Pos01 >= 0 && N(id).Pos01 <= 1.1f;
    }
    for (int32_t id = 0; id < n; ++id)
      if (N(id).IsView && N(id).HasLongLine()) renderer_->RenderLongLine(N(id), *N(id).LongNext, 0.25, false);
    for (int32_t id = n - 1; id >= 0; --id)
      if (N(id).IsView) renderer_->RenderNote(N(id), 0.25);
    renderer_->RenderSide(0.25f);
    for (auto& t : tracks_) t.State = State::Idle;
    tracks_[2].State = fever ? State::Idle : State::Use;
    renderer_->EndRender(tracks_);
    RunFrames(1);
  }
  std::shared_ptr<engine::Texture> Shot(const std::string& name) {
    auto frame = engine::RenderPipeline::device()->ReadPixels();
    const char* dir = std::getenv("GN_SCREENSHOT_DIR");
    const std::filesystem::path folder = dir ? std::filesystem::path(dir) : folder_;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(frame && frame->SavePNG((folder / name).string()));
    return frame;
  }
  // The pixel under a kit point (kit units are pixels around the centre).
  static Color32 At(const engine::Texture& frame, Vector2 p) {
    return frame.GetPixel(kWidth / 2 + static_cast<int>(p.x), kHeight / 2 + static_cast<int>(p.y));
  }
  static bool Near(Color32 a, uint32_t rgb, int tolerance = 12) {
    auto close = [&](uint8_t c, uint32_t want) { return std::abs(static_cast<int>(c) - static_cast<int>(want)) <= tolerance; };
    return close(a.r, rgb >> 16 & 255) && close(a.g, rgb >> 8 & 255) && close(a.b, rgb & 255);
  }
  // The note of a kind in a lane.
  Note& In(int lane, Note::NOTE_TYPE type = Note::NOTE_TYPE::Default) {
    for (auto& n : notes_)
      if (n->ChannelId == lane && n->NoteType == type) return *n;
    throw std::logic_error("no such note");
  }
  // Kit position of a point of the field (the miss shake may move it).
  Vector2 Field(Vector2 p) const {
    const engine::Vector3 o = renderer_->MissShakeAnimTrans->localPosition();
    return {p.x + o.x, p.y + o.y};
  }
  std::array<IngameView::TrackInfo, 13> tracks_{};
};

TEST_F(IngameScreenScreenshotTest, APlayFrameShowsNotesLinesJudgementGaugesAndScore) {
  renderer_->RenderFeverAndLifeGauge(0, 0.7f, true);
  renderer_->RenderTopView(123456);
  In(3).Judge = Note::JUDGEMENT::Perfect;
  renderer_->RenderJudgement(In(3), 42, true);
  for (int f = 0; f < 20; ++f) DrawFrame(271 + static_cast<float>(f), false);
  auto frame = Shot("play_frame.png");
  ASSERT_TRUE(frame);

  // One draw for notes and lines: every visible note and line is a quad of
  // the sorter's one widget.
  int notes = 0, lines = 0;
  for (auto* item : DrawList()) (item->Count() == 3 ? lines : notes) += 1;
  EXPECT_EQ(lines, 1);
  EXPECT_GE(notes, 13);
  EXPECT_EQ(renderer_->NoteBatchSorter->geometry().verts.size(), static_cast<size_t>(4 * (notes + 3 * lines)));

  // Notes in their lanes, in the tap colour, smaller toward the top.
  for (int lane : {0, 6, 12}) {
    const Note& n = In(lane);
    ASSERT_TRUE(n.IsView) << lane;
    const Vector2 corner = Field({n.Pos2d.x - n.RenderSize2d.x * 0.5f + 2, n.Pos2d.y - n.RenderSize2d.y * 0.5f + 2});
    EXPECT_TRUE(Near(At(*frame, corner), 0x20b0e0)) << "lane " << lane;
  }
  EXPECT_GT(In(0).RenderSize2d.x, In(12).RenderSize2d.x);  // lane 0's note is nearer
  // The long note's line, between its two parts.
  const Note& start = In(6, Note::NOTE_TYPE::LongStart);
  const Note& end = *start.LongNext;
  ASSERT_TRUE(start.IsView);
  const Vector2 mid = Field({start.Pos2d.x, (start.Pos2d.y + (end.IsView ? end.Pos2d.y : 300.0f)) * 0.5f});
  const Color32 line = At(*frame, mid);
  EXPECT_GT(line.b, 40) << "line pixel " << int(line.r) << "," << int(line.g) << "," << int(line.b);
  // The judgement word and its combo, the life gauge and the score box.
  EXPECT_TRUE(Near(At(*frame, Field({-75, 40 + 15})), 0x4060c0));
  EXPECT_EQ(renderer_->Judges[2].ComboNum->Value(), 42u);
  EXPECT_TRUE(Near(At(*frame, {-530, 296}), 0x40c060));
  EXPECT_TRUE(Near(At(*frame, {-195, 296 + 10}), 0x303848));
  EXPECT_EQ(renderer_->TopScore->Value(), 123456u);
  // The score's digits lie clear of the box with the word SCORE: the score
  // can be read.
  const engine::Transform* box = renderer_->TopScoreBase.gameObject->transform();
  const float boxRight = box->position().x + box->lossyScale().x / 2, boxLeft = box->position().x - box->lossyScale().x / 2;
  int shown = 0;
  for (int32_t i = 0; i < renderer_->TopScore->transform()->childCount(); ++i) {
    const engine::Transform* digit = renderer_->TopScore->transform()->GetChild(i);
    if (!digit->gameObject()->activeInHierarchy()) continue;
    ++shown;
    const float left = digit->position().x - digit->lossyScale().x / 2, right = digit->position().x + digit->lossyScale().x / 2;
    EXPECT_TRUE(left >= boxRight || right <= boxLeft)
        << "digit " << i << " at " << left << ".." << right << " over the box " << boxLeft << ".." << boxRight;
  }
  EXPECT_EQ(shown, 6);
  // The front card: tier 2 with three "Small_A" stars.
  EXPECT_EQ(renderer_->CardFront->Stars[2].sprite->spriteName(), "Small_A");
  EXPECT_TRUE(renderer_->CardFront->Stars[2].gameObject->activeSelf());
  EXPECT_FALSE(renderer_->CardFront->Stars[3].gameObject->activeSelf());
  // The held lane 2 is lit.
  EXPECT_TRUE(renderer_->TouchTracks[2].gameObject->activeSelf());
}

TEST_F(IngameScreenScreenshotTest, AFeverFrameShowsTheFeverLook) {
  renderer_->RenderFeverAndLifeGauge(2, 0.5f, false);
  for (int f = 0; f < 100; ++f) DrawFrame(240 + static_cast<float>(f) * 0.5f, true);
  auto frame = Shot("fever_frame.png");
  ASSERT_TRUE(frame);
  EXPECT_FALSE(renderer_->FeverFxs[2].IsFade());
  EXPECT_EQ(renderer_->FeverText.sprite->spriteName(), "rave_text_2");
  // Fever notes and the rave text; the backdrop tints the field's empty parts.
  const Note& n = In(6);
  ASSERT_TRUE(n.IsView);
  const Vector2 corner = Field({n.Pos2d.x - n.RenderSize2d.x * 0.5f + 2, n.Pos2d.y - n.RenderSize2d.y * 0.5f + 2});
  EXPECT_TRUE(Near(At(*frame, corner), 0xe040c0));
  EXPECT_TRUE(Near(At(*frame, {420 - 90, 290 - 20}), 0x903070));
  const Color32 backdrop = At(*frame, {300, 150});
  EXPECT_GT(backdrop.r, backdrop.g) << "fever backdrop";
  EXPECT_TRUE(renderer_->IsShowTopRaveBonus);
  // The look's particles fly as streaks, all in the particle sorter's one widget.
  ASSERT_TRUE(renderer_->FeverFxs[2].Particle);
  const int32_t alive = renderer_->FeverFxs[2].Particle->Count();
  EXPECT_GT(alive, 10);
  const auto* streaks = renderer_->ParticleBatchSorter->SpriteRenderOrder();
  ASSERT_NE(streaks, nullptr);
  EXPECT_GE(streaks->size(), static_cast<size_t>(alive));
  EXPECT_EQ(renderer_->ParticleBatchSorter->geometry().verts.size(), 4 * streaks->size());
  for (size_t i = 1; i < streaks->size(); ++i) EXPECT_LE((*streaks)[i - 1]->Order(), (*streaks)[i]->Order());
}

TEST_F(IngameScreenScreenshotTest, AFrameOfThePlayFieldAllocatesNothing) {
  renderer_->RenderFeverAndLifeGauge(2, 0.5f, false);  // a fade and gauge actions run
  // Judgements, bursts, guides, holds, the count-up, gauges and the shake.
  auto frame = [&](int f) {
    Note& n = In(f % 13);
    n.Judge = f % 4 == 0 ? Note::JUDGEMENT::Miss : Note::JUDGEMENT::SuperPerfect;
    renderer_->RenderJudgement(n, static_cast<uint32_t>(f), true);
    renderer_->RenderCoolbomb(n, true);
    renderer_->RenderNoteGuide(In((f + 3) % 13));
    renderer_->RenderLongCoolbomb(f % 2 == 0, 3, 9);
    renderer_->RenderTopView(5000 + 100 * f);
    renderer_->RenderFeverAndLifeGauge(2, 0.5f + 0.01f * static_cast<float>(f % 30), false);
    if (f % 10 == 0) renderer_->PlayMissShake();
    DrawFrame(276 + static_cast<float>(f % 30) * 0.5f, f % 3 == 0);
  };
  for (int f = 0; f < 60; ++f) frame(f);  // warm-up: every object has been shown once
  engine::test::AllocationCounter counter;
  for (int f = 60; f < 120; ++f) frame(f);
  EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
}  // namespace gn
