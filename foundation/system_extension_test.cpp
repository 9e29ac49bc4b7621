/*
 * Checks the random sources, the two kinds of stream and the for-each helper through their public
 * calls. The random tests share the process-wide generators, so they either assert bounds that
 * hold for whatever was drawn before, or reseed first to compare exact sequences.
 */
#include "foundation/system_extension.h"

#include <gtest/gtest.h>

#include <atomic>
#include <list>
#include <set>
#include <thread>

#include "foundation/errors.h"

namespace gn::Ext {
namespace {

TEST(SystemExtensionTest, RandomRangeBounds) {
  EXPECT_EQ(SystemExtension::RandomRange(3, 3), 3);
  EXPECT_THROW(SystemExtension::RandomRange(4, 3), ArgumentError);
  std::set<int32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    EXPECT_EQ(SystemExtension::RandomRange(0, 1), 0);
    const int32_t v = SystemExtension::RandomRange(-2, 3);
    EXPECT_TRUE(v >= -2 && v < 3) << v;
    seen.insert(v);
    const double d = SystemExtension::RandomValue();
    EXPECT_TRUE(d >= 0.0 && d < 1.0) << d;
  }
  // The five values are -2 to 2. With 2000 draws the chance that one never turns up is about 5 *
  // 0.8^2000, so a clock seed does not make this flaky.
  EXPECT_EQ(seen.size(), 5u);
  // The widest range neither overflows nor reaches its upper end.
  const int32_t wide = SystemExtension::RandomRange(INT32_MIN, INT32_MAX);
  EXPECT_LT(wide, INT32_MAX);
}

TEST(SystemExtensionTest, SeedsRepeatSequences) {
  // The generic lambda takes the seed and range functions as arguments, so the same steps run on
  // either generator. Reseeding inside it makes each call start from the same state.
  auto draw = [](auto seed, auto range) {
    seed(42);
    std::vector<int32_t> out;
    for (int i = 0; i < 8; ++i) out.push_back(range(0, 1000));
    return out;
  };
  const auto a = draw(SystemExtension::RandomSeed, SystemExtension::RandomRange);
  EXPECT_EQ(a, draw(SystemExtension::RandomSeed, SystemExtension::RandomRange));
  // Holds across the two sources because both use the same engine type, widen the seed alike and
  // draw through the same helper.
  EXPECT_EQ(a, draw(SystemExtension::RandomSeedSafe, SystemExtension::RandomRangeSafe));
}

TEST(SystemExtensionTest, SafeSourceServesManyThreads) {
  std::vector<std::thread> threads;
  // The workers only count misses; the expectation itself runs on the main thread once they have
  // all been joined.
  std::atomic<int> outOfRange{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        const int32_t v = SystemExtension::RandomRangeSafe(10, 20);
        if (v < 10 || v >= 20 || SystemExtension::RandomValueSafe() >= 1.0) ++outOfRange;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(outOfRange.load(), 0);
}

TEST(SystemExtensionTest, Streams) {
  MemoryStream text = SystemExtension::ToStream(std::string_view("\xC3\xA9"));
  EXPECT_EQ(text.ToArray(), (std::vector<uint8_t>{0xC3, 0xA9}));
  EXPECT_EQ(text.Position(), 0u);
  EXPECT_EQ(text.ReadByte(), 0xC3);
  // Position 2 is the end of the two-byte text, so the write appends and the length becomes 2 + 2
  // = 4.
  text.SetPosition(2);
  const uint8_t more[] = {1, 2};
  text.Write(more, 2);  // a stream made from text grows
  EXPECT_EQ(text.Length(), 4u);

  MemoryStream bytes = SystemExtension::ToStream(std::vector<uint8_t>{1, 2, 3});
  uint8_t buffer[8] = {};
  // Asking for 8 bytes yields the 3 that exist and leaves the position at the end, which is why
  // the next ReadByte gives -1.
  EXPECT_EQ(bytes.Read(buffer, 8), 3u);
  EXPECT_EQ(buffer[2], 3);
  EXPECT_EQ(bytes.ReadByte(), -1);
  bytes.SetPosition(1);
  bytes.Write(more, 2);  // overwriting within its length is fine
  EXPECT_EQ(bytes.ToArray(), (std::vector<uint8_t>{1, 1, 2}));
  // The previous write covered indices 1 and 2 and left the position at 3, the fixed length, so
  // even one more byte would need growth.
  EXPECT_THROW(bytes.Write(more, 1), NotSupportedError);  // growing a fixed stream is not
}

TEST(SystemExtensionTest, ForEachActionVisitsInOrder) {
  std::string seen;
  SystemExtension::ForEachAction(std::list<char>{'a', 'b', 'c'}, [&](char c) { seen.push_back(c); });
  EXPECT_EQ(seen, "abc");
}

}  // namespace
}  // namespace gn::Ext
