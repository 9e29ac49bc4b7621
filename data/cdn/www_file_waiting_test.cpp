/*
 * Drives the wait group with loads the test finishes by hand, and the widget loader with pictures
 * the fixture serves. Loads end while engine frames run, so the tests poll with RunUntil, or run a
 * fixed number of frames to show that a cancelled load stays silent. Answers given before the call
 * returns are checked without running a frame, and those calls are also measured for heap
 * allocations.
 */
#include "data/cdn/www_file_waiting.h"

#include <gtest/gtest.h>

#include "data/cdn/cdn_test_support.h"
#include "data/cdn/www_managed.h"
#include "engine/core/allocation_counter_impl.h"
#include "engine/render/texture.h"

namespace gn {
namespace {

using W = WWWFile;

class WaitingTest : public cdntest::CdnTest {};

// A result on private data that the test finishes by hand.
W::ResultPtr Pending(uint32_t options) {
  // The options are part of the name, so the two loads of one round have different names, pending0
  // and pending128 when options is 0, and ending one leaves the other running.
  W::ResultPtr r = W::LoadFrom_Ram_or_File_or_Location(W::TYPE::Bytes, "pending" + std::to_string(options),
                                                       std::nullopt, std::nullopt, std::nullopt,
                                                       options | W::OPTION_RAM_ONLY, W::ORDER::Default, nullptr);
  // Whatever state the load call left, the result counts as running until the test sets this flag.
  r->data()->IsDone = false;
  return r;
}

TEST_F(WaitingTest, ProgressIsTheMeanOfTheLoads) {
  // The same steps run with and without a published progress, as only the first lets a running
  // load count for a part.
  for (uint32_t options : {W::OPTION_PROGRESS, 0u}) {
    WWWFileWaiting group;
    int calls = 0;
    group.SetCallback([&](WWWFileWaiting&) { ++calls; });
    W::ResultPtr running = Pending(options);
    running->data()->Progress = 0.5f;
    W::ResultPtr ended = Pending(options | 128);
    ended->data()->IsDone = true;
    group.Add(running);
    group.Add(ended);
    // A null result must not count: Count stays 2, and the mean below is still taken over two
    // loads.
    group.Add(nullptr);
    EXPECT_EQ(group.Count(), 2);
    group.Start();
    EXPECT_TRUE(group.IsUpdating());
    EXPECT_EQ(group.DoneCount(), 1);
    // With published progress the mean is (0.5 + 1) / 2 = 0.75; without it the running load counts
    // 0, giving (0 + 1) / 2 = 0.5.
    EXPECT_FLOAT_EQ(group.Progress(), options != 0 ? 0.75f : 0.5f);
    running->data()->IsDone = true;
    // Setting the flag calls nobody; the group notices the end while frames run.
    ASSERT_TRUE(RunUntil([&] { return calls == 1; }));
    EXPECT_TRUE(group.IsDone());
    EXPECT_FALSE(group.IsUpdating());
    W::RemoveRamCacheAll();
  }
}

TEST_F(WaitingTest, EmptyGroupCallsBackAtOnceAndAClearedOneStillCallsBack) {
  WWWFileWaiting group;
  // No progress is negative, so -1 means that the callback has not run yet.
  float seen = -1;
  group.SetCallback([&](WWWFileWaiting& g) { seen = g.Progress(); });
  group.Start();
  // An empty group reports full progress, and does so inside Start, before any frame has run.
  EXPECT_EQ(seen, 1.0f);

  seen = -1;
  W::ResultPtr running = Pending(0);
  group.Add(running);
  group.Start();
  // Cancel both cancels the load and empties the group, yet the task begun by Start still owes its
  // one callback, which arrives in a later frame.
  group.Cancel();
  EXPECT_EQ(running->data()->Error, "Canceled");
  ASSERT_TRUE(RunUntil([&] { return seen >= 0; }));
  EXPECT_EQ(group.Count(), 0);
}

// Records what the loader does to a widget. It starts enabled, so a test can see the loader switch
// it off while a load is on its way.
class FakeImage : public ICdnTextureTarget {
 public:
  bool IsDestroyed() const override { return false; }
  void SetTexture(const W::TexturePtr& texture) override { shown.push_back(texture); }
  void SetNativeSize(int width, int height) override { size = {width, height}; }
  void SetEnabled(bool on) override { enabled = on; }
  void SetLocalZ(float) override {}
  std::vector<W::TexturePtr> shown;
  std::pair<int, int> size{0, 0};
  bool enabled = true;
};

TEST_F(WaitingTest, ASecondTextureForOneWidgetCancelsTheFirst) {
  // The two pictures differ in size, so the width of the shown texture tells which load reached
  // the widget.
  const std::vector<uint8_t> small = engine::Texture(2, 2).EncodeToPNG();
  const std::vector<uint8_t> large = engine::Texture(6, 3).EncodeToPNG();
  Serve("first.i.bytes", std::string(small.begin(), small.end()));
  Serve("second.i.bytes", std::string(large.begin(), large.end()));
  auto widget = std::make_shared<FakeImage>();
  W::DownloadPath first(W::TYPE::Texture, Url("first.i.bytes"));
  W::DownloadPath second(W::TYPE::Texture, Url("second.i.bytes"));
  int handled = 0;
  // A success adds 1 and a failure 100, so one sum gives both counts: 1 is a single success, 100 a
  // single failure.
  auto onResult = [&](bool ok, const W::TexturePtr&) { handled += ok ? 1 : 100; };
  auto r1 = WWWManaged::SetCdnTexture(widget, &first, nullptr, onResult, true, true, nullptr);
  // The widget's address is the key, so this call cancels the load behind r1 before starting its
  // own.
  auto r2 = WWWManaged::SetCdnTexture(widget, &second, nullptr, onResult, true, true, nullptr);
  EXPECT_FALSE(widget->enabled);
  EXPECT_FALSE(r1->IsNotCanceled());
  ASSERT_TRUE(RunUntil([&] { return handled > 0; }));
  ASSERT_EQ(widget->shown.size(), 1u);
  EXPECT_EQ(widget->shown[0]->width(), 6);
  EXPECT_EQ(widget->size, std::make_pair(6, 3));
  EXPECT_TRUE(widget->enabled);
  EXPECT_EQ(handled, 1);
  // The load's entry is erased after its callback returns, so a finished load leaves nothing
  // behind for the widget.
  EXPECT_FALSE(WWWManaged::IsHandling(widget.get()));

  // A failed load without a stand-in texture reports and leaves the widget off.
  W::DownloadPath missing(W::TYPE::Texture, Url("missing.i.bytes"));
  handled = 0;
  WWWManaged::SetCdnTexture(widget, &missing, nullptr, onResult, true, true, nullptr);
  ASSERT_TRUE(RunUntil([&] { return handled > 0; }));
  EXPECT_EQ(handled, 100);
  EXPECT_FALSE(widget->enabled);
}

// The first widget's load fills the memory cache; the second widget then asks for the same picture
// while it waits for another one.
TEST_F(WaitingTest, APictureInMemoryIsShownAtOnceWithoutAllocating) {
  const std::vector<uint8_t> png = engine::Texture(4, 2).EncodeToPNG();
  Serve("album.i.bytes", std::string(png.begin(), png.end()));
  Serve("slow.i.bytes", std::string(png.begin(), png.end()));
  W::DownloadPath album(W::TYPE::Texture, Url("album.i.bytes"));
  W::DownloadPath slow(W::TYPE::Texture, Url("slow.i.bytes"));
  auto first = std::make_shared<FakeImage>();
  int handled = 0;
  WWWManaged::SetCdnTexture(first, &album, nullptr, [&](bool ok, const W::TexturePtr&) { handled += ok ? 1 : 0; }, true, true,
                            nullptr);
  ASSERT_TRUE(RunUntil([&] { return handled == 1; }));
  ASSERT_EQ(Requests("album.i.bytes"), 1);

  // A second widget, with a load of another picture still on its way: the
  // cached picture replaces it before the call returns, the earlier load is
  // cancelled, the cache entry is not held on, and nothing is allocated.
  auto second = std::make_shared<FakeImage>();
  // With room reserved, recording the texture does not allocate inside the measured call.
  second->shown.reserve(4);  // the fake's own record of what it was shown
  W::ResultPtr pending = WWWManaged::SetCdnTexture(second, &slow, nullptr, nullptr, true, true, nullptr);
  ASSERT_TRUE(pending);
  // The function object is built before measuring starts. It captures one reference, which common
  // standard libraries store in place, so passing it by value needs no heap.
  const WWWManaged::HandleResult count = [&](bool ok, const W::TexturePtr&) { handled += ok ? 10 : 100; };
  const int32_t held = W::GetRamCacheRefCount(Url("album.i.bytes"));
  W::ResultPtr hit;
  int64_t allocations = -1;
  {
    engine::test::AllocationCounter counter;
    hit = WWWManaged::SetCdnTexture(second, &album, nullptr, count, true, true, nullptr);
    // The count is read straight after the call, before the test macros can add allocations of
    // their own.
    allocations = counter.Count();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_FALSE(hit);
  EXPECT_FALSE(pending->IsNotCanceled());
  EXPECT_FALSE(WWWManaged::IsHandling(second.get()));
  ASSERT_EQ(second->shown.size(), 1u);
  // Both widgets share one texture object; the picture was not decoded a second time.
  EXPECT_EQ(second->shown[0], first->shown[0]);
  EXPECT_EQ(second->size, std::make_pair(4, 2));
  EXPECT_TRUE(second->enabled);
  // The first widget's success gave 1 and the cached one adds 10; a failure would have made it
  // 101.
  EXPECT_EQ(handled, 11);
  EXPECT_EQ(W::GetRamCacheRefCount(Url("album.i.bytes")), held);
  // Gives the slow load time to arrive, had its cancelling not worked.
  engine_->RunFrames(50);
  EXPECT_EQ(second->shown.size(), 1u);  // the cancelled load never shows
  EXPECT_EQ(Requests("album.i.bytes"), 1);
}

TEST_F(WaitingTest, NoPathFailsAtOnceWithTheStandInAndCancelsTheLoadBefore) {
  const std::vector<uint8_t> png = engine::Texture(4, 2).EncodeToPNG();
  Serve("slow.i.bytes", std::string(png.begin(), png.end()));
  W::DownloadPath slow(W::TYPE::Texture, Url("slow.i.bytes"));
  auto standIn = std::make_shared<engine::Texture>(3, 3);
  auto widget = std::make_shared<FakeImage>();
  widget->shown.reserve(4);
  std::vector<int> answers;
  // Like the widget's own record, this list gets its room beforehand, so noting an answer is not
  // counted as an allocation.
  answers.reserve(4);
  const WWWManaged::HandleResult note = [&](bool ok, const W::TexturePtr&) { answers.push_back(ok ? 1 : 0); };
  W::ResultPtr pending = WWWManaged::SetCdnTexture(widget, &slow, nullptr, note, true, true, nullptr);
  ASSERT_TRUE(pending);
  W::ResultPtr none;
  int64_t allocations = -1;
  {
    engine::test::AllocationCounter counter;
    none = WWWManaged::SetCdnTexture(widget, nullptr, standIn, note, true, true, nullptr);
    allocations = counter.Count();
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_FALSE(none);
  EXPECT_FALSE(pending->IsNotCanceled());
  ASSERT_EQ(widget->shown.size(), 1u);
  EXPECT_EQ(widget->shown[0], standIn);
  EXPECT_EQ(widget->size, std::make_pair(3, 3));
  EXPECT_TRUE(widget->enabled);
  // Without a stand-in the failure is only reported, and the widget stays off.
  EXPECT_FALSE(WWWManaged::SetCdnTexture(widget, nullptr, nullptr, note, true, true, nullptr));
  EXPECT_EQ(answers, (std::vector<int>{1, 0}));
  EXPECT_FALSE(widget->enabled);
  engine_->RunFrames(50);
  EXPECT_EQ(widget->shown.size(), 1u) << "the cancelled load never shows";
}

}  // namespace
}  // namespace gn
