// The card book scene over a small catalogue: the header blocks for the own
// and another player's book, the best group, the all-cards rows in their flat
// order, the new marks a closed detail clears, the redraw after a
// registration, and taps that open nothing.

#include "features/card_book/card_book_scene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "app/ui/layout_test_support.h"
#include "client/model/user.h"
#include "engine/render/text_generator.h"
#include "engine/render/texture.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/engine.h"
#include "engine/scene/resources.h"
#include "engine/net/web_request.h"
#include "data/cdn/www_file.h"
#include "engine/ui/text.h"
#include "features/account/player/profile.h"
#include "features/card/card_test_support.h"
#include "features/card_book/card_book_templates.h"
#include "features/select_music/change_group/change_group_popup.h"
#include "features/result/rankings/ranking.h"
#include "foundation/broadcast_keys.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/format.h"

namespace gn {
namespace {

using G = CardGrade;

// Group 1 ("A"): 2 themes x 5 members (cards 1000 + theme x 10 + slot);
// groups 3 ("B1") and 4 ("B2") gathered under major group 9, one theme of
// one member each (3010, 4010).
class CardBookSceneTest : public cardtest::CardWorld {
 protected:
  // Fills the catalogue tables first and opens them afterwards with OpenCatalogue, so a row added
  // below that call is not part of the opened catalogue. The catalogue holds 2 x 5 + 1 + 1 = 12
  // cards, the total behind every "n / 12" the tests expect.
  void SetUp() override {
    CardWorld::SetUp();
    cardtest::Locales(
        R"([{"code":180802001,"enUS":"{0} / {1}"},{"code":180701001,"enUS":"No best"},)"
        R"({"code":181101001,"enUS":"Book of {0}"},{"code":180501001,"enUS":"{0} of {1} cards"},)"
        R"({"code":180601001,"enUS":"Best"},{"code":180801001,"enUS":"Collection"}])");
    // Groups 3 and 4 share integrateCode 9, so a book folds them into one entry with two
    // sub-groups. The book of this catalogue therefore has two entries, while the all-cards popup
    // still counts three groups.
    cardtest::Groups(R"([{"code":1,"equipableSlot":5,"orderIndex":1,"secondOrderIndex":1},)"
                     R"({"code":3,"equipableSlot":1,"orderIndex":3,"secondOrderIndex":3,"integrateCode":9},)"
                     R"({"code":4,"equipableSlot":1,"orderIndex":4,"secondOrderIndex":4,"integrateCode":9}])");
    cardtest::MajorGroups(R"([{"code":9,"integrateLocale":0}])");
    cardtest::Artists("[" + cardtest::ArtistsOf(1, 5) + "," + cardtest::ArtistsOf(3, 1) + "," +
                      cardtest::ArtistsOf(4, 1) + "]");
    cardtest::Themes(R"([{"code":1,"orderIndex":1},{"code":2,"orderIndex":2}])");
    std::string cards;
    // Appends one card object, with a comma before each but the first; the brackets are added once
    // the list is complete. Theme 2, slot 3 gives add(1023, 2, 1, 13).
    auto add = [&](int code, int theme, int group, int artist) {
      cards += (cards.empty() ? "" : ",") +
               Format(R"({"code":{0},"theme":{1},"groupID":{2},"artistID":{3}})", code, theme, group, artist);
    };
    for (int t = 1; t <= 2; ++t)
      for (int i = 0; i < 5; ++i) add(1000 + t * 10 + i, t, 1, 10 + i);
    // Artist ids follow group x 10 + slot, like those of group 1 (10 to 14), so the single members
    // of groups 3 and 4 are 30 and 40.
    add(3010, 1, 3, 30);
    add(4010, 1, 4, 40);
    cardtest::Cards("[" + cards + "]");
    cardtest::GradeBonus(R"([{"code":0,"cardBookValue":1},{"code":1,"cardBookValue":2}])");
    OpenCatalogue();
    // No card is owned at the start: what a test's book holds comes from the entries it passes to
    // OwnBook or OthersBook, or from a later AddCard.
    OwnedCards({});
    InventoryControl::Open();

    engine::GameObject::Create("Game")->AddComponent<CoroutineTaskManager>();
    // The CDN loader answers the pictures' preloads (none is served here).
    pollHook_ = engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { engine::WebRequest::PollAll(); }, -10);
    // Both hook ids are kept because TearDown must take the hooks out of the engine again; they
    // are registered with the engine and not with the fixture.
    updateHook_ = engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { WWWFile::Update(); });
    RegisterPopupTemplates();
    CreatePersistentUI();
    // Supplies the builders of the all-cards, detail and sub-group popups, which are looked up by
    // name when the scene opens them.
    RegisterCardBookTemplates();
  }
  // Closes the scene before the popups and the book it works with go away. The null check matters:
  // a test may have reset the scene itself, or stopped before OpenScene.
  void TearDown() override {
    if (scene) scene->Close();
    scene.reset();
    Popup::Purge();
    LoadingIndicator::Complete();
    CardBookControl::Close();
    WWWFile::Terminate();
    engine::Engine::RemoveFrameHook(pollHook_);
    engine::Engine::RemoveFrameHook(updateHook_);
    CardWorld::TearDown();
  }

