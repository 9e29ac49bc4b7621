// The inventory's screens on a player's road, headless on the manual clock
// against the stand-in server run as its own process, driven by touches at
// the on-screen centres of the named objects: a player holding 300 cards
// over every group and grade (some locked, material cards among them) opens
// the inventory from the lobby, sees its help pages the first time, hears
// its music, swipes through the decks (wrapping at both ends), picks the
// second sub-group of the major group's page in its chooser, drags the card
// list to its end and goes back to the lobby with every new mark cleared;
// the second visit shows no help. On another run a player buys the special
// store's material card pack and takes its reward popup's use button to the
// inventory. Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "content/tool/content_builder.h"
#include "data/asset/asset_control.h"
#include "engine/core/object.h"
#include "engine/device/preferences.h"
#include "engine/host/host.h"
#include "engine/host/input_script.h"
#include "engine/input/input.h"
#include "engine/ui/selectable.h"
#include "engine/ui/recycling_scroll_list.h"
#include "features/account/player/user_control.h"
#include "features/card/inven_card_view.h"
#include "features/card/inven_group_view.h"
#include "features/card/inventory_control.h"
#include "features/card/inventory_scene.h"
#include "features/card/inventory_view.h"
#include "features/select_music/change_group/select_sub_group_popup.h"
#include "features/reward/reward_popup.h"
#include "features/settings/help/help_assist.h"
#include "features/store/catalogue/special_store_control.h"
#include "features/store/screen/store_slot_view.h"
#include "features/store/store_assist.h"
#include "features/store/store_popup.h"
#include "native/audio/bgm_player.h"
#include "tests/integration/inventory_pages.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class InventoryScreensRoad : public integration::LobbyRoad {
 protected:
  InventoryScreensRoad() : LobbyRoad("gn_inventory_screens") { frameBudget_ = kFrameLimit * 4; }

  static InventoryScene* Scene() { return dynamic_cast<InventoryScene*>(SceneControl::SceneInstance()); }
  template <class P>
  static P* Open() {
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<P*>(p); c && c->IsOpened()) return c;
    return nullptr;
  }
  static int32_t ShownPage() {
    int32_t index = -1, sub = -1;
    InventoryControl::GetCurrentGroup(index, sub);
    return index;
  }
  // `n` cards more for the player, written before its next login: every
  // catalogue card in turn at every grade, one in 13 locked, the material
  // cards among them.
  void SeedCards(int64_t owner, int n) {
    const rapidjson::Document cards = integration::ReadJson(content::DefaultSourceFolder() + "/CardData.json");
    std::vector<int32_t> codes;
    for (const auto& card : cards.GetArray()) codes.push_back(card["code"].GetInt());
    ASSERT_FALSE(codes.empty());
    const int64_t first = ServerInt("SELECT next FROM card_sequence WHERE id = 1").value_or(0);
    ASSERT_NE(first, 0);
    std::string sql = "INSERT INTO card (object_id, owner, card_id, grade, level, score, energy, is_equip, is_lock,"
                      " created_at) VALUES ";
    for (int i = 0; i < n; ++i) {
      if (i) sql += ",";
      sql += "(" + std::to_string(first + i) + ", " + std::to_string(owner) + ", " +
             std::to_string(codes[static_cast<size_t>(i) % codes.size()]) + ", " + std::to_string(i % 5) + ", 1, 10, 10, 0, " +
             (i % 13 == 0 ? "1" : "0") + ", " + std::to_string(2 + i) + ")";
    }
    ServerExec(sql.c_str());
    ServerExec(("UPDATE card_sequence SET next = " + std::to_string(first + n) + " WHERE id = 1").c_str());
  }
  bool OpenInventory() {
    return Then("frames 30\ntap LobbyScene/Canvas/WithEventButton/BtnInventory");
  }
  bool Shown() {
    return Then("wait InventoryScene/Canvas/GroupView/Count 2400\nwait InventoryScene/Canvas/CardView/Scroller/Content/0 "
                "600\nframes 30");
  }
};

