// The failed-play reports posted to "/add" over loopback: a report of the
// game's members in order and types is kept once; a wrong name, order, type,
// range, player or content type is refused and keeps nothing.

#include "devserver/fail_reports.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

#include "devserver/dev_server.h"
#include "devserver/player_state.h"

namespace gn::devserver {
namespace {

// Each test gets its own server and player, and posts through a real HTTP client, so routing and
// the content type check are exercised too.
class FailReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DevServerConfig config;
    config.passwordIterations = 1000;
    config.key = "0123456789abcdef0123456789ABCDEF";  // test key only
    server_ = std::make_unique<DevServer>(config);
    owner_ = server_->State().CreatePlayer().objectId;
    server_->Start();
  }
  void TearDown() override { server_->Stop(); }

  // Builds a valid report for the fixture's player, with the first occurrence of one piece
  // swapped. The piece must match the text exactly, spaces and line breaks included; if it is not
  // found, replace throws std::out_of_range.
  std::string Report(const std::string& replace = "", const std::string& with = "") const {
    std::string text = "{\n  \"owner\": " + std::to_string(owner_) +
                       ",\n  \"name\": \"GNP\",\n  \"musicID\": 101,\n  \"difficult\": 2,\n  \"deadTime\": 3,\n"
                       "  \"combo\": 40,\n  \"good\": 1,\n  \"miss\": 30,\n  \"perfect\": 20,\n  \"sPerfect\": 10,\n"
                       "  \"score\": 12345,\n  \"surrender\": 0,\n  \"env\": \"DEV\"\n}";
    if (!replace.empty()) text.replace(text.find(replace), replace.size(), with);
    return text;
  }
  int Post(const std::string& body, const char* type = "application/json") {
    httplib::Client client("127.0.0.1", server_->port());
    auto res = client.Post("/add", body, type);
    // No answer at all becomes -1, which no expected status equals, so a failed connection fails
    // the test.
    return res ? res->status : -1;
  }

  std::unique_ptr<DevServer> server_;
  int64_t owner_ = 0;
};

TEST_F(FailReportsTest, AReportOfTheGamesMembersIsKept) {
  ASSERT_EQ(Post(Report()), 200);
  // The row can be read directly here, because the handler inserts it before the answer is sent.
  ASSERT_EQ(server_->Reports().Count(), 1);
  const auto row = server_->Reports().Last();
  ASSERT_TRUE(row);
  EXPECT_EQ(row->owner, owner_);
  EXPECT_EQ(row->musicId, 101);
  EXPECT_EQ(row->deadTime, 3);
  EXPECT_EQ(row->score, 12345);
  EXPECT_EQ(row->surrender, 0);
  EXPECT_EQ(row->env, "DEV");
}

TEST_F(FailReportsTest, AnythingElseIsRefusedAndKeepsNothing) {
  // Each report below differs from a valid one in a single point. A missing or extra member fails
  // on the count, 12 or 14 against 13; the renamed one passes the count and fails on its name at
  // index 9; the swapped pair fails at index 6, where "good" is expected.
  const struct {
    const char* why;
    std::string body;
  } cases[] = {
      {"not JSON", "{"},
      {"an array", "[]"},
      {"a renamed member", Report("\"sPerfect\"", "\"superPerfect\"")},
      {"members out of order", Report("\"good\": 1,\n  \"miss\": 30", "\"miss\": 30,\n  \"good\": 1")},
      {"a missing member", Report(",\n  \"env\": \"DEV\"", "")},
      {"an extra member", Report("\n}", ",\n  \"token\": \"x\"\n}")},
      {"a text for a number", Report("\"combo\": 40", "\"combo\": \"40\"")},
      {"a number for a text", Report("\"env\": \"DEV\"", "\"env\": 5")},
      {"a fraction", Report("\"score\": 12345", "\"score\": 1.5")},
      {"a surrender flag other than 0 or 1", Report("\"surrender\": 0", "\"surrender\": 2")},
      {"a song code beyond 16 bits", Report("\"musicID\": 101", "\"musicID\": 40000")},
      {"another report name", Report("\"GNP\"", "\"XYZ\"")},
      {"an unknown player", Report("\"owner\": " + std::to_string(owner_), "\"owner\": 999999")},
  };
  for (const auto& c : cases) EXPECT_EQ(Post(c.body), 400) << c.why;
  // The body is valid here, so only the content type can cause the refusal.
  EXPECT_EQ(Post(Report(), "text/plain"), 415);
  // One count at the end covers all the refusals above: a row left by any of them would show.
  EXPECT_EQ(server_->Reports().Count(), 0);
}

}  // namespace
}  // namespace gn::devserver