  // The own book holding these entries, shared with the scene.
  CardBookControl::InfoPtr OwnBook(const std::vector<CardBookInfo>& list) {
    // One object serves as the opened own book and as the shared one, so a card registered through
    // CardBookControl shows up both in the scene and in the pointer the test holds.
    auto info = std::make_shared<CardBookControl::Info>(true, list);
    // Sorted before it is published: the best group follows from Sort, as the test that empties
    // the list and sorts again relies on.
    info->Sort();
    CardBookControl::Open(info);
    CardBookControl::SetSharedInfo(info);
    return info;
  }
  // Another player's book, owned by a player of that nickname.
  CardBookControl::InfoPtr OthersBook(const std::vector<CardBookInfo>& list, const std::string& nickname) {
    // The false marks the book as another player's. It goes to SetOthersInfo and never to
    // CardBookControl::Open, so it does not stand in for the own book.
    auto info = std::make_shared<CardBookControl::Info>(false, list);
    info->Sort();
    auto user = std::make_shared<User>();
    user->objectID = 99;
    user->nickname = nickname;
    // The header of another player's book takes the nickname from this person, so it must be set
    // before the scene opens.
    info->person = std::make_shared<Person>(user);
    CardBookControl::SetOthersInfo(info);
    CardBookControl::SetSharedInfo(info);
    return info;
  }
  // Builds the scene's objects directly, without a scene switch, and finds the root by name. The
  // name must match the one BuildCardBookSceneRoot gives, and no older root may be left over, or
  // the lookup could return that one.
  void OpenScene() {
    BuildCardBookSceneRoot();
    view = engine::GameObject::Find("CardBookScene")->GetComponent<CardBookView>();
    scene = std::make_unique<CardBookScene>();
    scene->Open(nullptr, view);
    // The result of the wait is dropped: after a timeout the test goes on, and its own checks on
    // the state or the cells have to fail.
    Until([this] { return scene->State() == static_cast<int32_t>(CardBookScene::STATE::WaitDone); });
  }
  // Sleeps after each frame, since the picture loads advance in real time and a bare loop of
  // frames could finish before they do. Five frames take at least 1.5 ms.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  }
  // Frames until the condition holds (the pictures' loads end in real time).
  bool Until(const std::function<bool()>& done, int limit = 3000) {
    // Tests the condition before running a frame, so one that already holds costs nothing. The
    // default limit of 3000 frames sleeps for at least 0.9 s in total.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    // One last look, for a condition that became true in the final frame.
    return done();
  }
  // The cells the scroller shows now, as plain pointers the view's objects own. They must not be
  // used after the view is destroyed; anything that is not a group cell is left out.
  std::vector<CardBookGroupCellView*> Cells() const {
    std::vector<CardBookGroupCellView*> out;
    for (const auto& c : view->GroupView()->scroller->activeCells())
      if (auto* cell = dynamic_cast<CardBookGroupCellView*>(c.get())) out.push_back(cell);
    return out;
  }

