// The store's extras on the sample member's road, headless on the manual
// clock against the stand-in server run as its own process, as one
// stand-alone script, the file scripts/play runs
// (tests/integration/scripts/store_extras.txt): she logs in on a new device
// and the lobby's start chain shows the package store with its cards; she
// ticks its box for the day. The store opens over the lobby's music (the
// store track fades in, the lobby track fades to silence and keeps playing)
// and closes (the store track gone, the lobby track back at its volume). The
// profile-picture screen buys the picture on sale at 500 diamonds. A second
// arrival the same server day skips the package step. Then the gift flow of
// the 1,000 rhythm-point pack, which nothing in the game opens, started
// from here: the receiver's nickname "Rin" and a message typed, the
// confirmation and the result; the diamonds drop on the top bar and in the
// server's rows, and Rin's mail holds the gift. Touches go through the
// engine's input at the on-screen centres of the named objects.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "app/shell/scene_control.h"
#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "engine/host/input_script.h"
#include "engine/render/text_generator.h"
#include "engine/ui/text.h"
#include "features/account/player/input_control.h"
#include "features/account/player/user_control.h"
#include "features/lobby/top_bar/top_view.h"
#include "features/lobby/top_bar/top_view_control.h"
#include "features/store/catalogue/popup_store_controls.h"
#include "features/store/popup_store/popup_list_store_popup.h"
#include "features/store/popup_store/profile_purchase_popup.h"
#include "features/store/popup_store/store_send_assist.h"
#include "features/store/store_assist.h"
#include "features/store/store_popup.h"
#include "native/audio/bgm_player.h"
#include "native/audio/tune_weave_cs.h"
#include "tests/integration/lobby_road.h"
#include "tests/integration/test_clock.h"

namespace gn {
namespace {

class StoreExtrasRoad : public integration::LobbyRoad {
 protected:
  StoreExtrasRoad() : LobbyRoad("gn_store_extras_road") {
    logFolder_ = integration::FreshFolder("gn_store_extras_calls_");
    serverFlags_ = {"--players", content::DefaultSourceFolder() + "/../players/players.json", "--call-log",
                    (logFolder_ / "calls.log").string()};
  }
  ~StoreExtrasRoad() override { std::filesystem::remove_all(logFolder_); }
  void TearDown() override {
    LobbyRoad::TearDown();
    AssetControl::SetTargetDevice(Channel::ANDROID);
  }

  int Calls(const std::string& name) const { return integration::CallsIn(logFolder_ / "calls.log", name); }
  static StorePopup* Store() {
    StoreAssist* a = StoreAssist::Instance();
    return a ? a->storePopup() : nullptr;
  }
  static float Volume(TuneWeaveCS* track) { return TuneWeaveCS::GetVolume(track->Handle); }
  static std::string TopBarDiamonds() {
    TopView* bar = TopViewControl::Instance() ? TopViewControl::Instance()->View() : nullptr;
    return bar && bar->diamond ? bar->diamond->text() : std::string();
  }

  // Plays the script on until it has written the screenshot.
  bool ToShot(const std::string& name) {
    return Run([&] {
      const auto& shots = engine::Host::Script()->ShotsWritten();
      return !shots.empty() && std::filesystem::path(shots.back()).filename() == name;
    });
  }
  static int64_t Diamonds() { return UserControl::PaidDiamond() + UserControl::FreeDiamond(); }
  std::optional<int64_t> ServerDiamonds(int64_t owner) const {
    return ServerInt("SELECT sum(amount) FROM wallet WHERE owner = ? AND kind IN ('diamond', 'freeDiamond')", {owner});
  }
  // The front popup, or null.
  static Popup* Front() {
    Popup* front = nullptr;
    for (Popup* p : Popup::Opened())
      if (p && p->IsOpened()) front = p;
    return front;
  }

