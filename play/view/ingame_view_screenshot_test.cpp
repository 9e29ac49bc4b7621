// The play view's own run drawn headless on the real play screen: song 101's
// sample chart played on the song's clock with scripted fingers, and the
// frame read back at two moments (mid-play, and while a long note is held).
// Each is probed at the objects' places and written as a PNG
// (GN_SCREENSHOT_DIR, else the test's temporary folder).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/ui/fade.h"
#include "app/ui/wait.h"
#include "content/tool/media_writer.h"
#include "native/audio/bgm_player.h"
#include "native/native_test_support.h"
#include "platform/engine/core/random.h"
#include "platform/engine/device/folders.h"
#include "platform/engine/device/preferences.h"
#include "platform/engine/core/test_support.h"
#include "platform/engine/render/render_device.h"
#include "platform/engine/render/render_pipeline.h"
#include "platform/engine/render/virtual_display.h"
#include "play/loading/ingame_note_rules.h"
#include "play/render/ingame_renderer.h"
#include "play/render/render_test_support.h"
#include "play/session/game_control.h"
#include "play/view/ingame_view_component.h"
#include "play/view/play_view_test_support.h"

namespace gn {
namespace {

using engine::Color32;
using engine::Vector2;
using J = Note::JUDGEMENT;
using STATE = IngameView::STATE;
using TW = TuneWeaveCS;

constexpr uint32_t kBackground = 0x182838;

class IngameViewScreenshotTest : public render_test::PlayScreenWorld {
 protected:
  void SetUp() override {
    PlayScreenWorld::SetUp();
    engine::Folders::SetFolders((folder_ / "data").string());
    GameControl::Open();
    test::StartRealAudio();
    engine::NullAudioDevice().SetAutoPump(false);
    engine::Random::InitState(7);
    BgmPlayer::SetIsEffectSound(true);
    engine::GameObject::Create("Fade")->AddComponent<Fade>();
    engine::GameObject::Create("Wait")->AddComponent<Wait>();
    IngameView::IsLogin = true;
    view_ = std::make_shared<IngameView>();
    view_->Renderer = renderer_;
    playtest::LayOutLanes(*view_, *renderer_->Perspective2dSetting);
    view_->Difficult = IngameView::DIFFICULT_MODE::Hard;
    component_ = renderer_->gameObject()->AddComponent<IngameViewComponent>();
  }
  void TearDown() override {
    component_->View.reset();
    view_->Unload();
    view_.reset();
    IngameView::IsLogin = false;
    TW::CleanUp();
    GameControl::Close();
    engine::Preferences::DeleteAll();
    engine::Preferences::Close();
    engine::Folders::UseDefaultFolders();
    PlayScreenWorld::TearDown();
  }