  // Not owned: the component lives on the scene root that OpenScene builds, and each call of
  // OpenScene sets it anew.
  CardBookView* view = nullptr;
  std::unique_ptr<CardBookScene> scene;
  engine::Engine::HookId pollHook_{}, updateHook_{};
};

TEST_F(CardBookSceneTest, ABookWithoutABestGroupShowsAnEmptyBadgeAndItsBlockOpensNothing) {
  // A book of groups that all lack cards still has a best group (the first);
  // only a book without any group has none.
  const CardBookControl::InfoPtr info = OwnBook({});
  ASSERT_NE(info->BestCardBook(), nullptr);
  EXPECT_EQ(info->BestCardBook()->GroupCode(), info->GroupList[0].GroupCode());
  // Emptying the list alone does not change the best group held by the book; the Sort that follows
  // picks again and finds none.
  info->GroupList.clear();
  info->Sort();
  ASSERT_EQ(info->BestCardBook(), nullptr);
  OpenScene();
  EXPECT_EQ(scene->State(), static_cast<int32_t>(CardBookScene::STATE::WaitDone));
  // An ASSERT and not an EXPECT, because the next line dereferences the buffer and must not run
  // when it is empty.
  ASSERT_TRUE(view->bestStatus->paramBuffer());
  const CardBookStatusView::Param& p = *view->bestStatus->paramBuffer();
  // 5 is the last index of the six grade pictures, the one for NON.
  EXPECT_EQ(p.grade, 5);
  EXPECT_FLOAT_EQ(p.gauge, 0);
  EXPECT_EQ(p.level, 0);
  EXPECT_FALSE(p.isRGrade || p.isMaxLevel || p.useEffect);
  EXPECT_EQ(view->bestGroupName->text(), "No best");
  // The total stays 12 though the group list was emptied, so it does not come from that list.
  EXPECT_EQ(view->collectionCount->text(), "0 / 12");
  EXPECT_TRUE(Cells().empty());
  // Called directly, as a tap on the block would; the frames after it give a wrongly opened popup
  // time to appear.
  scene->OnBestCardBook();
  Frames(5);
  EXPECT_EQ(Popup::OpenCount(), 0);
  EXPECT_FALSE(LoadingIndicator::IsOne());
  // Group 3 is chosen beforehand so that both a changed and a cleared selection would show.
  InventoryControl::SetSelectedGroupCode(3);
  scene->OnInventory();
  EXPECT_EQ(InventoryControl::SelectedGroupCode(), 3) << "no best group: the inventory keeps its group";
}

TEST_F(CardBookSceneTest, TheInventoryButtonSelectsTheBestGroupFirst) {
  // The lower grade is the newer entry and the higher grade is 9000 older, so picking by time
  // would give group 3 and picking by grade gives 4. Both belong to major group 9, and the best
  // group is the sub-group itself, not the gathering entry.
  OwnBook({{3010, G::C, cardtest::kNow}, {4010, G::B, cardtest::kNow - 9000}});
  OpenScene();
  const CardBookControl::GroupItem* best = CardBookControl::SharedInfo()->BestCardBook();
  ASSERT_NE(best, nullptr);
  ASSERT_EQ(best->GroupCode(), 4) << "the higher grade";
  EXPECT_EQ(view->bestGroupName->text(), GroupControl::Find(4)->Name());
  // Starts from a group that is not the best one, so that reading 4 afterwards proves the button
  // wrote it.
  InventoryControl::SetSelectedGroupCode(1);
  scene->OnInventory();
  EXPECT_EQ(InventoryControl::SelectedGroupCode(), 4);
  EXPECT_TRUE(LoadingIndicator::IsOne()) << "the inventory is on its way";
}

