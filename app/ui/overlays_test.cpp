/*
 * Tests what covers the screen: fades and toasts stepped on a manual clock, and the bezel bars and
 * frames picked by the screen ratio. The fade and toast tests start an overlay through its static
 * call, step a number of frames worked out from its length, then compare colour, active flag and
 * callback count. The bezel tests change the global screen size and build a fresh bezel for it.
 * Overlay instances, time scale and screen size are shared by the whole process, so tests put back
 * what they change.
 */
#include <gtest/gtest.h>

#include "app/ui/bezel.h"
#include "app/ui/fade.h"
#include "app/ui/kit/screen_helper.h"
#include "app/ui/kit/screen_helper_test_support.h"
#include "app/ui/popup_test_support.h"
#include "app/ui/toast.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace gn {
namespace {

namespace ui = engine::ui;

// A fade and a toast made in code, run at 60 frames a second on the manual
// clock (so 15 frames are 0.25 s).
class OverlayTest : public ui_test::PersistentUiTest {
 protected:
  // The static calls go through Instance() while the tests read the parts made here, so these
  // overlays have to be the ones Instance() returns.
  void SetUp() override {
    PersistentUiTest::SetUp();
    engine::GameObject* f = engine::GameObject::Create("Fade");
    ui::SetPlace(*f, ui::Place::Fill());
    fill = ui::MakeImage(*f, "Fill", ui::Place::Fill(), ui::Look::Of(engine::Color::white()));
    f->AddComponent<Fade>()->fill = fill;
    engine::GameObject* t = engine::GameObject::Create("Toast");
    ui::SetPlace(*t, ui::Place::Fill());
    auto* toast = t->AddComponent<Toast>();
    toast->background = ui::MakeImage(*t, "Back", ui::Place::Fill(), ui::Look::Of(engine::Color::white()));
    toast->label = ui::MakeText(*t, "Label", ui::Place::Fill(), {}, "");
  }
  void TearDown() override {
    // A test may end with a fade still covering and holding a callback to its locals. Close drops
    // both before the persistent UI goes.
    Fade::Close();
    PersistentUiTest::TearDown();
  }
  engine::Image* fill = nullptr;
};

TEST(FadeWithoutOverlayTest, CallsBackAtOnce) {
  // Without an overlay there are no frames to wait for, so the callback has to come inside the
  // call, whatever the length. One Out and one In make 2.
  ASSERT_EQ(Fade::Instance(), nullptr);
  int done = 0;
  Fade::Out(engine::Color{0, 0, 0, 1}, 0.5f, [&] { ++done; });
  Fade::In(engine::Color{0, 0, 0, 1}, 0.5f, [&] { ++done; });
  Fade::Out(engine::Color{0, 0, 0, 1}, 0.5f);  // no callback: nothing to call
  EXPECT_EQ(done, 2);
}

TEST_F(OverlayTest, FadeOutCoversInHalfASecondAndStaysUntilClose) {
  ui_test::LockRecorder lock(Fade::SCREEN_LOCK);
  int calls = 0;
  // The 0.1 alpha of the colour does not limit the fade: alpha still reaches 1, while the red of
  // 0.2 is taken over. The last argument becomes the fill's local z.
  Fade::Out(engine::Color(0.2f, 0.3f, 0.4f, 0.1f), 0.5f, [&] { ++calls; }, -100);
  EXPECT_FLOAT_EQ(fill->transform()->localPosition().z, -100);
  // 15 frames are 0.25 s, half of the length, hence an alpha near 0.5. The 20 after that bring it
  // to 0.58 s, past the end.
  Frame(15);
  EXPECT_NEAR(fill->color().a, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(fill->color().r, 0.2f);
  Frame(20);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(fill->color().a, 1);
  EXPECT_TRUE(Fade::IsActive());
  EXPECT_EQ(lock.values, std::vector<bool>{true});
  Fade::Close();
  EXPECT_EQ(lock.values, (std::vector<bool>{true, false}));
  // The lock is released inside Close, but the object stays active for one more frame and goes off
  // on the second.
  Frame();
  EXPECT_TRUE(Fade::Instance()->gameObject()->activeSelf());
  Frame();
  EXPECT_FALSE(Fade::Instance()->gameObject()->activeSelf());
  EXPECT_EQ(calls, 1);
}

TEST_F(OverlayTest, FadeInOfZeroCompletesAtOnceAndCloseDropsTheCallback) {
  int calls = 0;
  Fade::In(engine::Color::black(), 0, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Fade::IsActive());
  // Adding 10 makes a stray call show up as 11, apart from a repeat of the first callback.
  Fade::Out(engine::Color::black(), 1, [&] { calls += 10; });
  Frame(10);
  Fade::Close();
  // 90 frames in all are 1.5 s, well past the 1 s length, so an unchanged count proves that the
  // callback was dropped and not just late.
  Frame(80);
  EXPECT_EQ(calls, 1);
}

// A fade-out started from a fade-in's callback is not undone by the fade-in's
// own close: it runs to its end, calls back and stays covering.
TEST_F(OverlayTest, AFadeOutChainedFromAFadeInRunsToItsEndAndCallsBack) {
  // Length 0 is tried as well because that fade-out has no frames of its own to run after the
  // fade-in's callback.
  for (float outLength : {0.5f, 0.0f}) {
    std::vector<std::string> calls;
    Fade::In(engine::Color::black(), 0.25f, [&] {
      calls.push_back("in");
      Fade::Out(engine::Color::black(), outLength, [&] { calls.push_back("out"); });
    });
    // 16 frames are just past the 0.25 s fade-in. Only the first entry is compared, since the
    // zero-length fade-out may have called back by now.
    Frame(16);
    EXPECT_EQ(calls.front(), "in") << outLength;
    EXPECT_TRUE(Fade::IsActive()) << outLength;
    Frame(40);
    EXPECT_EQ(calls, (std::vector<std::string>{"in", "out"})) << outLength;
    EXPECT_TRUE(Fade::IsActive()) << outLength;
    EXPECT_FLOAT_EQ(fill->color().a, 1) << outLength;
    // A close switches the object off on the second frame, so three frames would reveal one left
    // over from the fade-in.
    Frame(3);
    EXPECT_TRUE(Fade::Instance()->gameObject()->activeSelf()) << "still covering " << outLength;
    Fade::Close();
    Frame(3);
  }
}

TEST_F(OverlayTest, ToastShowsItsTimeThenFadesAndCallsBackOnce) {
  int calls = 0;
  Toast::Active("Saved", true, Toast::ShowTime, [&] { ++calls; });
  EXPECT_TRUE(Toast::IsActive());
  EXPECT_EQ(Toast::Instance()->label->text(), "Saved");
  Frame(179);  // just under 3 s
  EXPECT_FALSE(Toast::Instance()->IsFading());
  // 181 frames are 3.02 s, just past the show time, so the toast has begun to fade.
  Frame(2);
  EXPECT_TRUE(Toast::Instance()->IsFading());
  // Ten frames into the fade nothing has been called, and four more end it: the callback marks the
  // end of the fade, not its start.
  Frame(10);
  EXPECT_EQ(calls, 0);
  Frame(4);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Toast::IsActive());
}

TEST_F(OverlayTest, ATapFadesOnlyATouchableToastAndASecondToastReplacesTheFirst) {
  std::vector<int> calls;
  Toast::Active("one", false, 3, [&] { calls.push_back(1); });
  Frame(60);
  Toast::Instance()->OnPointerUp();
  EXPECT_FALSE(Toast::Instance()->IsFading());
  // Replacing the first toast also drops its callback, which is why the list ends as 2 alone.
  Toast::Active("two", true, 3, [&] { calls.push_back(2); });
  Frame(60);
  Toast::Instance()->OnPointerUp();
  EXPECT_TRUE(Toast::Instance()->IsFading());
  // The tap came after 1 s of 3, so a callback within 14 frames can only come from the early fade.
  Frame(14);
  EXPECT_EQ(calls, std::vector<int>{2});
}

// A paused game (time scale 0) still fades and ends its toasts.
TEST_F(OverlayTest, FadeAndToastRunInUnscaledTime) {
  engine::Time::SetTimeScale(0);
  int fades = 0, toasts = 0;
  Fade::In(engine::Color::black(), 0.25f, [&] { ++fades; });
  Toast::Active("paused", true, 0.1f, [&] { ++toasts; });
  // 40 frames are 0.67 s of unscaled time, enough for the 0.25 s fade and for the toast's 0.1 s
  // with its own fade-out.
  Frame(40);
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(fades, 1);
  EXPECT_EQ(toasts, 1);
}

// The persistent UI carries a fade and a toast of its own.
class PersistentOverlayTest : public ui_test::PersistentUiTest {};

TEST_F(PersistentOverlayTest, ThePersistentUiHasAFadeAndAToast) {
  ASSERT_NE(Fade::Instance(), nullptr);
  ASSERT_NE(Toast::Instance(), nullptr);
  EXPECT_FALSE(Fade::Instance()->gameObject()->activeSelf());
  int calls = 0;
  Fade::In(engine::Color::black(), 0.1f, [&] { ++calls; });
  EXPECT_TRUE(Fade::Instance()->gameObject()->activeSelf());
  // The 0.1 s fade takes six frames and the switch-off two more, so ten cover both.
  Frame(10);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Fade::Instance()->gameObject()->activeSelf());
  Toast::Active("hello", true, 0.1f, [&] { ++calls; });
  EXPECT_TRUE(Toast::IsActive());
  Frame(30);
  EXPECT_EQ(calls, 2);
}