  std::string DataFile(const std::string& name) const {
    return (std::filesystem::path(engine::Folders::DataPath()) / name).string();
  }
  // Song 101's 13-key sample chart with a song as long as it.
  bool LoadSong101() {
    constexpr int32_t code = 101;
    const double bpm = content::SongBpm(code);
    const int32_t beats = content::SongBeats(code);
    const auto bytes =
        content::MakePlayChart(bpm, beats, *content::FindKeyMode(13), 12, std::to_string(code) + ".a.bytes", false);
    std::filesystem::create_directories(engine::Folders::DataPath());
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
  float ChartSec() const { return view_->Sequencer ? view_->Sequencer->Sec() : 0; }
  void Frame() {
    playtest::InjectScript(*view_, script_, next_, ChartSec(), 1.0f / 60);
    RunFrames(1);
    engine::NullAudioDevice().Pump();
    TW::Update(1.0f / 60);
  }
  // Plays on until the chart's second reaches `sec` (or the play stops).
  void PlayUntil(float sec) {
    for (int32_t i = 0; i < 60 * 120 && view_->State != STATE::Ending && ChartSec() < sec; ++i) Frame();
  }

  std::shared_ptr<engine::Texture> Shot(const std::string& name) {
    auto frame = engine::RenderPipeline::device()->ReadPixels();
    const char* dir = std::getenv("GN_SCREENSHOT_DIR");
    const std::filesystem::path out = dir ? std::filesystem::path(dir) : folder_;
    std::filesystem::create_directories(out);
    EXPECT_TRUE(frame && frame->SavePNG((out / name).string()));
    return frame;
  }
  static Color32 At(const engine::Texture& frame, Vector2 p) {
    return frame.GetPixel(kWidth / 2 + static_cast<int>(p.x), kHeight / 2 + static_cast<int>(p.y));
  }
  static bool Near(Color32 a, uint32_t rgb, int tolerance = 12) {
    auto close = [&](uint8_t c, uint32_t want) {
      return std::abs(static_cast<int>(c) - static_cast<int>(want)) <= tolerance;
    };
    return close(a.r, rgb >> 16 & 255) && close(a.g, rgb >> 8 & 255) && close(a.b, rgb & 255);
  }
  // Kit position of a point of the field (the miss shake may move it).
  Vector2 Field(Vector2 p) const {
    const engine::Vector3 o = renderer_->MissShakeAnimTrans->localPosition();
    return {p.x + o.x, p.y + o.y};
  }
  // The tap notes drawn this frame that are well on their way down, away
  // from the judgement word and combo that draw over the field's middle.
  std::vector<const Note*> FallingTaps() const {
    std::vector<const Note*> taps;
    for (const Note* n : view_->RenderNoteBuffer) {
      const bool underText = std::abs(n->Pos2d.x) < 130 && n->Pos2d.y > -80 && n->Pos2d.y < 90;
      if (n->NoteType == Note::NOTE_TYPE::Default && !n->IsSpecial() && !n->IsJudged() && n->Pos01 > 0.6f &&
          n->Pos01 < 0.95f && !underText)
        taps.push_back(n);
    }
    return taps;
  }
  // The colour of a drawn note's lower left corner: a tap's colour of the
  // normal or the fever look.
  void ExpectTapDrawn(const engine::Texture& frame, const Note& n) const {
    const Vector2 corner =
        Field({n.Pos2d.x - n.RenderSize2d.x * 0.5f + 2, n.Pos2d.y - n.RenderSize2d.y * 0.5f + 2});
    const Color32 c = At(frame, corner);
    EXPECT_TRUE(Near(c, 0x20b0e0) || Near(c, 0xe040c0))
        << "note " << n.Id << " lane " << n.ChannelId << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }

  // Counts the lit lane highlights, each of which must be under a finger,
  // lifted this frame, or fading out from a lift; a lane left alone is dark.
  int LitLanes() const {
    using TS = IngameView::TrackInfo::TRACK_STATE;
    int lit = 0;
    for (size_t i = 0; i < renderer_->TouchTracks.size(); ++i) {
      const auto& track = renderer_->TouchTracks[i];
      if (!track.gameObject->activeSelf()) continue;
      ++lit;
      const TS state = view_->TrackInfos[i].State;
      EXPECT_TRUE((state != TS::Idle && state != TS::None) || track.widget->alpha() < 1)
          << "lane " << i << " lit at alpha " << track.widget->alpha() << " with no finger";
    }
    return lit;
  }

  // Plays song 101 and checks frames of it: mid-play, then (unless
  // `midPlayOnly`) during a long note and in fever. The PNGs are named after
  // `prefix`.
  void PlayAndCheckTheFrames(const std::string& prefix, bool midPlayOnly = false);

  IngameViewComponent* component_ = nullptr;
  std::shared_ptr<IngameView> view_;
  std::vector<playtest::ScriptedTouch> script_;
  size_t next_ = 0;
};

void IngameViewScreenshotTest::PlayAndCheckTheFrames(const std::string& prefix, bool midPlayOnly) {
  ASSERT_TRUE(LoadSong101());
  // The song's picture: binding it switches the background on.
  auto picture = std::make_shared<engine::Texture>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) picture->SetPixel(x, y, {0x18, 0x28, 0x38, 255});
  picture->Apply();
  ASSERT_FALSE(renderer_->BG->gameObject()->activeSelf());
  renderer_->BindBackground(picture);
  EXPECT_TRUE(renderer_->BG->gameObject()->activeSelf());

  script_ = playtest::ScriptEveryNote(*view_);
  // Mid-play: just after a tap a third of the way through; then a long note
  // that starts after it, 0.3 s into its hold.
  const float length = view_->Notes.back()->SecCali;
  const Note* tap = nullptr;
  const Note* hold = nullptr;
  for (const auto& n : view_->Notes) {
    if (!n->IsPlayNote) continue;
    if (!tap && n->NoteType == Note::NOTE_TYPE::Default && n->SecCali > length / 3) tap = n.get();
    if (tap && !hold && n->IsLongStart() && n->SecCali > tap->SecCali + 1) {
      const Note* last = n.get();
      while (last->LongNext) last = last->LongNext;
      if (last->SecCali - n->SecCali >= 0.8f) hold = n.get();
    }
  }
  ASSERT_TRUE(tap && hold);

