// Intensifying a card on the player's road, headless on the manual clock
// against the stand-in server run as its own process: a returning player
// opens the inventory, selects a C card, enters the intensify mode, lets
// the recommend button choose the materials and tries, through touches at
// the on-screen centres of the named objects. A second road inserts an
// intensify event on the server, lets the lobby read it, and tries with
// five recommended materials: the event's try button, the discounted price
// paid on both sides, and each attempt shown in turn. Screenshots go to
// road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/recycling_scroll_list.h"
#include "features/account/player/user_control.h"
#include "features/card/inven_card_view.h"
#include "features/card/inventory_control.h"
#include "features/card/inventory_scene.h"
#include "features/card/card_intensify_popup.h"
#include "features/card/intensify_event_control.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class IntensifyRoad : public integration::LobbyRoad {
 protected:
  IntensifyRoad() : LobbyRoad("gn_intensify") {}
};

TEST_F(IntensifyRoad, ACCardIntensifiedWithRecommendedMaterials) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Then(R"(
tap LobbyScene/Canvas/WithEventButton/BtnInventory
wait InventoryScene/Canvas/CardView/Scroller/Content/0 2400
frames 30
shot 10_inventory.png
)")) << Where();
  auto* scene = dynamic_cast<InventoryScene*>(SceneControl::SceneInstance());
  ASSERT_NE(scene, nullptr);
  // The list's index of the n-th plain C card that is not equipped.
  auto cCard = [&](int n) -> std::string {
    const auto& shown = scene->DisplayCardList();
    for (size_t i = 0; i < shown.size(); ++i)
      if (shown[i]->Grade() == CardGrade::C && !shown[i]->IsMaterialCard() && !shown[i]->IsEquip() && n-- == 0)
        return std::to_string(i);
    return "none";
  };
  // Three C cards sold for the rhythm points of one try.
  const int32_t pointsBefore = UserControl::RhythmPoint();
  for (int sale = 0; sale < 3; ++sale) {
    ASSERT_TRUE(Then("tap InventoryScene/Canvas/CardView/Scroller/Content/" + cCard(1) + R"(
frames 30
shot 31_card_selected.png
tap InventoryScene/Canvas/SelectView/BtnSell
frames 30
shot 32_sell.png
tap Contents/BtnOk
frames 60
wait InventoryScene/Canvas/GroupView 600
)")) << Where();
  }
  EXPECT_EQ(UserControl::RhythmPoint(), pointsBefore + 150) << "a C card sells for 50";
  EXPECT_EQ(InventoryControl::CardMapCount(), 27);

  // The target, the intensify mode, the recommended materials; then only
  // the first material kept (the others tapped off), for the price of one.
  const std::string target = cCard(0);
  const int64_t targetId = scene->DisplayCardList()[std::stoul(target)]->ObjectID();
  const int16_t levelBefore = scene->DisplayCardList()[std::stoul(target)]->Level();
  ASSERT_TRUE(Then("tap InventoryScene/Canvas/CardView/Scroller/Content/" + target + R"(
frames 30
tap InventoryScene/Canvas/MainView/Intensify
frames 30
shot 34_intensify_mode.png
tap InventoryScene/Canvas/IntensifyView/Recommend
frames 30
shot 35_recommended.png
tap InventoryScene/Canvas/IntensifyView/Materials/4
frames 5
tap InventoryScene/Canvas/IntensifyView/Materials/3
frames 5
tap InventoryScene/Canvas/IntensifyView/Materials/2
frames 5
tap InventoryScene/Canvas/IntensifyView/Materials/1
frames 30
shot 36_one_material.png
)")) << Where();
  ASSERT_EQ(scene->MaterialCardItemList().size(), 1u);
  const int64_t materialId = scene->MaterialCardItemList()[0]->ObjectID();
  const int32_t pointsBeforeTry = UserControl::RhythmPoint();
  ASSERT_TRUE(Then(R"(
tap InventoryScene/Canvas/IntensifyView/Try
wait Contents/BtnTry 600
frames 120
shot 37_confirm.png
tap Contents/BtnTry
wait Contents/Stage/Result 3000
frames 60
shot 38_attempt.png
tap Contents/BtnOk
frames 60
wait InventoryScene/Canvas/CardView/Scroller/Content/0 600
frames 30
shot 39_after_try.png
)")) << Where();
  // The client and the server agree on the target, the spent material and
  // the rhythm points (one material's price).
  const auto targetAfter = InventoryControl::FindToCardItem(targetId);
  ASSERT_TRUE(targetAfter);
  EXPECT_GE(targetAfter->Level(), levelBefore);
  EXPECT_EQ(ServerInt("SELECT level FROM card WHERE object_id = ?", {targetId}), targetAfter->Level());
  EXPECT_FALSE(InventoryControl::FindToCardItem(materialId));
  EXPECT_EQ(ServerInt("SELECT count(*) FROM card WHERE object_id = ?", {materialId}), 0);
  EXPECT_EQ(UserControl::RhythmPoint(), pointsBeforeTry - 100);
  EXPECT_EQ(ServerInt("SELECT sum(amount) FROM wallet WHERE kind IN ('rhythmPoint', 'freeRhythmPoint')"),
            UserControl::RhythmPoint());
  EXPECT_TRUE(scene->MaterialCardItemList().empty());
}

// A C card at its maximum level rises a grade with its twin (the same card
// at the same level) as the one material: the upgrade's candidates, its
// one material, the popup, the result and the card-book grade-up, then the
// new grade on both sides.
TEST_F(IntensifyRoad, AMaximumLevelCardUpgradesWithItsTwin) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Then(R"(
tap LobbyScene/Canvas/WithEventButton/BtnInventory
wait InventoryScene/Canvas/CardView/Scroller/Content/0 2400
frames 30
)")) << Where();
  auto* scene = dynamic_cast<InventoryScene*>(SceneControl::SceneInstance());
  ASSERT_NE(scene, nullptr);
  // The first two plain C cards not equipped become the same card at the
  // maximum level on the server; the next start reads them.
  std::vector<InventoryControl::CardPtr> pair;
  for (const auto& card : scene->DisplayCardList())
    if (pair.size() < 2 && card->Grade() == CardGrade::C && !card->IsMaterialCard() && !card->IsEquip() &&
        !card->IsLock())
      pair.push_back(card);
  ASSERT_EQ(pair.size(), 2u);
  const int64_t targetId = pair[0]->ObjectID(), twinId = pair[1]->ObjectID();
  const int32_t maxLevel = InventoryControl::MaxCardLevel();
  engine::Host::Stop();
  ServerExec(("UPDATE card SET card_id = " + std::to_string(pair[0]->CardID()) +
              ", level = " + std::to_string(maxLevel) + " WHERE object_id IN (" + std::to_string(targetId) + ", " +
              std::to_string(twinId) + ")")
                 .c_str());
  ServerExec("INSERT OR REPLACE INTO wallet (owner, kind, amount) SELECT object_id, 'freeRhythmPoint', 5000 FROM player");
  Start("to_lobby_again.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  // High grades first, so that the maximum-level C cards come before the
  // level-1 ones, on the list's first screen.
  InventoryScene::SetSortType(1);
  ASSERT_TRUE(Then(R"(
tap LobbyScene/Canvas/WithEventButton/BtnInventory
wait InventoryScene/Canvas/CardView/Scroller/Content/0 2400
frames 30
)")) << Where();
  scene = dynamic_cast<InventoryScene*>(SceneControl::SceneInstance());
  ASSERT_NE(scene, nullptr);
  auto indexOf = [&](int64_t id) -> std::string {
    const auto& shown = scene->DisplayCardList();
    for (size_t i = 0; i < shown.size(); ++i)
      if (shown[i]->ObjectID() == id) return std::to_string(i);
    return "none";
  };
  const InventoryControl::CardPtr target = InventoryControl::FindToCardItem(targetId);
  ASSERT_TRUE(target);
  ASSERT_TRUE(target->IsMaxLevel());
  // The tutorial's pack is drawn at random: as many higher grades can come
  // first that the target is past the first screen, so the list is scrolled
  // to it as a drag would.
  {
    const std::string at = indexOf(targetId);
    ASSERT_NE(at, "none");
    auto* cards = engine::Object::FindObjectOfType<InvenCardView>();
    ASSERT_NE(cards, nullptr);
    cards->Scroller()->JumpToDataIndex(std::stoi(at));
    ASSERT_TRUE(Then("frames 10")) << Where();
  }
  ASSERT_TRUE(Then("tap InventoryScene/Canvas/CardView/Scroller/Content/" + indexOf(targetId) + R"(
frames 30
tap InventoryScene/Canvas/MainView/Intensify
frames 30
shot 40_upgrade_candidates.png
)")) << Where();
  // Only cards of the target's artist, grade bonus and level are offered,
  // the twin among them.
  bool twinOffered = false;
  for (const auto& card : scene->DisplayCardList()) {
    EXPECT_EQ(card->ArtistCode(), target->ArtistCode());
    EXPECT_EQ(card->CardGradeBonusValue(), target->CardGradeBonusValue());
    EXPECT_EQ(card->Level(), target->Level());
    twinOffered = twinOffered || card->ObjectID() == twinId;
  }
  EXPECT_TRUE(twinOffered);
  ASSERT_TRUE(Then(R"(
tap InventoryScene/Canvas/IntensifyView/Recommend
frames 30
shot 41_upgrade_material.png
)")) << Where();
  ASSERT_EQ(scene->MaterialCardItemList().size(), 1u) << "an upgrade takes one material";
  const int64_t materialId = scene->MaterialCardItemList()[0]->ObjectID();
  const int32_t price = scene->IntensifyPrice();
  const int32_t pointsBefore = UserControl::RhythmPoint();
  ASSERT_TRUE(Then(R"(
tap InventoryScene/Canvas/IntensifyView/Try
wait Contents/BtnTry 600
frames 120
shot 42_upgrade_confirm.png
tap Contents/BtnTry
wait Contents/Stage/Result 3000
frames 60
shot 43_upgrade_result.png
tap Contents/BtnOk
frames 60
)")) << Where();
  // The card book's grade-up popups (if any) answered OK, back to the list.
  for (int i = 0; i < 6 && Popup::Focused() != nullptr; ++i)
    ASSERT_TRUE(Then("shot 44_gradeup_" + std::to_string(i) + ".png\ntap Contents/BtnOk\nframes 40")) << Where();
  // Back on the card's main panel, at its new grade.
  ASSERT_TRUE(Then("wait InventoryScene/Canvas/MainView/Intensify 600\nframes 30\nshot 45_new_grade.png")) << Where();
  // The new grade at level 1 on both sides, the twin gone, the price paid.
  const auto after = InventoryControl::FindToCardItem(targetId);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->Grade(), CardGrade::B);
  EXPECT_EQ(after->Level(), 1);
  EXPECT_EQ(ServerInt("SELECT grade FROM card WHERE object_id = ?", {targetId}), static_cast<int64_t>(after->Grade()));
  EXPECT_EQ(ServerInt("SELECT level FROM card WHERE object_id = ?", {targetId}), 1);
  EXPECT_FALSE(InventoryControl::FindToCardItem(materialId));
  EXPECT_EQ(ServerInt("SELECT count(*) FROM card WHERE object_id = ?", {materialId}), 0);
  EXPECT_EQ(UserControl::RhythmPoint(), pointsBefore - price);
  EXPECT_EQ(ServerInt("SELECT sum(amount) FROM wallet WHERE kind IN ('rhythmPoint', 'freeRhythmPoint')"),
            UserControl::RhythmPoint());
}

// The server's card draws and intensify outcomes seeded, so that the
// attempts of the try below hold a success and a failure.
class IntensifyEventRoad : public integration::LobbyRoad {
 protected:
  IntensifyEventRoad() : LobbyRoad("gn_intensify_event") { serverFlags_ = {"--card-seed", "11"}; }

  static CardIntensifyPopup* IntensifyPopup() {
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<CardIntensifyPopup*>(p); c && c->IsOpened()) return c;
    return nullptr;
  }
};

TEST_F(IntensifyEventRoad, AnEventShowsItsTryButtonDiscountsThePriceAndEachAttemptShows) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  ServerExec("INSERT OR REPLACE INTO wallet (owner, kind, amount) SELECT object_id, 'freeRhythmPoint', 5000 FROM player");
  Start("to_lobby.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  // The lobby read the sample's events: rates of 1, no event look.
  EXPECT_EQ(IntensifyEventControl::SuccessRate(), 1.0);
  EXPECT_EQ(IntensifyEventControl::PriceRate(), 1.0);

  // An event of a tenfold success rate (1000) and a 20 % discount put in
  // force on the server; the lobby reads it when it opens again (back from
  // the music selection).
  ServerExec(R"(INSERT INTO gm_event (code, row) VALUES
    (20, '{"code":20,"type":1,"isEnable":true,"value":1000,"starAt":null,"endAt":null}'),
    (21, '{"code":21,"type":2,"isEnable":true,"value":20,"starAt":null,"endAt":null}'))");
  ASSERT_TRUE(Then(R"(
tap LobbyScene/Canvas/BtnReady
wait SelectMusicScene/Start 2400
frames 60
tap SelectMusicScene/Back
wait LobbyScene/Canvas/BtnReady 2400
)")) << Where();
  ASSERT_TRUE(Until([] { return IntensifyEventControl::SuccessRate() == 1000.0; })) << Where();
  EXPECT_EQ(IntensifyEventControl::PriceRate(), 20.0);

  ASSERT_TRUE(Then(R"(
tap LobbyScene/Canvas/WithEventButton/BtnInventory
wait InventoryScene/Canvas/CardView/Scroller/Content/0 2400
frames 30
)")) << Where();
  auto* scene = dynamic_cast<InventoryScene*>(SceneControl::SceneInstance());
  ASSERT_NE(scene, nullptr);
  std::string target;
  const auto& shown = scene->DisplayCardList();
  for (size_t i = 0; i < shown.size() && target.empty(); ++i)
    if (shown[i]->Grade() == CardGrade::C && !shown[i]->IsMaterialCard() && !shown[i]->IsEquip() &&
        shown[i]->Level() == 1)
      target = std::to_string(i);
  ASSERT_FALSE(target.empty());
  const InventoryControl::CardPtr card = shown[std::stoul(target)];
  const int64_t targetId = card->ObjectID();
  ASSERT_TRUE(Then("tap InventoryScene/Canvas/CardView/Scroller/Content/" + target + R"(
frames 30
shot 09_target_event_button.png
tap InventoryScene/Canvas/MainView/IntensifyEvent
frames 30
tap InventoryScene/Canvas/IntensifyView/Recommend
frames 30
shot 10_event_recommended.png
)")) << Where();
  const std::vector<InventoryControl::CardPtr> materials = scene->MaterialCardItemList();
  ASSERT_EQ(materials.size(), 5u);
  EXPECT_EQ(scene->ProbabilityRate(), 1000.0);
  EXPECT_EQ(scene->PriceRate(), 20.0);
  // Each material's price less 20 % before its integer part.
  const int32_t full = InventoryScene::Quote(card, materials, 1.0, 1.0).price;
  EXPECT_EQ(scene->IntensifyPrice(), full - full / 5);
  EXPECT_GT(scene->IntensifyChance(), InventoryScene::Quote(card, materials, 1.0, 1.0).chance);

  const int32_t pointsBefore = UserControl::RhythmPoint();
  ASSERT_TRUE(Then(R"(
tap InventoryScene/Canvas/IntensifyView/TryEvent
wait Contents/BtnTryEvent 600
frames 60
shot 11_event_confirm.png
tap Contents/BtnTryEvent
wait Contents/Stage/Result 3000
)")) << Where();
  CardIntensifyPopup* popup = IntensifyPopup();
  ASSERT_NE(popup, nullptr);
  const std::vector<bool> outcome = popup->ContextList();
  ASSERT_EQ(outcome.size(), 5u);
  EXPECT_NE(std::count(outcome.begin(), outcome.end(), true), 0) << "the seed gives a success";
  EXPECT_NE(std::count(outcome.begin(), outcome.end(), false), 0) << "and a failure";
  // Each attempt in turn: its header word, then OK (the next text while
  // attempts remain).
  for (size_t attempt = 0; attempt < outcome.size(); ++attempt) {
    ASSERT_TRUE(Until([&] {
      CardIntensifyPopup* p = IntensifyPopup();
      return p && p->State() == CardIntensifyPopup::STATE::Result && p->PlayingClip() < 0 &&
             p->Index() == static_cast<int32_t>(attempt) + 1;
    })) << Where();
    engine::Transform* word = IntensifyPopup()->header->transform()->GetChild(outcome[attempt] ? 0 : 1);
    EXPECT_TRUE(word->gameObject()->activeSelf()) << "attempt " << attempt;
    ASSERT_TRUE(Then("shot 2" + std::to_string(attempt) + (outcome[attempt] ? "_success.png" : "_failure.png"))) << Where();
    EXPECT_EQ(IntensifyPopup()->IsNext(), attempt + 1 < outcome.size());
    ASSERT_TRUE(Then("tap Contents/BtnOk\nframes 10")) << Where();
  }
  ASSERT_TRUE(Until([] { return IntensifyPopup() == nullptr; })) << Where();
  ASSERT_TRUE(Then("wait InventoryScene/Canvas/CardView/Scroller/Content/0 600\nframes 30\nshot 30_after_event_try.png"))
      << Where();
  // The client and the server agree on the target, the spent materials and
  // the discounted price.
  const auto after = InventoryControl::FindToCardItem(targetId);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->Level(), 1 + std::count(outcome.begin(), outcome.end(), true));
  EXPECT_EQ(ServerInt("SELECT level FROM card WHERE object_id = ?", {targetId}), after->Level());
  for (const auto& m : materials) {
    EXPECT_FALSE(InventoryControl::FindToCardItem(m->ObjectID()));
    EXPECT_EQ(ServerInt("SELECT count(*) FROM card WHERE object_id = ?", {m->ObjectID()}), 0);
  }
  EXPECT_EQ(UserControl::RhythmPoint(), pointsBefore - (full - full / 5));
  EXPECT_EQ(ServerInt("SELECT sum(amount) FROM wallet WHERE kind IN ('rhythmPoint', 'freeRhythmPoint')"),
            UserControl::RhythmPoint());
}

// The stand-alone script that scripts/play runs on a fresh play folder: the
// sample member's rhythm points and four C cards given through the server's
// test interface, a try with the recommended materials, then one during an
// intensify event put on the server, all by touches.
class IntensifyMemberRoad : public integration::LobbyRoad {
 protected:
  IntensifyMemberRoad() : LobbyRoad("gn_intensify_member") {
    serverFlags_ = SamplePlayers();
    serverFlags_.push_back("--test-clock");
  }
};

TEST_F(IntensifyMemberRoad, TheSampleMembersScriptTriesWithAndWithoutAnEvent) {
  // The login's attendance counts in the wallet: one server day throughout.
  AwayFromTheDaysEnd();
  ASSERT_FALSE(HasFatalFailure());
  Start("intensify.txt");
  ASSERT_TRUE(Run()) << Where();
  const int64_t owner = ServerInt("SELECT object_id FROM player WHERE user_id = 'yuna@example.com'").value_or(0);
  ASSERT_GT(owner, 0);
  ASSERT_EQ(UserControl::ObjectID(), owner);
  // The three tries on both sides: the first C card risen by the event's
  // successes; one twin upgraded to grade B at level 1, the other spent; the
  // six materials spent; the rhythm points (and what the day's attendance
  // paid of them) less two materials at 100, the upgrade's price and three
  // materials at 20 % off.
  const int64_t target =
      ServerInt("SELECT object_id FROM card WHERE owner = ? AND card_id = 111", {owner}).value_or(0);
  const auto card = InventoryControl::FindToCardItem(target);
  ASSERT_TRUE(card);
  EXPECT_EQ(ServerInt("SELECT level FROM card WHERE object_id = ?", {target}), card->Level());
  EXPECT_EQ(ServerInt("SELECT count(*) FROM card WHERE owner = ?", {owner}), 16 - 6);
  EXPECT_EQ(InventoryControl::CardMapCount(), 16 - 6);
  const int64_t upgraded = ServerInt("SELECT object_id FROM card WHERE owner = ? AND card_id = 212", {owner}).value_or(0);
  const auto twin = InventoryControl::FindToCardItem(upgraded);
  ASSERT_TRUE(twin);
  EXPECT_EQ(twin->Grade(), CardGrade::B);
  EXPECT_EQ(twin->Level(), 1);
  EXPECT_EQ(ServerInt("SELECT grade FROM card WHERE object_id = ?", {upgraded}), static_cast<int64_t>(CardGrade::B));
  EXPECT_EQ(ServerInt("SELECT level FROM card WHERE object_id = ?", {upgraded}), 1);
  EXPECT_EQ(UserControl::RhythmPoint(), 5000 + TodaysAttendance(integration::kRhythmPointKind) - 200 - 100 - 240);
  EXPECT_EQ(ServerInt("SELECT sum(amount) FROM wallet WHERE owner = ? AND kind IN ('rhythmPoint', 'freeRhythmPoint')",
                      {owner}),
            UserControl::RhythmPoint());
  EXPECT_EQ(IntensifyEventControl::SuccessRate(), 1000.0);
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_LT(engine::Host::FramesRun(), 8000);
}

}  // namespace
}  // namespace gn
