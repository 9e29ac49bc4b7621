// The receiver lookup of the gift flow on the stand-in server: the exact
// nickname finds its player, anything else finds nobody.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {
namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "QRSTUVWXYZABCDEF";

DevServerConfig Config() {
  DevServerConfig config;
  config.passwordIterations = 1000;
  config.key = kKey;
  config.encryptAnswers = false;
  return config;
}

TEST(GiftLookup, TheExactNicknameFindsItsPlayerAndNothingElseDoes) {
  DevServer server(Config());
  const PlayerRow me = server.State().CreatePlayer();
  const PlayerRow rin = server.State().CreatePlayer();
  server.State().MakeAccount(rin.objectId, "Rin", 1);
  auto post = [&](const std::string& nickname) {
    const std::string envelope = R"({"class":"Account","method":"getUserDataWithNickname","params":[)" +
                                 std::to_string(me.objectId) + ",\"" + me.accessToken + "\",\"" + nickname + "\"]}";
    // The request is sealed with the same key and IV that the server is given, while Config()
    // turns encryption of the answers off, so the reply body parses as plain JSON. The nickname
    // goes into the envelope unescaped and must hold no quote or backslash.
    DevServer::Reply reply = server.HandleGame(kIv, *SealBody(kKey, kIv, envelope));
    rapidjson::Document doc;
    doc.Parse(reply.body.c_str());
    return doc;
  };
  rapidjson::Document found = post("Rin");
  ASSERT_TRUE(found.IsObject());
  ASSERT_EQ(found["code"].GetInt(), kCodeOk);
  ASSERT_TRUE(found["result"].IsObject());
  EXPECT_EQ(found["result"]["objectID"].GetInt64(), rin.objectId);
  EXPECT_STREQ(found["result"]["nickname"].GetString(), "Rin");
  // Near misses of "Rin": other case, a trailing space, nothing at all, and a prefix. Trimming,
  // case folding or prefix matching in the lookup would fail one of them.
  for (const char* other : {"rin", "Rin ", "", "Ri"}) {
    rapidjson::Document none = post(other);
    ASSERT_TRUE(none.IsObject()) << other;
    EXPECT_EQ(none["code"].GetInt(), kCodeOk) << other;
    // Finding nobody is still an OK answer. HasMember comes first because rapidjson's operator[]
    // asserts on a key that is absent.
    EXPECT_TRUE(!none.HasMember("result") || none["result"].IsNull()) << other;
  }
}

}  // namespace
}  // namespace gn::devserver
