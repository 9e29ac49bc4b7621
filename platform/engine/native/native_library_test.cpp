/*
 * Exercises the loader's two failure cases, a missing library and a missing entry point, and the
 * fallback to the normal loader search.
 */
#include "engine/native/native_library.h"

#include <gtest/gtest.h>

namespace {

TEST(NativeLibraryTest, MissingLibraryIsNotSupported) {
  engine::NativeLibrary library("gn_no_such_library");
  // Load() remembers that it tried, so the calls below reuse this failure without searching again.
  EXPECT_FALSE(library.Load());
  EXPECT_EQ(library.Find("anything"), nullptr);
  engine::NativeEntry<int()> entry(library, "anything");
  EXPECT_FALSE(entry.IsSupported());
  try {
    entry();
    FAIL() << "expected NativeNotSupported";
  } catch (const engine::NativeNotSupported& e) {
    EXPECT_EQ(e.Library(), "gn_no_such_library");
    EXPECT_EQ(e.Entry(), "anything");
  }
}

TEST(NativeLibraryTest, SystemSearchAndMissingEntry) {
  // Not beside the executable, so the normal search finds it.
  engine::NativeLibrary zlib("z");
  ASSERT_TRUE(zlib.Load());
  engine::NativeEntry<const char*()> version(zlib, "zlibVersion");
  ASSERT_TRUE(version.IsSupported());
  EXPECT_NE(version(), nullptr);
  // The library is loaded here, so the failure comes from the symbol lookup alone.
  engine::NativeEntry<int()> missing(zlib, "gn_not_an_entry");
  EXPECT_FALSE(missing.IsSupported());
  EXPECT_THROW(missing(), engine::NativeNotSupported);
}

}  // namespace
