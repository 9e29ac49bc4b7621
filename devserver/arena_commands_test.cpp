// The arena on the stand-in server: an entry is refused while no arena runs,
// and a stranger's entry is refused before that.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "ABCDEFGHIJKLMNOP";

TEST(ArenaCommands, AnEntryAnswersThatNoArenaRuns) {
  DevServerConfig config;
  config.passwordIterations = 1000;
  config.key = kKey;
  DevServer server(config);
  const auto row = server.State().CreatePlayer();
  auto call = [&](const std::string& token) {
    const std::string envelope = R"({"class":"Arena","method":"enterArena","params":[)" +
                                 std::to_string(row.objectId) + ",\"" + token + "\",0]}";
    auto reply = server.HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(OpenBody(kKey, kIv, reply.body)->c_str());
    return doc["code"].GetInt();
  };
  EXPECT_EQ(call(row.accessToken), -14015);
  EXPECT_NE(call("not-the-token"), -14015);
}

}  // namespace
}  // namespace gn::devserver