TEST_F(InventoryScreensRoad, ThreeHundredCardsThroughHelpDecksSubGroupsAndTheListsEnd) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  const int64_t owner = ServerInt("SELECT MAX(object_id) FROM player").value_or(0);
  ASSERT_NE(owner, 0);
  const int64_t held = ServerInt("SELECT COUNT(*) FROM card WHERE owner = ?", {owner}).value_or(0);
  ASSERT_GT(held, 0);
  ASSERT_LT(held, 300);
  SeedCards(owner, static_cast<int>(300 - held));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(ServerInt("SELECT COUNT(*) FROM card WHERE owner = ?", {owner}).value_or(-1), 300);
  Start("to_lobby.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  ASSERT_EQ(InventoryControl::CardMapCount(), 300);

  // The first visit: the help pages before the screen.
  engine::Preferences::SetString("help_full_Card", "False");
  ASSERT_TRUE(OpenInventory()) << Where();
  auto help = [] { return Open<FullHelpPopup>(); };
  ASSERT_TRUE(Until([&] { return help() != nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 01_help.png")) << Where();
  for (int page = 0; page < 8 && help(); ++page)
    ASSERT_TRUE(Then("tap Contents/" + help()->btnOk.gameObject->name() + "\nframes 20")) << Where();
  EXPECT_TRUE(HelpAssist::GetCompleted(HelpControl::STATE::Card));
  ASSERT_TRUE(Shown()) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Inventory);
  EXPECT_TRUE(BgmPlayer::IsPlaying(AssetControl::BGM_INVENTORY)) << "the inventory's music";
  ASSERT_TRUE(Then("shot 02_default.png")) << Where();

  // A swipe on the pager (to the right) pages back; from the first page
  // the left arrow wraps to the last, and from the last the right arrow to
  // the first.
  const auto pages = static_cast<int32_t>(InventoryControl::DisplayGroupList().size());
  ASSERT_GE(pages, 3);
  const int32_t start = ShownPage();
  ASSERT_GE(start, 0);
  ASSERT_TRUE(Swipe(*engine::Object::FindObjectOfType<InvenGroupView>()->gameObject(), 600)) << Where();
  // The list decelerates, then snaps to the nearest page.
  ASSERT_TRUE(Then("frames 180\nshot 02b_swiped.png")) << Where();
  const int32_t swiped = ShownPage();
  EXPECT_NE(swiped, start) << "the swipe paged";
  EXPECT_EQ(engine::Object::FindObjectOfType<InvenGroupView>()->Scroller()->StartDataIndex(), swiped)
      << "the page selected is the page the pager snapped to";
  for (int i = 0; i < pages && ShownPage() != 0; ++i)
    ASSERT_TRUE(Then("tap InventoryScene/Canvas/GroupView/Left\nframes 40")) << Where();
  ASSERT_EQ(ShownPage(), 0);
  ASSERT_TRUE(Then("tap InventoryScene/Canvas/GroupView/Left\nframes 40")) << Where();
  EXPECT_EQ(ShownPage(), pages - 1) << "left of the first is the last";
  ASSERT_TRUE(Then("shot 03_last_deck.png\ntap InventoryScene/Canvas/GroupView/Right\nframes 40")) << Where();
  EXPECT_EQ(ShownPage(), 0) << "right of the last is the first";

  // The major group's page and its chooser: the second sub-group taken.
  int32_t major = -1;
  const auto& list = InventoryControl::DisplayGroupList();
  for (size_t i = 0; i < list.size() && major < 0; ++i)
    if (list[i] && list[i]->IsSubGroup() && list[i]->SubGroupList && list[i]->SubGroupList->size() >= 2)
      major = static_cast<int32_t>(i);
  ASSERT_GE(major, 0) << "no major group of two sub-groups in the sample";
  for (int i = 0; i < pages && ShownPage() != major; ++i)
    ASSERT_TRUE(Then("tap InventoryScene/Canvas/GroupView/Right\nframes 40")) << Where();
  ASSERT_EQ(ShownPage(), major);
  ASSERT_TRUE(Then("shot 04_major_deck.png")) << Where();
  InvenGroupItemView* page = integration::ShownDeckPage();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->selectSubGroup && page->selectSubGroup->activeInHierarchy());
  ASSERT_TRUE(Tap(*page->selectSubGroup)) << Where();
  auto chooser = [] {
    auto* c = Open<SelectSubGroupPopup>();
    return c && c->Items().size() >= 2 ? c : nullptr;
  };
  ASSERT_TRUE(Until([&] { return chooser() != nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 05_sub_groups.png")) << Where();
  ASSERT_TRUE(Tap(*chooser()->Items()[1].get())) << Where();
  ASSERT_TRUE(Tap(*chooser()->btnOk.gameObject)) << Where();
  ASSERT_TRUE(Until([&] { return Open<SelectSubGroupPopup>() == nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 40\nshot 06_second_sub_group.png")) << Where();
  EXPECT_EQ(InventoryControl::SelectedGroupCode(), list[static_cast<size_t>(major)]->SubGroupList->at(1)->GroupCode());

  // The whole list of 300 cards dragged to its end.
  InvenCardView* cards = engine::Object::FindObjectOfType<InvenCardView>();
  ASSERT_TRUE(cards && cards->Scroller());
  engine::RecyclingScrollList* scroller = cards->Scroller();
  const int32_t count = cards->maxCount;
  EXPECT_EQ(count, static_cast<int32_t>(Scene()->DisplayCardList().size()));
  ASSERT_GE(count, 300) << "every card listed with the group switch off";
  auto lastShown = [&] {
    for (const auto& cell : scroller->activeCells())
      if (cell && cell->dataIndex == count - 1) return true;
    return false;
  };
  for (int i = 0; i < 150 && !lastShown(); ++i) ASSERT_TRUE(Swipe(*scroller->gameObject(), -500)) << Where();
  EXPECT_TRUE(lastShown()) << "the card list reached its end";
  ASSERT_TRUE(Then("frames 30\nshot 07_list_end.png")) << Where();

  // Back to the lobby, every new mark cleared; the second visit has no help.
  ASSERT_TRUE(Then("tap InventoryScene/Canvas/BtnBack\nwait LobbyScene/Canvas/BtnReady 2400\nframes 30")) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  for (const auto& card : InventoryControl::Cards()) EXPECT_FALSE(card->isNew);
  EXPECT_EQ(UserControl::Prefs::GetInt("card_count"), 300);
  ASSERT_TRUE(OpenInventory()) << Where();
  ASSERT_TRUE(Shown()) << Where();
  EXPECT_EQ(help(), nullptr) << "the help shows the first time only";
  ASSERT_TRUE(Then("tap InventoryScene/Canvas/BtnBack\nwait LobbyScene/Canvas/BtnReady 2400\nframes 30")) << Where();
}

// The special store's material card pack (200 vintre coins, three cards)
// bought from the top bar's vintre-coin counter: its reward popup offers use
// and cancel, and use opens the inventory with every popup closed, the three
// new material cards listed and counted.
TEST_F(InventoryScreensRoad, AMaterialPacksUseButtonOpensTheInventory) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  ServerExec("INSERT OR REPLACE INTO wallet (owner, kind, amount) SELECT max(object_id), 'freeVintreCoin', 200 FROM player");
  Start("to_lobby.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  HelpAssist::SetCompleted(HelpControl::STATE::Store, true);
  HelpAssist::SetCompleted(HelpControl::STATE::Card, true);
  const int32_t held = InventoryControl::CardMapCount();
  auto store = [] {
    StoreAssist* a = StoreAssist::Instance();
    return a ? a->storePopup() : nullptr;
  };
  ASSERT_TRUE(Then("tap ForegroundSystemCanvas/Layout/TopView/VintreCoin")) << Where();
  ASSERT_TRUE(Until([&] { return store() && store()->IsStoreShown(); })) << Where();
  ASSERT_TRUE(Then("frames 30")) << Where();
  ASSERT_TRUE(store());
  ASSERT_EQ(store()->Type(), StorePopup::TYPE::Special);
  int row = -1;
  const auto& rows = SpecialStoreControl::DisplayList();
  for (size_t i = 0; i < rows.size() && row < 0; ++i)
    if (rows[i] && rows[i]->PaymentCat() == PaymentCategory::CARD_PACK_MATERIAL) row = static_cast<int>(i);
  ASSERT_GE(row, 0) << "no material card pack in the special store";
  ASSERT_TRUE(Then("frames 30\nshot 10_special_store.png")) << Where();
  // The row's shown buy button.
  StoreSlotView* slots = store()->menu(StorePopup::TYPE::Special).slots.get();
  ASSERT_TRUE(slots && slots->scroller);
  engine::GameObject* cell = nullptr;
  for (const auto& c : slots->scroller->activeCells())
    if (c && c->dataIndex == row) cell = c->gameObject();
  ASSERT_TRUE(cell) << "the pack's row is not on screen";
  engine::GameObject* buy = nullptr;
  for (engine::Button* b : cell->GetComponentsInChildren<engine::Button>())
    if (b->gameObject()->activeInHierarchy() && b->gameObject()->name().starts_with("BtnBuy")) buy = b->gameObject();
  ASSERT_TRUE(buy);
  ASSERT_TRUE(Tap(*buy)) << Where();
  ASSERT_TRUE(Then("wait Contents/BtnOk 600\nframes 20\nshot 10b_confirmation.png\ntap Contents/BtnOk")) << Where();

  auto reward = [] {
    auto* r = Open<RewardPopup>();
    return r && r->BtnUseVisible() ? r : nullptr;
  };
  ASSERT_TRUE(Until([&] { return reward() != nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 60\nshot 11_material_reward.png")) << Where();
  ASSERT_TRUE(Tap(*reward()->btnUse.gameObject)) << Where();
  ASSERT_TRUE(Until([] { return SceneControl::SceneId() == SCENE_TYPE::Inventory && Scene() &&
                                Scene()->CurrentState() == InventoryScene::STATE::Default; }))
      << Where();
  ASSERT_TRUE(Shown()) << Where();
  // The reward popups closed, the purchase's own notice follows on the
  // inventory; its OK leaves the inventory alone on screen.
  auto opened = [] {
    std::vector<Popup*> out;
    for (Popup* p : Popup::Opened())
      if (p && p->IsOpened()) out.push_back(p);
    return out;
  };
  EXPECT_EQ(Open<RewardPopup>(), nullptr);
  EXPECT_EQ(store(), nullptr) << "the store closed with the popups";
  ASSERT_TRUE(Until([&] { return opened().size() == 1; })) << Where();
  ASSERT_TRUE(Then("shot 12_purchase_notice.png")) << Where();
  EXPECT_EQ(opened().front()->MessageString(), ViewControl::Text(60303001));
  ASSERT_TRUE(Then("tap Contents/BtnOk\nframes 30")) << Where();
  EXPECT_TRUE(opened().empty());
  ASSERT_TRUE(Then("shot 13_inventory.png")) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Inventory);
  EXPECT_EQ(Scene()->CurrentState(), InventoryScene::STATE::Default);
  EXPECT_EQ(InventoryControl::CardMapCount(), held + 3);
  int fresh = 0;
  for (const auto& card : Scene()->DisplayCardList())
    if (card->isNew && card->IsMaterialCard()) ++fresh;
  EXPECT_EQ(fresh, 3) << "the pack's material cards listed as new";
  InvenCardView* cards = engine::Object::FindObjectOfType<InvenCardView>();
  ASSERT_TRUE(cards);
  EXPECT_EQ(cards->Count(), std::to_string(held + 3) + " / " + std::to_string(UserControl::CardInvenMaxCount()));
  ASSERT_TRUE(Then("tap InventoryScene/Canvas/BtnBack\nframes 120")) << Where();
}

// The stand-alone script that scripts/play runs on a fresh play folder: the
// sample member's inventory through its help, the decks and the sort panel.
class InventoryMemberRoad : public integration::LobbyRoad {
 protected:
  InventoryMemberRoad() : LobbyRoad("gn_inventory_member") {
    serverFlags_ = SamplePlayers();
  }
};

TEST_F(InventoryMemberRoad, TheSampleMembersScriptPagesTheDecksAndSortsTheCards) {
  Start("inventory_member.txt");
  ASSERT_TRUE(Run()) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_EQ(engine::Preferences::GetString("help_full_Card"), "True") << "the help counted as seen once";
  EXPECT_EQ(InventoryControl::CardMapCount(),
            ServerInt("SELECT COUNT(*) FROM card WHERE owner = ?", {UserControl::ObjectID()}));
  EXPECT_LT(engine::Host::FramesRun(), 8000);
}

}  // namespace
}  // namespace gn
