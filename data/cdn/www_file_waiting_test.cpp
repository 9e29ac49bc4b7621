#include "data/cdn/www_file_waiting.h"

#include <gtest/gtest.h>

#include "data/cdn/cdn_test_support.h"
#include "data/cdn/www_managed.h"
#include "engine/render/texture.h"

namespace gn {
namespace {

using W = WWWFile;

class WaitingTest : public cdntest::CdnTest {};

// A result on private data that the test finishes by hand.
W::ResultPtr Pending(uint32_t options) {
  W::ResultPtr r = W::LoadFrom_Ram_or_File_or_Location(W::TYPE::Bytes, "pending" + std::to_string(options),
                                                       std::nullopt, std::nullopt, std::nullopt,
                                                       options | W::OPTION_RAM_ONLY, W::ORDER::Default, nullptr);
  r->data()->IsDone = false;
  return r;
}

TEST_F(WaitingTest, ProgressIsTheMeanOfTheLoads) {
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
    group.Add(nullptr);
    EXPECT_EQ(group.Count(), 2);
    group.Start();
    EXPECT_TRUE(group.IsUpdating());
    EXPECT_EQ(group.DoneCount(), 1);
    EXPECT_FLOAT_EQ(group.Progress(), options != 0 ? 0.75f : 0.5f);
    running->data()->IsDone = true;
    ASSERT_TRUE(RunUntil([&] { return calls == 1; }));
    EXPECT_TRUE(group.IsDone());
    EXPECT_FALSE(group.IsUpdating());
    W::RemoveRamCacheAll();
  }
}

TEST_F(WaitingTest, EmptyGroupCallsBackAtOnceAndAClearedOneStillCallsBack) {
  WWWFileWaiting group;
  float seen = -1;
  group.SetCallback([&](WWWFileWaiting& g) { seen = g.Progress(); });
  group.Start();
  EXPECT_EQ(seen, 1.0f);

  seen = -1;
  W::ResultPtr running = Pending(0);
  group.Add(running);
  group.Start();
  group.Cancel();
  EXPECT_EQ(running->data()->Error, "Canceled");
  ASSERT_TRUE(RunUntil([&] { return seen >= 0; }));
  EXPECT_EQ(group.Count(), 0);
}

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
  const std::vector<uint8_t> small = engine::Texture(2, 2).EncodeToPNG();
  const std::vector<uint8_t> large = engine::Texture(6, 3).EncodeToPNG();
  Serve("first.i.bytes", std::string(small.begin(), small.end()));
  Serve("second.i.bytes", std::string(large.begin(), large.end()));
  auto widget = std::make_shared<FakeImage>();
  W::DownloadPath first(W::TYPE::Texture, Url("first.i.bytes"));
  W::DownloadPath second(W::TYPE::Texture, Url("second.i.bytes"));
  int handled = 0;
  auto onResult = [&](bool ok, const W::TexturePtr&) { handled += ok ? 1 : 100; };
  auto r1 = WWWManaged::SetCdnTexture(widget, &first, nullptr, onResult, true, true, nullptr);
  auto r2 = WWWManaged::SetCdnTexture(widget, &second, nullptr, onResult, true, true, nullptr);
  EXPECT_FALSE(widget->enabled);
  EXPECT_FALSE(r1->IsNotCanceled());
  ASSERT_TRUE(RunUntil([&] { return handled > 0; }));
  ASSERT_EQ(widget->shown.size(), 1u);
  EXPECT_EQ(widget->shown[0]->width(), 6);
  EXPECT_EQ(widget->size, std::make_pair(6, 3));
  EXPECT_TRUE(widget->enabled);
  EXPECT_EQ(handled, 1);
  EXPECT_FALSE(WWWManaged::IsHandling(widget.get()));

  // A failed load without a stand-in texture reports and leaves the widget off.
  W::DownloadPath missing(W::TYPE::Texture, Url("missing.i.bytes"));
  handled = 0;
  WWWManaged::SetCdnTexture(widget, &missing, nullptr, onResult, true, true, nullptr);
  ASSERT_TRUE(RunUntil([&] { return handled > 0; }));
  EXPECT_EQ(handled, 100);
  EXPECT_FALSE(widget->enabled);
}

}  // namespace
}  // namespace gn
