// The inventory's card actions over the scene with its real lists and
// screen, the stand-in server answering: selecting and the main state,
// changing and equipping, locking, selling one card and a bundle (with the
// bundle's choice rules), the sale popups, and taps that must change nothing.

#include <gmock/gmock.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "content/tool/content_builder.h"
#include "app/shell/time_control.h"
#include "app/ui/kit/two_d_system.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "client/client.h"
#include "data/asset/asset_test_support.h"
#include "data/locale_popup_control.h"
#include "devserver/card_module.h"
#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/wallet.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/card/card_info_popup.h"
#include "features/card/card_sell_popup.h"
#include "features/card/card_test_support.h"
#include "features/card/card_widget_templates.h"
#include "features/card/inventory_scene.h"
#include "features/card/inventory_templates.h"
#include "features/card/inventory_view.h"
#include "features/card/theme_exchange_popup.h"
#include "features/select_music/change_group/change_group_templates.h"
#include "features/select_music/change_group/select_sub_group_popup.h"
#include "features/select_music/change_group/sub_group_view.h"
#include "services/tracking/tracking_vocabulary_test_support.h"

namespace gn {
namespace {

using CardPtr = InventoryControl::CardPtr;
using S = InventoryScene;

class CardActionsTest : public assettest::LoaderTest {
 protected:
  // Set in the constructor rather than in SetUp so that a derived fixture's constructor, which
  // runs later but still before SetUp, can point it at another folder.
  CardActionsTest() { masterFolder_ = content::DefaultSourceFolder(); }
  void SetUp() override {
    LoaderTest::SetUp();
    Client::ResetForTests();
    Client::SetEndpoint(server_->GameUrl());
    Client::SetIsDecrypted(true);
    // The id and token handed to the client below come from this row, so the client's requests and
    // the cards written by Give concern the same player.
    player_ = server_->State().CreatePlayer();
    UserControl::Open(test::PlayerInDisplayLanguage());
    Client::SetUserObjectID(player_.objectId);
    Client::SetAccessToken(player_.accessToken);
    InventoryControl::ResetConfig();
    cardtest::OpenContentCatalogue();
    cardtest::OpenTable<int32_t, LocalePopupData>(
        cardtest::ContentTable("LocalePopupData"), +[](const LocalePopupData& v) { return v.code32; },
        "LocalePopupData");
    LocalePopupControl::Open();
    InventoryControl::ApplyConfig();
    ViewControl::LocaleText = [](int32_t code) { return LocaleControl::GetString(code); };
    // A code without a record gives nullopt, so a caller can tell a missing record from one with
    // empty texts.
    ViewControl::FindPopupText = [](int32_t code) -> std::optional<PopupTextRecord> {
      const LocalePopupControl::Data* data = LocalePopupControl::Find(code);
      if (!data) return std::nullopt;
      const LocalePopupData& m = data->model();
      return PopupTextRecord{m.icon, m.title, m.messages, m.buttons};
    };
    engine::Screen::SetSize(1136, 640);
    RegisterPopupTemplates();
    CreatePersistentUI();
    RegisterCardWidgetTemplates();
    RegisterInventoryScene();
  }
  void TearDown() override {
    // A test may end without having opened the scene, hence the check. The scene is closed and
    // released first, while the popups and the scene root it worked with still exist.
    if (scene_) scene_->Close();
    scene_.reset();
    Popup::CloseAll(true);
    Popup::Purge();
    if (auto* root = engine::GameObject::Find("InventoryScene")) engine::Object::DestroyImmediate(root);
    // These hooks are static and outlive the test. They look into tables that are closed a few
    // lines below, so they are cleared before that.
    ViewControl::LocaleText = nullptr;
    ViewControl::FindPopupText = nullptr;
    engine::Screen::Reset();
    InventoryControl::Close();
    LocalePopupControl::Close();
    Storage<int32_t, LocalePopupData>::Close();
    cardtest::CloseCatalogue();
    InventoryControl::ResetConfig();
    UserControl::Close();
    Client::ResetForTests();
    TimeControl::Reset();
    LoaderTest::TearDown();
  }

