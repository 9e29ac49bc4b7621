// The weekly league's overtaking gift between two players, headless on the
// manual clock against the stand-in server run as its own process, each
// player with a game folder of its own: Mina and Rin, two new guests of the
// same class, share one group. Mina clears a song; Rin clears the same song
// to the same score later, which ranks her above Mina (equal scores: the
// later update first) and leaves one gift for Mina on the server; Mina's
// next start takes it in the lobby's chain: one popup naming Rin, "+1".
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>

#include "app/shell/scene_control.h"
#include "app/ui/popup.h"
#include "engine/ui/text.h"
#include "features/account/player/user_control.h"
#include "features/league/headphone_popups.h"
#include "features/lobby/lobby_scene.h"
#include "features/result/result_scene.h"
#include "features/result/result_view.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class LeagueGiftRoad : public integration::LobbyRoad {
 protected:
  LeagueGiftRoad() : LobbyRoad("gn_league_gift") { frameBudget_ = kFrameLimit * 6; }
  void TearDown() override {
    LobbyRoad::TearDown();
    if (!secondGame_.empty()) std::filesystem::remove_all(secondGame_);
  }

  // From the start to the lobby's chain at its end, each popup on the way
  // answered OK once it has settled.
  bool ToTheLobbyAnsweringPopups() {
    std::string error;
    if (!engine::Host::Script()->Parse("frames 20000", &error)) return false;
    Popup* last = nullptr;
    int settled = 0;
    return Run([&] {
      if (SceneControl::SceneId() == SCENE_TYPE::Lobby && SceneControl::SceneInstance() &&
          SceneControl::SceneInstance()->State() == static_cast<int32_t>(LobbyScene::STATE::WaitDone) &&
          Popup::Focused() == nullptr)
        return true;
      Popup* top = Popup::Focused();
      if (top == nullptr || !top->IsStarted()) return false;
      if (top != last) last = top, settled = 0;
      if (++settled == 40) {
        if (top->BtnOK().gameObject) top->OnClick(top->BtnOK().gameObject.get());
        else top->OnOk();
        last = nullptr;
      }
      return false;
    });
  }
  // From the lobby's chain at its end, a cleared play of the selection's
  // slot, back to the lobby.
  bool PlaySlot(int slot) {
    return Until([] {
             return SceneControl::SceneId() == SCENE_TYPE::Lobby && SceneControl::SceneInstance() &&
                    SceneControl::SceneInstance()->State() == static_cast<int32_t>(LobbyScene::STATE::WaitDone) &&
                    Popup::Focused() == nullptr;
           }) &&
           Then("tap LobbyScene/Canvas/BtnReady\nwait SelectMusicScene/SlotView/Scroller/Viewport/Content/9 2400\n"
                "frames 60\ntap SelectMusicScene/SlotView/Scroller/Viewport/Content/" +
                std::to_string(slot) + "\nframes 60") &&
           PlayEveryNoteToTheResult() && ThroughTheResultToTheLobby([&] {
             // Leaving runs the weekly-rank step: its popups (an overtaking
             // among them) are answered on the way to the lobby.
             auto* result = dynamic_cast<ResultScene*>(SceneControl::SceneInstance());
             if (result == nullptr || !Tap(*result->View()->btnLobby->gameObject())) return false;
             Popup* last = nullptr;
             int settled = 0;
             return Until([&] {
               if (SceneControl::SceneId() == SCENE_TYPE::Lobby) return true;
               Popup* top = Popup::Focused();
               if (top == nullptr || !top->IsStarted()) return false;
               if (top != last) last = top, settled = 0;
               if (++settled == 40) {
                 if (top->BtnOK().gameObject) top->OnClick(top->BtnOK().gameObject.get());
                 else top->OnOk();
                 last = nullptr;
               }
               return false;
             });
           });
  }
  std::optional<int64_t> Gifts(int64_t receiver) const {
    return ServerInt("SELECT COUNT(*) FROM league_gift WHERE receiver = ?", {receiver});
  }
  std::optional<int64_t> GiftsFrom(int64_t sender, int64_t receiver) const {
    return ServerInt("SELECT COUNT(*) FROM league_gift WHERE sender = ? AND receiver = ?", {sender, receiver});
  }
  static TakeHeadphonePopup* GiftPopup() {
    for (Popup* p : Popup::Opened())
      if (auto* g = dynamic_cast<TakeHeadphonePopup*>(p); g && g->IsOpened() && g->IsStarted()) return g;
    return nullptr;
  }

  // The popups open, for a failure's message.
  static std::string OpenPopups() {
    std::string out;
    for (Popup* p : Popup::Opened()) out += std::string(typeid(*p).name()) + " \"" + (p->GetParam() ? p->GetParam()->title : std::string()) + "\"; ";
    return out;
  }

  std::filesystem::path secondGame_;
};

TEST_F(LeagueGiftRoad, APlayerPassedInTheWeekTakesTheGiftOfThePlayerWhoPassedHer) {
  const std::filesystem::path first = gameData_;
  // Mina: one cleared song.
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  Start("to_title.txt");
  ASSERT_TRUE(ToTheLobbyAnsweringPopups()) << Where() << OpenPopups();
  ASSERT_TRUE(PlaySlot(10)) << Where();
  const int64_t mina = UserControl::ObjectID();
  engine::Host::Stop();

  // Rin: a new guest of the same class in the same group; her play passes Mina.
  secondGame_ = integration::FreshFolder("gn_league_gift_game2_");
  gameData_ = secondGame_;
  NewGuestPastTheTutorial("new_guest_rin.txt");
  ASSERT_FALSE(HasFatalFailure());
  Start("to_title.txt");
  ASSERT_TRUE(ToTheLobbyAnsweringPopups()) << Where() << OpenPopups();
  const int64_t rin = UserControl::ObjectID();
  ASSERT_NE(rin, mina);
  ASSERT_TRUE(PlaySlot(10)) << Where();
  EXPECT_EQ(ServerInt("SELECT COUNT(DISTINCT group_no) FROM league_member WHERE object_id IN (?, ?)", {mina, rin}), 1)
      << "one group";
  EXPECT_EQ(GiftsFrom(rin, mina), 1) << "one gift for the one member passed";
  engine::Host::Stop();

  // Mina again: the lobby's chain takes the gift.
  gameData_ = first;
  Start("to_title.txt");
  ASSERT_FALSE(HasFatalFailure());
  std::string error;
  ASSERT_TRUE(engine::Host::Script()->Parse("frames 20000", &error)) << error;
  ASSERT_TRUE(Run([] { return GiftPopup() != nullptr; })) << Where() << OpenPopups();
  ASSERT_TRUE(Then("frames 40\nshot 01_gift_from_rin.png")) << Where();
  EXPECT_EQ(std::string(GiftPopup()->nickname->text()), "Rin");
  EXPECT_EQ(std::string(GiftPopup()->headphone->text()), "+1");
  EXPECT_EQ(Gifts(mina), 0) << "taken from the server";
  GiftPopup()->OnOk();
  ASSERT_TRUE(Until([] {
    return SceneControl::SceneId() == SCENE_TYPE::Lobby && GiftPopup() == nullptr && Popup::Focused() == nullptr;
  })) << Where();
}

}  // namespace
}  // namespace gn