TEST(BezelLayout, SideOrTopBarsByTheScreenRatio) {
  // At height 640 a 2:1 screen is 1280 wide, which leaves (1280 - 1136) / 2 = 72 on each side,
  // plus 4. The maximum is the full height plus 4.
  const auto wide = Bezel::Compute({1136, 640}, {2000, 1000});  // 2:1 on 16:9
  EXPECT_TRUE(wide.useLeft && wide.useRight);
  EXPECT_FALSE(wide.useTop || wide.useBottom);
  EXPECT_EQ(wide.bezelMinSize, static_cast<int32_t>(640 * (2.0f - 1136.0f / 640) * 0.5f + 4));
  EXPECT_EQ(wide.bezelMaxSize, 644);
  // At width 1136 a 4:3 screen is 852 high, which leaves (852 - 640) / 2 = 106 above and below,
  // plus 4.
  const auto tall = Bezel::Compute({1136, 640}, {1024, 768});  // 4:3
  EXPECT_TRUE(tall.useTop && tall.useBottom);
  EXPECT_FALSE(tall.useLeft || tall.useRight);
  EXPECT_EQ(tall.bezelMinSize, static_cast<int32_t>(1136 * (0.75f - 640.0f / 1136) * 0.5f + 4));
  EXPECT_EQ(tall.bezelMaxSize, 1140);
  // At the design ratio the gap is 0, yet the size is 10 and not the 4 the sum would give.
  EXPECT_EQ(Bezel::Compute({1136, 640}, {1136, 640}).bezelMinSize, 10);
}

