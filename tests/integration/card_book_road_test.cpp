// The card book on the player's road, headless on the manual clock against
// the stand-in server run as its own process: a new guest goes through the
// tutorial (its card pack enters the card book at the next login), then a
// returning run opens the card book from the lobby's button, a group's
// detail, the all-cards popup, and goes back to the lobby, all through the
// host's scripted touches (tests/integration/scripts/card_book.txt).
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <map>
#include <string>

#include "app/shell/scene_control.h"
#include "app/ui/kit/quarn_extension.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "content/tool/content_builder.h"
#include "engine/core/game_object.h"
#include "engine/device/preferences.h"
#include "engine/input/input.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/text_generator.h"
#include "engine/ui/recycling_scroll_list.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/card/card_control.h"
#include "features/card/inventory_control.h"
#include "features/card_book/card_book_popups.h"
#include "features/league/league_control.h"
#include "features/league/league_ranking_row.h"
#include "features/league/lobby_league_view.h"
#include "features/lobby/lobby_view.h"
#include "features/select_music/change_group/change_group_popup.h"
#include "features/settings/help/help_assist.h"
#include "features/settings/info/info_popup.h"
#include "features/settings/info/info_views.h"
#include "features/store/store_assist.h"
#include "features/store/store_popup.h"
#include "engine/host/host.h"
#include "engine/host/input_script.h"
#include "features/card_book/card_book_control.h"
#include "features/card_book/card_book_scene.h"
#include "features/card_book/card_book_view.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class CardBookRoad : public integration::ScriptedRoad {
 protected:
  CardBookRoad() : ScriptedRoad("gn_cardbook") {}
  // Near-white pixels of the current frame in the box given as shares of
  // the screen (rows from the bottom, as the input's positions).
  static int WhitePixels(float left, float bottom, float right, float top) {
    auto frame = engine::RenderPipeline::device()->ReadPixels();
    if (!frame) return -1;
    const int w = frame->width(), h = frame->height();
    int white = 0;
    for (int y = static_cast<int>(bottom * h); y < static_cast<int>(top * h); ++y)
      for (int x = static_cast<int>(left * w); x < static_cast<int>(right * w); ++x) {
        const engine::Color32 c = frame->GetPixel(x, y);
        if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
      }
    return white;
  }
};

TEST_F(CardBookRoad, TheLobbysButtonOpensTheOwnBookItsDetailAndAllCardsThenBackToTheLobby) {
  // A new guest through the calibration play and the tutorial's card pack.
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());

  Start("card_book.txt");
  const size_t lobbyShots = 6;  // the returning road's shots up to the lobby shown
  ASSERT_TRUE(Run([&] { return Shots() == lobbyShots; }))
      << engine::Host::Script()->Error() << " (" << engine::Host::FramesRun() << " frames)";
  // The background video shows behind the lobby's panels as a backdrop: the
  // bare stretch left of the news and above the buttons holds nothing white.
  EXPECT_EQ(WhitePixels(0.055f, 0.25f, 0.195f, 0.39f), 0) << "something bright over the lobby's background";
  ASSERT_TRUE(Run([&] { return Shots() == lobbyShots + 1; }))
      << engine::Host::Script()->Error() << " (" << engine::Host::FramesRun() << " frames)";
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::CardBook);
  ASSERT_TRUE(CardBookControl::SharedInfo());
  EXPECT_EQ(CardBookControl::SharedInfo(), CardBookControl::MyInfo()) << "the lobby's button shows the own book";
  EXPECT_GT(CardBookControl::MyInfo()->Count, 0) << "the tutorial's cards are registered";
  const CardBookView* view = engine::Object::FindObjectOfType<CardBookView>();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->collectionCount->text().empty());

  ASSERT_TRUE(Run()) << engine::Host::Script()->Error() << " (" << engine::Host::FramesRun() << " frames)";
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_EQ(Shots(), lobbyShots + 5);
  EXPECT_FALSE(CardBookControl::MyInfo()->GroupList.empty());
  EXPECT_FALSE(CardBookControl::MyInfo()->GroupList[0].IsNew) << "the detail's close cleared its group's mark";
}

