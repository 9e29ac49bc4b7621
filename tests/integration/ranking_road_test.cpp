// A song's rankings and records on the road, headless on the manual clock
// against the stand-in server run as its own process with the sample's
// rival players: a returning player plays a song the rivals played, clears
// it with a finger on every note, comes back to the music selection and
// opens the song's ranking (the server's rows, the player's own play merged
// in and framed, a rival's markup shown as plain text), a rival's
// information and back, the records popup, the world records over two
// pages and the reward list. Screenshots go to road_shots/<test name>/ in
// the build folder.
#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/scene_control.h"
#include "app/ui/popup.h"
#include "content/tool/content_builder.h"
#include "foundation/format.h"
#include "engine/render/text_generator.h"
#include "engine/ui/text.h"
#include "features/account/player/nick_name.h"
#include "features/account/player/user_control.h"
#include "features/result/rankings/music_ranking_assist.h"
#include "features/result/rankings/music_ranking_control.h"
#include "features/result/rankings/music_ranking_popup.h"
#include "features/result/rankings/ranking_item.h"
#include "features/result/records/my_record_info_popup.h"
#include "features/result/records/record_control.h"
#include "features/result/records/world_record_control.h"
#include "features/result/records/world_record_popup.h"
#include "features/select_music/catalogue/music_control.h"
#include "features/select_music/scene/select_music_control.h"
#include "features/select_music/scene/select_music_scene.h"
#include "features/select_music/scene/select_music_view.h"
#include "features/settings/info/info_popup.h"
#include "play/session/game_control.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

using integration::ReadJson;

class RankingRoad : public integration::LobbyRoad {
 protected:
  // The sample's rival players, each with its plays of the sample's first
  // song made on every song of the catalogue, so that whichever song the
  // road plays has them in its ranking.
  RankingRoad() : LobbyRoad("gn_ranking_road") {
    rivals_ = integration::FreshFolder("gn_ranking_rivals_") / "rivals.json";
    const std::string source = content::DefaultSourceFolder();
    rapidjson::Document players = ReadJson(source + "/../rivals/rivals.json");
    const rapidjson::Document songs = ReadJson(source + "/MusicData.json");
    auto& a = players.GetAllocator();
    for (auto& player : players.GetArray()) {
      rapidjson::Value plays(rapidjson::kArrayType);
      for (const auto& play : player["plays"].GetArray()) {
        if (play["music"].GetInt() != 101) continue;
        for (const auto& song : songs.GetArray()) {
          rapidjson::Value copy(play, a);
          copy["music"].SetInt(song["code"].GetInt());
          plays.PushBack(copy, a);
        }
      }
      player["plays"] = plays;
    }
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    players.Accept(writer);
    std::ofstream(rivals_) << text.GetString();
    serverFlags_ = {"--rivals", rivals_.string()};
  }
  ~RankingRoad() override { std::filesystem::remove_all(rivals_.parent_path()); }

  template <class T>
  static T* Opened() {
    for (Popup* p : Popup::Opened())
      if (auto* t = dynamic_cast<T*>(p); t && t->IsOpened()) return t;
    return nullptr;
  }
  bool Shot(const std::string& name) { return Then("shot " + name); }
  std::filesystem::path rivals_;
  int16_t song_ = 0;
  // The scores the server keeps for the song, best first: each player's best.
  std::vector<int64_t> ServerBestScores() const {
    std::vector<int64_t> scores;
    for (int64_t rank = 0;; ++rank) {
      const auto score = ServerInt(
          "SELECT MAX(score) AS best FROM play WHERE music_id = ? GROUP BY object_id ORDER BY best DESC LIMIT 1 OFFSET ?",
          {song_, rank});
      if (!score) break;
      scores.push_back(*score);
    }
    return scores;
  }
};

