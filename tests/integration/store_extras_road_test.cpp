// The store's extras on the player's road, headless on the manual clock
// against the stand-in server run as its own process: a returning guest
// arrives and the lobby's start chain shows the package store with its
// cards; the player ticks its box for the day, and a second arrival the
// same server day skips the step. The store opens over the lobby's music
// (the store track fades in, the lobby track fades to silence and keeps
// playing) and closes (the store track gone, the lobby track back at its
// volume). Then the gift flow of the 1,000 rhythm-point pack: the receiver's
// nickname "Rin" and a message typed, the confirmation and the result; the
// diamonds drop on the top bar and in the server's rows, and Rin's mail
// holds the gift. Touches go through the engine's input at the on-screen
// centres of the named objects. Screenshots go to road_shots/<test name>/
// in the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "data/asset/asset_control.h"
#include "engine/render/text_generator.h"
#include "engine/ui/text.h"
#include "features/account/player/input_control.h"
#include "features/account/player/user_control.h"
#include "features/lobby/top_bar/top_view.h"
#include "features/lobby/top_bar/top_view_control.h"
#include "features/store/catalogue/popup_store_controls.h"
#include "features/store/popup_store/popup_list_store_popup.h"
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

  std::filesystem::path logFolder_;
};

TEST_F(StoreExtrasRoad, PackagesOnArrivalTheStoreMusicAndAGiftToRin) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  const int64_t me = ServerInt("SELECT max(object_id) FROM player").value_or(0);
  const int64_t rin = ServerInt("SELECT object_id FROM player WHERE nickname = 'Rin'").value_or(0);
  ASSERT_NE(rin, 0);
  ASSERT_NE(rin, me);
  ServerExec("DELETE FROM wallet WHERE kind IN ('diamond', 'freeDiamond') AND owner = (SELECT max(object_id) FROM player)");
  ServerExec("INSERT INTO wallet (owner, kind, amount) SELECT max(object_id), 'freeDiamond', 300 FROM player");

  // The arrival: the package step shows the packages on sale now with
  // purchases left, one card each. The sample offers its packages on the
  // phone system the other runs do not play (so that their arrivals pass
  // without them): this run plays that one.
  AssetControl::SetTargetDevice(Channel::IOS);
  Start("to_packages.txt");
  ASSERT_TRUE(Run()) << Where();
  PopupListStorePopup* packages = Newest<PopupListStorePopup>();
  ASSERT_NE(packages, nullptr) << "the chain's package step";
  const auto shown = PopupListStoreControl::GetDisplayList();
  ASSERT_TRUE(shown);
  EXPECT_FALSE(shown->empty());
  EXPECT_EQ(packages->itemParams().size(), shown->size());
  EXPECT_EQ(Calls("Store/isAvailablePopupStore"), 1);
  EXPECT_FALSE(PopupListStoreControl::SameTodayCheck());
  // The box ticked: the day stored and the popup closed.
  ASSERT_TRUE(Then(R"(
tap Contents/TodayCheckBox
wait LobbyScene/Canvas/BtnReady 4800
wait LobbyScene/Canvas/News/News/PageIndicator 600
frames 30
shot 02_lobby.png
)")) << Where();
  EXPECT_EQ(Newest<PopupListStorePopup>(), nullptr);
  EXPECT_TRUE(PopupListStoreControl::SameTodayCheck());

  // A second arrival the same server day: no package step, no check.
  engine::Host::Stop();
  Start("to_lobby_again.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_EQ(Newest<PopupListStorePopup>(), nullptr);
  EXPECT_EQ(Calls("Store/isAvailablePopupStore"), 1);

  // The store over the lobby's music.
  ASSERT_TRUE(BgmPlayer::IsBgmSound());
  std::vector<TuneWeaveCS*> lobbyTracks;
  for (int32_t i = 0; i < BgmPlayer::Count(); ++i)
    if (TuneWeaveCS* t = BgmPlayer::GetAt(i)) lobbyTracks.push_back(t);
  ASSERT_FALSE(lobbyTracks.empty()) << "the lobby plays its track";
  std::vector<float> lobbyVolumes;
  for (TuneWeaveCS* t : lobbyTracks) lobbyVolumes.push_back(Volume(t));
  EXPECT_EQ(BgmPlayer::FindIndex(StorePopup::BGM_SHOP), -1);
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/WithEventButton/BtnStore")) << Where();
  ASSERT_TRUE(Until([] { return Store() && Store()->IsStoreShown(); })) << Where();
  // 30 steps of 1/30 a frame: well settled 60 frames on.
  ASSERT_TRUE(Then("frames 60\nshot 10_store_music.png")) << Where();
  const int32_t shop = BgmPlayer::FindIndex(StorePopup::BGM_SHOP);
  ASSERT_GE(shop, 0) << "the store track plays";
  EXPECT_NEAR(Volume(BgmPlayer::GetAt(shop)), 1.0f, 1e-3f);
  for (size_t i = 0; i < lobbyTracks.size(); ++i) {
    EXPECT_NEAR(Volume(lobbyTracks[i]), 0.0f, 1e-3f) << "lobby track " << i << " silent";
    EXPECT_TRUE(lobbyTracks[i]->IsLive()) << "lobby track " << i << " keeps playing";
  }
  ASSERT_TRUE(Then(R"(
tap Header/BtnX
wait LobbyScene/Canvas/BtnReady 1200
frames 60
shot 11_lobby_music_back.png
)")) << Where();
  EXPECT_EQ(BgmPlayer::FindIndex(StorePopup::BGM_SHOP), -1) << "the store track closed";
  for (size_t i = 0; i < lobbyTracks.size(); ++i)
    EXPECT_NEAR(Volume(lobbyTracks[i]), lobbyVolumes[i], 1e-3f) << "lobby track " << i << " back";
  EXPECT_NEAR(lobbyVolumes[0], 0.7f, 1e-3f) << "the lobby's volume";

  // The gift of the 1,000 rhythm-point pack (10 diamonds) to Rin.
  const int64_t diamonds = UserControl::PaidDiamond() + UserControl::FreeDiamond();
  ASSERT_GE(diamonds, 300);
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
  EXPECT_EQ(UserControl::PaidDiamond() + UserControl::FreeDiamond(), diamonds - 10);
  EXPECT_EQ(ServerInt("SELECT sum(amount) FROM wallet WHERE owner = ? AND kind IN ('diamond', 'freeDiamond')", {me}),
            diamonds - 10);
  ASSERT_TRUE(Then("frames 30\nshot 24_lobby_after_gift.png")) << Where();
  EXPECT_EQ(TopBarDiamonds(), TopView::CappedText(diamonds - 10, std::numeric_limits<int64_t>::max()));
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM mail WHERE object_id = ?", {rin}), rinMails + 1);
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM mail WHERE object_id = ? AND quantity = 1000 AND welcome_code IS NULL",
                      {rin}),
            1);
  EXPECT_LT(engine::Host::FramesRun(), 8000);
}

}  // namespace
}  // namespace gn