  Frame();
  for (int32_t i = 0; i < 400 && view_->State != STATE::Running; ++i) Frame();
  ASSERT_EQ(view_->State, STATE::Running);

  // ---- mid-play ----
  PlayUntil(tap->SecCali + 0.05f);
  ASSERT_EQ(view_->State, STATE::Running);
  ASSERT_EQ(tap->Judge, J::SuperPerfect);
  auto frame = Shot(prefix + "_mid.png");
  // Only the lanes played just now are lit, not the whole fan.
  EXPECT_LT(LitLanes(), 13);
  // Notes falling on the lane fan, smaller the farther up.
  const auto taps = FallingTaps();
  ASSERT_FALSE(taps.empty());
  for (const Note* n : taps) ExpectTapDrawn(*frame, *n);
  // The judgement word and the combo the view counts.
  ASSERT_TRUE(renderer_->Judges[3].Text.gameObject->activeSelf());
  EXPECT_EQ(renderer_->Judges[3].ComboNum->Value(), view_->ComboCount);
  EXPECT_GT(view_->ComboCount, 10u);
  EXPECT_TRUE(Near(At(*frame, Field({-75, 40 + 15})), 0xc04090));
  // One draw for notes and lines: every visible note and line is a quad of
  // the sorter's one widget.
  int drawnNotes = 0, drawnLines = 0;
  for (auto* item : DrawList()) (item->Count() == 3 ? drawnLines : drawnNotes) += 1;
  EXPECT_GE(drawnNotes, static_cast<int>(taps.size()));
  EXPECT_EQ(renderer_->NoteBatchSorter->geometry().verts.size(),
            static_cast<size_t>(4 * (drawnNotes + 3 * drawnLines)));
  // The gauge bar on the top left is drawn filled from its start (the rave
  // look's light fill by now), not the dark screen behind it.
  const Color32 gauge = At(*frame, {-530, 296});
  EXPECT_GT(gauge.r + gauge.g, 300) << "gauge pixel " << int(gauge.r) << "," << int(gauge.g) << "," << int(gauge.b);
  // The score on top counts up toward the view's score.
  EXPECT_GT(renderer_->TopScore->Value(), 0u);
  EXPECT_LE(renderer_->TopScore->Value(), static_cast<uint32_t>(view_->Score->CurrentScore()));
  // The score box and the song's background outside the field.
  EXPECT_TRUE(Near(At(*frame, {-90, 296 + 10}), 0x303848));
  EXPECT_TRUE(Near(At(*frame, {-520, 100}), kBackground, 6));
  EXPECT_TRUE(Near(At(*frame, {-218, 316}), kBackground, 6));
  if (midPlayOnly) return;

  // ---- during a long note ----
  // The frames on the way, warmed up, allocate nothing: the view's walk, the
  // drawing calls and the screen's fill and draw.
  int64_t allocations = 0;
  int32_t frames = 0;
  for (; frames < 60 * 120 && view_->State == STATE::Running && ChartSec() < hold->SecCali + 0.3f; ++frames) {
    playtest::InjectScript(*view_, script_, next_, ChartSec(), 1.0f / 60);
    {
      engine::test::AllocationCounter counter;
      RunFrames(1);
      allocations += counter.Count();
    }
    engine::NullAudioDevice().Pump();
    TW::Update(1.0f / 60);
  }
  EXPECT_GT(frames, 60);
  EXPECT_EQ(allocations, 0) << "over " << frames << " frames";
  ASSERT_EQ(view_->State, STATE::Running);
  frame = Shot(prefix + "_long.png");
  ASSERT_TRUE(frame);
  ASSERT_EQ(hold->Judge, J::SuperPerfect);
  ASSERT_TRUE(hold->LongInfo);
  EXPECT_FALSE(hold->LongInfo->IsMiss);
  const int32_t lane = hold->LongInfo->Touch ? hold->LongInfo->Touch->ChannelId() : -1;
  ASSERT_GE(lane, 0);
  // The held lane is lit and bursting, and the judgement line glows.
  EXPECT_TRUE(renderer_->TouchTracks[static_cast<size_t>(lane)].gameObject->activeSelf());
  EXPECT_LT(LitLanes(), 13);
  EXPECT_TRUE(renderer_->NoteCoolbombs[static_cast<size_t>(lane)].gameObject->activeSelf());
  EXPECT_TRUE(renderer_->TargetBarAnimObj.gameObject->activeSelf());
  EXPECT_TRUE(Near(At(*frame, Field({300, -250})), 0xffa040));
  // The long line runs up from the held part toward the next one.
  // (Parts that share a tick, a slide, have no line between them.)
  const Note* part = hold->LongInfo->Current ? hold->LongInfo->Current : hold;
  while (part->LongNext && part->LongNext->Tick == part->Tick) part = part->LongNext;
  ASSERT_TRUE(part->IsView && part->LongNext);
  const Note& next = *part->LongNext;
  const Vector2 a = part->Pos2d;
  const Vector2 b = next.IsView ? next.Pos2d : renderer_->Perspective2dSetting->TopPos;
  // A held part past the judgement line has its line drawn from the line up.
  const float bottom = renderer_->Perspective2dSetting->Bottom;
  const float from = a.y < bottom && b.y > a.y ? (bottom - a.y) / (b.y - a.y) : 0;
  const Vector2 start{a.x + (b.x - a.x) * from, a.y + (b.y - a.y) * from};
  const Color32 line = At(*frame, Field({start.x + (b.x - start.x) * 0.5f, start.y + (b.y - start.y) * 0.5f}));
  EXPECT_GT(line.b, 60) << "line pixel " << int(line.r) << "," << int(line.g) << "," << int(line.b) << " part " << part->Id << " at " << a.x << "," << a.y << " tick " << part->Tick << " next " << next.Id << " at " << b.x << "," << b.y << " tick " << next.Tick << " view " << next.IsView;
  for (const Note* n : FallingTaps()) ExpectTapDrawn(*frame, *n);
  // Nothing missed so far.
  EXPECT_EQ(view_->JudgementCount[static_cast<size_t>(J::Miss)], 0);

