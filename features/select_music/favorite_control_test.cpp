// Favourites against the stand-in server on loopback: toggles kept pending
// and sent once on closing, the server holding them at the next fetch, no
// request when nothing changed, a refused send keeping its changes, and a
// toggle made while a send travels staying pending.

#include "features/select_music/favorite_control.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/test_support.h"
#include "data/asset/asset_control.h"
#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "engine/device/test_support.h"
#include "features/account/login/login_control.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/select_music/music_control.h"

namespace gn {
namespace {

using Pending = std::map<int16_t, bool>;

class FavoriteControlTest : public test::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    const std::string master = folder_.File("master");
    std::filesystem::create_directories(master);
    engine::devtest::WriteFile(master + "/MusicData.json", R"([{"code":1201},{"code":1202},{"code":1203}])");
    engine::devtest::WriteFile(master + "/GroupData.json", R"([{"code":5},{"code":6}])");
    auto config = ServerConfig();
    config.masterFolder = master;
    server2_ = std::make_unique<devserver::DevServer>(config);
    server2_->Start();
    Client::SetEndpoint(server2_->GameUrl());
    const auto row = server2_->State().CreatePlayer();
    Client::SetUserObjectID(row.objectId);
    Client::SetAccessToken(row.accessToken);
    Player me = test::PlayerInDisplayLanguage();
    me.objectID = row.objectId;
    UserControl::Open(me);
    TableType<int16_t, MusicData> music("MusicData", [](const MusicData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(R"([{"code":1201},{"code":1202},{"code":1203}])", music));
    MusicControl::Open();
  }
  void TearDown() override {
    MusicControl::Close();
    MediaDownload::ClearDownloadPaths();
    WWWFile::DownloadPath::ClearShared();
    Storage<int16_t, MusicData>::Close();
    UserControl::Close();
    server2_->Stop();
    ClientTest::TearDown();
  }
  static bool Favorite(int16_t code) { return MusicControl::GetData(code)->IsFavorite(); }
  // Closing the music selection; answers whether nothing is left pending.
  bool Send() {
    std::optional<bool> done;
    FavoriteControl::CheckToSendFavoriteDatas([&](bool ok) { done = ok; });
    EXPECT_TRUE(RunUntil([&] { return done.has_value(); }));
    return done.value_or(false);
  }
  int32_t Fetch() {
    std::optional<int32_t> code;
    FavoriteControl::GetFavoriteDatas([&](int32_t c) { code = c; });
    EXPECT_TRUE(RunUntil([&] { return code.has_value(); }));
    return code.value_or(0);
  }
  // The server's stored favourites as its answer lists them.
  FavoriteInfo OnServer() {
    std::optional<FavoriteInfo> got;
    bool called = false;
    Game::getFavorites([&](const Game::Handle&, const std::optional<FavoriteInfo>& info) { got = info, called = true; });
    EXPECT_TRUE(RunUntil([&] { return called; }));
    return got.value_or(FavoriteInfo{});
  }

  std::unique_ptr<devserver::DevServer> server2_;
};

TEST_F(FavoriteControlTest, TogglesAreSentOnCloseAndTheServerHoldsThem) {
  ASSERT_EQ(Fetch(), 1000);
  EXPECT_FALSE(Favorite(1201));
  EXPECT_TRUE(FavoriteControl::ToggleMusic(1201));
  EXPECT_TRUE(FavoriteControl::ToggleMusic(1202));
  EXPECT_FALSE(FavoriteControl::ToggleMusic(1202));  // on and off again: pending as removed
  EXPECT_FALSE(FavoriteControl::ToggleMusic(999));    // not in the catalogue: nothing recorded
  LoginControl::SetGroupFavoriteList({{6, true}});
  EXPECT_EQ(LoginControl::MusicFavoriteList(), (Pending{{1201, true}, {1202, false}}));

  const size_t before = posted_.size();
  ASSERT_TRUE(Send());
  EXPECT_EQ(posted_.size(), before + 1);  // one request for every change
  EXPECT_TRUE(LoginControl::MusicFavoriteList().empty());
  EXPECT_TRUE(LoginControl::GroupFavoriteList().empty());

  // The wire order: a song added and a group added land as such.
  const FavoriteInfo server = OnServer();
  EXPECT_EQ(server.favoriteMusics, (std::vector<int16_t>{1201}));
  EXPECT_EQ(server.favoriteGroups, (std::vector<int16_t>{6}));

  // A fresh fetch clears the local flags and sets them from the server.
  MusicControl::GetData(1203)->SetIsFavorite(true);
  ASSERT_EQ(Fetch(), 1000);
  EXPECT_TRUE(Favorite(1201));
  EXPECT_FALSE(Favorite(1202));
  EXPECT_FALSE(Favorite(1203));

  // Removing goes through as removed.
  EXPECT_FALSE(FavoriteControl::ToggleMusic(1201));
  ASSERT_TRUE(Send());
  EXPECT_TRUE(OnServer().favoriteMusics.empty());
}

TEST_F(FavoriteControlTest, NothingChangedSendsNothing) {
  const size_t before = posted_.size();
  bool done = false;
  FavoriteControl::CheckToSendFavoriteDatas([&](bool ok) { done = ok; });
  EXPECT_TRUE(done);
  EXPECT_EQ(posted_.size(), before);
}

TEST_F(FavoriteControlTest, ARefusedSendKeepsItsChanges) {
  // 30000 is no song of the server's master data: the whole request is refused.
  const Pending songs{{1201, true}, {30000, true}};
  LoginControl::SetMusicFavoriteList(songs);
  EXPECT_FALSE(Send());
  EXPECT_EQ(LoginControl::MusicFavoriteList(), songs);
  EXPECT_TRUE(OnServer().favoriteMusics.empty());  // nothing half-applied
}

TEST_F(FavoriteControlTest, AToggleWhileTheSendTravelsStaysPending) {
  FavoriteControl::ToggleMusic(1201);
  FavoriteControl::ToggleMusic(1202);
  std::optional<bool> done;
  FavoriteControl::CheckToSendFavoriteDatas([&](bool ok) { done = ok; });
  FavoriteControl::ToggleMusic(1202);  // off again before the answer
  FavoriteControl::ToggleMusic(1203);
  ASSERT_TRUE(RunUntil([&] { return done.has_value(); }));
  EXPECT_TRUE(*done);
  EXPECT_EQ(LoginControl::MusicFavoriteList(), (Pending{{1202, false}, {1203, true}}));
  ASSERT_TRUE(Send());
  EXPECT_EQ(OnServer().favoriteMusics, (std::vector<int16_t>{1201, 1203}));
}

}  // namespace
}  // namespace gn