// A bezel with its four bars and four frames on a screen of the given size.
class BezelTest : public ::testing::Test {
 protected:
  void TearDown() override {
    engine::Screen::SetResolution(oldWidth_, oldHeight_, false);
    Ext::Quarn3D::ScreenHelperTestAccess::ForgetScreenRatio();
  }
  Bezel* Make(int32_t width, int32_t height, bool allSides = true) {
    // The size has to be set and the remembered ratio forgotten before the bezel wakes, or it
    // would be laid out for the previous screen.
    engine::Screen::SetResolution(width, height, false);
    Ext::Quarn3D::ScreenHelperTestAccess::ForgetScreenRatio();
    auto* go = engine::GameObject::Create("Bezel");
    go->SetActive(false);  // the parts first, then the creation hook
    auto* bezel = go->AddComponent<Bezel>();
    bezel->screenSize = engine::Rect(-568, -320, 1136, 640);
    bezel->useLeft = bezel->useRight = bezel->useBottom = true;
    bezel->useTop = allSides;
    auto bar = [&](const char* name) {
      return engine::ui::MakeImage(*go, name, engine::ui::Place::Fill(), engine::ui::Look::Of(engine::Color::black()));
    };
    bezel->left = bar("Left");
    bezel->top = bar("Top");
    bezel->right = bar("Right");
    bezel->bottom = bar("Bottom");
    for (auto* frame : {&bezel->ratio3v2, &bezel->ratio4v3, &bezel->ratio16v10, &bezel->ratioSide})
      *frame = engine::GameObject::Create("Frame", go->transform());
    go->SetActive(true);
    return bezel;
  }
  engine::ManualEngine engine_;
  // Read while the fixture is built, before Make changes the screen, so TearDown can restore them.
  int32_t oldWidth_ = engine::Screen::Width(), oldHeight_ = engine::Screen::Height();
};