  int64_t Give(int32_t cardId, int32_t grade, int32_t level, bool equip = false, bool lock = false) {
    // The two figures after the level move in opposite directions with the grade: grade 1 gives 11
    // and 19, grade 3 gives 13 and 17. Cards of different grades therefore differ in both. The id
    // used by the tests is the one in the row that Add returns, not the 0 passed in.
    return server_->Cards().Add({0, player_.objectId, cardId, grade, level, 10 + grade, 20 - grade, equip, lock, 0})
        .objectId;
  }
  // Checks the condition before each frame and once more after the last, so a condition that
  // already holds runs no frame. With a condition that is always false it simply advances the
  // given number of frames, which several tests use to let things settle. The condition may have
  // side effects; some run frames themselves or press OK.
  template <class Pred>
  bool RunUntil(Pred pred, int frames = 5000) {
    for (int frame = 0; frame < frames; ++frame) {
      if (pred()) return true;
      engine::Engine::RunFrame();
      // Gives the server real time to answer between frames. The default 5000 frames therefore
      // wait at least one second before giving up.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return pred();
  }
  // The card list fetched, the inventory opened and the scene shown in its
  // default state.
  void OpenScene() {
    // Cards must be given before this point, because the client's list is fetched here. The frames
    // pumped below are what let the callback arrive, and the inventory is opened only after it
    // has.
    bool done = false;
    int32_t result = 0;
    InventoryControl::GetCardList([&](int32_t code) {
      result = code;
      done = true;
    });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    ASSERT_EQ(result, 1000);
    InventoryControl::Open();
    BuildInventorySceneRoot();
    view_ = engine::Object::FindObjectOfType<InventoryView>();
    ASSERT_NE(view_, nullptr);
    scene_ = std::make_unique<InventoryScene>();
    scene_->Open(nullptr, view_);
    view_->Show();
    scene_->SetStateDefault(true);
  }
  // A list cell named by text, as the card list names its cells.
  engine::GameObject* Cell(const std::string& name) {
    // The scene takes the position in its display list from the cell's name, so a bare object with
    // the right name is enough to act as a tapped cell.
    cells_.push_back(engine::GameObject::Create(name));
    return cells_.back();
  }
  // Looks the card up in the list as displayed now, so the third card gets a cell named "2". The
  // position holds only until the list is rebuilt, which is why a new cell is made for each tap. A
  // card that is not displayed gives null.
  engine::GameObject* CellOf(int64_t objectId) {
    const auto& list = scene_->DisplayCardList();
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]->ObjectID() == objectId) return Cell(std::to_string(i));
    return nullptr;
  }
  // Tapping a card that is not in the displayed list passes null to the scene, which ignores it. A
  // test that expects a selection should therefore check the state afterwards, as a wrong id
  // raises no error here.
  void Tap(int64_t objectId) { scene_->OnCardItem(CellOf(objectId)); }
  // The client's copy, null once the client has dropped the card. OnServer below is its
  // counterpart and gives nullopt when the server has no such row.
  CardPtr Item(int64_t id) { return InventoryControl::FindToCardItem(id); }
  std::optional<devserver::CardRow> OnServer(int64_t id) { return server_->Cards().Find(player_.objectId, id); }
  int64_t ServerRhythmPoint() { return devserver::Wallet(server_->State().db()).Get(player_.objectId, "freeRhythmPoint"); }
  // The popup in front once it has been built (a popup builds on a later
  // frame).
  Popup* Shown() {
    // Advances three frames, and so also moves requests and animations on. Used inside a RunUntil
    // condition, each check that reaches it costs these three frames besides the loop's own one.
    // The result is null when no popup is in front.
    RunUntil([] { return false; }, 3);
    return Popup::Focused();
  }
  // Falls back to a readable text for a missing popup or title, so that a comparison fails with a
  // message instead of a crash.
  static std::string TitleOf(Popup* pop) { return pop && pop->title ? pop->title->text() : std::string("(none)"); }
  static std::string PopupTitle(int32_t record) {
    return LocaleControl::GetString(record, LocaleType::Title, 0);
  }
  // Counts queued requests as well as the one in progress; otherwise a wait could end between two
  // requests.
  bool Waiting() { return Client::instance().isWork() || Client::instance().queuedCount() > 0; }

