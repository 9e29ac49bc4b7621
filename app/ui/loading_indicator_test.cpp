/*
 * Drives the app's busy spinner frame by frame and checks when it shows, what it announces and how
 * its emblem row is built. Requests go in through the static calls, Frame() lets the updates run,
 * and the state is read back from the one shared instance. Time is counted in frames, so an
 * expected moment follows from the number of frames stepped. The picture test at the end uses a
 * fixture with a served CDN file and waits on a condition instead, since a load has no fixed
 * length in frames.
 */
#include "app/ui/loading_indicator.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/ui/popup_test_support.h"
#include "data/cdn/cdn_test_support.h"
#include "data/cdn/download_path.h"
#include "engine/render/texture.h"
#include "engine/ui/animation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace gn {
namespace {

using ui_test::LockRecorder;
using Values = std::vector<bool>;

class LoadingIndicatorTest : public ui_test::PersistentUiTest {
 protected:
  // Built with the fixture, before a test body raises anything. Tests compare the whole list, so a
  // repeated announcement fails just as a missing one does.
  LockRecorder lock{LoadingIndicator::SCREEN_LOCK};
};

TEST_F(LoadingIndicatorTest, OneCompleteEndsAnyNumberOfRequestsOnTheSecondLateUpdate) {
  LoadingIndicator::Active();
  LoadingIndicator::Active();
  LoadingIndicator::Active();
  EXPECT_TRUE(LoadingIndicator::IsActive());
  Frame();
  // The three requests set the same flag, so this single end clears it. One frame later the
  // spinner is still up; the second frame hides it and announces false.
  LoadingIndicator::Complete();
  Frame();
  EXPECT_TRUE(LoadingIndicator::IsActive());
  Frame();
  EXPECT_FALSE(LoadingIndicator::IsActive());
  EXPECT_EQ(lock.values, (Values{true, false}));
  LoadingIndicator::Complete();  // without a request: nothing
  Frame(3);
  EXPECT_EQ(lock.values, (Values{true, false}));
}

TEST_F(LoadingIndicatorTest, ARequestRightAfterTheEndKeepsItOnWithoutASecondAnnouncement) {
  LoadingIndicator::Active();
  Frame();
  LoadingIndicator::Complete();
  Frame();
  // One of the two late updates before the hide has passed. The five frames that follow show that
  // the hide was cancelled and not merely put off.
  LoadingIndicator::Active();
  Frame(5);
  EXPECT_TRUE(LoadingIndicator::IsActive());
  EXPECT_EQ(lock.values, (Values{true}));
}

TEST_F(LoadingIndicatorTest, ChannelTwoHoldsItUp) {
  LoadingIndicator::ActiveTwo();
  LoadingIndicator::Active();
  Frame();
  // Channel two is still on, so even four frames, twice what a hide takes, leave the spinner up.
  LoadingIndicator::Complete();
  Frame(4);
  EXPECT_TRUE(LoadingIndicator::IsActive());
  EXPECT_TRUE(LoadingIndicator::IsTwo());
  // The two late updates are counted from this end, not from channel one's earlier one.
  LoadingIndicator::CompleteTwo();
  Frame();
  EXPECT_TRUE(LoadingIndicator::IsActive());
  Frame();
  EXPECT_FALSE(LoadingIndicator::IsActive());
  EXPECT_EQ(lock.values, (Values{true, false}));
}

TEST_F(LoadingIndicatorTest, ASmoothRequestWaitsThenFadesIn) {
  using R = LoadingIndicator::RENDER;
  LoadingIndicator::ActiveWithSmooth();
  LoadingIndicator* li = LoadingIndicator::Instance();
  ASSERT_NE(li, nullptr);
  Frame(20);  // 1/3 s of game time at 60 frames a second
  EXPECT_EQ(li->RenderState(), R::Wait);
  EXPECT_FLOAT_EQ(li->CircleAlpha(), 0);
  // 40 frames are 0.67 s: past the default wait of 0.5 s and a third of the way into the 0.5 s
  // fade, so the alpha lies strictly between 0 and 1.
  Frame(20);
  EXPECT_EQ(li->RenderState(), R::FadeIn);
  EXPECT_GT(li->CircleAlpha(), 0);
  EXPECT_LT(li->CircleAlpha(), 1);
  // 70 frames are 1.17 s, past the wait and the fade together (1 s).
  Frame(30);
  EXPECT_EQ(li->RenderState(), R::Render);
  EXPECT_FLOAT_EQ(li->CircleAlpha(), 1);
}

TEST_F(LoadingIndicatorTest, TheEmblemRowGetsOneSlotPerEmblem) {
  LoadingIndicator* li = LoadingIndicator::Instance();
  auto* base = engine::GameObject::Create("Slot", li->transform());
  base->transform()->SetLocalPosition({0, -90, 0});
  auto* picture = engine::GameObject::Create("Image", base->transform());
  picture->AddComponent<engine::RawImage>();
  picture->AddComponent<engine::CanvasGroup>();
  li->cacheBase = base;
  auto* kept = engine::Object::Instantiate(base, li->transform());
  kept->SetName("lic_0");
  // The length of the list sets the number of slots, even when its entries are null. With nothing
  // to download, a few frames are enough.
  CoroutineTaskManager::AddTask(LoadingIndicator::OnLoadEmblems(nullptr, {nullptr, nullptr, nullptr}));
  Frame(5);
  ASSERT_EQ(li->emblems.size(), 3u);
  EXPECT_EQ(li->emblems[0].e.gameObject.get(), kept);  // an existing slot is reused
  EXPECT_EQ(li->emblems[2].e.gameObject->name(), "lic_2");
  // A slot made from the base keeps the base's local position.
  EXPECT_EQ(li->emblems[2].e.gameObject->transform()->localPosition(), engine::Vector3(0, -90, 0));
  EXPECT_NE(li->emblems[1].c.get(), nullptr);
  EXPECT_FALSE(base->activeSelf());
}

// The emblems light up one after the other, each for its animation's length;
// with the low graphics quality setting none lights up.
TEST_F(LoadingIndicatorTest, EmblemsTakeTurnsUnlessTheGraphicsQualityIsLow) {
  LoadingIndicator* li = LoadingIndicator::Instance();
  for (int i = 0; i < 2; ++i) {
    auto* slot = engine::GameObject::Create("lic_" + std::to_string(i), li->transform());
    auto* anim = slot->AddComponent<engine::Animation>();
    anim->SetPlayAutomatically(false);
    // 0.25 s are 15 frames, so the 22 frames stepped below pass one turn but not a second one
    // (30).
    anim->AddClip(std::make_shared<engine::AnimationClip>("glow", 0.25f));
    slot->SetActive(false);
  }
  li->CollectEmblems();
  for (bool low : {false, true}) {
    LoadingIndicator::IsLowQuality = [low] { return low; };
    LoadingIndicator::Active();
    Frame(2);
    // Either slot may hold the first turn; the test does not depend on which.
    const bool first = li->emblems[0].e.gameObject->activeSelf() || li->emblems[1].e.gameObject->activeSelf();
    EXPECT_EQ(first, !low) << low;
    Frame(20);  // past one animation: the other slot has its turn
    int lit = 0;
    for (auto& unit : li->emblems) lit += unit.e.gameObject->activeSelf() ? 1 : 0;
    EXPECT_EQ(lit, low ? 0 : 1) << low;
    LoadingIndicator::Complete();
    Frame(3);
    for (auto& unit : li->emblems) EXPECT_FALSE(unit.e.gameObject->activeSelf()) << low;
  }
  // The hook is static and would carry the last pass's low setting into later tests.
  LoadingIndicator::IsLowQuality = nullptr;
}

// The persistent UI beside the stand-in CDN.
class LoadingIndicatorCdnTest : public cdntest::CdnTest {
 protected:
  void SetUp() override {
    cdntest::CdnTest::SetUp();
    RegisterPopupTemplates();
    CreatePersistentUI();
  }
  void TearDown() override {
    // Popups live in static state, so they are purged while the fixture's base is still set up.
    Popup::Purge();
    cdntest::CdnTest::TearDown();
  }
};

TEST_F(LoadingIndicatorCdnTest, EmblemPicturesArriveInTheirSlots) {
  const std::vector<uint8_t> png = engine::Texture(4, 2).EncodeToPNG();
  Serve("emblem.i.bytes", std::string(png.begin(), png.end()));
  LoadingIndicator* li = LoadingIndicator::Instance();
  ASSERT_NE(li, nullptr);
  auto* base = engine::GameObject::Create("Slot", li->transform());
  engine::GameObject::Create("Image", base->transform())->AddComponent<engine::RawImage>();
  li->cacheBase = base;
  // The task gets only a pointer to this path, so the local has to outlive the load awaited below.
  WWWFile::DownloadPath path(WWWFile::TYPE::Texture, Url("emblem.i.bytes"));
  CoroutineTaskManager::AddTask(LoadingIndicator::OnLoadEmblems(nullptr, {&path}));
  ASSERT_TRUE(RunUntil([&] { return li->emblems.size() == 1; }));
  auto* raw = li->emblems[0].e.gameObject->transform()->Find("Image")->gameObject()->GetComponent<engine::RawImage>();
  ASSERT_NE(raw->texture(), nullptr) << "the picture reached its slot";
  EXPECT_EQ(raw->texture()->width(), 4);
}

}  // namespace
}  // namespace gn
