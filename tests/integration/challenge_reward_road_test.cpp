// The sample challenge's rewards on the player's road, headless on the manual
// clock against the stand-in server run as its own process: a returning
// player chooses the challenge song's HARD chart in the music selection and
// clears it with a finger on every note; the result scene's reward chain
// shows the normal pack of 10 with its icon of 10, then the special pack's
// sheet without an icon, then the rhythm points; the reveals and the other
// popups are moved on by touches on their buttons. Afterwards the
// game and the server agree on the cards and the balances. Screenshots go to
// road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "data/extra_resource_control.h"
#include "features/account/player/user_control.h"
#include "features/card/inventory_control.h"
#include "features/card_book/card_get_popup.h"
#include "features/result/result_scene.h"
#include "features/result/result_view.h"
#include "features/reward/reward_popup.h"
#include "engine/ui/recycling_scroll_list.h"
#include "features/select_music/scene/select_music_scene.h"
#include "features/select_music/scene/select_music_view.h"
#include "features/select_music/views/select_music_slot_view.h"
#include "features/select_music/catalogue/music_control.h"
#include "features/select_music/scene/select_music_control.h"
#include "play/session/game_control.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

constexpr int16_t kChallengeSong = 101;

class ChallengeRewardRoad : public integration::LobbyRoad {
 protected:
  ChallengeRewardRoad() : LobbyRoad("gn_challenge_reward") {
    logFolder_ = integration::FreshFolder("gn_challenge_reward_requests_");
    serverFlags_ = {"--request-log", (logFolder_ / "requests.log").string()};
  }
  ~ChallengeRewardRoad() override { std::filesystem::remove_all(logFolder_); }
  // The IV and the enciphered body of the last request of that command the
  // server handled, as the game sent them.
  std::pair<std::string, std::string> LastRequest(const std::string& command) const {
    std::pair<std::string, std::string> found;
    std::ifstream in(logFolder_ / "requests.log");
    for (std::string name, iv, body; in >> name >> iv >> body;)
      if (name == command) found = {iv, body};
    return found;
  }
  // The player's balances on the server, kind by kind.
  std::map<std::string, int64_t> ServerWallet() const {
    std::map<std::string, int64_t> out;
    integration::ServerRows(serverData_ / "devserver.db", "SELECT kind, amount FROM wallet WHERE owner = ?",
                            {UserControl::ObjectID()}, [&](sqlite3_stmt* stmt) {
                              out[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] = sqlite3_column_int64(stmt, 1);
                              return true;
                            });
    return out;
  }
  std::filesystem::path logFolder_;

  static CardGetPopup* Reveal() {
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<CardGetPopup*>(p); c && c->IsOpened()) return c;
    return nullptr;
  }
  // The row of the song in the selection's list; -1 without one.
  static int32_t RowOf(int16_t code) {
    const SelectMusicControl::Rows* rows = SelectMusicControl::DisplayList();
    for (int32_t i = 0; rows && i < rows->Count(); ++i)
      if ((*rows)[i]->Music() && (*rows)[i]->Music()->Code() == code) return i;
    return -1;
  }
  // The server's cards of the player: id -> card code.
  std::map<int64_t, int64_t> ServerCards() const {
    std::map<int64_t, int64_t> out;
    integration::ServerRows(serverData_ / "devserver.db", "SELECT object_id, card_id FROM card WHERE owner = ?",
                            {UserControl::ObjectID()}, [&](sqlite3_stmt* stmt) {
                              out[sqlite3_column_int64(stmt, 0)] = sqlite3_column_int64(stmt, 1);
                              return true;
                            });
    return out;
  }
};

struct SeenReveal {
  CardGetPopup::TYPE type = CardGetPopup::TYPE::One;
  size_t cards = 0;
  std::shared_ptr<WWWFile::DownloadPath> icon;
};