// The card book's whole road through touches: the help pages of a first
// visit, the own list with its new marks, a group's detail with a missing
// card's way to the store and back, the major group's sub-group picker and
// a sub-group's detail, the all-cards popup dragged to its end, the
// inventory and back, back to the lobby; then a rival's book opened from the
// lobby's weekly league row through the information popup.
class CardBookScreensRoad : public integration::LobbyRoad {
 protected:
  CardBookScreensRoad() : LobbyRoad("gn_cardbook_screens") {
    serverFlags_ = {"--rivals", content::DefaultSourceFolder() + "/../rivals/rivals.json", "--league-rivals"};
    frameBudget_ = kFrameLimit * 4;
  }
  static CardBookScene* Book() { return dynamic_cast<CardBookScene*>(SceneControl::SceneInstance()); }
  static FullHelpPopup* FullHelp() {
    for (Popup* p : Popup::Opened())
      if (auto* h = dynamic_cast<FullHelpPopup*>(p); h && h->IsOpened()) return h;
    return nullptr;
  }
  template <class P>
  static P* Open() {
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<P*>(p); c && c->IsOpened()) return c;
    return nullptr;
  }
  // A finger drawn up (negative dy: the list moves on) from the object's
  // centre over 20 frames.
  bool Drag(const engine::GameObject& object, float dy) {
    const auto at = engine::InputScript::ScreenCentre(object);
    if (!at) return false;
    engine::Input::InjectTouchDown(8, *at);
    engine::Host::Step();
    for (int i = 1; i <= 20; ++i) {
      engine::Input::InjectTouchMove(8, {at->x, at->y + dy * static_cast<float>(i) / 20});
      engine::Host::Step();
    }
    engine::Input::InjectTouchUp(8, {at->x, at->y + dy});
    return Then("frames 40");
  }
  // The card book's list cell of entry `index`, scrolled into view.
  bool TapEntry(int index) {
    CardBookScene* book = Book();
    if (!book || !book->View() || !book->View()->GroupView()) return false;
    book->View()->GroupView()->scroller->JumpToDataIndex(index);
    return Then("frames 10\ntap CardBookScene/Canvas/GroupView/Scroller/Viewport/Content/" + std::to_string(index));
  }
  // A text drawn on the current frame around the object's centre (360 x 44
  // pixels) and with no red pixel: marked-up text shows as plain characters.
  static void ExpectDrawnWithoutRed(const engine::GameObject& text) {
    const auto at = engine::InputScript::ScreenCentre(text);
    ASSERT_TRUE(at);
    auto frame = engine::RenderPipeline::device()->ReadPixels();
    ASSERT_TRUE(frame);
    // Rows from the bottom, as the input's positions.
    const int x0 = static_cast<int>(at->x) - 180, y0 = static_cast<int>(at->y) - 22;
    const engine::Color32 ground = frame->GetPixel(x0, y0);
    int lit = 0, red = 0;
    for (int y = y0; y <= y0 + 44; ++y)
      for (int x = x0; x <= x0 + 360; ++x) {
        const engine::Color32 c = frame->GetPixel(x, y);
        if (std::abs(c.r - ground.r) + std::abs(c.g - ground.g) + std::abs(c.b - ground.b) > 120) ++lit;
        if (c.r > 180 && c.g < 90 && c.b < 90) ++red;
      }
    EXPECT_GT(lit, 30) << "the nickname is drawn";
    EXPECT_EQ(red, 0) << "the markup coloured the nickname";
  }
  // Every per-user card book key of the catalogue (the new marks and the
  // stored grades), with -99 for an absent one.
  static std::map<std::string, int32_t> BookPrefs() {
    std::map<std::string, int32_t> out;
    for (const auto& entry : CardControl::List()) {
      const std::string mark = CardBookControl::CardItem::NewMarkKey(entry->model->code);
      const std::string grade = CardBookControl::GroupItem::GradeKey(entry->model->group);
      out[mark] = UserControl::Prefs::GetInt(mark, -99);
      out[grade] = UserControl::Prefs::GetInt(grade, -99);
    }
    return out;
  }
};

