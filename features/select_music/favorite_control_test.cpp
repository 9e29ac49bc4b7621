// Favourites against the stand-in server on loopback: toggles kept pending
// and sent once on closing, the server holding them at the next fetch, no
// request when nothing changed, a refused send keeping its changes, a
// toggle made while a send travels staying pending, and the server's play
// statistics reaching the songs and groups.

#include "features/select_music/favorite_control.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/response_code.h"
#include "client/test_support.h"
#include "data/asset/asset_control.h"
#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/sql.h"
#include "engine/core/test_support.h"
#include "engine/device/test_support.h"
#include "features/account/login/login_control.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/lobby/lobby_neighbours.h"
#include "features/select_music/catalogue/music_sort.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/catalogue/music_control.h"

namespace gn {
namespace {

using Pending = std::map<int16_t, bool>;

// Songs 1201 and 1202 sing in group 5, 1203 in group 6.
constexpr const char* kSongs =
    R"([{"code":1201,"groupData":5},{"code":1202,"groupData":5},{"code":1203,"groupData":6}])";

class FavoriteControlTest : public test::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    const std::string master = folder_.File("master");
    std::filesystem::create_directories(master);
    engine::devtest::WriteFile(master + "/MusicData.json", kSongs);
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
    TableType<int16_t, GroupData> groups("GroupData", [](const GroupData& v) { return v.code; });
    ASSERT_TRUE(AssetControl::OpenStorage(R"([{"code":5},{"code":6}])", groups));
    GroupControl::Open();
    ASSERT_TRUE(AssetControl::OpenStorage(kSongs, music));
    MusicControl::Open();
  }
  void TearDown() override {
    MusicControl::Close();
    GroupControl::Close();
    MediaDownload::ClearDownloadPaths();
    WWWFile::DownloadPath::ClearShared();
    Storage<int16_t, MusicData>::Close();
    Storage<int16_t, GroupData>::Close();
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

  void ServerSql(const std::string& text) { devserver::sql::Exec(server2_->State().db(), text.c_str()); }
  void AddPlays(int64_t owner, int16_t song, int times) {
    for (int i = 0; i < times; ++i)
      ServerSql("INSERT INTO play (object_id, music_id, difficult, score, miss, good, perfect, super_perfect,"
                " played_at) VALUES (" +
                std::to_string(owner) + ", " + std::to_string(song) + ", 2, 1000, 0, 0, 10, 0, " +
                std::to_string(1000 + i) + ")");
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

TEST_F(FavoriteControlTest, NothingChangedOrAStoredTextOfGarbageSendsNothing) {
  for (const char* stored : {"", "\x7fjunk;;,x"}) {
    SCOPED_TRACE(stored);
    UserControl::Prefs::SetString("xgchlxwvndmathkb", stored, true);
    const size_t before = posted_.size();
    bool done = false;
    engine::test::LogCollector log;
    FavoriteControl::CheckToSendFavoriteDatas([&](bool ok) { done = ok; });
    EXPECT_TRUE(done);
    EXPECT_EQ(posted_.size(), before);
    EXPECT_EQ(log.Count(engine::LogType::Warning), *stored ? 1 : 0);
  }
}

// A group change alone travels in the group lists (added, then removed), and
// a send that failed goes again at the next close with the newer toggles.
TEST_F(FavoriteControlTest, OnlyAGroupChangeAndAFailedSendRetriedWithNewerChanges) {
  ASSERT_EQ(Fetch(), ResponseCode::OK);
  LoginControl::SetGroupFavoriteList({{5, true}});
  ASSERT_TRUE(Send());
  EXPECT_EQ(OnServer().favoriteGroups, (std::vector<int16_t>{5}));
  EXPECT_TRUE(OnServer().favoriteMusics.empty());
  LoginControl::SetGroupFavoriteList({{5, false}});
  ASSERT_TRUE(Send());
  EXPECT_TRUE(OnServer().favoriteGroups.empty());

  // The first send meets a server that refuses it; the changes stay and a
  // later toggle joins them.
  server_.Commands().Add("Game", "setFavorites", [](const devserver::CommandCall&) {
    devserver::CommandAnswer a;
    a.code = -1000;
    return a;
  });
  Client::SetEndpoint(server_.GameUrl());
  EXPECT_TRUE(FavoriteControl::ToggleMusic(1201));
  EXPECT_FALSE(Send());
  EXPECT_EQ(LoginControl::MusicFavoriteList(), (Pending{{1201, true}}));
  EXPECT_TRUE(FavoriteControl::ToggleMusic(1203));
  Client::SetEndpoint(server2_->GameUrl());
  ASSERT_TRUE(Send());
  EXPECT_TRUE(LoginControl::MusicFavoriteList().empty());
  EXPECT_EQ(OnServer().favoriteMusics, (std::vector<int16_t>{1201, 1203}));
}

// An answer whose result is no favourites record is a failed request: the
// catalogues stay reset (no favourite shown), reported once.
TEST_F(FavoriteControlTest, AnAnswerThatDoesNotParseLeavesNoFavouritesAndIsReportedOnce) {
  FavoriteControl::ToggleMusic(1201);
  ASSERT_TRUE(Send());
  ASSERT_EQ(Fetch(), ResponseCode::OK);
  ASSERT_TRUE(Favorite(1201));
  server_.Commands().Add("Game", "getFavorites", [](const devserver::CommandCall&) {
    devserver::CommandAnswer a;
    a.code = ResponseCode::OK;
    a.resultJson = R"("no record")";
    return a;
  });
  Client::SetEndpoint(server_.GameUrl());
  engine::test::LogCollector log;
  EXPECT_NE(Fetch(), ResponseCode::OK);
  EXPECT_FALSE(Favorite(1201));
  EXPECT_EQ(log.Count(engine::LogType::Error) + log.Count(engine::LogType::Warning), 1);
}

// A change a failed send left pending (the last run's close of the music
// selection) goes with the lobby's send at the run's first lobby.
TEST_F(FavoriteControlTest, AChangeLeftPendingGoesWithTheFirstLobbysSend) {
  LoginControl::SetMusicFavoriteList({{1202, true}});
  const LobbyNeighbours lobby = LobbyNeighbours::Game();
  ASSERT_TRUE(lobby.sendFavorites);
  lobby.sendFavorites();
  ASSERT_TRUE(RunUntil([] { return LoginControl::MusicFavoriteList().empty(); }));
  EXPECT_EQ(OnServer().favoriteMusics, (std::vector<int16_t>{1202}));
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

TEST_F(FavoriteControlTest, TheServersStatisticsReachTheSongsAndGroupsAndAFetchResetsThem) {
  const int64_t me = UserControl::ObjectID();
  const int64_t other = server2_->State().CreatePlayer().objectId;
  AddPlays(me, 1201, 3);
  AddPlays(me, 1202, 1);
  AddPlays(other, 1202, 2);
  AddPlays(other, 1203, 1);
  ASSERT_TRUE(FavoriteControl::ToggleMusic(1201));
  ASSERT_TRUE(Send());
  ServerSql("INSERT INTO favorite (owner, kind, code) VALUES (" + std::to_string(other) + ", 'music', 1201), (" +
            std::to_string(other) + ", 'music', 1203)");
  ASSERT_EQ(Fetch(), 1000);

  struct Row {
    int16_t code;
    int32_t plays, myOften, worldOften, worldFavorite;
  };
  // Own counts are the player's alone; the world lists sum over every player.
  for (const Row& row : {Row{1201, 3, 3, 3, 2}, Row{1202, 1, 1, 3, -1}, Row{1203, 0, -1, 1, 1}}) {
    SCOPED_TRACE(row.code);
    const MusicControl::Data& song = *MusicControl::GetData(row.code);
    EXPECT_EQ(song.PlayCount(), row.plays);
    EXPECT_EQ(song.IndexMyOftenPlay(), row.myOften);
    EXPECT_EQ(song.IndexWorldOftenPlay(), row.worldOften);
    EXPECT_EQ(song.IndexWorldFavorateCount(), row.worldFavorite);
    // The filters the music list offers on these lists now keep the listed songs.
    EXPECT_EQ(MusicSort::Keeps(MusicSortType::FILTER_MY_OFTEN_PLAY, song), row.myOften != -1);
    EXPECT_EQ(MusicSort::Keeps(MusicSortType::FILTER_WORLD_FAVORITE_PLAY, song), row.worldFavorite != -1);
  }
  // A group's count is the sum over its songs; a group without plays is unlisted.
  EXPECT_EQ(GroupControl::Find(5)->PlayCount(), 4);
  EXPECT_EQ(GroupControl::Find(5)->OrderIndexMyOftenPlay(), 4);
  EXPECT_EQ(GroupControl::Find(6)->PlayCount(), 0);
  EXPECT_EQ(GroupControl::Find(6)->OrderIndexMyOftenPlay(), -1);

  // The next fetch starts from nothing: what the server no longer lists goes.
  ServerSql("DELETE FROM play");
  ServerSql("DELETE FROM favorite");
  ASSERT_EQ(Fetch(), 1000);
  for (int16_t code : {1201, 1202, 1203}) {
    const MusicControl::Data& song = *MusicControl::GetData(code);
    EXPECT_EQ(song.PlayCount(), 0) << code;
    EXPECT_EQ(song.IndexMyOftenPlay(), -1) << code;
    EXPECT_EQ(song.IndexWorldOftenPlay(), -1) << code;
    EXPECT_EQ(song.IndexWorldFavorateCount(), -1) << code;
    EXPECT_FALSE(song.IsFavorite()) << code;
  }
  EXPECT_EQ(GroupControl::Find(5)->PlayCount(), 0);
  EXPECT_EQ(GroupControl::Find(5)->OrderIndexMyOftenPlay(), -1);
}

}  // namespace
}  // namespace gn