  devserver::PlayerRow player_;
  // Not owned: it points into the scene root, which TearDown destroys.
  InventoryView* view_ = nullptr;
  std::unique_ptr<InventoryScene> scene_;
  std::vector<engine::GameObject*> cells_;
};

TEST_F(CardActionsTest, TapsSelectInTheDefaultAndMainStatesAndMaterialsOrBadCellsDoNothing) {
  const int64_t material = Give(9001, 0, 1);
  const int64_t first = Give(111, 1, 1);
  const int64_t second = Give(112, 0, 1);
  OpenScene();
  Tap(material);
  EXPECT_EQ(scene_->CurrentState(), S::STATE::Default);
  EXPECT_EQ(scene_->SelectedCard(), nullptr);
  // Three cards are listed, so "99" is past the end and "-1" before the start. "1x" begins with a
  // valid position and must still be dropped, which means the name has to be read as a whole.
  for (const char* name : {"x", "-1", "99", "1x", ""}) scene_->OnCardItem(Cell(name));
  scene_->OnCardItem(nullptr);
  EXPECT_EQ(scene_->CurrentState(), S::STATE::Default) << "bad cells are dropped";

  Tap(first);
  ASSERT_EQ(scene_->CurrentState(), S::STATE::Main);
  EXPECT_EQ(scene_->SelectedCard(), Item(first));
  // Cards 111 and 112 both belong to artist 11, so after the first is selected the second is what
  // remains in the main list.
  EXPECT_EQ(scene_->SelectedArtistCode(), 11);
  EXPECT_EQ(InventoryControl::SelectedGroupCode(), 1);
  // The main list holds the artist's other cards only.
  ASSERT_EQ(scene_->DisplayCardList().size(), 1u);
  EXPECT_EQ(scene_->DisplayCardList()[0], Item(second));
  Tap(second);
  EXPECT_EQ(scene_->CurrentState(), S::STATE::Main) << "an unequipped selection is replaced, not compared";
  EXPECT_EQ(scene_->SelectedCard(), Item(second));
  EXPECT_EQ(scene_->EquippedCard(), nullptr);
}

TEST_F(CardActionsTest, ChangeComparesWithTheSlotAndTheTwoPanelsShowOppositeDeltas) {
  // The second card has a higher grade and level than the first, so that the comparison further
  // down has a real difference to show.
  const int64_t card = Give(111, 1, 1);
  const int64_t other = Give(112, 3, 4);
  OpenScene();
  Tap(card);
  scene_->OnChange();
  ASSERT_EQ(scene_->CurrentState(), S::STATE::Equip);
  EXPECT_EQ(scene_->EquippedCard(), Item(card));
  EXPECT_EQ(scene_->SelectedCard(), nullptr) << "the artist's slot is empty";
  // With no card on the select side there is nothing to compare: both deltas stay at zero and no
  // theme name is given, although a card is passed for the other side.
  const auto empty = scene_->GetSelectViewData(nullptr, 11, Item(card), false);
  EXPECT_EQ(empty.deltaScore, 0);
  EXPECT_EQ(empty.deltaEnergy, 0);
  EXPECT_FALSE(empty.themeName.has_value());

  // Both panels are built from the same pair of cards with the roles swapped. The check that the
  // score delta is not zero matters, because two zeros would also pass as opposites.
  const auto select = scene_->GetSelectViewData(Item(other), 11, Item(card), false);
  const auto equip = scene_->GetEquipViewData(Item(card), 11, Item(other));
  EXPECT_NE(select.deltaScore, 0);
  EXPECT_EQ(equip.deltaScore, -select.deltaScore);
  EXPECT_EQ(equip.deltaEnergy, -select.deltaEnergy);
  EXPECT_EQ(equip.btnEquipText, LocaleControl::GetString(50304001));
  EXPECT_EQ(select.artistName, ArtistControl::Find(11)->Name());
}

TEST_F(CardActionsTest, EquipAndUnequipGoThroughTheServerAndBackToTheMainState) {
  // Created before the first action so that it sees what is sent during the whole test. The last
  // check expects its Outside list to be empty.
  const vocabulary::Recorder recorded;
  const int64_t card = Give(111, 1, 1);
  OpenScene();
  Tap(card);
  // The selected card is not equipped yet, so OnChange opens the Equip state and OnEquip then
  // sends the request.
  scene_->OnChange();
  scene_->OnEquip();
  ASSERT_TRUE(RunUntil([&] { return scene_->CurrentState() == S::STATE::Main && !Waiting(); }));
  EXPECT_TRUE(OnServer(card)->isEquip);
  EXPECT_TRUE(Item(card)->IsEquip());
  EXPECT_EQ(scene_->SelectedCard(), Item(card));
  EXPECT_EQ(InventoryControl::GetEquippedCard(11), Item(card));

  // The selected card is now equipped, so the same call takes it off directly, without passing
  // through the Equip state.
  scene_->OnChange();
  ASSERT_TRUE(RunUntil([&] { return !OnServer(card)->isEquip && !Waiting() && !Item(card)->IsEquip(); }));
  // The state was Main before the request as well, so a few more frames give any late change time
  // to show before it is checked.
  RunUntil([] { return false; }, 5);
  EXPECT_EQ(scene_->CurrentState(), S::STATE::Main);
  EXPECT_EQ(scene_->SelectedCard(), nullptr) << "the slot shows as empty";
  EXPECT_EQ(InventoryControl::GetEquippedCard(11), nullptr);
  EXPECT_TRUE(recorded.Sent("04_flow/cardEquip"));
  EXPECT_EQ(recorded.Outside(), std::vector<std::string>{});
}

// A copy of the sample tables for the stand-in server alone with one table
// edited, so that the server and the client's catalogue disagree on purpose.
class ServerTablesCopy {
 public:
  // Copies the whole folder and passes each row of the one named table to the edit callback, which
  // decides by itself which rows to touch. The table must be a JSON array at its top level. The
  // copy is complete when the constructor returns, so its folder can be handed on at once.
  ServerTablesCopy(const std::string& from, const char* tag, const char* table,
                   const std::function<void(rapidjson::Value&)>& edit) {
    namespace fs = std::filesystem;
    // The tag and the process id keep test processes that run side by side in separate folders. An
    // existing folder of that name is removed first, so no stale file mixes with the copy.
    folder_ = fs::temp_directory_path() / (std::string("gn_") + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::copy(from, folder_, fs::copy_options::recursive);
    const fs::path file = folder_ / (std::string(table) + ".json");
    std::stringstream text;
    // The temporary input stream is closed at the end of this statement, before the same file is
    // written again below.
    text << std::ifstream(file).rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    for (auto& row : doc.GetArray()) edit(row);
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    doc.Accept(writer);
    // The temporary output stream is flushed and closed at the end of the statement, so the edited
    // table is fully on disk afterwards.
    std::ofstream(file, std::ios::trunc) << out.GetString();
  }
  ~ServerTablesCopy() {
    // The overload with an error code does not throw, which keeps a failed removal from ending the
    // program out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string Folder() const { return folder_.string(); }

 private:
  std::filesystem::path folder_;
};

// Cards 111 and 112 never drawn by the server's exchange: for card 113 it
// has no other theme (-7013) although the client's catalogue offers two.
class CardActionsNoOtherThemeTest : public CardActionsTest {
 protected:
  // The base constructor runs first, so masterFolder_ already names the default source when it is
  // copied here. The body then redirects it to the copy, still before SetUp. The copied folder
  // lasts until the fixture is destroyed, after TearDown.
  CardActionsNoOtherThemeTest()
      : tables_(masterFolder_, "no_theme", "CardData", [](rapidjson::Value& card) {
          const int code = card["code"].GetInt();
          if (code == 111 || code == 112) card["themePercentage"].SetInt(0);
        }) {
    masterFolder_ = tables_.Folder();
  }
  ServerTablesCopy tables_;
};

TEST_F(CardActionsNoOtherThemeTest, AnExchangeTheServerFindsNoThemeForShowsItsNoticeAndKeepsTheCard) {
  const int64_t card = Give(113, 1, 1);
  // The count is kept separately by the server and the client, so both are set; the exchange is
  // meant to fail over the theme and not over a missing changer.
  devserver::Wallet(server_->State().db()).Set(player_.objectId, "themeChanger", 1);
  UserControl::SetThemeChanger(1);
  OpenScene();
  Tap(card);
  scene_->OnExchangeTheme();
  auto* popup = dynamic_cast<ThemeExchangePopup*>(Shown());
  ASSERT_NE(popup, nullptr);
  popup->OnExhange();
  // The exchange popup is itself in front while the request runs, so the wait is for a different
  // popup to take its place.
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && Popup::Focused() && Popup::Focused() != popup; }));
  Popup* notice = Shown();
  EXPECT_EQ(TitleOf(notice), PopupTitle(1)) << "the notice of a card without another theme";
  EXPECT_FALSE(popup->IsRevealing());
  EXPECT_EQ(OnServer(card)->cardId, 113);
  // The refusal costs nothing: the one changer given at the start is still there.
  EXPECT_EQ(devserver::Wallet(server_->State().db()).Get(player_.objectId, "themeChanger"), 1);
  notice->OnOk();
  RunUntil([] { return false; }, 10);
  EXPECT_EQ(scene_->SelectedCard(), Item(card)) << "the scene keeps the unchanged card";
  EXPECT_FALSE(LoadingIndicator::IsOne());
}

