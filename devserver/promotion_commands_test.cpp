// The stand-in server's ad rows against the content's ad settings: the
// sample's kinds as settings, and the ad reward tagged "adminReward" given
// at most once per cool-down window per player and kind. The game-master
// events of the content: those in force, with a version that rises when the
// file's rows change.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/wallet.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

// Passed both as the server's key and to SealBody, so HandleGame can open the requests the helpers
// seal.
const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
// SealBody and HandleGame must get the same IV in a call, so both helpers use this one.
const std::string kIv = "QRSTUVWXYZABCDEF";
constexpr int64_t kHour = 3'600'000;
// Unix milliseconds, like kHour. Tests set the clock to this value plus an offset, so results
// don't depend on when they run.
constexpr int64_t kStart = 1'800'000'000'000;

class AdRows : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart. Tests within one process
    // reuse the name, so TearDown must remove the folder: copy_file below fails if its target
    // exists.
    root_ = std::filesystem::temp_directory_path() / ("gn_ad_rows_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "content" / "server");
    // Copies, because tests overwrite these two files and the content's own must stay as they are.
    for (const char* file : {"ads.json", "gm_events.json"})
      std::filesystem::copy_file(std::filesystem::path(GN_CONTENT_DATA_DIR) / ".." / "server" / file,
                                 root_ / "content" / "server" / file);
    DevServerConfig config;
    config.passwordIterations = 1000;
    config.key = kKey;
    // Lets the helpers parse reply.body directly as JSON; requests are sealed all the same.
    config.encryptAnswers = false;
    config.contentFolder = (root_ / "content").string();
    config.masterFolder = GN_CONTENT_DATA_DIR;
    server_ = std::make_unique<DevServer>(config);
    server_->Clock().Set(kStart);
    me_ = server_->State().CreatePlayer();
  }
  void TearDown() override {
    // The server goes before its folder, so it can't be using the files while they are removed.
    server_.reset();
    std::filesystem::remove_all(root_);
  }
  // The temporary stream closes at the end of the statement, so the whole text is on disk before
  // the next Call.
  void WriteSettings(const std::string& json) { std::ofstream(root_ / "content" / "server" / "ads.json") << json; }
  // `extra` has to bring its own leading comma: ",1" gives [id,"token",1], and the empty default
  // gives [id,"token"].
  rapidjson::Document Call(const std::string& method, const std::string& extra = {}) {
    const std::string params = "[" + std::to_string(me_.objectId) + ",\"" + me_.accessToken + "\"" + extra + "]";
    const std::string envelope = R"({"class":"Promotion","method":")" + method + R"(","params":)" + params + "}";
    DevServer::Reply reply = server_->HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(reply.body.c_str());
    EXPECT_TRUE(doc.IsObject()) << reply.body;
    return doc;
  }
  // Reads the stored balance rather than a reply, so a refusal that still paid out would show.
  int64_t FreeDiamonds() { return Wallet(server_->State().db()).Get(me_.objectId, "freeDiamond"); }

  std::filesystem::path root_;
  std::unique_ptr<DevServer> server_;
  PlayerRow me_;
};

TEST_F(AdRows, TheSampleOffersOnlyTheAnnouncementAndRefusesEveryVideoReward) {
  rapidjson::Document info = Call("getAdminInfo");
  ASSERT_EQ(info["code"].GetInt(), 1000);
  std::string enabled;
  for (const auto& row : info["result"].GetArray()) {
    EXPECT_TRUE(row.HasMember("dateTime") && row.HasMember("coolTimeHour"));
    if (row["isEnable"].GetBool()) enabled += std::to_string(row["code"].GetInt());
  }
  // The enabled codes are joined without a separator, so any second enabled kind would make this
  // longer than "6".
  EXPECT_EQ(enabled, "6");
  EXPECT_EQ(Call("provideAdminReward", ",1")["code"].GetInt(), -1000);
  EXPECT_EQ(FreeDiamonds(), 0);
}