// A group of the catalogue without a single card: it is listed with an empty
// badge and without the completed shine, its detail has no rows and counts
// "0 / 0", its all-cards row has no slots, and the scene goes on.
TEST_F(CardBookSceneTest, AGroupWithoutThemesShowsEmptyRowsAndLeavesTheSceneUsable) {
  cardtest::Groups(R"([{"code":1,"equipableSlot":5,"orderIndex":1,"secondOrderIndex":1},)"
                   R"({"code":2,"equipableSlot":5,"orderIndex":2,"secondOrderIndex":2},)"
                   R"({"code":3,"equipableSlot":1,"orderIndex":3,"secondOrderIndex":3,"integrateCode":9},)"
                   R"({"code":4,"equipableSlot":1,"orderIndex":4,"secondOrderIndex":4,"integrateCode":9}])");
  // Group 2 gets members but no card. The changed tables count only after the catalogue is opened
  // again, and the book must be created after that, since its groups come from the catalogue.
  cardtest::Artists("[" + cardtest::ArtistsOf(1, 5) + "," + cardtest::ArtistsOf(2, 5) + "," +
                    cardtest::ArtistsOf(3, 1) + "," + cardtest::ArtistsOf(4, 1) + "]");
  OpenCatalogue();
  const CardBookControl::InfoPtr info = OwnBook({{1010, G::C, cardtest::kNow}});
  // Three entries: group 1, the empty group 2, and the gathering of 3 and 4.
  ASSERT_EQ(info->GroupList.size(), 3u);
  const CardBookControl::GroupItem& empty = info->GroupList[1];
  ASSERT_EQ(empty.GroupCode(), 2);
  EXPECT_TRUE(empty.ThemeList.empty());
  EXPECT_EQ(empty.MaxCount(), 0);
  // 0 of 0 would pass a plain "has all cards" comparison, so an empty group has to be ruled out on
  // its own.
  EXPECT_FALSE(empty.IsMaxLevel()) << "nothing to complete";
  OpenScene();
  EXPECT_EQ(view->collectionCount->text(), "1 / 12");
  ASSERT_EQ(Cells().size(), 3u);
  CardBookGroupCellView* cell = Cells()[1];
  EXPECT_EQ(cell->groupName->text(), empty.GroupName());
  ASSERT_TRUE(cell->status->paramBuffer());
  EXPECT_EQ(cell->status->paramBuffer()->grade, static_cast<int32_t>(G::NON));
  EXPECT_FALSE(cell->line->gameObject()->activeSelf()) << "no completed shine";

  // Raised by hand because the test calls OnGroupItem itself, past the cell's button. Only with
  // the indicator up does the later IsOne check show that the scene took it down.
  LoadingIndicator::Active();
  scene->OnGroupItem(cell->gameObject());
  // The detail does not open within the call, so the wait looks for its type; LastPopup may still
  // be null or another popup until then.
  Until([this] { return dynamic_cast<CardBookDetailPopup*>(scene->LastPopup()) != nullptr; });
  auto* detail = dynamic_cast<CardBookDetailPopup*>(scene->LastPopup());
  ASSERT_NE(detail, nullptr);
  EXPECT_FALSE(LoadingIndicator::IsOne());
  auto* dp = dynamic_cast<CardBookDetailPopup::Params*>(detail->GetParam());
  EXPECT_EQ(dp->themeCount, 0);
  EXPECT_EQ(dp->count, "0 / 0");
  EXPECT_FALSE(dp->isMaxLevel);
  EXPECT_TRUE(detail->list->activeCells().empty());
  detail->OnX();
  Frames(5);

  scene->OnAllCard();
  Frames(5);
  auto* all = dynamic_cast<CardBookAllPopup*>(scene->LastPopup());
  ASSERT_NE(all, nullptr);
  auto* ap = dynamic_cast<CardBookAllPopup::Params*>(all->GetParam());
  // One count per group in flat order, with the gathering split up: 2 themes x 5 members, none for
  // group 2, then one each for groups 3 and 4.
  EXPECT_EQ(ap->cardCountByGroupList, (std::vector<int32_t>{10, 0, 1, 1}));
  EXPECT_EQ(ap->message, "1 of 12 cards");
  ASSERT_GE(all->list->activeCells().size(), 2u);
  auto* row1 = dynamic_cast<CardBookAllCellView*>(all->list->activeCells()[1].get());
  ASSERT_NE(row1, nullptr);
  EXPECT_EQ(row1->count->text(), "0 / 0");
  // Passes for a row without any slot as well as for one that keeps hidden slots; only a visible
  // slot fails.
  for (const auto& slot : row1->ItemList()) EXPECT_FALSE(slot->gameObject()->activeSelf());
}

using ui_test::Overlap;