// Artist 13 moved to group 2 on the server: it finds no slot for that
// artist's cards in group 1's deck and answers -7002, while the client's
// catalogue still places the card there.
class CardActionsNoSlotTest : public CardActionsTest {
 protected:
  // Works like the fixture above: the copy is made from the default folder, and masterFolder_ is
  // then pointed at it before SetUp.
  CardActionsNoSlotTest()
      : tables_(masterFolder_, "no_slot", "ArtistData", [](rapidjson::Value& artist) {
          if (artist["code"].GetInt() == 13) artist["group"].SetInt(2);
        }) {
    masterFolder_ = tables_.Folder();
  }
  ServerTablesCopy tables_;
};

TEST_F(CardActionsNoSlotTest, AnEquipRefusedForWantOfASlotShowsItsNoticeAndStaysInEquip) {
  const int64_t card = Give(131, 1, 1);
  OpenScene();
  Tap(card);
  scene_->OnChange();
  ASSERT_EQ(scene_->CurrentState(), S::STATE::Equip);
  // The Equip state was entered without asking the server, so the disagreement over the group
  // first shows with this request.
  scene_->OnEquip();
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && Popup::Focused() != nullptr; }));
  Popup* notice = Shown();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->gameObject()->name(), ViewControl::kNotice1Btn) << "the one-button notice in its folder";
  EXPECT_EQ(TitleOf(notice), LocaleControl::GetString(50404008));
  EXPECT_EQ(notice->btnOk.Text(), LocaleControl::GetString(50404010));
  EXPECT_EQ(scene_->CurrentState(), S::STATE::Equip);
  EXPECT_FALSE(OnServer(card)->isEquip);
  EXPECT_FALSE(Item(card)->IsEquip());
  EXPECT_FALSE(LoadingIndicator::IsOne());
}

TEST_F(CardActionsTest, ALockFollowsTheServerAndARefusedOnePutsTheToggleBack) {
  const int64_t card = Give(111, 1, 1);
  OpenScene();
  Tap(card);
  engine::Toggle* toggle = view_->SelectView()->ToggleLock();
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->isOn());
  // Switching the toggle is the whole user action: its change sends the lock request, and the wait
  // below covers the server's row, the client's card and the request queue.
  toggle->SetIsOn(true);
  ASSERT_TRUE(RunUntil([&] { return OnServer(card)->isLock && Item(card)->IsLock() && !Waiting(); }));
  EXPECT_TRUE(toggle->isOn());

  // The server no longer has the card: the unlock is refused.
  server_->Cards().Remove(card);
  toggle->SetIsOn(false);
  // The toggle is off right after the call above, so finding it on again shows that the refusal
  // put it back.
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && toggle->isOn(); }));
  EXPECT_TRUE(Item(card)->IsLock());
}

