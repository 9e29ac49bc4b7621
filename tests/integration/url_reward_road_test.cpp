// A launch link's reward on the player's road, headless on the manual clock
// against the stand-in server run as its own process: a returning player
// starts the game with the sample's reward link, the lobby's chain claims its
// key before the mail list, and the mail of 100 diamonds waits in the mail
// box; a second start with the same link is answered that the reward was
// taken and gives nothing more. Screenshots go to road_shots/<test name>/ in
// the build folder.
#include <gtest/gtest.h>

#include "client/command/platform.h"
#include "client/network_handler.h"
#include "app/ui/popup.h"
#include "engine/device/application.h"
#include "engine/host/host.h"
#include "engine/ui/recycling_scroll_list.h"
#include "features/account/player/user_control.h"
#include "features/lobby/mail/message_control.h"
#include "features/lobby/mail/message_list_popup.h"
#include "services/uri/url_scheme_receiver.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

constexpr const char* kLink = "gn://diamond100?from=e.tavrin";

class UrlRewardRoad : public integration::LobbyRoad {
 protected:
  UrlRewardRoad() : LobbyRoad("gn_url_reward") {}

  // Starts the game with the launch link, as the desktop's "--link" does.
  void StartWithLink(const std::string& script) {
    Start(script);
    ASSERT_FALSE(HasFatalFailure());
    engine::Application::SendNativeMessage(URLSchemeReceiver::kObjectName, "Receive", kLink);
  }
  std::optional<int64_t> Claims() const {
    return ServerInt("SELECT COUNT(*) FROM url_reward_claim WHERE object_id = ? AND key = 'diamond100'",
                     {UserControl::ObjectID()});
  }
  std::optional<int64_t> RewardMails() const {
    return ServerInt("SELECT COUNT(*) FROM mail WHERE object_id = ? AND provide_item = 9 AND quantity = 100"
                     " AND subject = 'Link reward'",
                     {UserControl::ObjectID()});
  }
  std::optional<int64_t> ServerDiamonds() const {
    return ServerInt("SELECT COALESCE(SUM(amount), 0) FROM wallet WHERE owner = ? AND kind IN ('diamond', 'freeDiamond')",
                     {UserControl::ObjectID()});
  }
  // The mail box's list holds the link's mail.
  static bool ListedRewardMail() {
    for (const MessageControl::Data& mail : MessageControl::DisplayList())
      if (mail.PaymentCat() == PaymentCategory::FREE_DIAMOND && mail.Quantity() == 100 &&
          mail.SubjectRaw() == "Link reward")
        return true;
    return false;
  }
};

TEST_F(UrlRewardRoad, TheLaunchLinksRewardArrivesAsOneMailAndASecondStartIsToldItWasTaken) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  StartWithLink("to_lobby.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_EQ(Claims(), 1);
  EXPECT_EQ(RewardMails(), 1);
  EXPECT_TRUE(URLSchemeReceiver::Instance()->received.empty()) << "cleared on the answer";
  EXPECT_TRUE(ListedRewardMail()) << "the list was fetched after the claim";
  // The reward waits in the mail: the bar's diamonds are still the server's.
  EXPECT_EQ(ServerDiamonds(), UserControl::Diamond());
  ASSERT_TRUE(Then(R"(
wait LobbyScene/Canvas/WithEventButton/BtnMessage/NewMark 600
shot 01_lobby_mail_mark.png
tap LobbyScene/Canvas/WithEventButton/BtnMessage
wait ReceiptBase/BtnReceiptAll 1200
frames 40
shot 02_mail_box.png
)")) << Where();
  // The claim came before the list that delivered the welcome mails: the
  // link's mail is the oldest, at the list's end.
  MessageListPopup* box = nullptr;
  for (Popup* p : Popup::Opened())
    if (auto* m = dynamic_cast<MessageListPopup*>(p)) box = m;
  ASSERT_TRUE(box != nullptr && box->scroller);
  engine::RecyclingScrollList* list = box->scroller.get();
  list->JumpToDataIndex(static_cast<int>(MessageControl::DisplayList().size()) - 1, 1, 1);
  ASSERT_TRUE(Then(R"(
frames 20
shot 03_mail_box_link_reward.png
)")) << Where();
  // Taking every mail gives the link's diamonds with the rest: the bar and
  // the server's wallet agree on the new balance.
  const int64_t before = UserControl::Diamond();
  ASSERT_TRUE(Then("tap ReceiptBase/BtnReceiptAll\nframes 60")) << Where();
  ASSERT_TRUE(Until([&] {
    return ServerInt("SELECT COUNT(*) FROM mail WHERE object_id = ? AND subject = 'Link reward' AND state = 0",
                     {UserControl::ObjectID()}) == 0;
  })) << Where();
  for (int i = 0; i < 20 && Popup::OpenCount() > 1; ++i) {
    for (Popup* p : Popup::Opened())
      if (!dynamic_cast<MessageListPopup*>(p)) p->OnOk();
    ASSERT_TRUE(Then("frames 30")) << Where();
  }
  ASSERT_TRUE(Then("shot 04_mail_taken.png")) << Where();
  EXPECT_GE(UserControl::Diamond(), before + 100);
  EXPECT_EQ(ServerDiamonds(), UserControl::Diamond());

  // The same link at the next start: the server answers that the key's
  // reward was taken; the link is cleared and nothing more is given.
  engine::Host::Stop();
  StartWithLink("to_lobby_again.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_TRUE(URLSchemeReceiver::Instance()->received.empty());
  EXPECT_EQ(Claims(), 1);
  EXPECT_EQ(RewardMails(), 1);
  int32_t code = 0;
  KelmaCmd::takeURLSchemeReward([&code](const Client::Handle& h) { code = h ? h->code() : -1; }, "diamond100");
  ASSERT_TRUE(Until([&] { return code != 0; })) << Where();
  EXPECT_EQ(code, -6009);
  EXPECT_EQ(RewardMails(), 1);
  EXPECT_EQ(ServerDiamonds(), UserControl::Diamond());
}

}  // namespace
}  // namespace gn
