#include "play/view/ingame_auto_sync.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace gn {
namespace {

// Each marker's measurement; none for an invalid one (a miss or beyond 0.2 s).
IngameAutoSync Measured(const std::vector<std::optional<float>>& offsets) {
  IngameAutoSync sync;
  for (size_t i = 0; i < offsets.size(); ++i) {
    if (offsets[i]) {
      sync.SyncNotes[i].PlayTimingAppear(*offsets[i]);
    } else {
      sync.SyncNotes[i].SetInvalid();
    }
  }
  sync.CalculateTotalSyncSec();
  return sync;
}

TEST(IngameAutoSyncTest, TheOffsetIgnoresUpToTwoOutliersAndNeedsATightSpread) {
  struct Case {
    const char* name;
    std::vector<std::optional<float>> offsets;
    bool succeed;
    float total;
  };
  const Case cases[] = {
      {"two outliers dropped", {-0.15f, 0.03f, 0.04f, 0.05f, 0.06f, 0.07f, 0.08f, 0.19f}, true, 0.055f},
      {"two camps 0.2 apart", {-0.1f, -0.1f, -0.1f, -0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, false, 0},
      {"three invalid", {0.05f, 0.05f, 0.05f, 0.05f, 0.05f, std::nullopt, std::nullopt, std::nullopt}, false, 0},
      {"two invalid count as 0", {0.06f, 0.06f, 0.06f, 0.06f, 0.06f, 0.06f, std::nullopt, std::nullopt}, true, 0.06f},
      {"all on time", {0, 0, 0, 0, 0, 0, 0, 0}, true, 0},
      {"clamped late", {0.19f, 0.19f, 0.19f, 0.19f, 0.19f, 0.19f, 0.19f, 0.19f}, true, 0.19f},
      // Fewer markers measured than the chart has notes: the missing ones are invalid.
      {"five measured of eight", {0.05f, 0.05f, 0.05f, 0.05f, 0.05f}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const IngameAutoSync sync = Measured(c.offsets);
    EXPECT_EQ(sync.IsAutoSyncSucceed, c.succeed);
    EXPECT_NEAR(sync.TotalSyncSec, c.total, 1e-4f);
    EXPECT_LE(std::abs(sync.TotalSyncSec), IngameAutoSync::kOffsetMax);
  }
}

TEST(IngameAutoSyncTest, AnInvalidMarkerKeepsItsLastOffsetInTheSort) {
  IngameAutoSync sync;
  for (auto& n : sync.SyncNotes) n.PlayTimingAppear(0.05f);
  sync.SyncNotes[0].PlayTimingAppear(-0.18f);
  sync.SyncNotes[0].SetInvalid();  // a later miss: the -0.18 still takes part
  sync.CalculateTotalSyncSec();
  ASSERT_EQ(sync.SortedSyncNotes.size(), 8u);
  EXPECT_EQ(sync.SortedSyncNotes.front(), &sync.SyncNotes[0]);
  EXPECT_TRUE(sync.IsAutoSyncSucceed);
  EXPECT_NEAR(sync.TotalSyncSec, 0.05f, 1e-4f);
}

TEST(IngameAutoSyncTest, TheTimingLabelCutsTowardZero) {
  struct Case {
    float d;
    bool negative;
    int32_t whole, hundredths;
  };
  const Case cases[] = {{0.057f, false, 0, 5}, {-0.199f, true, 0, 19}, {1.25f, false, 1, 25}, {-0.0f, false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    IngameAutoSync::SyncNote n;
    n.PlayTimingAppear(c.d);
    EXPECT_EQ(n.TimingNegative, c.negative);
    EXPECT_EQ(n.TimingWhole, c.whole);
    EXPECT_EQ(n.TimingHundredths, c.hundredths);
    EXPECT_TRUE(n.IsValid && n.IsTimingAppear);
    EXPECT_EQ(n.DeltaSec, c.d);
  }
}

}  // namespace
}  // namespace gn
