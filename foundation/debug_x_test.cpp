#include "foundation/debug_x.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/log/logger.h"

namespace gn::Ext {
namespace {

TEST(DebugX, RecordsCarryTheTagAndTheFormattedText) {
  std::vector<std::pair<std::string, engine::LogType>> records;
  auto id = engine::Logger::AddListener(
      [&](const std::string& text, const std::string&, engine::LogType type) { records.emplace_back(text, type); });
  DebugX::LogWarning("{0} of {1}", 2, "three");
  DebugX::LogError("plain {0}");
  engine::Logger::RemoveListener(id);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].first, "VINTRE: 2 of three");
  EXPECT_EQ(records[0].second, engine::LogType::Warning);
  EXPECT_EQ(records[1].first, "VINTRE: plain {0}");
  EXPECT_EQ(records[1].second, engine::LogType::Error);
}

}  // namespace
}  // namespace gn::Ext