// The best group's name, the collected count, each group's name beside its
// emblem, the help button clear of the list, and the detail's group name and
// the arrow between its grades: each drawn at every window size.
TEST_F(CardBookSceneTest, TheBlocksListAndDetailDrawEveryTextAtEveryWindowSize) {
  OwnBook({{3010, G::C, cardtest::kNow}, {1011, G::B, cardtest::kNow}});
  OpenScene();
  EXPECT_EQ(view->bestGroupName->text(), CardBookControl::SharedInfo()->BestCardBook()->GroupName());
  EXPECT_EQ(view->collectionCount->text(), "2 / 12");
  // The catalogue here names no group: names as long as the sample's.
  view->bestGroupName->SetText("ムーンライトボーイズ");
  // Collects the texts to measure. The cells' names join in the loop below, and all are checked
  // together once the long names are set.
  std::vector<engine::Text*> texts{view->header.get(), view->bestHeader.get(), view->bestGroupName.get(),
                                   view->collectionHeader.get(), view->collectionCount.get()};
  ASSERT_FALSE(Cells().empty());
  for (CardBookGroupCellView* cell : Cells()) {
    cell->groupName->SetText("スターライトガールズ カード");
    texts.push_back(cell->groupName.get());
    // Each emblem at the sample's emblem size, as its picture shows it.
    for (Emblem* emblem : {cell->emblem.get(), cell->majorEmblem.get()}) {
      // An inactive emblem takes no room on the screen, so only the one the cell shows is compared
      // with the name.
      if (!emblem->gameObject()->activeSelf()) continue;
      emblem->emblem->SetTexture(std::make_shared<engine::Texture>(
          128, 128, std::vector<engine::Color32>(128 * 128, engine::Color32{200, 80, 80, 255})));
      // Resizes the emblem to the 128 x 128 picture set just above. Without it the overlap check
      // would measure the template's box and not the size players see.
      emblem->SetNativeEmblem();
      EXPECT_FALSE(Overlap(*cell->groupName->gameObject(), *emblem->emblem->gameObject())) << "name over the emblem";
    }
  }
  // Compared with an empty list instead of by size, so a failure prints which texts were cut.
  EXPECT_EQ(ui_test::TextsNotWhole(texts), std::vector<std::string>{});
  EXPECT_FALSE(Overlap(*view->helpButton, *view->GroupView()->gameObject())) << "the help button beside the list";

  LoadingIndicator::Active();
  scene->OnGroupItem(Cells()[0]->gameObject());
  Until([this] { return dynamic_cast<CardBookDetailPopup*>(scene->LastPopup()) != nullptr; });
  auto* detail = dynamic_cast<CardBookDetailPopup*>(scene->LastPopup());
  ASSERT_NE(detail, nullptr);
  Frames(2);
  // Looked up by the name the detail template gives the arrow, directly below contentsBase.
  engine::Transform* arrow = detail->contentsBase->transform()->Find("Arrow");
  ASSERT_NE(arrow, nullptr);
  detail->groupName->SetText("スターライトガールズ");
  EXPECT_EQ(ui_test::TextsNotWhole({detail->groupName->firstText.get(), arrow->gameObject()->GetComponent<engine::Text>()}),
            std::vector<std::string>{});
}