TEST_F(CardActionsTest, ALockedCardRefusesSaleAndExchangeWithItsNotice) {
  const int64_t card = Give(111, 1, 1, false, true);
  OpenScene();
  Tap(card);
  // Both actions have to stop at the same notice. The popups are closed between the rounds, so the
  // second check cannot be met by the notice of the first.
  for (void (S::*action)() : {&S::OnSellCard, &S::OnExchangeTheme}) {
    (scene_.get()->*action)();
    EXPECT_EQ(TitleOf(Shown()), PopupTitle(22));
    Popup::CloseAll(true);
  }
  EXPECT_TRUE(OnServer(card).has_value());
}

TEST_F(CardActionsTest, SellingOneCardShowsItsPriceAndPaysOnBothSides) {
  const int64_t card = Give(111, 2, 1);
  OpenScene();
  const int32_t price = 300;  // grade A
  const int64_t before = ServerRhythmPoint();
  // The client keeps its own balance next to the server's. Both are noted before the sale, and
  // both must rise by exactly the price.
  const int32_t clientBefore = UserControl::RhythmPoint();
  Tap(card);
  scene_->OnSellCard();
  ASSERT_TRUE(RunUntil([&] { return dynamic_cast<CardSellPopup*>(Popup::Focused()) != nullptr; }));
  auto* popup = dynamic_cast<CardSellPopup*>(Shown());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->price->text(), "+300");
  EXPECT_EQ(TitleOf(popup), LocaleControl::GetString(50602001));
  popup->OnOk();
  ASSERT_TRUE(RunUntil([&] { return !OnServer(card) && !Item(card) && !Waiting(); }));
  EXPECT_EQ(ServerRhythmPoint(), before + price);
  EXPECT_EQ(UserControl::RhythmPoint(), clientBefore + price);
  EXPECT_EQ(scene_->CurrentState(), S::STATE::Default);
  // A cell left over from before the sale does nothing.
  scene_->OnCardItem(Cell("0"));
  scene_->OnCardItem(Cell("5"));
  EXPECT_EQ(scene_->CurrentState(), S::STATE::Default);
}

// PriceText needs neither scene nor server, so this test uses no fixture. Zero keeps its plus
// sign, and 999 is the largest amount without a separator.
TEST(CardSellPopupTest, ThePriceIsSignedAndGroupedByThousands) {
  EXPECT_EQ(CardSellPopup::PriceText(1234567), "+1,234,567");
  EXPECT_EQ(CardSellPopup::PriceText(0), "+0");
  EXPECT_EQ(CardSellPopup::PriceText(999), "+999");
}

// The bundle's choice: only what the shown list holds, never an equipped,
// locked or material-chosen card, within the grade and the level, and of the
// ordinary theme type unless limited themes are included.
TEST_F(CardActionsTest, TheBundleTakesOnlyWhatItsChoicesAllow) {
  // Theme 23 is of type 1000 (cards x13); theme 21 is not (x11).
  const int64_t plainC = Give(213, 0, 1);
  const int64_t limitedC = Give(211, 0, 1);
  const int64_t plainB = Give(223, 1, 1);
  const int64_t plainA = Give(233, 2, 1);
  // Of the lowest grade but at level 3, so a level limit of 1 leaves it out and a limit of 99
  // takes it in.
  const int64_t levelled = Give(243, 0, 3);
  const int64_t locked = Give(213, 0, 1, false, true);
  const int64_t equipped = Give(223, 0, 1, true);
  // A material card at level 1 and of the lowest grade. The cases below take it only when limited
  // themes are included, so the theme choice alone decides about it.
  const int64_t material = Give(9001, 0, 1);
  const int64_t chosen = Give(213, 0, 1);
  UserControl::Prefs::SetInt(S::kSortLockKey, 1);
  OpenScene();
  // Also proves that the locked card is in the displayed list, so its absence from the candidates
  // comes from the lock and not from the list.
  ASSERT_EQ(scene_->DisplayCardList().front(), Item(locked)) << "the lock switch puts the locked card first";
  // Set on the client's card alone. This card otherwise equals plainC, so the flag is the one
  // thing that can keep it out.
  Item(chosen)->isMaterial = true;  // chosen as an intensify material
  struct Case {
    int32_t grade;
    bool limited;
    int32_t level;
    std::vector<int64_t> taken;
  };
  // Grade and level are upper limits, not exact matches: grade 2 at level 1 takes grades 0, 1 and
  // 2, but not the level 3 card. The last row opens every choice as far as this test goes, and the
  // locked, equipped and chosen cards are still missing from it.
  const Case cases[] = {
      {0, false, 1, {plainC}},
      {0, true, 1, {plainC, limitedC, material}},
      {1, false, 1, {plainC, plainB}},
      {2, false, 1, {plainC, plainB, plainA}},
      {0, false, 99, {plainC, levelled}},
      {2, true, 99, {plainC, limitedC, plainB, plainA, levelled, material}},
  };
  for (const Case& c : cases) {
    std::vector<int64_t> ids;
    for (const CardPtr& card : scene_->BundleCandidates(c.grade, c.limited, c.level)) ids.push_back(card->ObjectID());
    // Compares without regard to order, as the order of the list depends on the sorting.
    EXPECT_THAT(ids, ::testing::UnorderedElementsAreArray(c.taken))
        << "grade " << c.grade << " limited " << c.limited << " level " << c.level;
  }
  (void)equipped;
  (void)locked;
}

