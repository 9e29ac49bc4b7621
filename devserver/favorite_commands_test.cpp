// The favourites answer from the server's state: what setFavorites stored,
// the player's play counts, and unknown codes refused with nothing changed.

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

class FavoriteRows : public ::testing::Test {
 protected:
  // The configuration is built inside the initialiser because the server takes it on construction.
  // The master data folder matters: codes are checked only against tables the server has, so
  // without it 30000 would be accepted. Answers stay unencrypted so that Post can parse them
  // directly.
  FavoriteRows() : server_([] {
      DevServerConfig config;
      config.key = kKey;
      config.encryptAnswers = false;
      config.passwordIterations = 1000;
      config.masterFolder = GN_CONTENT_DATA_DIR;
      return config;
    }()) {}
  // Calls the game handler in process, without starting the server. The player's id and token fill
  // the first two parameters; an empty rest leaves the two that getFavorites expects, and four
  // lists make the six of setFavorites.
  rapidjson::Document Post(const std::string& method, const std::string& rest) {
    const std::string params =
        "[" + std::to_string(me_.objectId) + ",\"" + me_.accessToken + "\"" + (rest.empty() ? "" : "," + rest) + "]";
    const std::string envelope = R"({"class":"Game","method":")" + method + R"(","params":)" + params + "}";
    rapidjson::Document doc;
    doc.Parse(server_.HandleGame(kIv, *SealBody(kKey, kIv, envelope)).body.c_str());
    return doc;
  }
  DevServer server_;
  // Declared after server_ because members are initialised in that order and this one needs the
  // running state.
  PlayerRow me_ = server_.State().CreatePlayer();
};

TEST_F(FavoriteRows, StoredFavouritesComeBackAndUnknownCodesChangeNothing) {
  rapidjson::Document none = Post("getFavorites", "");
  ASSERT_EQ(none["code"].GetInt(), 1000);
  EXPECT_EQ(none["result"]["linkeds"].Size(), 0u);
  EXPECT_EQ(none["result"]["plays"].Size(), 0u);

  // By position: songs added, groups added, songs removed, groups removed.
  ASSERT_EQ(Post("setFavorites", R"("[101,102]","[1]","[]","[]")")["code"].GetInt(), 1000);
  ASSERT_EQ(Post("setFavorites", R"("[]","[]","[101]","[]")")["code"].GetInt(), 1000);
  EXPECT_EQ(Post("setFavorites", R"("[103,30000]","[]","[]","[]")")["code"].GetInt(), -1000);  // unknown song
  // The bad list is the last one, yet 103 in the first is not stored either: all four lists are
  // parsed before anything is written.
  EXPECT_EQ(Post("setFavorites", R"("[103]","[]","[]","not codes")")["code"].GetInt(), -1000);

  rapidjson::Document after = Post("getFavorites", "");
  ASSERT_EQ(after["code"].GetInt(), 1000);
  const auto& songs = after["result"]["linkeds"];
  // Only 102 is left: 101 was removed, and 103 came only in refused calls.
  ASSERT_EQ(songs.Size(), 1u);
  EXPECT_EQ(songs[0].GetInt(), 102);
  ASSERT_EQ(after["result"]["groups"].Size(), 1u);
  EXPECT_EQ(after["result"]["groups"][0].GetInt(), 1);
}

}  // namespace
}  // namespace gn::devserver