TEST_F(CardBookSceneTest, TheAllCardsRowsListPlainGroupsThenEachSubGroupInItsPlace) {
  // Only B1's card is collected, so row 1 shows a collected slot and row 0 consists of missing
  // ones.
  OwnBook({{3010, G::B, cardtest::kNow}});
  OpenScene();
  scene->OnAllCard();
  Frames(5);
  auto* pop = dynamic_cast<CardBookAllPopup*>(scene->LastPopup());
  ASSERT_NE(pop, nullptr);
  auto* p = dynamic_cast<CardBookAllPopup::Params*>(pop->GetParam());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->allCount, 3);
  // Group 1 has ten cards; the gathering entry adds a row for each sub-group and none for itself.
  EXPECT_EQ(p->cardCountByGroupList, (std::vector<int32_t>{10, 1, 1}));
  EXPECT_EQ(p->message, "1 of 12 cards");
  ASSERT_GE(pop->list->activeCells().size(), 2u);
  auto* row1 = dynamic_cast<CardBookAllCellView*>(pop->list->activeCells()[1].get());
  ASSERT_NE(row1, nullptr);
  // A row's object is named after its flat index, here 1 for group 3.
  EXPECT_EQ(row1->gameObject()->name(), "1");
  EXPECT_EQ(row1->name->text(), GroupControl::Find(3)->Name());
  EXPECT_EQ(row1->count->text(), "1 / 1");
  ASSERT_EQ(row1->ItemList().size(), 1u);
  EXPECT_TRUE(row1->ItemList()[0]->IsValid()) << "B1's card is collected";
  auto* row0 = dynamic_cast<CardBookAllCellView*>(pop->list->activeCells()[0].get());
  ASSERT_EQ(row0->ItemList().size(), 10u);
  EXPECT_FALSE(row0->ItemList()[0]->IsValid());
  // A missing card shows its picture greyed inside the widget's default
  // frame, not an empty frame picture (drawn as a white box).
  const CardCollectionView& missing = *row0->ItemList()[0];
  ASSERT_TRUE(missing.tier);
  EXPECT_TRUE(missing.tier->gameObject()->activeSelf());
  ASSERT_NE(missing.tierTexture, nullptr);
  // Comparing with the slot's own default frame tells apart a missing texture and a wrong one.
  EXPECT_EQ(missing.tier->texture(), missing.tierTexture);
  EXPECT_TRUE(row0->ItemList()[0]->button.Interactable()) << "a missing card of the own book leads to the store";
  // The slots keep their small size: side by side without touching, and the
  // second line of slots inside its row.
  engine::Vector3 row[4], first[4], second[4], last[4];
  // The comparisons below use corner 0 as bottom left and corner 2 as top right. Slot 9 is the
  // first of the second line, because the template places nine to a line.
  row0->GetComponent<engine::RectTransform>()->GetWorldCorners(row);
  row0->ItemList()[0]->GetComponent<engine::RectTransform>()->GetWorldCorners(first);
  row0->ItemList()[1]->GetComponent<engine::RectTransform>()->GetWorldCorners(second);
  row0->ItemList()[9]->GetComponent<engine::RectTransform>()->GetWorldCorners(last);
  EXPECT_LT(first[2].x, second[0].x);
  EXPECT_GE(last[0].y, row[0].y - 0.5f);
  // The flat indices run from 0 to 2 here; the one just past the end yields null and not the last
  // group.
  EXPECT_EQ(CardBookScene::GetGroupItemOfIndex(*CardBookControl::SharedInfo(), 3), nullptr);
}

TEST_F(CardBookSceneTest, ClosingADetailClearsTheGroupsNewMarkInTheOwnBookOnly) {
  // The two passes differ in one thing, whose book is open, so the mark must end up cleared in the
  // first and kept in the second.
  for (bool own : {true, false}) {
    SCOPED_TRACE(own);
    CardBookControl::InfoPtr info;
    if (own) {
      info = OwnBook({});
      // In the own book the new mark comes from a real registration; the other player's book has
      // none, so its mark is set by hand.
      CardBookControl::AddCard(InventoryControl::CardItem(cardtest::Owned(1, 1010, G::C, 1)), true);
    } else {
      info = OthersBook({{1010, G::C, cardtest::kNow}}, "Rival");
      info->GroupList[0].IsNew = true;
    }
    OpenScene();
    ASSERT_TRUE(info->GroupList[0].IsNew);
    ASSERT_FALSE(Cells().empty());
    EXPECT_TRUE(Cells()[0]->newMark->gameObject()->activeSelf());
    LoadingIndicator::Active();
    engine::GameObject* cell0 = Cells()[0]->gameObject();
    scene->OnGroupItem(cell0);
    Until([this] { return dynamic_cast<CardBookDetailPopup*>(scene->LastPopup()) != nullptr; });
    auto* detail = dynamic_cast<CardBookDetailPopup*>(scene->LastPopup());
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(LoadingIndicator::IsOne());
    auto* dp = dynamic_cast<CardBookDetailPopup::Params*>(detail->GetParam());
    EXPECT_EQ(dp->themeCount, 2);
    EXPECT_EQ(dp->memberCount, 5);
    // Closing the detail is what clears the mark. The frames afterwards let the scene notice the
    // close and redraw the cell.
    detail->OnX();
    Frames(5);
    EXPECT_EQ(info->GroupList[0].IsNew, !own);
    EXPECT_EQ(Cells()[0]->newMark->gameObject()->activeSelf(), !own);
    scene->Close();
    scene.reset();
    // The next pass builds a second root of the same name, and OpenScene finds the root by name,
    // so the old one has to be gone at once. The view pointer is unusable from here until
    // OpenScene sets it again.
    engine::Object::DestroyImmediate(view->gameObject());
    CardBookControl::Close();
  }
}

