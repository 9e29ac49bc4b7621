// The tutorial's card pack on the player's road, headless on the manual clock
// against the stand-in server run as its own process: a new guest through the
// title road and the calibration's report, then the second start, where the
// lobby goes on with the tutorial: the group chooser, a picture put on, and
// the tutorial's step report, whose pack of 30 reward delivery opens with the
// tutorial's tag: the best card of each artist is equipped on the server
// before the reveal opens, the reveal is driven through touches
// (tests/integration/scripts/tutorial_reveal.txt), and the card book's
// grade-up popup follows. Afterwards the game and
// the server agree on the cards, their equips and the balances. Screenshots
// go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/ui/popup.h"
#include "data/extra_resource_control.h"
#include "features/card/card_control.h"
#include "features/account/player/user_control.h"
#include "features/card/inventory_control.h"
#include "features/card_book/card_get_popup.h"
#include "features/reward/provide_control.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class TutorialRevealRoad : public integration::LobbyRoad {
 protected:
  TutorialRevealRoad() : LobbyRoad("gn_tutorial_reveal") {}

  static CardGetPopup* Reveal() {
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<CardGetPopup*>(p); c && c->IsOpened()) return c;
    return nullptr;
  }
  static bool Shown(std::string_view name) {
    for (Popup* p : Popup::Opened())
      if (p->IsOpened() && p->gameObject()->name() == name) return true;
    return false;
  }
  // The server's cards of the player: id -> (card code, score + energy, equipped).
  struct ServerCard {
    int64_t cardId = 0, stats = 0;
    bool equip = false;
  };
  std::map<int64_t, ServerCard> ServerCards() const {
    std::map<int64_t, ServerCard> out;
    integration::ServerRows(serverData_ / "devserver.db",
                            "SELECT object_id, card_id, score + energy, is_equip FROM card WHERE owner = ?",
                            {UserControl::ObjectID()}, [&](sqlite3_stmt* stmt) {
                              const auto col = [&](int i) { return static_cast<int64_t>(sqlite3_column_int64(stmt, i)); };
                              out[col(0)] = {col(1), col(2), col(3) != 0};
                              return true;
                            });
    return out;
  }
};

TEST_F(TutorialRevealRoad, TheTutorialsPackIsEquippedBeforeItsRevealOpensAndTheGradeUpPopupFollows) {
  // The first start ends in the calibration play's loading; its report is
  // made as the lobby makes it after the calibration.
  Start("new_guest.txt");
  ASSERT_TRUE(Run()) << engine::Host::Script()->Error();
  bool answered = false;
  Game::tutorialStepComplete([&](const Client::Handle&, const auto&) { answered = true; }, 0);
  ASSERT_TRUE(Run([&] { return answered; }));
  engine::Host::Stop();
  GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::Game);

  Start("tutorial_reveal.txt");
  // What the server holds the frame the reveal opens, and what the reveal shows.
  std::map<int64_t, ServerCard> atReveal;
  bool revealSeen = false, gradeUpSeen = false, gradeUpAfterReveal = false;
  std::shared_ptr<WWWFile::DownloadPath> icon;
  size_t revealed = 0;
  bool preEquip = false;
  ASSERT_TRUE(Run([&] {
    CardGetPopup* popup = Reveal();
    if (popup && !revealSeen) {
      revealSeen = true;
      atReveal = ServerCards();
      if (const auto* p = dynamic_cast<const CardGetPopup::Params*>(popup->GetParam())) {
        icon = p->iconPath;
        revealed = p->itemParams.size();
        preEquip = p->preEquip;
      }
    }
    if (Shown("Custom/Popup_CardBook_GradeUp") && !gradeUpSeen) {
      gradeUpSeen = true;
      gradeUpAfterReveal = revealSeen && popup == nullptr;
    }
    return engine::Host::Script()->Done();
  })) << Where();
  ASSERT_FALSE(engine::Host::Script()->Failed()) << Where();

  // The reveal: the pack of 30 with the normal pack's icon of 30, opened
  // with its cards already equipped.
  ASSERT_TRUE(revealSeen);
  EXPECT_EQ(revealed, 30u);
  EXPECT_TRUE(preEquip);
  EXPECT_EQ(icon, ExtraResourceControl::FindPath(802));
  ASSERT_EQ(atReveal.size(), 30u);
  // Equipped before the reveal: one card per artist, the best of its artist.
  std::map<int16_t, int64_t> best, equipped;  // artist -> stats
  for (const auto& [id, card] : atReveal) {
    const CardControl::Data* data = CardControl::Find(static_cast<int16_t>(card.cardId));
    ASSERT_NE(data, nullptr) << card.cardId;
    const int16_t artist = data->ArtistCode();
    best[artist] = std::max(best[artist], card.stats);
    if (card.equip) {
      EXPECT_EQ(equipped.count(artist), 0u) << "two equipped cards of artist " << artist;
      equipped[artist] = card.stats;
    }
  }
  EXPECT_FALSE(equipped.empty());
  for (const auto& [artist, stats] : equipped) EXPECT_EQ(stats, best[artist]) << "artist " << artist;
  EXPECT_TRUE(gradeUpSeen && gradeUpAfterReveal) << "the grade-up popup after the reveal";
  EXPECT_EQ(Reveal(), nullptr);

  // The game and the server agree on the cards, their equips and the balances.
  const auto now = ServerCards();
  EXPECT_EQ(now.size(), 30u);
  EXPECT_EQ(InventoryControl::Cards().Count(), 30);
  for (const auto& card : InventoryControl::Cards()) {
    const auto held = now.find(card->ObjectID());
    ASSERT_NE(held, now.end()) << card->ObjectID();
    EXPECT_EQ(card->CardID(), held->second.cardId);
    EXPECT_EQ(card->IsEquip(), held->second.equip) << card->ObjectID();
  }
  const auto owner = UserControl::ObjectID();
  EXPECT_EQ(UserControl::FreeDiamond(),
            ServerInt("SELECT amount FROM wallet WHERE owner = ? AND kind = 'freeDiamond'", {owner}).value_or(0));
  EXPECT_EQ(UserControl::PaidDiamond(),
            ServerInt("SELECT amount FROM wallet WHERE owner = ? AND kind = 'diamond'", {owner}).value_or(0));
  EXPECT_EQ(UserControl::FreeRhythmPoint(),
            ServerInt("SELECT amount FROM wallet WHERE owner = ? AND kind = 'freeRhythmPoint'", {owner}).value_or(0));
}

}  // namespace
}  // namespace gn