  std::filesystem::path logFolder_;
};

TEST_F(StoreExtrasRoad, TheExtrasScriptShowsThePackagesPlaysTheStoreMusicBuysAPictureAndAGiftReachesRin) {
  // The sample sells its packages on the phone system the desktop's other
  // runs do not play (so that their arrivals pass without them): this run
  // plays that one.
  AssetControl::SetTargetDevice(Channel::IOS);
  Start("store_extras.txt");

  // The arrival: the package step shows the packages on sale now with
  // purchases left, one card each; the one not yet begun is not asked about.
  PopupListStorePopup* packages = nullptr;
  ASSERT_TRUE(Run([&] {
    packages = Newest<PopupListStorePopup>();
    return (packages && packages->todayCheckBox && engine::InputScript::ScreenCentre(*packages->todayCheckBox)) ||
           !engine::Host::Script()->ShotsWritten().empty();
  })) << Where();
  ASSERT_NE(packages, nullptr) << "the chain's package step";
  // The script ticks the box 45 frames after it shows: the cards drawn first.
  int frames = 0;
  ASSERT_TRUE(Run([&] { return ++frames == 25; })) << Where();
  std::string error;
  ASSERT_TRUE(engine::InputScript::SaveShot((shots_ / "00_packages.png").string(), &error)) << error;
  const int64_t me = UserControl::ObjectID();
  const auto shown = PopupListStoreControl::GetDisplayList();
  ASSERT_TRUE(shown);
  // Of the sample's five, the package of buy count 0 and the one not yet
  // begun are neither asked about nor shown.
  EXPECT_EQ(packages->itemParams().size(), 3u);
  EXPECT_EQ(packages->itemParams().size(), shown->size());
  ASSERT_EQ(PopupListStoreControl::datas().size(), 5u);
  for (const auto& row : PopupListStoreControl::datas()) {
    const bool onSale = row->Code() != 2 && row->Code() != 4;
    EXPECT_EQ(std::count(shown->begin(), shown->end(), row), onSale ? 1 : 0) << row->Code();
    EXPECT_EQ(row->BuyCount(), onSale ? 1 : 0) << row->Code();
  }
  EXPECT_TRUE(packages->todayCheckBox->activeSelf());
  // Each card draws its title, count line and price line.
  int cards = 0;
  for (auto* cell : packages->listStoreSlotView->gameObject()->GetComponentsInChildren<PopupListStoreCellView>()) {
    PopupListStoreItem* card = cell->Item();
    if (!card || !card->gameObject()->activeInHierarchy()) continue;
    ++cards;
    for (engine::Text* text : {card->title.get(), card->countText.get(), card->price.get()})
      EXPECT_GT(text->mesh().vertexCount(), 0) << text->gameObject()->name() << " '" << text->text() << "' drawn";
  }
  EXPECT_EQ(cards, 3);
  EXPECT_EQ(Calls("Store/isAvailablePopupStore"), 1);
  EXPECT_FALSE(PopupListStoreControl::SameTodayCheck());

  // The box ticked: the day stored and the popup closed; the lobby and its music.
  ASSERT_TRUE(ToShot("01_lobby.png")) << Where();
  EXPECT_EQ(Newest<PopupListStorePopup>(), nullptr);
  EXPECT_TRUE(PopupListStoreControl::SameTodayCheck());
  ASSERT_TRUE(BgmPlayer::IsBgmSound());
  std::vector<TuneWeaveCS*> lobbyTracks;
  for (int32_t i = 0; i < BgmPlayer::Count(); ++i)
    if (TuneWeaveCS* t = BgmPlayer::GetAt(i)) lobbyTracks.push_back(t);
  ASSERT_FALSE(lobbyTracks.empty()) << "the lobby plays its track";
  std::vector<float> lobbyVolumes;
  for (TuneWeaveCS* t : lobbyTracks) lobbyVolumes.push_back(Volume(t));
  EXPECT_EQ(BgmPlayer::FindIndex(StorePopup::BGM_SHOP), -1);
  // The script's 1,000 diamonds, plus what the login granted.
  const int64_t diamonds = Diamonds();
  ASSERT_GE(diamonds, 1000);
  ASSERT_EQ(ServerDiamonds(me), diamonds);

  // The store over the lobby's music: 30 steps of 1/30 a frame, well
  // settled 60 frames on.
  ASSERT_TRUE(ToShot("02_store_music.png")) << Where();
  ASSERT_TRUE(Store() && Store()->IsStoreShown());
  const int32_t shop = BgmPlayer::FindIndex(StorePopup::BGM_SHOP);
  ASSERT_GE(shop, 0) << "the store track plays";
  EXPECT_NEAR(Volume(BgmPlayer::GetAt(shop)), 1.0f, 1e-3f);
  for (size_t i = 0; i < lobbyTracks.size(); ++i) {
    EXPECT_NEAR(Volume(lobbyTracks[i]), 0.0f, 1e-3f) << "lobby track " << i << " silent";
    EXPECT_TRUE(lobbyTracks[i]->IsLive()) << "lobby track " << i << " keeps playing";
  }
  ASSERT_TRUE(ToShot("03_lobby_music_back.png")) << Where();
  EXPECT_EQ(BgmPlayer::FindIndex(StorePopup::BGM_SHOP), -1) << "the store track closed";
  for (size_t i = 0; i < lobbyTracks.size(); ++i)
    EXPECT_NEAR(Volume(lobbyTracks[i]), lobbyVolumes[i], 1e-3f) << "lobby track " << i << " back";
  EXPECT_NEAR(lobbyVolumes[0], 0.7f, 1e-3f) << "the lobby's volume";

  // The picture on sale at 500 diamonds: its confirmation in diamonds.
  constexpr int32_t kOnSale = 1015;
  EXPECT_FALSE(UserControl::IsOwnProfile(kOnSale));
  ASSERT_TRUE(ToShot("07_purchase.png")) << Where();
  ProfilePurchasePopup* purchase = Newest<ProfilePurchasePopup>();
  ASSERT_NE(purchase, nullptr);
  ASSERT_TRUE(purchase->priceText && purchase->cashTypeImage);
  EXPECT_EQ(purchase->priceText->text(), "500");
  for (engine::Text* text : {purchase->priceText.get(), purchase->groupText.get()})
    EXPECT_GT(text->mesh().vertexCount(), 0) << text->gameObject()->name() << " '" << text->text() << "' drawn";
  EXPECT_EQ(purchase->cashTypeImage->sprite(), purchase->cashTypeSprites[0]) << "the diamonds' look";
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM profile_owned WHERE object_id = ? AND code = ?", {me, kOnSale}), 0);
  // Bought: the picture owned and the price taken on both sides.
  ASSERT_TRUE(ToShot("08_purchase_complete.png")) << Where();
  EXPECT_NE(Newest<ProfilePurchaseCompletePopup>(), nullptr);
  EXPECT_TRUE(UserControl::IsOwnProfile(kOnSale));
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM profile_owned WHERE object_id = ? AND code = ?", {me, kOnSale}), 1);
  EXPECT_EQ(Diamonds(), diamonds - 500);
  EXPECT_EQ(ServerDiamonds(me), diamonds - 500);
  ASSERT_TRUE(ToShot("09_purchase_notice.png")) << Where();
  ASSERT_NE(Front(), nullptr);
  EXPECT_EQ(Front()->MessageString(), ViewControl::Text(40504005));
  // The script closes the screens: the lobby's top bar shows the diamonds left.
  ASSERT_TRUE(Run()) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_EQ(Popup::Focused(), nullptr);
  EXPECT_EQ(TopBarDiamonds(), TopView::CappedText(diamonds - 500, std::numeric_limits<int64_t>::max()));
  EXPECT_LT(engine::Host::FramesRun(), 8000);

  // A second arrival the same server day: no package step, no check.
  engine::Host::Stop();
  Start("to_lobby_again.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_EQ(Newest<PopupListStorePopup>(), nullptr);
  EXPECT_EQ(Calls("Store/isAvailablePopupStore"), 1);

  // The gift of the 1,000 rhythm-point pack (10 diamonds) to Rin.
  const int64_t rin = ServerInt("SELECT object_id FROM player WHERE nickname = 'Rin'").value_or(0);
  ASSERT_NE(rin, 0);
  ASSERT_NE(rin, me);
  const int64_t sender = Diamonds();
  ASSERT_EQ(sender, diamonds - 500);
  const int64_t rinMails = ServerInt("SELECT COUNT(*) FROM mail WHERE object_id = ?", {rin}).value_or(0);
  int completions = 0;
  bool shortage = true;
  StoreSendAssist::Open(StoreSendPopup::TYPE::RhythmPoint, nullptr, nullptr, 1, 10, 0, 1000, "0", "rhythmPoint_1",
                        [&](bool isShortage) {
                          ++completions;
                          shortage = isShortage;
                        });
  ASSERT_TRUE(Until([] { return Newest<StoreSendPopup>() && Newest<StoreSendPopup>()->IsStarted(); })) << Where();
  const std::string message = "Thanks for <b>everything</b>";
  ASSERT_TRUE(Then(R"(
frames 30
shot 20_gift_input.png
tap InputBase/InputNickname
type Rin
submit
tap InputBase/InputMessage
type )" + message + R"(
submit
frames 30
shot 21_gift_typed.png
tap Contents/BtnOk
)")) << Where();
  ASSERT_TRUE(Until([] {
    StoreSendPopup* p = Newest<StoreSendPopup>();
    return p && p->State() == StoreSendPopup::STATE::Confirm;
  })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 22_gift_confirm.png")) << Where();
  StoreSendPopup* send = Newest<StoreSendPopup>();
  ASSERT_TRUE(send->nickname && send->confirmMessage);
  EXPECT_EQ(send->nickname->text(), "Rin");
  // The message as the end of editing left it (the characters outside the
  // sample's allowed input ranges removed), drawn as plain text.
  EXPECT_EQ(send->confirmMessage->text(), engine::EscapeRichText(InputControl::Filtering(message)));
  ASSERT_TRUE(StoreSendAssist::Instance() && StoreSendAssist::Instance()->otherUser());
  EXPECT_EQ(StoreSendAssist::Instance()->otherUser()->objectID, rin);
  ASSERT_TRUE(Then("tap Contents/BtnOk")) << Where();
  ASSERT_TRUE(Until([] {
    StoreSendPopup* p = Newest<StoreSendPopup>();
    return p && p->State() == StoreSendPopup::STATE::Result;
  })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 23_gift_result.png")) << Where();
  EXPECT_NE(Newest<StoreSendPopup>()->resultDetailed->text().find("Rin"), std::string::npos);
  EXPECT_NE(Newest<StoreSendPopup>()->resultDetailed->text().find("1,000"), std::string::npos);
  ASSERT_TRUE(Then("tap Contents/BtnOk")) << Where();
  ASSERT_TRUE(Until([] { return Newest<StoreSendPopup>() == nullptr; })) << Where();
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(shortage);
  // The sender's diamonds on the screen and on the server, and Rin's mail.
  EXPECT_EQ(Diamonds(), sender - 10);
  EXPECT_EQ(ServerDiamonds(me), sender - 10);
  ASSERT_TRUE(Then("frames 30\nshot 24_lobby_after_gift.png")) << Where();
  EXPECT_EQ(TopBarDiamonds(), TopView::CappedText(sender - 10, std::numeric_limits<int64_t>::max()));
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM mail WHERE object_id = ?", {rin}), rinMails + 1);
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM mail WHERE object_id = ? AND quantity = 1000 AND welcome_code IS NULL",
                      {rin}),
            1);
}

}  // namespace
}  // namespace gn
