// The tutorial's step report: the step kept in the player's row, in order
// only (0 from nothing or 0, 1 from 0 or 1); anything else is refused with
// -1000 and the row left as it was. Step 1 in order draws the card pack from
// the built content: content/tool/sample_cards_test.cpp covers it.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "devserver/dev_server.h"
#include "devserver/wire_crypto.h"
#include "devserver/player_state.h"

namespace gn::devserver {
namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "ABCDEFGHIJKLMNOP";

TEST(TutorialCommandsTest, StepsAreKeptInOrderAndAnythingElseIsRefused) {
  DevServerConfig config;
  config.passwordIterations = 1000;
  config.key = kKey;
  DevServer server(config);
  const struct {
    int32_t stored;
    int32_t reported;
    int32_t code;
    int32_t after;
  } rows[] = {{-1, 0, 1000, 0},    {0, 0, 1000, 0},  {-1, 1, -1000, -1},
              {1, 0, -1000, 1}, {0, 2, -1000, 0}, {0, -1, -1000, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.stored) + " -> " + std::to_string(row.reported));
    const PlayerRow me = server.State().CreatePlayer();
    server.State().SetTutorialStep(me.objectId, row.stored);
    const std::string envelope = R"({"class":"Game","method":"tutorialStepComplete","params":[)" +
                                 std::to_string(me.objectId) + ",\"" + me.accessToken + "\"," +
                                 std::to_string(row.reported) + "]}";
    auto reply = server.HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(OpenBody(kKey, kIv, reply.body)->c_str());
    EXPECT_EQ(doc["code"].GetInt(), row.code);
    EXPECT_EQ(server.State().Find(me.objectId)->tutorialStep, row.after);
  }
}

}  // namespace
}  // namespace gn::devserver