TEST_F(ChallengeRewardRoad, TheChallengesPackAndSheetAreRevealedBeforeTheRhythmPoints) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  const size_t cardsBefore = static_cast<size_t>(InventoryControl::Cards().Count());
  // The selection opens on the song chosen last: the challenge song.
  GameControl::SetSelectedMusicCode(kChallengeSong);
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/BtnReady")) << Where();
  ASSERT_TRUE(Until([] { return RowOf(kChallengeSong) >= 0; })) << Where();
  // The list brought to the song's row, as a finger's scroll would.
  ASSERT_TRUE(Then("frames 60")) << Where();
  auto* scene = dynamic_cast<SelectMusicScene*>(SceneControl::SceneInstance());
  ASSERT_NE(scene, nullptr);
  ASSERT_TRUE(scene->View() && scene->View()->SlotView() && scene->View()->SlotView()->Scroller());
  scene->View()->SlotView()->Scroller()->JumpToDataIndex(RowOf(kChallengeSong));
  const std::string cell = "SelectMusicScene/SlotView/Scroller/Viewport/Content/" + std::to_string(RowOf(kChallengeSong));
  ASSERT_TRUE(Then("wait " + cell + " 2400\nframes 60\ntap " + cell +
                   "\nframes 60\ntap SelectMusicScene/Levels/Hard\nframes 60\nshot 29_challenge_song.png"))
      << Where();
  ASSERT_EQ(GameControl::SelectedMusicCode(), kChallengeSong);
  ASSERT_EQ(GameControl::SelectedDifficult(), Difficult::HARD);
  ASSERT_TRUE(PlayEveryNoteToTheResult()) << Where();

  // Through the result's chain: each reveal seen once, with its look, and
  // moved on by touches; the rhythm popup after the reveals.
  std::vector<SeenReveal> reveals;
  // A reveal is told apart by its parameters (held here, so that their
  // address is not taken again): a popup object may be reused.
  std::shared_ptr<Popup::Params> last;
  bool rhythmSeen = false, rhythmAfterReveals = false;
  int shots = 0;
  auto result = [] { return dynamic_cast<ResultScene*>(SceneControl::SceneInstance()); };
  constexpr auto kComplete = static_cast<int32_t>(ResultScene::STATE::Complete);
  ASSERT_TRUE(Until([&] { return result() != nullptr; })) << Where();
  for (int i = 0; i < 200 && result() && result()->State() != kComplete; ++i) {
    if (CardGetPopup* reveal = Reveal()) {
      if (reveal->GetParamShared() != last) {
        last = reveal->GetParamShared();
        const auto* p = dynamic_cast<const CardGetPopup::Params*>(last.get());
        ASSERT_NE(p, nullptr);
        reveals.push_back({p->itemType, p->itemParams.size(), p->iconPath});
        ASSERT_TRUE(Then("frames 40\nshot 3" + std::to_string(++shots) + "_reveal_opening.png")) << Where();
      }
      // A touch on the laid-out cards' OK once it shows, else on the sealed
      // pack or card, as a player moves a reveal on.
      engine::GameObject* ok = nullptr;
      for (engine::Transform* t : reveal->gameObject()->GetComponentsInChildren<engine::Transform>())
        if (t->gameObject()->name() == "BtnOk" && t->gameObject()->activeInHierarchy()) ok = t->gameObject();
      ASSERT_TRUE(Tap(ok ? *ok : *reveal->gameObject())) << Where();
      ASSERT_TRUE(Then("frames 120")) << Where();
      continue;
    }
    // The front popup answered by a touch on its OK.
    Popup* front = nullptr;
    for (Popup* pop : Popup::Opened())
      if (pop->IsOpened()) front = pop;
    if (front) {
      if (auto* reward = dynamic_cast<RewardPopup*>(front); reward && reward->rhythmPoint.base &&
                                                            reward->rhythmPoint.base->activeSelf() && !rhythmSeen) {
        rhythmSeen = true;
        rhythmAfterReveals = reveals.size() == 2;
        ASSERT_TRUE(Then("frames 90\nshot 39_rhythm_points.png")) << Where();
      }
      engine::GameObject* ok = front->btnOk.gameObject.get();
      if (ok && ok->activeInHierarchy()) {
        ASSERT_TRUE(Tap(*ok)) << Where();
      } else {
        front->OnOk();
      }
    }
    ASSERT_TRUE(Then("frames 30")) << Where();
  }
  ASSERT_TRUE(result());
  ASSERT_EQ(result()->State(), kComplete) << Where();

  // The normal pack of 10 with its icon of 10, then the special pack of 3 on
  // its sheet, no icon; then the rhythm points.
  ASSERT_EQ(reveals.size(), 2u);
  EXPECT_EQ(reveals[0].type, CardGetPopup::TYPE::Normal);
  EXPECT_EQ(reveals[0].cards, 10u);
  EXPECT_EQ(reveals[0].icon, ExtraResourceControl::FindPath(801));
  EXPECT_TRUE(reveals[0].icon);
  EXPECT_EQ(reveals[1].type, CardGetPopup::TYPE::One);
  EXPECT_EQ(reveals[1].cards, 3u);
  EXPECT_EQ(reveals[1].icon, nullptr);
  EXPECT_TRUE(rhythmSeen && rhythmAfterReveals) << "the rhythm popup after both reveals";

  // The game and the server agree on the cards and the balances.
  const auto server = ServerCards();
  EXPECT_EQ(server.size(), cardsBefore + 13);
  EXPECT_EQ(static_cast<size_t>(InventoryControl::Cards().Count()), server.size());
  for (const auto& card : InventoryControl::Cards()) {
    const auto held = server.find(card->ObjectID());
    ASSERT_NE(held, server.end()) << card->ObjectID();
    EXPECT_EQ(card->CardID(), held->second);
  }
  const auto owner = UserControl::ObjectID();
  EXPECT_EQ(UserControl::FreeRhythmPoint(),
            ServerInt("SELECT amount FROM wallet WHERE owner = ? AND kind = 'freeRhythmPoint'", {owner}).value_or(0));
  EXPECT_EQ(UserControl::FreeDiamond(),
            ServerInt("SELECT amount FROM wallet WHERE owner = ? AND kind = 'freeDiamond'", {owner}).value_or(0));

  // The completion's request sent again, byte for byte, after its answer:
  // answered, and nothing changes on either side.
  const auto [iv, body] = LastRequest("Game/stageComplete");
  ASSERT_FALSE(body.empty()) << "the completion in the server's request log";
  const auto cardsAfter = ServerCards();
  const auto walletAfter = ServerWallet();
  const int64_t plays = ServerInt("SELECT COUNT(*) FROM play WHERE object_id = ?", {owner}).value_or(-1);
  const int32_t clientCards = InventoryControl::Cards().Count();
  const int32_t clientPoints = UserControl::FreeRhythmPoint();
  httplib::Client http("127.0.0.1", server_->port());
  const auto again = http.Post("/api", {{"X-GlintNova-AES-IV", iv}}, body, "text/plain");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200);
  ASSERT_TRUE(Then("frames 60")) << Where();
  EXPECT_EQ(ServerCards(), cardsAfter);
  EXPECT_EQ(ServerWallet(), walletAfter);
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM play WHERE object_id = ?", {owner}), plays);
  EXPECT_EQ(InventoryControl::Cards().Count(), clientCards);
  EXPECT_EQ(UserControl::FreeRhythmPoint(), clientPoints);
}

}  // namespace
}  // namespace gn