TEST_F(CardActionsTest, ABundleSellsTheFirstHundredInListOrderAndReportsTheirTotal) {
  // More cards than one bundle takes: 100 of the 150 are sold at 50 each, which makes the 5000
  // checked below, and 50 remain.
  for (int i = 0; i < 150; ++i) Give(213, 0, 1);
  OpenScene();
  // Noted before the sale, because the displayed list changes with it and the sold cards could no
  // longer be read from it.
  std::vector<int64_t> firstHundred;
  for (size_t i = 0; i < 100; ++i) firstHundred.push_back(scene_->DisplayCardList()[i]->ObjectID());
  const int64_t before = ServerRhythmPoint();
  scene_->SellCardBundle(0, false, 1);
  Popup* confirm = Shown();
  ASSERT_NE(confirm, nullptr);
  ASSERT_FALSE(confirm->messageText.empty());
  EXPECT_THAT(confirm->messageText[0]->text(), ::testing::HasSubstr("100"));
  EXPECT_THAT(confirm->messageText[0]->text(), ::testing::HasSubstr("5000"));
  confirm->OnOk();
  // Once no request is pending, each failed check costs four frames through Shown, so the limit of
  // 500 checks still allows about 2000 frames.
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && TitleOf(Shown()) == PopupTitle(59); }, 500));
  EXPECT_THAT(Shown()->messageText[0]->text(), ::testing::HasSubstr("5000"));
  EXPECT_EQ(ServerRhythmPoint(), before + 5000);
  for (int64_t id : firstHundred) EXPECT_FALSE(OnServer(id).has_value()) << id;
  EXPECT_EQ(InventoryControl::CardMapCount(), 50);
  EXPECT_EQ(scene_->CurrentState(), S::STATE::Default);
}

TEST_F(CardActionsTest, ABundleWithNothingToSellOrRefusedByTheServerChangesNothing) {
  const int64_t a = Give(213, 0, 1);
  const int64_t b = Give(213, 0, 1);
  OpenScene();
  scene_->SellCardBundle(0, false, 1);
  ASSERT_NE(Shown(), nullptr);
  // The server loses one of the cards before the sale: it refuses the bundle.
  server_->Cards().Remove(b);
  Popup::Focused()->OnOk();
  ASSERT_TRUE(RunUntil([&] { return !Waiting(); }));
  // The requests are done, but a result popup would be built on a later frame, so a few frames
  // pass before its absence is checked.
  RunUntil([] { return false; }, 5);
  EXPECT_NE(TitleOf(Shown()), PopupTitle(59)) << "no result popup";
  EXPECT_TRUE(OnServer(a).has_value());
  EXPECT_TRUE(Item(a) && Item(b)) << "the client keeps both cards";
  Popup::CloseAll(true);
  // Nothing matches: record 60.
  scene_->SellCardBundle(0, false, 1);
  // Closed without OK, so nothing is sold by this call. The client still holds both cards, and
  // there is something to sell until they are locked below.
  Popup::CloseAll(true);
  // Locks the client's cards without asking the server, then the default state is set again to
  // rebuild the list. The widest choice follows, so the locks are the only reason for finding
  // nothing.
  for (const CardPtr& card : InventoryControl::Cards()) card->SetIsLock(true);
  scene_->SetStateDefault(true);
  scene_->SellCardBundle(2, true, 99);
  EXPECT_EQ(TitleOf(Shown()), PopupTitle(60));
  Popup::CloseAll(true);
  Tap(a);
  EXPECT_EQ(scene_->CurrentState(), S::STATE::Main) << "the scene stays usable";
}

TEST_F(CardActionsTest, TheBundlePopupReportsTheLastToggleSwitchedOnAndNothingWithoutItsRecord) {
  OpenScene();
  scene_->OnSellCardBundle();
  auto* popup = dynamic_cast<CardSellBundlePopup*>(Shown());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->gradeIndex, 0);
  EXPECT_EQ(popup->limitedIndex, 0);
  EXPECT_EQ(popup->levelIndex, 0);
  ASSERT_EQ(popup->gradeToggle.size(), 3u);
  EXPECT_EQ(popup->gradeText[1]->text(), LocaleControl::GetString(50603008));
  // Grade 2 is switched on first and grade 1 after it, and the index must end at 1. The limited
  // toggles are not touched, so their index stays at 0.
  popup->gradeToggle[2]->SetIsOn(true);
  popup->gradeToggle[1]->SetIsOn(true);
  popup->levelToggle[1]->SetIsOn(true);
  EXPECT_EQ(popup->gradeIndex, 1);
  EXPECT_EQ(popup->limitedIndex, 0);
  EXPECT_EQ(popup->levelIndex, 1);
  Popup::CloseAll(true);

  // Takes away the popup records while the scene stays open, so the same call that opened the
  // popup above now has no record to build from.
  LocalePopupControl::Close();
  scene_->OnSellCardBundle();
  EXPECT_EQ(Shown(), nullptr) << "no record 57, no popup";
}

