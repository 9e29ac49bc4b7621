// The link router's command table: "gn" links run the commands of its table
// by host in any case, an unknown command or another scheme reports Cancel,
// and every link's callback is called exactly once.

#include "services/uri_execute_control.h"

#include <gtest/gtest.h>

#include <vector>

namespace gn {
namespace {

using Result = UriExecuteControl::URI_RESULT;

TEST(UriExecuteControlTest, RunsTheCommandsOfItsTableAndCancelsTheRest) {
  struct Row {
    const char* uri;
    Result result;
  };
  const Row rows[] = {
      {"gn://postbox", Result::Ok},          {"gn://MessageList?x=1", Result::Ok},
      {"gn://popupstore", Result::Ok},       {"gn://store?type=diamond", Result::Ok},
      {"gn://popupbanner?id=3", Result::Ok}, {"gn://unknown", Result::Cancel},
      {"ftp://host/file", Result::Cancel},   {"javascript:alert(1)", Result::Cancel},
      {"not a link", Result::Cancel},
  };
  for (const Row& row : rows) {
    std::vector<Result> heard;
    UriExecuteControl::OpenUri(row.uri, false, [&heard](Result r) { heard.push_back(r); });
    EXPECT_EQ(heard, std::vector<Result>{row.result}) << row.uri;
  }
  EXPECT_TRUE(UriExecuteControl::IsKnownCommand("LeagueTip"));
  EXPECT_FALSE(UriExecuteControl::IsKnownCommand("quit"));
}

}  // namespace
}  // namespace gn
