// The launch-link reward on the stand-in server: a key of the content's
// table gives its mails once per account; a repeat answers -6009 and an
// unknown key -6006, both changing nothing.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "QRSTUVWXYZABCDEF";

// Runs a DevServer in the test process over its own content folder. Take sends a sealed command
// through HandleGame and gives back the answer's code, while Count reads the server's database
// directly, so a test can compare what was answered with what was stored.
class UrlRewardRows : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs at the same time out of each other's folder.
    root_ = std::filesystem::temp_directory_path() / ("gn_url_rewards_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "content" / "server");
    // A copy, because one test overwrites the file and the sample must stay as it is.
    std::filesystem::copy_file(std::filesystem::path(GN_CONTENT_DATA_DIR) / ".." / "server" / "url_rewards.json",
                               root_ / "content" / "server" / "url_rewards.json");
    DevServerConfig config;
    config.passwordIterations = 1000;
    config.key = kKey;
    // With plain answers Take can parse the reply body as JSON directly.
    config.encryptAnswers = false;
    config.contentFolder = (root_ / "content").string();
    server_ = std::make_unique<DevServer>(config);
    me_ = server_->State().CreatePlayer();
    other_ = server_->State().CreatePlayer();
  }
  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(root_);
  }
  int Take(const PlayerRow& who, const std::string& key) {
    // Quotes and backslashes are escaped so that the key stays one JSON string; control characters
    // are not handled, and the keys used here have none.
    const std::string quoted = [&] {
      std::string out = "\"";
      for (char c : key) out += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
      return out + "\"";
    }();
    const std::string envelope = R"({"class":"KelmaCmd","method":"takeURLSchemeReward","params":[)" +
                                 std::to_string(who.objectId) + ",\"" + who.accessToken + "\"," + quoted + "]}";
    DevServer::Reply reply = server_->HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(reply.body.c_str());
    EXPECT_TRUE(doc.IsObject()) << reply.body;
    // 0 is none of the codes the tests expect, so an unreadable reply also fails the caller's
    // comparison.
    return doc.IsObject() ? doc["code"].GetInt() : 0;
  }
  int64_t Count(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(server_->State().db(), sql.c_str(), -1, &stmt, nullptr);
    sqlite3_step(stmt);
    const int64_t n = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
  }
  int64_t Mails(const PlayerRow& who) {
    return Count("SELECT COUNT(*) FROM mail WHERE object_id = " + std::to_string(who.objectId));
  }

  std::filesystem::path root_;
  std::unique_ptr<DevServer> server_;
  PlayerRow me_, other_;
};

TEST_F(UrlRewardRows, TheSampleKeyGivesOneMailOfAHundredDiamondsOncePerAccount) {
  ASSERT_EQ(Take(me_, "diamond100"), 1000);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM mail WHERE provide_item = 9 AND quantity = 100 AND object_id = " +
                  std::to_string(me_.objectId)),
            1);
  EXPECT_EQ(Take(me_, "diamond100"), -6009);
  // The claim was stored under the lowered name, so the capitals meet the same row.
  EXPECT_EQ(Take(me_, "DIAMOND100"), -6009) << "host names do not tell case apart";
  EXPECT_EQ(Mails(me_), 1) << "a repeat gives nothing";
  EXPECT_EQ(Take(other_, "diamond100"), 1000) << "once per account, not once in all";
  // One row for each of the two players; the two refused repeats added none.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM url_reward_claim"), 2);
}

TEST_F(UrlRewardRows, UnknownOrMalformedKeysAnswerNoSuchKeyAndChangeNothing) {
  // "nothing" is well formed but not in the table. The others fail the host name check: empty, a
  // blank, a quote, a '?', and 254 characters, one over the limit.
  const std::string keys[] = {"nothing", "", "diamond100 ", "dia'mond100", "diamond100?x=e.tavrin",
                              std::string(254, 'a')};
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Take(me_, key), -6006);
  }
  EXPECT_EQ(Mails(me_), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM url_reward_claim"), 0);
  // A key taken out of the file no longer grants.
  std::ofstream(root_ / "content" / "server" / "url_rewards.json")
      << R"([{"key":"coins5","subject":"s","description":"d","rewards":[{"item":13,"quantity":5},{"item":10,"quantity":7}]}])";
  // The stream above is a temporary that closes at the end of its statement, so the new text is on
  // disk by now. No restart is needed, as each claim reads the file again.
  EXPECT_EQ(Take(me_, "diamond100"), -6006);
  EXPECT_EQ(Take(me_, "coins5"), 1000);
  EXPECT_EQ(Mails(me_), 2) << "one mail per grant";
}

}  // namespace
}  // namespace gn::devserver