TEST_F(CardActionsTest, TheArtistInfoShowsTheSelectedCardsArtist) {
  const int64_t card = Give(111, 1, 1);
  OpenScene();
  Tap(card);
  // The popup is filled from the selected card, so a card has to be tapped first; card 111 leads
  // to artist 11.
  scene_->OnInfo();
  auto* popup = dynamic_cast<CardInfoPopup*>(Shown());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->artist->text(), ArtistControl::Find(11)->Name());
  EXPECT_EQ(popup->artistHeader->text(), LocaleControl::GetString(50403013));
  EXPECT_EQ(TitleOf(popup), LocaleControl::GetString(50403011));
}

TEST_F(CardActionsTest, AThemeExchangeSwapsTheCardOnBothSidesAndTheSceneSelectsTheNewOne) {
  const int64_t card = Give(113, 1, 1);  // theme 13, type 0: no question
  const int64_t other = Give(111, 1, 1);  // the same artist's card in the list
  devserver::Wallet(server_->State().db()).Set(player_.objectId, "themeChanger", 1);
  UserControl::SetThemeChanger(1);
  OpenScene();
  Tap(card);
  scene_->OnExchangeTheme();
  auto* popup = dynamic_cast<ThemeExchangePopup*>(Shown());
  ASSERT_NE(popup, nullptr);
  popup->OnExhange();
  // Waits for the server to drop the old card and for the reveal to start, so that the rows read
  // next already hold the replacement.
  ASSERT_TRUE(RunUntil([&] { return !OnServer(card) && !Waiting() && popup->IsRevealing(); }));
  const std::vector<devserver::CardRow> rows = server_->Cards().Cards(player_.objectId);
  ASSERT_EQ(rows.size(), 2u);
  // The order of the rows is not relied on: the new card is whichever of the two is not the one
  // given as the other.
  const devserver::CardRow& made = rows[0].objectId == other ? rows[1] : rows[0];
  EXPECT_NE(made.cardId, 113);
  EXPECT_EQ(devserver::Wallet(server_->State().db()).Get(player_.objectId, "themeChanger"), 0);
  EXPECT_EQ(UserControl::ThemeChanger(), 0);
  ASSERT_TRUE(RunUntil([&] { return !popup->IsRevealing(); }));
  popup->OnOk();
  // The condition acts as well as checks: it presses OK on any popup that comes in front of the
  // exchange popup, and ends when the scene has selected the new card.
  ASSERT_TRUE(RunUntil([&] {
    if (Popup* top = Popup::Focused(); top && top != popup) top->OnOk();
    return scene_->SelectedCard() && scene_->SelectedCard()->ObjectID() == made.objectId;
  }));
  EXPECT_EQ(scene_->CurrentState(), S::STATE::Main);
  EXPECT_EQ(Item(card), nullptr);
  // The list of the artist's other cards holds the one other card, and the
  // card list has as many cells as it (none left over from the old card).
  ASSERT_EQ(scene_->DisplayCardList().size(), 1u);
  EXPECT_EQ(scene_->DisplayCardList()[0]->ObjectID(), other);
  EXPECT_EQ(scene_->GetView()->CardView()->maxCount, 1);
}

TEST_F(CardActionsTest, TheTurnIsDrawnInPerspectiveAndAPopupClosedMidTurnPutsTheCameraBack) {
  // The fixture builds no 2D camera, so this test makes one, orthographic to begin with, and looks
  // it up through _2DSystem::Camera.
  engine::GameObject* twoD = engine::GameObject::Create("2D");
  twoD->AddComponent<engine::Camera>()->SetOrthographic(true);
  twoD->AddComponent<_2DSystem>();
  const engine::Ref<engine::Camera> camera = _2DSystem::Camera();
  ASSERT_TRUE(camera);
  const int64_t card = Give(113, 1, 1);  // theme 13, type 0: no question
  devserver::Wallet(server_->State().db()).Set(player_.objectId, "themeChanger", 1);
  UserControl::SetThemeChanger(1);
  OpenScene();
  Tap(card);
  scene_->OnExchangeTheme();
  auto* popup = dynamic_cast<ThemeExchangePopup*>(Shown());
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(camera->orthographic());
  popup->OnExhange();
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && popup->IsRevealing(); }));
  EXPECT_FALSE(camera->orthographic()) << "the turning card is drawn in perspective";
  // Closed while the reveal is still running, so the camera has to be put back by the closing and
  // not by the end of the turn.
  popup->OnX();
  ASSERT_TRUE(RunUntil([&] { return !popup->IsRevealing(); }));
  EXPECT_TRUE(camera->orthographic()) << "closed mid-turn, the camera is orthographic again";
  // TearDown destroys only the scene's root, so the test removes its own camera object.
  engine::Object::DestroyImmediate(twoD);
}