TEST_F(RankingRoad, AfterAPlayTheSongsRankingRecordsAndWorldRecordsShowTheServersRows) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/BtnReady\nwait SelectMusicScene/SlotView/Scroller/Viewport/Content/9 2400\n"
                   "frames 60"))
      << Where();

  // A song of the list, as the returning road picks it.
  ASSERT_TRUE(Then("tap SelectMusicScene/SlotView/Scroller/Viewport/Content/10\nframes 60")) << Where();
  song_ = GameControl::SelectedMusicCode();
  ASSERT_GT(song_, 0);

  // Before the play the ranking holds the rivals only.
  const std::vector<int64_t> before = ServerBestScores();
  ASSERT_GE(before.size(), 3u) << "the rivals are seeded";

  // The play, a finger on every note at its time; through the result to the lobby and the music selection again.
  ASSERT_TRUE(PlayEveryNoteToTheResult()) << "the play is cleared; " << Where();
  const int32_t myScore = GameControl::ResultsInstance().TotalScore;
  ASSERT_TRUE(ThroughTheResultToTheLobby()) << Where();
  // The list opens on the song played, wherever it stands in the list.
  ASSERT_TRUE(Then("wait LobbyScene/Canvas/BtnReady 2400\nframes 30\ntap LobbyScene/Canvas/BtnReady\n"
                   "frames 30"))
      << Where();
  ASSERT_TRUE(Until([] {
    const auto* scene = dynamic_cast<SelectMusicScene*>(SceneControl::SceneInstance());
    return scene && scene->State() == static_cast<int32_t>(SelectMusicScene::STATE::WaitDone);
  })) << Where();
  ASSERT_TRUE(Then("frames 60")) << Where();
  // It opens on the song played, unless the play cleared the unlock mission
  // and the next locked song is the mission now: the choice goes to it.
  const int16_t mission = GameControl::UnlockMission::GetMusicCode(static_cast<int32_t>(GameControl::SelectedDifficult()));
  EXPECT_EQ(GameControl::SelectedMusicCode(), mission != -1 ? mission : song_)
      << "the music selection opens on the song played or the next unlock mission";

  // The server's rows now hold the player's play among the rivals'.
  const std::vector<int64_t> after = ServerBestScores();
  ASSERT_EQ(after.size(), before.size() + 1);
  ASSERT_NE(std::find(after.begin(), after.end(), myScore), after.end());

  // The ranking button: the rows, best first, as the server keeps them. The
  // ranking is the song chosen in the list's: the song played is chosen in it
  // again where the list opened on the next unlock mission.
  auto* scene = dynamic_cast<SelectMusicScene*>(SceneControl::SceneInstance());
  ASSERT_NE(scene, nullptr);
  if (GameControl::SelectedMusicCode() != song_) {
    scene->SelectMusic(song_, false, true, false);
    ASSERT_TRUE(Then("frames 120")) << Where();
  }
  ASSERT_EQ(GameControl::SelectedMusicCode(), song_);
  SelectMusicView* view = scene->View();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(Tap(*view->btnRanking->gameObject()));
  ASSERT_TRUE(Run([] { return Opened<MusicRankingPopup>() != nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 60")) << Where();
  ASSERT_TRUE(Shot("50_music_ranking.png")) << Where();
  MusicRankingPopup* ranking = Opened<MusicRankingPopup>();
  ASSERT_NE(ranking, nullptr);
  const auto& items = ranking->Items();
  ASSERT_GE(items.size(), after.size());
  size_t mine = items.size(), rival = items.size();
  for (size_t i = 0; i < after.size(); ++i) {
    const auto& shown = items[i]->item->typeList;
    const bool isMine = shown[static_cast<size_t>(RankingItem::TYPE::My)].root->activeInHierarchy();
    const auto& frame = shown[static_cast<size_t>(isMine ? RankingItem::TYPE::My : RankingItem::TYPE::None)];
    EXPECT_EQ(frame.score->text(), FormatValue(static_cast<int32_t>(after[i]), "N0")) << "row " << i;
    if (isMine) mine = i;
    const std::string name = frame.nickname->nickname[0]->text();
    if (name == engine::EscapeRichText("<color=#ff3355>Crimson</color>")) rival = i;
  }
  ASSERT_LT(mine, items.size()) << "the player's own row is framed as the player's";
  EXPECT_EQ(after[mine], myScore);
  ASSERT_LT(rival, items.size()) << "the rival's markup shows as plain text";

  // A rival's row: the information popup over the hidden ranking; its X brings the ranking back.
  ASSERT_TRUE(Tap(*items[rival]->button->gameObject()));
  ASSERT_TRUE(Run([] { return Opened<InfoPopup>() != nullptr; })) << Where();
  ASSERT_TRUE(Then("wait Contents/Scroll 1200\nframes 60\nshot 51_rival_info.png")) << Where();
  // The special user's name in its colour, the player's own markup in it shown as text.
  const NickName* nick = Opened<InfoPopup>()->GetComponentInChildren<NickName>();
  ASSERT_TRUE(nick && nick->nickname.size() > 1 && nick->nickname[1]);
  EXPECT_TRUE(nick->nickname[1]->supportRichText());
  EXPECT_NE(nick->nickname[1]->text().find(engine::EscapeRichText("<color=#ff3355>Crimson</color>")), std::string::npos);
  ASSERT_TRUE(Then("tap Contents/BtnX\nframes 60")) << Where();
  EXPECT_EQ(Opened<InfoPopup>(), nullptr);
  ASSERT_NE(Opened<MusicRankingPopup>(), nullptr);
  ASSERT_TRUE(Shot("52_music_ranking_again.png")) << Where();
  ASSERT_TRUE(Tap(*Opened<MusicRankingPopup>()->transform()->Find("Contents/BtnX")->gameObject()));
  ASSERT_TRUE(Run([] { return Opened<MusicRankingPopup>() == nullptr; })) << Where();

  // The player's record box: the player's months, then the world records over two pages, then the reward list.
  ASSERT_TRUE(Tap(*view->myRecordView->gameObject()));
  ASSERT_TRUE(Run([] { return Opened<MyRecordInfoPopup>() != nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 60\nshot 53_my_records.png")) << Where();
  MyRecordInfoPopup* records = Opened<MyRecordInfoPopup>();
  ASSERT_TRUE(Tap(*records->worldRecordButton.obj.get()));
  ASSERT_TRUE(Run([] { return Opened<WorldRecordPopup>() != nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 60\nshot 54_world_record_running.png")) << Where();
  WorldRecordPopup* world = Opened<WorldRecordPopup>();
  const int32_t firstPage = world->pageIndex;
  // The running event's page: its record holder is the summary ranking, the
  // best play the server keeps for the song within the event's window.
  const WorldRecordControl::Data* running = WorldRecordControl::Find(RecordControl::GetCurrentWorldRecordCode());
  ASSERT_NE(running, nullptr) << "the sample has a running event";
  const int64_t from = running->model->timeStartAt.value_or(0);
  const int64_t to = running->model->timeEndAt.value_or(std::numeric_limits<int64_t>::max());
  const auto best = ServerInt("SELECT MAX(score) FROM play WHERE music_id = ? AND played_at >= ? AND played_at <= ?",
                              {song_, from, to});
  const auto holder = ServerInt(
      "SELECT object_id FROM play WHERE music_id = ? AND played_at >= ? AND played_at <= ?"
      " ORDER BY score DESC, played_at ASC, object_id ASC LIMIT 1",
      {song_, from, to});
  ASSERT_TRUE(best && holder);
  const MusicRankingControl::DataPtr summary = MusicRankingControl::Get(song_);
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->MusicRankType(), MusicRankingControl::MusicRank::Type::Summary);
  ASSERT_FALSE(summary->List.empty());  // the file's first row, with the player's own merged after it
  EXPECT_EQ(summary->List[0]->Score, *best);
  EXPECT_EQ(summary->List[0]->User->ObjectID(), *holder);
  EXPECT_EQ(world->worldRecord->typeList[0].score->text(), FormatValue(static_cast<int32_t>(*best), "N0"));
  ASSERT_GT(world->lastIndex, 0) << "the sample's earlier events give more than one page";
  ASSERT_TRUE(Tap(*(firstPage > 0 ? world->leftButton : world->rightButton).get()->gameObject()));
  ASSERT_TRUE(Then("frames 60\nshot 55_world_record_earlier.png")) << Where();
  EXPECT_NE(world->pageIndex, firstPage);
  ASSERT_TRUE(Tap(*world->allCloseButton->gameObject()));
  ASSERT_TRUE(Run([] { return Opened<WorldRecordPopup>() == nullptr && Opened<MyRecordInfoPopup>() == nullptr; }))
      << Where();
  ASSERT_TRUE(Tap(*view->myRecordView->gameObject()));
  ASSERT_TRUE(Run([] { return Opened<MyRecordInfoPopup>() != nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 30")) << Where();
  ASSERT_TRUE(Tap(*Opened<MyRecordInfoPopup>()->rewardButton.obj.get()));
  ASSERT_TRUE(Run([] { return Opened<MyRecordRewardInfoPopup>() != nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 60\nshot 56_record_rewards.png")) << Where();
}

}  // namespace
}  // namespace gn