TEST_F(AdRows, TheRewardIsGivenOncePerCoolDownWindowPerKind) {
  // The quantities differ, 30 and 20, so the balance tells which kind was given.
  WriteSettings(R"([{"code":1,"isEnable":true,"startAt":0,"coolTimeHour":2,"rewards":[{"item":9,"quantity":30}]},
                    {"code":2,"isEnable":true,"startAt":0,"coolTimeHour":2,"rewards":[{"item":9,"quantity":20}]}])");
  rapidjson::Document first = Call("provideAdminReward", ",1");
  ASSERT_EQ(first["code"].GetInt(), 1000);
  ASSERT_EQ(first["result"].Size(), 1u);
  EXPECT_EQ(std::string(first["result"][0]["tag"].GetString()), "adminReward");
  EXPECT_EQ(first["result"][0]["quantity"].GetInt(), 30);
  EXPECT_EQ(FreeDiamonds(), 30);

  EXPECT_EQ(Call("provideAdminReward", ",1")["code"].GetInt(), -1000);  // within the window
  EXPECT_EQ(Call("provideAdminReward", ",2")["code"].GetInt(), 1000);   // another kind
  // Exactly 7,200,000 ms after the first reward: the end of the two hours already counts as
  // outside the window.
  server_->Clock().Set(kStart + 2 * kHour);
  // Call sends me_.accessToken, so the new token must be stored there before the next command.
  me_.accessToken = server_->State().IssueNextAccessToken(me_.objectId);
  server_->State().ApplyNextAccessToken(me_.objectId);
  EXPECT_EQ(Call("provideAdminReward", ",1")["code"].GetInt(), 1000);
  // 30 + 20 + 30; the refused call added nothing.
  EXPECT_EQ(FreeDiamonds(), 80);
}

class GMEventRows : public AdRows {
 protected:
  void WriteEvents(const std::string& json) { std::ofstream(root_ / "content" / "server" / "gm_events.json") << json; }
  // No user prefix: the notice version alone.
  rapidjson::Document Events() {
    const std::string envelope = R"({"class":"Promotion","method":"getGMEventInfo","params":[40000]})";
    DevServer::Reply reply = server_->HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(reply.body.c_str());
    // Checked here so that callers can read "result" at once; the code is looked up only if the
    // body is an object.
    EXPECT_TRUE(doc.IsObject() && doc["code"].GetInt() == 1000) << reply.body;
    return doc;
  }
  // Writes each event as "code:type=value " in the order of the reply, with a trailing space; an
  // empty list gives "".
  static std::string Codes(const rapidjson::Document& doc) {
    std::string out;
    for (const auto& e : doc["result"]["gmEventList"].GetArray())
      out += std::to_string(e["code"].GetInt()) + ":" + std::to_string(e["type"].GetInt()) + "=" +
             std::to_string(e["value"].GetInt()) + " ";
    return out;
  }
};

TEST_F(GMEventRows, TheSampleOffersBothKindsInForceAndTheEndedAndSwitchedOffOnesNot) {
  const rapidjson::Document doc = Events();
  EXPECT_EQ(Codes(doc), "1:1=1 2:2=1 ");
  EXPECT_EQ(doc["result"]["version"].GetInt(), 1);
  EXPECT_TRUE(doc["result"]["gmEventList"][0].HasMember("starAt"));
  EXPECT_EQ(Events()["result"]["version"].GetInt(), 1) << "an unchanged file keeps its version";
}

TEST_F(GMEventRows, TheWindowHoldsItsStartNotItsEndAndAChangedFileRaisesTheVersion) {
  const std::string start = std::to_string(kStart), end = std::to_string(kStart + kHour);
  // Event 8 starts at the very millisecond event 7 ends and has no endAt, so one instant tests
  // both bounds.
  WriteEvents(R"([{"code":7,"type":1,"isEnable":true,"value":3,"starAt":)" + start + R"(,"endAt":)" + end +
              R"(},{"code":8,"type":2,"isEnable":true,"value":2,"starAt":)" + end + "}]");
  struct Case {
    int64_t at;
    const char* codes;
  };
  const Case cases[] = {
      {kStart - 1, ""}, {kStart, "7:1=3 "}, {kStart + kHour - 1, "7:1=3 "}, {kStart + kHour, "8:2=2 "}};
  int64_t version = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    server_->Clock().Set(c.at);
    const rapidjson::Document doc = Events();
    EXPECT_EQ(Codes(doc), c.codes);
    version = doc["result"]["version"].GetInt();
  }
  // The list changed as the clock moved, yet the version stayed: only the file's rows count. The
  // sample copied by SetUp was replaced before the first request, so it took no number.
  EXPECT_EQ(version, 1);
  // Without starAt and endAt the event is in force at once; the clock still stands at kStart +
  // kHour.
  WriteEvents(R"([{"code":8,"type":2,"isEnable":true,"value":4}])");
  const rapidjson::Document changed = Events();
  EXPECT_EQ(Codes(changed), "8:2=4 ");
  EXPECT_EQ(changed["result"]["version"].GetInt(), 2);
}

}  // namespace
}  // namespace gn::devserver
