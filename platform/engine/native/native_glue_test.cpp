/*
 * Binds the native libraries through the glue, then opens them again by name and reads values back
 * through their own entry points. This shows that the engine's clock and the bundle version code
 * really arrived, not just that the bind calls returned success.
 */
#include "engine/native/native_glue.h"

#include <gtest/gtest.h>

#include "engine/native/native_library.h"
#include "engine/time/clock.h"

namespace {

// The glue reaches every library beside the executable, and each then runs on
// the engine's clock.
TEST(NativeGlueTest, BindsEveryLibraryToTheEngine) {
  engine::Clock::UseManual(true);
  engine::NativeGlueOptions options;
  options.bundleIdentifier = "com.example.glintnova";
  options.bundleVersionCode = 7;
  auto bound = engine::BindNativeLibraries(options);
  EXPECT_TRUE(bound.tuneweave);
  EXPECT_TRUE(bound.qsv);
  EXPECT_TRUE(bound.linkport);
  EXPECT_TRUE(bound.gnnative);

  // This is a second handle beside the glue's own. dlopen gives the library already mapped, so the
  // clock bound above is visible through it.
  engine::NativeLibrary qsv("qsv");
  engine::NativeEntry<uint64_t()> qsvTime(qsv, "qsv_platform_time_ms");
  engine::NativeLibrary tuneweave("tuneweave");
  engine::NativeEntry<uint64_t()> tnwvTime(tuneweave, "tnwv_time_ms");
  engine::Clock::Advance(1'234'000);
  auto now = static_cast<uint64_t>(engine::Clock::NowMillis());
  EXPECT_EQ(qsvTime(), now);
  EXPECT_EQ(tnwvTime(), now);

  engine::NativeLibrary linkport("linkport");
  engine::NativeEntry<int32_t()> open(linkport, "lnkp_open");
  engine::NativeEntry<int32_t(int32_t, int32_t*)> geti(linkport, "lnkp_geti");
  engine::NativeEntry<int32_t(int32_t, uint64_t*)> getul(linkport, "lnkp_getul");
  open();
  int32_t code = 0;
  EXPECT_EQ(geti(3, &code), 0);
  // The 7 set in bundleVersionCode comes back through the bridge.
  EXPECT_EQ(code, 7);
  uint64_t ms = 0;
  EXPECT_EQ(getul(0, &ms), 0);
  EXPECT_EQ(ms, now);
}

}  // namespace
