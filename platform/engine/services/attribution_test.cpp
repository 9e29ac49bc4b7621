// The desktop attribution recorder: the start and each event recorded on the
// machine by label, never a token.

#include "engine/services/attribution.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/device/test_support.h"

namespace engine {
namespace {

TEST(DesktopAttributionTest, RecordsTheStartAndEventsByLabelWithoutTokens) {
  devtest::TempFolder folder;
  DesktopAttribution attribution(folder.Path());
  attribution.Start({"apptok3n0001", "production", true, "suppress"});
  attribution.TrackEvent("evt0k1", "Start");
  attribution.Flush();
  const std::string text = devtest::ReadFile(attribution.FilePath());
  EXPECT_EQ(text, "#start\tenvironment=production\tlogLevel=suppress\tappToken=set\nevent\tStart\n");
  EXPECT_EQ(text.find("apptok3n0001"), std::string::npos);
  EXPECT_EQ(text.find("evt0k1"), std::string::npos);
}

}  // namespace
}  // namespace engine