TEST_F(CardBookScreensRoad, TheOwnBookItsDetailsStoreSubGroupsAllCardsAndInventoryThenARivalsBook) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  // The rival whose book is opened last: a nickname holding markup, and a
  // card book of its own on the server.
  const char* kRival = "<color=#ff0000>Rival</color>";
  ServerExec("UPDATE player SET nickname = '<color=#ff0000>Rival</color>' WHERE nickname = 'Aurora'");
  const int64_t rival = ServerInt("SELECT object_id FROM player WHERE nickname = '<color=#ff0000>Rival</color>'").value_or(0);
  ASSERT_NE(rival, 0);
  for (int code : {111, 112, 121})
    ServerExec(("INSERT OR REPLACE INTO card_book (owner, card_id, grade, created_at) VALUES (" + std::to_string(rival) +
                ", " + std::to_string(code) + ", 2, 1)")
                   .c_str());
  Start("to_lobby.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);

  // The first visit: the card book's help pages come before the list.
  engine::Preferences::SetString("help_full_CardBook", "False");
  ASSERT_TRUE(Then("frames 30\ntap LobbyScene/Canvas/More/BtnMore\nframes 10\ntap LobbyScene/Canvas/More/Opened/BtnCardBook"))
      << Where();
  ASSERT_TRUE(Until([] { return FullHelp() != nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 40_help.png")) << Where();
  for (int page = 0; page < 8 && FullHelp(); ++page)
    ASSERT_TRUE(Then("tap Contents/" + FullHelp()->btnOk.gameObject->name() + "\nframes 20")) << Where();
  EXPECT_TRUE(HelpAssist::GetCompleted(HelpControl::STATE::CardBook));
  ASSERT_TRUE(Then("wait CardBookScene/Canvas/GroupView/Scroller/Viewport/Content/0 2400\nframes 60")) << Where();
  ASSERT_TRUE(Book());
  const CardBookControl::InfoPtr mine = CardBookControl::MyInfo();
  ASSERT_TRUE(mine);
  EXPECT_EQ(CardBookControl::SharedInfo(), mine);
  // The list's cells show the new marks of the tutorial's cards.
  int newIndex = -1;
  for (size_t i = 0; i < mine->GroupList.size() && newIndex < 0; ++i)
    if (mine->GroupList[i].IsNew && !mine->GroupList[i].IsSubGroup()) newIndex = static_cast<int>(i);
  ASSERT_GE(newIndex, 0) << "no plain group with new cards";
  ASSERT_TRUE(TapEntry(newIndex)) << Where();
  ASSERT_TRUE(Until([] { return Open<CardBookDetailPopup>() != nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 60\nshot 42_detail.png")) << Where();

  // A missing card's slot leads to the store's card packs; the detail
  // hides meanwhile and is back when the store closes.
  CardBookDetailPopup* detail = Open<CardBookDetailPopup>();
  CardCollectionView* missing = nullptr;
  for (auto* slot : detail->gameObject()->GetComponentsInChildren<CardCollectionView>())
    if (!slot->IsValid() && slot->button.Interactable() && slot->gameObject()->activeInHierarchy()) {
      missing = slot;
      break;
    }
  ASSERT_NE(missing, nullptr) << "the tutorial's group has no missing card";
  ASSERT_TRUE(Tap(*missing->button.Button()->gameObject())) << Where();
  ASSERT_TRUE(Until([] {
    StoreAssist* a = StoreAssist::Instance();
    return a && a->storePopup() && a->storePopup()->IsStoreShown();
  })) << Where();
  auto hidden = [&] { return QuarnExtension::IsHideTransform(detail->contentsBase->transform()); };
  EXPECT_TRUE(hidden()) << "the detail hides under the store";
  ASSERT_TRUE(Then("frames 30\nshot 43_store.png\ntap Header/BtnX\nframes 60")) << Where();
  ASSERT_TRUE(Until([&] { return Open<CardBookDetailPopup>() == detail && !hidden(); }))
      << Where();
  ASSERT_TRUE(Then("frames 30\nshot 44_detail_again.png\ntap Contents/BtnX\nframes 60")) << Where();
  ASSERT_TRUE(Until([] { return Open<CardBookDetailPopup>() == nullptr; })) << Where();
  EXPECT_FALSE(mine->GroupList[static_cast<size_t>(newIndex)].IsNew) << "the closed detail cleared its group's mark";
  for (const auto& cell : Book()->View()->GroupView()->scroller->activeCells())
    if (auto* c = dynamic_cast<CardBookGroupCellView*>(cell.get()); c && c->dataIndex == newIndex) {
      EXPECT_FALSE(c->newMark->gameObject()->activeSelf());
    }
  ASSERT_TRUE(Then("shot 45_list_after_detail.png")) << Where();

  // The major group's entry: its sub-group picker, then the second
  // sub-group's detail.
  int major = -1;
  for (size_t i = 0; i < mine->GroupList.size() && major < 0; ++i)
    if (mine->GroupList[i].IsSubGroup() && mine->GroupList[i].SubGroupList->size() >= 2) major = static_cast<int>(i);
  ASSERT_GE(major, 0) << "no major group in the sample";
  ASSERT_TRUE(TapEntry(major)) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 46a_major_tapped.png")) << Where();
  ASSERT_TRUE(Until([] { return Open<ChangeGroupPopup>() && Open<ChangeGroupPopup>()->Items().size() >= 2; }))
      << Where() << " major entry " << major << " of " << mine->GroupList.size() << ", popups " << Popup::OpenCount()
      << ", indicator " << LoadingIndicator::IsOne() << ", subs " << mine->GroupList[static_cast<size_t>(major)].SubGroupList->size();
  ASSERT_TRUE(Then("frames 30\nshot 46_sub_groups.png")) << Where();
  ChangeGroupPopup* picker = Open<ChangeGroupPopup>();
  ASSERT_TRUE(Tap(*picker->Items()[1].get())) << Where();
  ASSERT_TRUE(Until([] { return Open<CardBookDetailPopup>() != nullptr; })) << Where();
  const auto& second = mine->GroupList[static_cast<size_t>(major)].SubGroupList->at(1);
  ASSERT_NE(second.Group(), nullptr);
  EXPECT_EQ(dynamic_cast<CardBookDetailPopup::Params*>(Open<CardBookDetailPopup>()->GetParam())->groupName,
            second.Group()->Name());
  ASSERT_TRUE(Then("frames 60\nshot 47_sub_group_detail.png\ntap Contents/BtnX\nframes 60")) << Where();
  ASSERT_TRUE(Until([] { return Popup::OpenCount() == 0; })) << Where();

  // Every card at once, dragged to the last row.
  ASSERT_TRUE(Then("tap CardBookScene/Canvas/BtnAllCard\nwait Contents/List/Viewport/Content/0 2400\nframes 60")) << Where();
  CardBookAllPopup* all = Open<CardBookAllPopup>();
  ASSERT_NE(all, nullptr);
  engine::RecyclingScrollList* rows = all->list.get();
  const int rowCount = all->GetNumberOfCells(*rows);
  ASSERT_GT(rowCount, 1);
  auto lastShown = [&] {
    for (const auto& cell : rows->activeCells())
      if (cell && cell->dataIndex == rowCount - 1) return true;
    return false;
  };
  for (int i = 0; i < 3 * rowCount && !lastShown(); ++i) ASSERT_TRUE(Drag(*rows->gameObject(), 420)) << Where();
  EXPECT_TRUE(lastShown()) << "the all-cards list reached its end";
  ASSERT_TRUE(Then("frames 30\nshot 48_all_cards_end.png\ntap Contents/BtnX\nframes 60")) << Where();

  // The inventory opens on the best group, which the book kept through the
  // lobby's and the scene's sorts; its back returns to the book, now
  // without the help.
  const CardBookControl::GroupItem* best = mine->BestCardBook();
  ASSERT_NE(best, nullptr) << "a book of groups has a best group";
  const int16_t expected = best->GroupCode();
  ASSERT_TRUE(Then("tap CardBookScene/Canvas/BtnInventory\nwait InventoryScene/Canvas/BtnBack 2400\nframes 60")) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Inventory);
  EXPECT_EQ(InventoryControl::SelectedGroupCode(), expected) << "the best group";
  ASSERT_TRUE(Then("shot 49_inventory.png\ntap InventoryScene/Canvas/BtnBack\n"
                   "wait CardBookScene/Canvas/GroupView/Scroller/Viewport/Content/0 2400\nframes 60"))
      << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::CardBook);
  EXPECT_EQ(FullHelp(), nullptr) << "the help shows the first time only";
  ASSERT_TRUE(Then("tap CardBookScene/Canvas/BtnBack\nwait LobbyScene/Canvas/BtnReady 2400\nframes 30")) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby) << "back where the card book was entered";

  // The rival's book, as the information popup of its weekly league row
  // opens it.
  ASSERT_TRUE(Until([] { return LeagueControl::IsOpened() && !LeagueControl::RankingList().empty(); })) << Where();
  int rivalRow = -1;
  const auto& list = LeagueControl::RankingList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] && list[i]->User && list[i]->User->ObjectID() == rival) rivalRow = static_cast<int>(i);
  ASSERT_GE(rivalRow, 0) << "the rival is not in the player's league group";
  LobbyView* lobby = engine::Object::FindObjectOfType<LobbyView>();
  ASSERT_TRUE(lobby && lobby->leagueView && lobby->leagueView->scroller);
  lobby->leagueView->scroller->JumpToDataIndex(rivalRow);
  ASSERT_TRUE(Then("frames 20")) << Where();
  LobbyLeagueCellView* rivalCell = nullptr;
  for (auto* cell : lobby->leagueView->scroller->gameObject()->GetComponentsInChildren<LobbyLeagueCellView>())
    if (cell->dataIndex == rivalRow && cell->button) rivalCell = cell;
  ASSERT_NE(rivalCell, nullptr);
  const std::map<std::string, int32_t> prefsBefore = BookPrefs();
  ASSERT_TRUE(Tap(*rivalCell->button->gameObject())) << Where();
  ASSERT_TRUE(Until([] { return Open<InfoPopup>() != nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 30")) << Where();
  InfoPopup* info = Open<InfoPopup>();
  ASSERT_TRUE(info->infoCardBook && info->infoCardBook->btnCardBook);
  // The popup scrolled so that its card book block is in view.
  auto* scroll = info->GetComponentInChildren<engine::ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  float bestAt = 1, nearest = 1e9f;
  for (float at : {1.0f, 0.8f, 0.6f, 0.4f, 0.2f, 0.0f}) {
    scroll->SetVerticalNormalizedPosition(at);
    ASSERT_TRUE(Then("frames 5")) << Where();
    const auto button = engine::InputScript::ScreenCentre(*info->infoCardBook->btnCardBook->gameObject());
    const auto view = engine::InputScript::ScreenCentre(*scroll->viewport()->gameObject());
    if (button && view && std::abs(button->y - view->y) < nearest) {
      nearest = std::abs(button->y - view->y);
      bestAt = at;
    }
  }
  scroll->SetVerticalNormalizedPosition(bestAt);
  ASSERT_TRUE(Then("frames 10\nshot 50_rival_info.png")) << Where();
  ASSERT_TRUE(Tap(*info->infoCardBook->btnCardBook->gameObject())) << Where();
  ASSERT_TRUE(Until([] { return Book() && Book()->State() == static_cast<int32_t>(CardBookScene::STATE::WaitDone); }))
      << Where();
  ASSERT_TRUE(Then("wait CardBookScene/Canvas/GroupView/Scroller/Viewport/Content/0 2400\nframes 60\nshot 51_rival_book.png"))
      << Where();
  ASSERT_TRUE(CardBookControl::SharedInfo());
  EXPECT_NE(CardBookControl::SharedInfo(), mine);
  ASSERT_TRUE(CardBookControl::SharedInfo()->person);
  EXPECT_EQ(CardBookControl::SharedInfo()->person->ObjectID(), rival);
  EXPECT_EQ(CardBookControl::SharedInfo()->Count, 3);
  CardBookView* view = Book()->View();
  EXPECT_TRUE(view->OthersBase()->activeSelf());
  EXPECT_FALSE(view->BtnInventory().Interactable());
  EXPECT_NE(std::string(view->othersNickname->text()).find(engine::EscapeRichText(kRival)), std::string::npos);
  // The nickname's markup drawn as plain characters: no red pixel on it.
  ASSERT_NO_FATAL_FAILURE(ExpectDrawnWithoutRed(*view->othersNickname->gameObject()));
  // A group's detail in the rival's book: no slot can be tapped.
  int collected = -1;
  for (size_t i = 0; i < CardBookControl::SharedInfo()->GroupList.size() && collected < 0; ++i)
    if (CardBookControl::SharedInfo()->GroupList[i].Point > 0 && !CardBookControl::SharedInfo()->GroupList[i].IsSubGroup())
      collected = static_cast<int>(i);
  ASSERT_GE(collected, 0);
  ASSERT_TRUE(TapEntry(collected)) << Where();
  ASSERT_TRUE(Until([] { return Open<CardBookDetailPopup>() != nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 60\nshot 52_rival_detail.png")) << Where();
  int slots = 0, colour = 0;
  for (auto* slot : Open<CardBookDetailPopup>()->gameObject()->GetComponentsInChildren<CardCollectionView>()) {
    if (!slot->gameObject()->activeInHierarchy()) continue;
    ++slots;
    if (slot->IsValid()) ++colour;
    EXPECT_FALSE(slot->button.Interactable()) << "a tappable slot in another player's book";
  }
  EXPECT_GT(slots, 0);
  EXPECT_GT(colour, 0) << "the rival's collected cards in colour";
  ASSERT_TRUE(Then("tap Contents/BtnX\nframes 60\ntap CardBookScene/Canvas/BtnBack\nframes 30")) << Where();
  // Back in the lobby (its information popup may come back over it).
  ASSERT_TRUE(Until([] { return SceneControl::SceneId() == SCENE_TYPE::Lobby; })) << Where();
  ASSERT_TRUE(Then("frames 60\nshot 53_back_in_lobby.png")) << Where();
  EXPECT_EQ(BookPrefs(), prefsBefore) << "another player's book wrote a preference";
}

// The stand-alone script scripts/play runs on a fresh play folder
// (tests/integration/scripts/card_book_screens.txt): the sample member logs
// in on a new device and walks the card book's screens by touches, then a
// rival put in her league group by the script's server line opens from the
// lobby's league row. Each screenshot is a stop where the road checks what
// the player sees and what the server holds.
class CardBookMemberScreensRoad : public CardBookScreensRoad {
 protected:
  CardBookMemberScreensRoad() {
    // The flags scripts/play gives the stand-in server.
    serverFlags_ = SamplePlayers();
    serverFlags_.insert(serverFlags_.end(), {"--rivals", content::DefaultSourceFolder() + "/../rivals/rivals.json"});
    frameBudget_ = kFrameLimit * 3;
  }
  std::optional<int64_t> BookRows(int64_t owner) const {
    return ServerInt("SELECT count(*) FROM card_book WHERE owner = ?", {owner});
  }
  std::optional<int64_t> BookGrades(int64_t owner) const {
    return ServerInt("SELECT total(grade * 1000 + card_id) FROM card_book WHERE owner = ?", {owner});
  }
  static CardBookGroupCellView* Cell(int index) {
    for (const auto& cell : Book()->View()->GroupView()->scroller->activeCells())
      if (auto* c = dynamic_cast<CardBookGroupCellView*>(cell.get()); c && c->dataIndex == index) return c;
    return nullptr;
  }
  static std::string DetailGroupName() {
    auto* detail = Open<CardBookDetailPopup>();
    auto* params = detail ? dynamic_cast<CardBookDetailPopup::Params*>(detail->GetParam()) : nullptr;
    return params ? params->groupName : std::string("(no detail)");
  }
};

TEST_F(CardBookMemberScreensRoad, TheSampleMembersScriptWalksHerBooksScreensAndARivalsBook) {
  Start("card_book_screens.txt");
  ASSERT_TRUE(ToShot("01_lobby.png")) << Where();
  const int64_t me = UserControl::ObjectID();
  ASSERT_EQ(ServerInt("SELECT object_id FROM player WHERE user_id = 'yuna@example.com'"), me);
  const int64_t rival = ServerInt("SELECT object_id FROM player WHERE nickname = '<color=#ff0000>Rival</color>'").value_or(0);
  ASSERT_NE(rival, 0) << "the script's server line renamed the rival";
  ASSERT_TRUE(LeagueControl::IsOpened());
  ASSERT_FALSE(LeagueControl::RankingList().empty());
  ASSERT_TRUE(LeagueControl::RankingList()[0] && LeagueControl::RankingList()[0]->User);
  EXPECT_EQ(LeagueControl::RankingList()[0]->User->ObjectID(), rival) << "the rival heads the league group";
  const auto ownRows = BookRows(me), ownGrades = BookGrades(me);

  // The first visit's help, then the own book: the collected count is the
  // server's, and the first group carries its new mark.
  ASSERT_TRUE(ToShot("02_help.png")) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::CardBook);
  EXPECT_NE(FullHelp(), nullptr);
  ASSERT_TRUE(ToShot("03_book.png")) << Where();
  EXPECT_EQ(FullHelp(), nullptr);
  EXPECT_TRUE(HelpAssist::GetCompleted(HelpControl::STATE::CardBook));
  const CardBookControl::InfoPtr mine = CardBookControl::MyInfo();
  ASSERT_TRUE(mine);
  EXPECT_EQ(CardBookControl::SharedInfo(), mine);
  EXPECT_EQ(mine->Count, ownRows.value_or(-1)) << "the book counts the server's rows";
  EXPECT_NE(Book()->View()->collectionCount->text().find(std::to_string(mine->Count)), std::string::npos);
  ASSERT_GE(mine->GroupList.size(), 4u);
  CardBookControl::GroupItem& first = mine->GroupList[0];
  ASSERT_FALSE(first.IsSubGroup());
  ASSERT_TRUE(first.IsNew) << "her cards are new on this device";
  ASSERT_NE(Cell(0), nullptr);
  EXPECT_TRUE(Cell(0)->newMark->gameObject()->activeSelf());

  // The group's detail, its missing card's way to the store and back.
  ASSERT_TRUE(ToShot("04_detail.png")) << Where();
  CardBookDetailPopup* detail = Open<CardBookDetailPopup>();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(DetailGroupName(), first.Group()->Name());
  ASSERT_TRUE(ToShot("05_store.png")) << Where();
  StoreAssist* store = StoreAssist::Instance();
  ASSERT_TRUE(store && store->storePopup() && store->storePopup()->IsStoreShown());
  EXPECT_TRUE(QuarnExtension::IsHideTransform(detail->contentsBase->transform())) << "the detail hides under the store";
  ASSERT_TRUE(ToShot("06_detail_again.png")) << Where();
  EXPECT_EQ(Open<CardBookDetailPopup>(), detail);
  EXPECT_FALSE(QuarnExtension::IsHideTransform(detail->contentsBase->transform()));
  // Closed: the group's mark is gone from the list and from the device's
  // keys; the server's book is as it was.
  ASSERT_TRUE(ToShot("07_book_after_detail.png")) << Where();
  EXPECT_EQ(Open<CardBookDetailPopup>(), nullptr);
  EXPECT_FALSE(first.IsNew);
  ASSERT_NE(Cell(0), nullptr);
  EXPECT_FALSE(Cell(0)->newMark->gameObject()->activeSelf());
  for (const auto& entry : CardControl::List()) {
    if (entry->model->group != first.GroupCode()) continue;
    EXPECT_NE(UserControl::Prefs::GetInt(CardBookControl::CardItem::NewMarkKey(entry->model->code), 0), 1)
        << entry->model->code;
  }
  EXPECT_EQ(BookRows(me), ownRows);
  EXPECT_EQ(BookGrades(me), ownGrades);

  // The major group's sub-groups; the second one's detail.
  ASSERT_TRUE(ToShot("08_sub_groups.png")) << Where();
  const CardBookControl::GroupItem& major = mine->GroupList[3];
  ASSERT_TRUE(major.IsSubGroup()) << "the fourth entry is the major group";
  ChangeGroupPopup* picker = Open<ChangeGroupPopup>();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->Items().size(), major.SubGroupList->size());
  ASSERT_TRUE(ToShot("09_sub_group_detail.png")) << Where();
  ASSERT_GE(major.SubGroupList->size(), 2u);
  ASSERT_NE(major.SubGroupList->at(1).Group(), nullptr);
  EXPECT_EQ(DetailGroupName(), major.SubGroupList->at(1).Group()->Name());

  // Every card, dragged to the last row.
  ASSERT_TRUE(ToShot("11_all_cards_end.png")) << Where();
  CardBookAllPopup* all = Open<CardBookAllPopup>();
  ASSERT_NE(all, nullptr);
  const int rowCount = all->GetNumberOfCells(*all->list);
  bool lastShown = false;
  for (const auto& cell : all->list->activeCells()) lastShown |= cell && cell->dataIndex == rowCount - 1;
  EXPECT_TRUE(lastShown) << "the all-cards list reached its end (" << rowCount << " rows)";

  // The inventory on the best group, and back to the book without its help.
  const CardBookControl::GroupItem* best = mine->BestCardBook();
  ASSERT_NE(best, nullptr);
  ASSERT_TRUE(ToShot("12_inventory.png")) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Inventory);
  EXPECT_EQ(InventoryControl::SelectedGroupCode(), best->GroupCode()) << "the best group";
  ASSERT_TRUE(ToShot("13_book_again.png")) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::CardBook);
  EXPECT_EQ(FullHelp(), nullptr) << "the help shows the first time only";

  // The rival's information popup and book: the picture and the nickname's
  // markup as plain characters, no way to the inventory, no tappable slot,
  // no key of the device written.
  ASSERT_TRUE(ToShot("14_rival_info.png")) << Where();
  ASSERT_NE(Open<InfoPopup>(), nullptr);
  const std::map<std::string, int32_t> prefsBefore = BookPrefs();
  ASSERT_TRUE(ToShot("15_rival_book.png")) << Where();
  const CardBookControl::InfoPtr theirs = CardBookControl::SharedInfo();
  ASSERT_TRUE(theirs && theirs->person);
  EXPECT_NE(theirs, mine);
  EXPECT_EQ(theirs->person->ObjectID(), rival);
  EXPECT_EQ(theirs->Count, BookRows(rival).value_or(-1));
  EXPECT_EQ(theirs->Count, 3);
  CardBookView* view = Book()->View();
  EXPECT_TRUE(view->OthersBase()->activeSelf());
  EXPECT_FALSE(view->BtnInventory().Interactable());
  EXPECT_NE(std::string(view->othersNickname->text()).find(engine::EscapeRichText("<color=#ff0000>Rival</color>")),
            std::string::npos);
  ASSERT_NO_FATAL_FAILURE(ExpectDrawnWithoutRed(*view->othersNickname->gameObject()));
  ASSERT_TRUE(ToShot("16_rival_detail.png")) << Where();
  ASSERT_NE(Open<CardBookDetailPopup>(), nullptr);
  int slots = 0, colour = 0;
  for (auto* slot : Open<CardBookDetailPopup>()->gameObject()->GetComponentsInChildren<CardCollectionView>()) {
    if (!slot->gameObject()->activeInHierarchy()) continue;
    ++slots;
    colour += slot->IsValid() ? 1 : 0;
    EXPECT_FALSE(slot->button.Interactable()) << "a tappable slot in another player's book";
  }
  EXPECT_GT(slots, 0);
  EXPECT_GT(colour, 0) << "the rival's collected cards in colour";
  ASSERT_TRUE(ToShot("17_lobby_again.png")) << Where();
  ASSERT_TRUE(Run()) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_EQ(BookPrefs(), prefsBefore) << "another player's book wrote a preference";
  EXPECT_EQ(BookRows(rival), 3);
  EXPECT_EQ(BookRows(me), ownRows);
}

}  // namespace
}  // namespace gn
