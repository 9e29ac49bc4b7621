// The weekly league on the player's road, headless on the manual clock
// against the stand-in server run as its own process with the sample's
// rival players seeded into the week's first group: a returning player
// reaches the lobby, whose league panel shows the class trophy and name and
// the countdown to the server's week end, with the group of twenty laid out
// (the real rows in score order, the fillers below them); the real rows are
// the server's group in its database. A cleared play raises the player's
// week score and the row moves up after the result's weekly-rank step. The
// panel's reward-table button opens the table on its total tab; the Gold
// tab shows its classes. Screenshots go to road_shots/<test name>/ in the
// build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "app/shell/scene_control.h"
#include "app/shell/time_control.h"
#include "app/ui/popup.h"
#include "content/tool/content_builder.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "features/card/card_view.h"
#include "features/account/player/user_control.h"
#include "features/league/league_control.h"
#include "features/league/league_reward_info_assist.h"
#include "features/league/league_ranking_row.h"
#include "features/league/league_reward_info_popup.h"
#include "features/league/lobby_league_view.h"
#include "features/lobby/lobby_view.h"
#include "features/result/result_scene.h"
#include "features/result/result_view.h"
#include "play/session/game_control.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class LeagueRoad : public integration::LobbyRoad {
 protected:
  LeagueRoad() : LobbyRoad("gn_league_road") {
    serverFlags_ = {"--rivals", content::DefaultSourceFolder() + "/../rivals/rivals.json", "--league-rivals"};
    frameBudget_ = kFrameLimit * 4;
  }

  LobbyView* Lobby() const {
    engine::GameObject* root = engine::GameObject::Find("LobbyScene");
    return root ? root->GetComponent<LobbyView>() : nullptr;
  }
  // The object ids of the player's group this week in the server's database.
  std::set<int64_t> ServerGroup() const {
    std::set<int64_t> ids;
    const char* sql =
        "SELECT m.object_id FROM league_member m JOIN league_member me ON me.object_id = ? AND "
        "me.week_start = m.week_start AND me.league_class = m.league_class AND me.group_no = m.group_no "
        "WHERE m.week_start = (SELECT MAX(week_start) FROM league_member WHERE object_id = ?1) "
        "ORDER BY m.object_id LIMIT 1 OFFSET ?";
    for (int64_t offset = 0;; ++offset) {
      const auto id = ServerInt(sql, {UserControl::ObjectID(), offset});
      if (!id) break;
      ids.insert(*id);
    }
    return ids;
  }
  // The laid-out week: the real rows' object ids, and whether they all
  // come first in score order with the fillers below them.
  static std::set<int64_t> ClientRealRows() {
    std::set<int64_t> ids;
    for (const auto& row : LeagueControl::RankingList())
      if (row && row->User && row->User->ObjectID() != -1) ids.insert(row->User->ObjectID());
    return ids;
  }
  static void ExpectRealRowsFirstInScoreOrder() {
    const auto& slots = LeagueControl::RankingList();
    ASSERT_EQ(slots.size(), static_cast<size_t>(LeagueControl::MaxCount));
    bool filler = false;
    int32_t last = INT32_MAX;
    const Ranking* above = nullptr;
    for (size_t i = 0; i < slots.size(); ++i) {
      ASSERT_NE(slots[i], nullptr) << i;
      EXPECT_EQ(slots[i]->Rank, static_cast<int32_t>(i));
      const bool real = slots[i]->User && slots[i]->User->ObjectID() != -1;
      if (real) {
        EXPECT_FALSE(filler) << "a real row below a filler at " << i;
        EXPECT_LE(slots[i]->Score, last) << i;
        last = slots[i]->Score;
      } else {
        EXPECT_FALSE(slots[i]->Name().empty()) << "a filler has a nickname, at " << i;
        EXPECT_LE(slots[i]->Score, last) << "fillers stand below the row above them, at " << i;
        last = slots[i]->Score;
        // The first filler derives from the last real row: records when it has
        // records, and a leader card of its first song's group then.
        if (!filler && above != nullptr && above->GetRecordMusic(0) > 0) {
          EXPECT_GT(slots[i]->GetRecordMusic(0), 0) << "the first filler has records, at " << i;
          EXPECT_NE(slots[i]->CardItem(), nullptr) << "the first filler has a leader card, at " << i;
        }
        filler = true;
      }
      above = slots[i].get();
    }
  }
  // Every real row against the server's database: its week score (the sum
  // of the member's five best songs of the week) and its leader card.
  void ExpectRealRowsAsTheServerHasThem() const {
    const auto week = ServerInt("SELECT MAX(week_start) FROM league_member WHERE object_id = ?", {UserControl::ObjectID()});
    ASSERT_TRUE(week.has_value());
    const int64_t from = *week, to = *week + 7LL * 24 * 60 * 60 * 1000;
    int checked = 0;
    for (const auto& row : LeagueControl::RankingList()) {
      if (!row || !row->User || row->User->ObjectID() == -1) continue;
      const int64_t id = row->User->ObjectID();
      const auto score = ServerInt(
          "SELECT COALESCE(SUM(best), 0) FROM (SELECT MAX(score) AS best FROM play WHERE object_id = ? AND "
          "played_at >= ? AND played_at < ? GROUP BY music_id ORDER BY best DESC LIMIT 5)",
          {id, from, to});
      EXPECT_EQ(score.value_or(-1), row->Score) << "the week score of " << id;
      const auto card = ServerInt("SELECT leader_card_id FROM player_look WHERE object_id = ?", {id});
      if (card) {
        ASSERT_NE(row->CardItem(), nullptr) << "the leader card of " << id;
        EXPECT_EQ(row->CardItem()->CardID(), *card) << id;
      } else {
        EXPECT_EQ(row->CardItem(), nullptr) << "no leader card for " << id;
      }
      ++checked;
    }
    EXPECT_GT(checked, 1);
  }
  // The panel's drawn rows: each cell's row carries the leader card of its
  // slot's person (none for a person without one), at the card's level; the
  // lobby's weekly list draws the tier's reward in the card's place.
  void ExpectDrawnRowsWithTheirLeaderCards() const {
    LobbyView* view = Lobby();
    ASSERT_TRUE(view && view->leagueView && view->leagueView->scroller);
    int drawn = 0, withCard = 0;
    for (auto* cell : view->leagueView->scroller->gameObject()->GetComponentsInChildren<LobbyLeagueCellView>()) {
      if (!cell->IsInstantiate() || !cell->item) continue;
      const auto row = LeagueControl::Find(cell->dataIndex);
      ASSERT_NE(row, nullptr) << cell->dataIndex;
      const auto& params = cell->item->GetParam();
      ASSERT_TRUE(params.has_value()) << cell->dataIndex;
      EXPECT_EQ(params->nickname, row->IsMe() ? UserControl::Nickname() : row->Name()) << cell->dataIndex;
      EXPECT_EQ(params->score, row->Score) << cell->dataIndex;
      ASSERT_NE(cell->item->card.get(), nullptr) << "the row has a card view";
      const bool shown = cell->item->card->gameObject()->activeSelf();
      EXPECT_FALSE(shown) << "the lobby's weekly rows draw no card, at " << cell->dataIndex;
      if (const auto card = row->CardItem()) {
        EXPECT_EQ(params->cardParams.photoPath, card->Card()->SmallImagePath())
            << "the card definition's own path, made once, at " << cell->dataIndex;
        EXPECT_EQ(params->cardParams.level, card->Level()) << cell->dataIndex;
        EXPECT_EQ(params->cardParams.isRCard, card->Grade() == CardGrade::R) << cell->dataIndex;
        ++withCard;
      } else {
        EXPECT_EQ(params->cardParams.photoPath, nullptr) << cell->dataIndex;
      }
      ++drawn;
    }
    EXPECT_GE(drawn, 3) << "rows drawn in the panel";
    EXPECT_GT(withCard, 0) << "a drawn row with a leader card";
  }
  std::string CountdownText() const {
    LobbyView* view = Lobby();
    return view && view->leagueView && view->leagueView->remaining ? std::string(view->leagueView->remaining->text())
                                                                   : std::string();
  }
  static LeagueRewardInfoPopup* Table() {
    for (Popup* p : Popup::Opened())
      if (auto* t = dynamic_cast<LeagueRewardInfoPopup*>(p); t && t->IsOpened()) return t;
    return nullptr;
  }
};

