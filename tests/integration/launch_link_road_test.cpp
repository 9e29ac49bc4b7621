// Links handed over by another app while the lobby is open, headless on the
// manual clock against the stand-in server run as its own process: during
// the lobby's announcement step a link with the announcement marker arrives
// as a native message, as the desktop delivers launch links. A navigation
// link ("gn://selectmusic") opens its screen at once; one that changes state
// ("gn://relogin") asks the player first, and declined does nothing. A mail
// body's picture links to the store: touched in the mail's popup, the store
// opens on the link's tab.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <string>

#include "app/shell/scene_control.h"
#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "engine/device/application.h"
#include "features/lobby/lobby_scene.h"
#include "features/lobby/mail/message_contents_popup.h"
#include "features/lobby/mail/message_control.h"
#include "features/lobby/mail/message_list_popup.h"
#include "features/store/store_popup.h"
#include "play/session/game_control.h"
#include "services/uri/url_scheme_receiver.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class LaunchLinkRoad : public integration::LobbyRoad {
 protected:
  LaunchLinkRoad() : LobbyRoad("gn_launch_link") {}

  template <class T>
  static T* Opened() {
    for (Popup* p : Popup::Opened())
      if (auto* c = dynamic_cast<T*>(p); c && c->IsOpened() && c->IsStarted()) return c;
    return nullptr;
  }
  static bool LobbyIn(LobbyScene::STATE state) {
    return SceneControl::SceneId() == SCENE_TYPE::Lobby && SceneControl::SceneInstance() &&
           SceneControl::SceneInstance()->State() == static_cast<int32_t>(state);
  }
  // The lobby opened again from the inventory; its chain runs to the
  // announcement step, during which another app hands the link over.
  bool ArriveAndReceive(const std::string& link) {
    if (!Until([] { return LobbyIn(LobbyScene::STATE::WaitDone) && Popup::Focused() == nullptr; }) ||
        !Then("tap LobbyScene/Canvas/WithEventButton/BtnInventory\nwait InventoryScene/Canvas/BtnBack 2400\n"
              "frames 30\ntap InventoryScene/Canvas/BtnBack"))
      return false;
    // The step clears what came before it on the frame after the chain's wait began.
    if (!Until([] { return LobbyIn(LobbyScene::STATE::Wait); }) || !Then("frames 5")) return false;
    engine::Application::SendNativeMessage(URLSchemeReceiver::kObjectName, "Receive",
                                           URLSchemeReceiver::AnnouncementMarker() + link);
    return true;
  }
};

TEST_F(LaunchLinkRoad, ANavigationLinkOpensItsScreenAndAStateChangingOneAsksFirst) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());

  ASSERT_TRUE(ArriveAndReceive("gn://selectmusic?music=102")) << Where();
  ASSERT_TRUE(Until([] { return SceneControl::SceneId() == SCENE_TYPE::SelectMusic; })) << Where();
  // The selection took the link's song.
  ASSERT_TRUE(Until([] { return GameControl::UriMusicType() == GameControl::URI_MUSIC_TYPE::None; })) << Where();
  EXPECT_EQ(GameControl::UriCode(), 102);
  EXPECT_EQ(GameControl::SelectedMusicCode(), 102);
  EXPECT_TRUE(URLSchemeReceiver::Instance()->strAnnounceReceived.empty()) << "taken once";
  ASSERT_TRUE(Then("frames 60\nshot 01_selection_from_the_link.png\nback")) << Where();

  ASSERT_TRUE(ArriveAndReceive("gn://relogin")) << Where();
  ASSERT_TRUE(Until([] { return Popup::Focused() != nullptr && Popup::Focused()->BtnCancelVisible(); })) << Where();
  ASSERT_TRUE(Then("frames 30\nshot 02_relogin_asked_first.png")) << Where();
  EXPECT_FALSE(ViewControl::IsRelogin);
  Popup::Focused()->OnBack();
  ASSERT_TRUE(Until([] { return LobbyIn(LobbyScene::STATE::WaitDone) && Popup::Focused() == nullptr; })) << Where();
  EXPECT_FALSE(ViewControl::IsRelogin) << "declined: no re-login";
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
}

TEST_F(LaunchLinkRoad, AMailBodysPictureLinkOpensTheStoreOnItsTab) {
  ToTheLobby();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Then("tap LobbyScene/Canvas/WithEventButton/BtnMessage\nwait ReceiptBase/BtnReceiptAll 1200\nframes 40"))
      << Where();
  MessageListPopup* box = Opened<MessageListPopup>();
  ASSERT_NE(box, nullptr);
  // The sample's welcome mail whose body links its picture to the diamond tab.
  int64_t mail = 0;
  for (const MessageControl::Data& m : MessageControl::DisplayList())
    if (m.SubjectRaw() == "Diamond sale") mail = m.ObjectID();
  ASSERT_NE(mail, 0) << "the welcome mails hold the linked body";
  box->OnClickedItem(mail, MessageItem::BUTTON_TYPE::Detail);
  ASSERT_TRUE(Until([] { return Opened<MessageContentsPopup>() != nullptr; })) << Where();
  ASSERT_TRUE(Then("frames 60\nshot 03_mail_with_a_linked_picture.png")) << Where();
  Opened<MessageContentsPopup>()->OnClickedImage();
  ASSERT_TRUE(Until([] { return Opened<StorePopup>() != nullptr; })) << Where();
  EXPECT_EQ(Opened<StorePopup>()->Type(), StorePopup::TYPE::Diamond);
  ASSERT_TRUE(Then("frames 60\nshot 04_store_from_the_mail.png")) << Where();
}

}  // namespace
}  // namespace gn
