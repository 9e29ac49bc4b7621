// The music catalogue of the 300-song sample through the real start-up,
// headless on the manual clock against the stand-in server run as its own
// process: the catalogues open in their order, one a frame, and the bulk
// media download fetches every shown song's album picture and preview once;
// a second start of the day fetches no media at all. The server logs every
// CDN request it answers. (The anniversary popup of the song of the day is
// the anniversary road's.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/asset/media_download.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/catalogue/hidden_game_control.h"
#include "features/select_music/catalogue/major_group_control.h"
#include "features/select_music/catalogue/music_control.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class CatalogueRoad : public integration::LobbyRoad {
 protected:
  CatalogueRoad() : LobbyRoad("gn_catalogue"), logFolder_(integration::FreshFolder("gn_catalogue_log_")) {
    serverFlags_ = {"--cdn-log", (logFolder_ / "cdn.log").string()};
  }
  ~CatalogueRoad() override { std::filesystem::remove_all(logFolder_); }

  // The CDN paths requested so far, in order.
  std::vector<std::string> Requests() const {
    std::vector<std::string> lines;
    std::ifstream in(logFolder_ / "cdn.log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Runs the script to its end, noting the frame at which each catalogue
  // opens (after it was seen closed: the controls of an earlier run stay
  // open until the master data is opened again).
  void RunNotingTheCatalogues() {
    opened_.clear();
    std::set<std::string> closed;
    int frame = 0;
    auto note = [&](const char* name, bool open) {
      if (!open) closed.insert(name);
      if (open && closed.contains(name) && !opened_.contains(name)) opened_[name] = frame;
    };
    ASSERT_TRUE(Run([&] {
      ++frame;
      note("artists", ArtistControl::IsOpened());
      note("parents", MajorGroupControl::IsOpened());
      note("groups", GroupControl::IsOpened());
      note("songs", MusicControl::IsOpened());
      note("hidden", HiddenGameControl::IsOpened());
      return engine::Host::Script()->Done();
    })) << Where();
  }

  // Artists, then parent groups and groups (the parents open by the frame
  // the groups open), the songs after them and the hidden games last.
  void CheckTheOrder() {
    for (const char* name : {"artists", "groups", "songs", "hidden"}) EXPECT_TRUE(opened_.contains(name)) << name;
    EXPECT_LT(opened_["artists"], opened_["groups"]);
    EXPECT_LE(opened_.contains("parents") ? opened_["parents"] : 0, opened_["groups"]);
    EXPECT_LT(opened_["groups"], opened_["songs"]);
    EXPECT_LT(opened_["songs"], opened_["hidden"]);
  }

  std::filesystem::path logFolder_;
  std::map<std::string, int> opened_;
};

TEST_F(CatalogueRoad, TheCataloguesOpenInOrderAndTheMediaDownloadFetchesEachAlbumAndPreviewOnce) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  Start("to_lobby.txt");
  RunNotingTheCatalogues();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_TRUE(MediaDownload::IsResourceDownloadComplete());

  CheckTheOrder();
  EXPECT_EQ(MusicControl::MusicCount(), 300);
  // Right after opening the display list holds every song, the hidden too.
  EXPECT_EQ(MusicControl::DisplayList().size(), 303u);
  EXPECT_EQ(GroupControl::Count(), 27);
  EXPECT_EQ(MajorGroupControl::Count(), 2);
  EXPECT_GE(ArtistControl::Count(), 40);
  EXPECT_EQ(HiddenGameControl::Count(), 4);

  // Every shown song's album picture (made from its picture) and preview
  // fetched once over both runs.
  std::map<std::string, int> fetched;
  for (const std::string& path : Requests()) ++fetched[path];
  int shown = 0;
  for (const MusicControl::Data& song : MusicControl::List()) {
    if (song.IsHidden()) continue;
    ++shown;
    const std::string code = std::to_string(song.Code());
    EXPECT_EQ(fetched["image/music/" + code + ".i.bytes"], 1) << code;
    EXPECT_EQ(fetched["sound/preview/" + code + ".a.bytes"], 1) << code;
  }
  EXPECT_EQ(shown, 300);

  // The second start of the day holds every file already.
  const size_t before = Requests().size();
  engine::Host::Stop();
  Start("to_lobby_again.txt");
  RunNotingTheCatalogues();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  CheckTheOrder();
  // Only the tables, and the full songs of the hidden games: the sound
  // folder holds a song only for its play (it is emptied at each start) and
  // the hidden games queue their songs with the bulk download.
  const std::vector<std::string> again = Requests();
  std::set<std::string> hiddenSongs;
  for (const HiddenGameControl::Data& game : HiddenGameControl::List())
    hiddenSongs.insert("sound/" + std::to_string(game.MusicCode()) + ".a.bytes");
  EXPECT_GT(again.size(), before);
  for (size_t i = before; i < again.size(); ++i)
    EXPECT_TRUE(again[i] == "assets.json" || again[i].starts_with("master/") || hiddenSongs.contains(again[i]))
        << again[i];
}

}  // namespace
}  // namespace gn