TEST_F(LeagueRoad, TheLobbyShowsTheWeeksGroupAPlayMovesThePlayerUpAndTheRewardTableOpens) {
  // A returning player with two plays this week.
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  const int64_t owner =
      ServerInt("SELECT MAX(object_id) FROM player WHERE object_id NOT IN (SELECT object_id FROM seed_rival)").value_or(0);
  ASSERT_GT(owner, 0);
  for (const auto& [music, score] : {std::pair{103, 125000}, std::pair{104, 125000}})
    ServerExec(("INSERT INTO play (object_id, music_id, difficult, score, miss, good, perfect, super_perfect, grade, "
                "played_at) VALUES (" +
                std::to_string(owner) + ", " + std::to_string(music) + ", 1, " +
                std::to_string(score) + ", 0, 0, 100, 100, NULL, " + std::to_string(now - 60'000) + ")")
                   .c_str());
  // The sample rivals' plays are dated from the server's first start ("a
  // day ago", "two days ago"), so which of them fall in this week depends on
  // the weekday: their plays are moved out of the week and one rival is
  // given 260,000 this week, just above the player's 250,000 and below what
  // the cleared play below brings.
  ServerExec(("UPDATE play SET played_at = " + std::to_string(now - 30LL * 86'400'000) +
              " WHERE object_id IN (SELECT object_id FROM seed_rival) AND played_at > " +
              std::to_string(now - 30LL * 86'400'000))
                 .c_str());
  ServerExec(("INSERT INTO play (object_id, music_id, difficult, score, miss, good, perfect, super_perfect, grade, "
              "played_at) SELECT MIN(object_id), 101, 2, 260000, 0, 0, 100, 100, NULL, " +
              std::to_string(now - 60'000) + " FROM seed_rival")
                 .c_str());
  Start("to_lobby.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  ASSERT_EQ(UserControl::ObjectID(), owner);
  ASSERT_TRUE(Until([] { return LeagueControl::IsOpened() && LeagueControl::MyRanking() != nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 60\nshot 01_lobby_league.png")) << Where();

  // The group: the server's members are the real rows, best first, fillers below.
  const std::set<int64_t> group = ServerGroup();
  EXPECT_GT(group.size(), 1u) << "the rivals joined the player's group";
  EXPECT_EQ(ClientRealRows(), group);
  ExpectRealRowsFirstInScoreOrder();
  ExpectRealRowsAsTheServerHasThem();
  ExpectDrawnRowsWithTheirLeaderCards();
  const int32_t rankBefore = LeagueControl::MyRanking()->Rank;
  const int32_t scoreBefore = LeagueControl::MyRanking()->Score;
  EXPECT_EQ(scoreBefore, 250000) << "the two plays of the week";
  EXPECT_GT(rankBefore, 0) << "a rival stands above the player";

  // The panel: the class trophy and name, the countdown to the week's end.
  LobbyView* view = Lobby();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->leagueView.get(), nullptr);
  ASSERT_NE(view->leagueView->leagueClass.get(), nullptr);
  EXPECT_EQ(view->leagueView->leagueClass->Index(), static_cast<int32_t>(LeagueControl::LeagueClass()));
  EXPECT_FALSE(view->leagueView->leagueClass->UseLight()) << "no light below Master";
  EXPECT_FALSE(LeagueControl::ClassName().empty());
  EXPECT_EQ(std::string(view->leagueView->className->text()), LeagueControl::ClassName());
  const TimeSpan left(LeagueControl::EndTime().Ticks() - TimeControl::CurrentTime().Ticks());
  EXPECT_GT(left.Ticks(), 0);
  EXPECT_LE(left.Days(), 7);
  EXPECT_EQ(CountdownText().substr(0, 6), LobbyLeagueView::FormatRemainingTime(left).substr(0, 6)) << CountdownText();

  // A cleared play: the result's weekly-rank step moves the player up.
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/BtnReady\nwait SelectMusicScene/SlotView/Scroller/Viewport/Content/9 2400\n"
                   "frames 60\ntap SelectMusicScene/SlotView/Scroller/Viewport/Content/10\nframes 60"))
      << Where();
  const int16_t played = GameControl::SelectedMusicCode();
  ASSERT_NE(played, 103);
  ASSERT_NE(played, 104);
  ASSERT_TRUE(PlayEveryNoteToTheResult()) << Where();
  // Leaving the result runs the weekly-rank step: the overtaking popup (the
  // player passed a rival) and the headphone gift to the passed row are
  // answered on the way to the lobby.
  int overtakes = 0;
  ASSERT_TRUE(ThroughTheResultToTheLobby([&] {
    auto* result = dynamic_cast<ResultScene*>(SceneControl::SceneInstance());
    if (result == nullptr || !Tap(*result->View()->btnLobby->gameObject())) return false;
    int settled = 0;
    Popup* last = nullptr;
    return Until([&] {
      if (SceneControl::SceneId() == SCENE_TYPE::Lobby) return true;
      Popup* top = Popup::Focused();
      if (top == nullptr || !top->IsStarted()) return false;
      if (top != last) {
        last = top;
        settled = 0;
      }
      if (++settled == 40) {
        if (overtakes++ == 0) Then("shot 02a_weekly_rank_step.png");
        if (top->BtnOK().gameObject) top->OnClick(top->BtnOK().gameObject.get());
        else top->OnOk();
        last = nullptr;
      }
      return false;
    });
  })) << Where();
  EXPECT_GE(overtakes, 1) << "the overtaking popup showed";
  ASSERT_TRUE(Until([] { return LeagueControl::MyRanking() != nullptr; })) << Where();
  ASSERT_TRUE(Then("wait LobbyScene/Canvas/League/BtnRewardInfo 2400\nwait LobbyScene/Canvas/BtnReady 2400\nframes 60\n"
                   "shot 02_after_play.png"))
      << Where();
  EXPECT_GT(LeagueControl::MyRanking()->Score, scoreBefore);
  EXPECT_LT(LeagueControl::MyRanking()->Rank, rankBefore) << "score " << LeagueControl::MyRanking()->Score;
  EXPECT_EQ(ClientRealRows(), ServerGroup());
  ExpectRealRowsFirstInScoreOrder();
  ExpectRealRowsAsTheServerHasThem();
  ExpectDrawnRowsWithTheirLeaderCards();

  // The reward table from the panel's button: the total tab, then Gold.
  ASSERT_TRUE(Then("wait LobbyScene/Canvas/League/BtnRewardInfo 1200\nframes 30\ntap LobbyScene/Canvas/League/BtnRewardInfo"))
      << Where();
  ASSERT_TRUE(Until([] { return Table() != nullptr && Table()->IsStarted(); })) << Where();
  ASSERT_TRUE(Then("frames 40\nshot 03_reward_total.png")) << Where();
  LeagueRewardInfoPopup* table = Table();
  EXPECT_TRUE(table->IsListShown(0)) << "the total tab";
  table->OnClickTabButton(3);
  ASSERT_TRUE(Then("frames 30\nshot 04_reward_gold.png")) << Where();
  EXPECT_TRUE(table->IsListShown(1)) << "a tier tab";
  EXPECT_FALSE(table->IsListShown(0));
  table->Close();
  ASSERT_TRUE(Until([] { return Table() == nullptr && SceneControl::SceneId() == SCENE_TYPE::Lobby; })) << Where();
}

}  // namespace
}  // namespace gn