TEST_F(BezelTest, WithoutBarsTheFrameOfTheRatioClassIsShown) {
  struct Row {
    int32_t width, height;
    int frame;  // index into 3:2, 4:3, 16:10, side; -1 none (the bars stay)
  } rows[] = {{1500, 1000, 0}, {1024, 768, 1}, {1280, 800, 2}, {2000, 1000, 3}, {2340, 1080, 3}, {1136, 640, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
    Bezel* bezel = Make(row.width, row.height);
    ASSERT_EQ(Bezel::Instance(), bezel);
    // Compares width / height with 1136 / 640 by cross-multiplying, which keeps it in whole
    // numbers. 1280x800 gives 819200 against 908800, so it is not wide; 1136x640 is equal and
    // counts as not wide too.
    const bool wide = row.width * 640 > row.height * 1136;
    EXPECT_EQ(bezel->left->gameObject()->activeSelf(), wide);  // created with bars
    bezel->CheckBezelImage(false);
    const engine::GameObject* frames[] = {bezel->ratio3v2.get(), bezel->ratio4v3.get(), bezel->ratio16v10.get(),
                                          bezel->ratioSide.get()};
    for (int i = 0; i < 4; ++i) {
      if (row.frame < 0) break;
      EXPECT_EQ(frames[i]->activeSelf(), i == row.frame) << i;
    }
    EXPECT_EQ(bezel->left->gameObject()->activeSelf(), row.frame < 0 && wide);
    // Only the last row gets here with its bars kept, and as it is not wide it is the top bar that
    // stays on.
    EXPECT_EQ(bezel->top->gameObject()->activeSelf(), row.frame < 0 && !wide);
    // Destroyed at once, without a frame in between, so the next row starts with no earlier bezel.
    engine::Object::DestroyImmediate(bezel->gameObject());
  }
}

// The authored side flags stay as they are: a side left out never shows.
TEST_F(BezelTest, TheAuthoredSidesAreKept) {
  Bezel* bezel = Make(1024, 768, false);  // 4:3 calls for top and bottom
  EXPECT_FALSE(bezel->useTop);
  EXPECT_TRUE(bezel->useLeft && bezel->useRight && bezel->useBottom);
  EXPECT_FALSE(bezel->top->gameObject()->activeSelf());
  // The bottom bar shows alone: the top was left out by its flag, and left and right are allowed
  // but not called for at 4:3.
  EXPECT_TRUE(bezel->bottom->gameObject()->activeSelf());
  EXPECT_FALSE(bezel->left->gameObject()->activeSelf());
}

}  // namespace
}  // namespace gn