TEST_F(CardBookSceneTest, ARegistrationRedrawsTheShownCellsAndTheHeaderWithoutReloading) {
  CardBookControl::InfoPtr info = OwnBook({});
  OpenScene();
  // Remembers the cell objects themselves; a list that was rebuilt would return other pointers and
  // fail the comparison below.
  const std::vector<CardBookGroupCellView*> before = Cells();
  ASSERT_FALSE(before.empty());
  EXPECT_FALSE(before[0]->newMark->gameObject()->activeSelf());
  CardBookControl::AddCard(InventoryControl::CardItem(cardtest::Owned(1, 1010, G::C, 1)), true);
  // No frame runs between this call and the checks, so the redraw has to happen inside Notify.
  StringBoolTunnel::Notify(BroadcastKey::kCardBookCardNew, false);
  EXPECT_EQ(Cells(), before) << "the same cell objects";
  EXPECT_TRUE(before[0]->newMark->gameObject()->activeSelf());
  EXPECT_EQ(view->collectionCount->text(), "1 / 12");
}

TEST_F(CardBookSceneTest, AnotherPlayersBookShowsTheirNameAsTypedAndLeadsNowhere) {
  // The nickname carries a colour tag to show that it is drawn as typed and not read as markup.
  OthersBook({{1010, G::B, cardtest::kNow}}, "<color=#ff0000>Rival</color>");
  OpenScene();
  EXPECT_TRUE(view->othersBase->activeSelf());
  EXPECT_FALSE(view->header->gameObject()->activeSelf());
  EXPECT_EQ(view->othersNickname->text(), "Book of " + engine::EscapeRichText("<color=#ff0000>Rival</color>"));
  EXPECT_NE(view->othersNickname->text().find("Rival"), std::string::npos);
  EXPECT_FALSE(view->BtnInventory().Interactable());
  // A player without a profile picture shows the empty face, not a white box.
  ASSERT_TRUE(view->othersProfile->face);
  EXPECT_NE(view->othersProfile->face->texture(), nullptr);

  // Group 1, theme 1, first card is 1010, the one this player has collected: its slot counts as
  // valid and still takes no tap, since the book is not the own one.
  const auto card = CardBookControl::SharedInfo()->GroupList[0].FindTheme(1)->CardList[0];
  const auto collected = CardBookScene::GetCollectionCardViewData(card, false);
  ASSERT_TRUE(collected);
  EXPECT_TRUE(collected->isValid);
  EXPECT_FALSE(collected->interactable);
}

TEST_F(CardBookSceneTest, ATapOnACellThatOpensNothingEndsTheIndicator) {
  OwnBook({});
  OpenScene();
  engine::GameObject* stray = engine::GameObject::Create("x1");
  // Two objects that give no index: one whose name is not a number, and none at all. The cast
  // gives the list's null the same type as the other element.
  for (engine::GameObject* go : {stray, static_cast<engine::GameObject*>(nullptr)}) {
    LoadingIndicator::Active();
    scene->OnGroupItem(go);
    EXPECT_FALSE(LoadingIndicator::IsOne());
  }
  // Now the name is a number but lies past the book's two entries, which is a different way out of
  // OnGroupItem than an unreadable name.
  stray->SetName("7");
  LoadingIndicator::Active();
  scene->OnGroupItem(stray);
  EXPECT_FALSE(LoadingIndicator::IsOne()) << "no entry at 7";
  EXPECT_EQ(Popup::OpenCount(), 0);
}