  // ---- in fever ----
  // Every note hit fills the fever gauge; a second after the look changes
  // its fade-in is over.
  for (int32_t i = 0; i < 60 * 120 && view_->State == STATE::Running && IngameView::CurrentFeverState < IngameView::FEVER::Fever; ++i)
    Frame();
  ASSERT_GE(IngameView::CurrentFeverState, IngameView::FEVER::Fever);
  PlayUntil(ChartSec() + 1.6f);
  ASSERT_EQ(view_->State, STATE::Running);
  frame = Shot(prefix + "_fever.png");
  ASSERT_TRUE(frame);
  const auto feverTaps = FallingTaps();
  ASSERT_FALSE(feverTaps.empty());
  for (const Note* n : feverTaps) {
    const Vector2 corner = Field({n->Pos2d.x - n->RenderSize2d.x * 0.5f + 2, n->Pos2d.y - n->RenderSize2d.y * 0.5f + 2});
    const Color32 c = At(*frame, corner);
    EXPECT_TRUE(Near(c, 0xe040c0)) << "fever note " << n->Id << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
  EXPECT_TRUE(Near(At(*frame, {420 - 90, 290 - 20}), 0x903070));  // the rave text
  EXPECT_EQ(view_->JudgementCount[static_cast<size_t>(J::Miss)], 0);
}

TEST_F(IngameViewScreenshotTest, ThePlayViewsOwnRunDrawsItsFramesMidPlayDuringALongNoteAndInFever) {
  PlayAndCheckTheFrames("play_view");
}

// The same run drawn in a real window, on the machine's display or on a
// virtual X server when there is none; skipped when neither can be had. A
// window draws every frame, so the run stops at its mid-play frame.
class IngameViewWindowTest : public IngameViewScreenshotTest {
 protected:
  void SetUp() override {
    IngameViewScreenshotTest::SetUp();
    const char* existing = std::getenv("DISPLAY");
    if (existing == nullptr || *existing == '\0') {
      if (!xvfb_.Start(std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24"))
        GTEST_SKIP() << "no display and no Xvfb to start one";
      setenv("DISPLAY", xvfb_.display().c_str(), 1);
    }
    // SDL's own software renderer in the window: no GL driver needed.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    std::string error;
    auto window = engine::RenderDevice::CreateWindow("play view", kWidth, kHeight, &error);
    if (!window) GTEST_SKIP() << "no window: " << error;
    engine::RenderPipeline::SetDevice(std::move(window));
  }
  void TearDown() override {
    IngameViewScreenshotTest::TearDown();  // closes the window first
    if (!xvfb_.display().empty()) unsetenv("DISPLAY");
    xvfb_.Stop();
  }
  engine::test::VirtualDisplay xvfb_;
};

TEST_F(IngameViewWindowTest, ThePlayViewsOwnRunDrawsTheSameFramesInAWindow) {
  ASSERT_TRUE(engine::RenderPipeline::device()->isWindow());
  PlayAndCheckTheFrames("play_view_window", true);
}

}  // namespace
}  // namespace gn