TEST_F(CardActionsTest, AnExchangeTheServerRefusesForWantOfChangersShowsItsNotice) {
  const int64_t card = Give(111, 1, 1);
  // Lets the client's count allow the exchange, so that the refusal comes from the server and not
  // from a check made beforehand.
  UserControl::SetThemeChanger(1);  // the server holds none
  OpenScene();
  Tap(card);
  scene_->OnExchangeTheme();
  // Theme 11 is of a special type: the question first.
  ASSERT_EQ(TitleOf(Shown()), PopupTitle(4));
  Popup::Focused()->OnOk();
  auto* popup = dynamic_cast<ThemeExchangePopup*>(Shown());
  ASSERT_NE(popup, nullptr);
  popup->OnExhange();
  // As in the bundle sale, Shown runs frames inside the condition, so the limit counts checks and
  // not frames.
  ASSERT_TRUE(RunUntil([&] { return !Waiting() && TitleOf(Shown()) == PopupTitle(2); }, 2000));
  EXPECT_TRUE(OnServer(card).has_value());
  EXPECT_EQ(Item(card)->CardID(), 111);
}

TEST_F(CardActionsTest, TheSubGroupChooserSelectsOnOkAndLeavesThePageOnAnyOtherClose) {
  RegisterChangeGroupTemplates();
  // Cards of group 1 and of both sub-groups (4, 5) of the sample's first
  // major group.
  Give(111, 1, 1);
  Give(411, 0, 1);
  Give(511, 0, 1);
  OpenScene();
  // The display list as the scene's loading step builds it, at a time
  // inside the sample groups' display terms.
  TimeControl::SetServerTime(cardtest::kNow);
  TimeControl::Update();
  InventoryControl::UpdateDisplayGroupList(true);
  const auto& pages = InventoryControl::DisplayGroupList();
  int32_t major = -1;
  // Takes the first page that gathers at least two sub-groups, because the chooser needs a second
  // one to pick. The page texts collected below serve only the failure message.
  for (size_t i = 0; i < pages.size() && major < 0; ++i)
    if (pages[i] && pages[i]->IsSubGroup() && pages[i]->SubGroupList->size() >= 2) major = static_cast<int32_t>(i);
  std::string shown;
  for (const auto& page : pages)
    if (page) shown += " " + std::to_string(page->GroupCode()) + (page->IsSubGroup() ? "+" + std::to_string(page->SubGroupList->size()) : "");
  ASSERT_GE(major, 0) << "the sample has no major group of two sub-groups:" << shown;
  InventoryControl::SetCurrentGroup(major, 0);
  scene_->SetStateDefault(true);
  // Searches all opened popups instead of asking for the one in front, and accepts the chooser
  // only once its items are built. Null therefore means either closed or not ready yet.
  auto chooser = [] {
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<SelectSubGroupPopup*>(p); c && c->IsOpened() && !c->Items().empty()) return c;
    return static_cast<SelectSubGroupPopup*>(nullptr);
  };
  struct Row {
    const char* name;
    bool ok;
    int32_t sub;
  };
  // The order of the rows matters: closing with X must leave sub-group 0, which the second row
  // then starts from, and OK moves the page on to 1.
  for (const Row& r : {Row{"X keeps the page", false, 0}, Row{"OK selects the second", true, 1}}) {
    scene_->OnSelectSubGroup();
    ASSERT_TRUE(RunUntil([&] { return chooser() != nullptr; })) << r.name;
    SelectSubGroupPopup* pop = chooser();
    EXPECT_EQ(TitleOf(pop), pages[static_cast<size_t>(major)]->ProfileGroupName()) << r.name;
    ASSERT_EQ(pop->Items().size(), pages[static_cast<size_t>(major)]->SubGroupList->size()) << r.name;
    EXPECT_EQ(pop->btnOk.Text(), LocaleControl::GetString(21703000)) << r.name;
    EXPECT_TRUE(pop->Items()[0]->GetComponent<SubGroupView>()->selectedObject->activeSelf()) << "the page's sub-group";
    // Both rows switch on the same second item, so the way of closing is the only difference
    // between them.
    pop->Items()[1]->GetComponent<engine::Toggle>()->SetIsOn(true);
    r.ok ? pop->OnOk() : pop->OnX();
    ASSERT_TRUE(RunUntil([&] { return chooser() == nullptr; })) << r.name;
    int32_t index = -1, sub = -1;
    InventoryControl::GetCurrentGroup(index, sub);
    EXPECT_EQ(index, major) << r.name;
    EXPECT_EQ(sub, r.sub) << r.name;
    EXPECT_EQ(scene_->CurrentState(), S::STATE::Default) << r.name;
    EXPECT_FALSE(LoadingIndicator::IsOne()) << r.name;
  }
  // The shown page draws the chosen sub-group.
  EXPECT_EQ(InventoryControl::SelectedGroupCode(),
            pages[static_cast<size_t>(major)]->SubGroupList->at(1)->GroupCode());
  // A page that gathers nothing opens no chooser.
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i] && !pages[i]->IsSubGroup()) {
      // A page without sub-groups is selected with -1 as its sub-group index.
      InventoryControl::SetCurrentGroup(static_cast<int32_t>(i), -1);
      break;
    }
  scene_->OnSelectSubGroup();
  RunUntil([] { return false; }, 10);
  EXPECT_EQ(chooser(), nullptr);
}

}  // namespace
}  // namespace gn