TEST_F(CardBookSceneTest, WithoutADetailTemplateTheTapStillClearsTheMarkAndTheSceneGoesOn) {
  CardBookControl::InfoPtr info = OwnBook({});
  CardBookControl::AddCard(InventoryControl::CardItem(cardtest::Owned(1, 1010, G::C, 1)), true);
  OpenScene();
  // A template that makes no popup: the popup system answers at once.
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + CardBookDetailPopup::kName,
                                      [](engine::GameObject&) {});
  LoadingIndicator::Active();
  scene->OnGroupItem(Cells()[0]->gameObject());
  // No popup comes up to wait for, so the cleared mark itself is the signal that the tap has run
  // through.
  Until([&] { return !info->GroupList[0].IsNew; });
  EXPECT_FALSE(info->GroupList[0].IsNew);
  EXPECT_FALSE(Cells()[0]->newMark->gameObject()->activeSelf());
  EXPECT_EQ(scene->LastPopup(), nullptr);
  EXPECT_FALSE(LoadingIndicator::IsOne());
  scene->OnAllCard();
  EXPECT_NE(scene->LastPopup(), nullptr) << "the scene is still usable";
}

TEST_F(CardBookSceneTest, AGatheringEntryOpensItsSubGroupPickerAndAPickOpensThatSubGroupsDetail) {
  OwnBook({{4010, G::C, cardtest::kNow}});
  OpenScene();
  // Group 1 and the gathering of groups 3 and 4.
  ASSERT_EQ(Cells().size(), 2u);
  LoadingIndicator::Active();
  scene->OnGroupItem(Cells()[1]->gameObject());
  // Waits for the items as well as the popup, because the picker can be open before its list is
  // filled.
  Until([] {
    std::vector<Popup*> shown = Popup::Opened();
    auto* p = shown.empty() ? nullptr : dynamic_cast<ChangeGroupPopup*>(shown[0]);
    return p && !p->Items().empty();
  });
  std::vector<Popup*> open = Popup::Opened();
  ASSERT_EQ(open.size(), 1u);
  auto* picker = dynamic_cast<ChangeGroupPopup*>(open[0]);
  ASSERT_NE(picker, nullptr);
  EXPECT_FALSE(LoadingIndicator::IsOne());
  ASSERT_EQ(picker->Items().size(), 2u);
  // Item 1 is the second sub-group, group 4. The child's name is the one the picker's template
  // gives the cell inside each item.
  auto* second = picker->Items()[1]->transform()->Find("CardBookGroupCellView")->gameObject()
                     ->GetComponent<CardBookGroupCellView>();
  EXPECT_EQ(second->groupName->text(), GroupControl::Find(4)->Name());
  // Each entry is drawn over its item, inside the picker, not beside it.
  for (const auto& item : picker->Items()) {
    // Compares the left edges (corner 0) and the right edges (corner 2), with half a unit for
    // rounding: a cell anchored wrongly would stand shifted beside its item.
    engine::Vector3 outer[4], inner[4];
    item->GetComponent<engine::RectTransform>()->GetWorldCorners(outer);
    item->transform()->Find("CardBookGroupCellView")->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(inner);
    EXPECT_NEAR(inner[0].x, outer[0].x, 0.5f);
    EXPECT_NEAR(inner[2].x, outer[2].x, 0.5f);
  }
  EXPECT_TRUE(second->newMark->gameObject()->activeSelf() == CardBookControl::SharedInfo()->GroupList[1]
                                                                   .SubGroupList->at(1).IsNew);
  // Picks the item through the picker's own handler; the scene then opens the detail of the
  // sub-group, not of the gathering entry.
  picker->OnClickItem(picker->Items()[1].get());
  Until([this] { return dynamic_cast<CardBookDetailPopup*>(scene->LastPopup()) != nullptr; });
  auto* detail = dynamic_cast<CardBookDetailPopup*>(scene->LastPopup());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(dynamic_cast<CardBookDetailPopup::Params*>(detail->GetParam())->groupName, GroupControl::Find(4)->Name());
  EXPECT_FALSE(picker->IsOpened()) << "the picker closed";
}

}  // namespace
}  // namespace gn
