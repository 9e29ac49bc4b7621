// The lobby, the mail box and the store on the sample member's road,
// headless on the manual clock against the stand-in server run as its own
// process, with the script scripts/play runs too (lobby_mail_store.txt): the
// lobby in both leagues with its event button, "..." and arena button and
// the event banner; the nova standings with the player's own row; the gift
// from Rin; the limited card choice taken from its mail and the mail box
// back after it; the information popup's notice switch; the store's prices
// in their currencies, a confirmation's gift button and a gift sent to Rika;
// the music selection in rehearsal switched back to standard by the store.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <string>

#include "app/shell/scene_control.h"
#include "app/ui/popup.h"
#include "engine/core/game_object.h"
#include "features/account/player/user_control.h"
#include "features/card/inventory_control.h"
#include "features/lobby/lobby_view.h"
#include "features/lobby/mail/message_control.h"
#include "features/lobby/notice/local_notice.h"
#include "features/select_music/scene/rehearsal_toggle.h"
#include "features/select_music/scene/select_music_scene.h"
#include "features/select_music/scene/select_music_view.h"
#include "features/settings/setting.h"
#include "play/session/game_control.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class LobbyMailStoreRoad : public integration::LobbyRoad {
 protected:
  LobbyMailStoreRoad() : LobbyRoad("gn_lobby_mail_store") { serverFlags_ = SamplePlayers(); }
};

TEST_F(LobbyMailStoreRoad, TheSampleMembersLobbyMailBoxAndStore) {
  Start("lobby_mail_store.txt");
  ASSERT_TRUE(Run()) << Where();
  const int64_t yuna = ServerInt("SELECT object_id FROM player WHERE user_id = 'yuna@example.com'").value_or(0);
  const int64_t rika = ServerInt("SELECT object_id FROM player WHERE user_id = 'rika@example.com'").value_or(0);
  ASSERT_GT(yuna, 0);
  ASSERT_EQ(UserControl::ObjectID(), yuna);

  // The limited card choice's mail is taken with the chosen card: one card
  // of its themes at its grade, on both sides.
  const int64_t choiceMail =
      ServerInt("SELECT mail_id FROM mail WHERE object_id = ? AND welcome_code = 11", {yuna}).value_or(0);
  ASSERT_GT(choiceMail, 0);
  EXPECT_EQ(ServerInt("SELECT state FROM mail WHERE mail_id = ?", {choiceMail}), 1);
  EXPECT_EQ(MessageControl::Find(choiceMail), nullptr);
  EXPECT_EQ(InventoryControl::CardMapCount(), ServerInt("SELECT COUNT(*) FROM card WHERE owner = ?", {yuna}));

  // The notice switch ends on: the banner follows the setting.
  EXPECT_TRUE(Setting::LocalNotice());
  ASSERT_NE(LocalNotice::Instance(), nullptr);
  EXPECT_TRUE(LocalNotice::Instance()->IsSetNotice());

  // The gift reached Rika's mail box as a gift mail from Yuna, paid with
  // Yuna's diamonds (the same on both sides).
  ASSERT_GT(rika, 0);
  EXPECT_EQ(ServerInt("SELECT COUNT(*) FROM mail WHERE object_id = ? AND subject = 'Locale@9' AND sender = 'Yuna'"
                      " AND provide_item = 5",
                      {rika}),
            1);
  EXPECT_EQ(UserControl::Diamond(),
            ServerInt("SELECT COALESCE(SUM(amount), 0) FROM wallet WHERE owner = ? AND kind IN ('diamond', 'freeDiamond')",
                      {yuna}));

  // The store opened over the music selection in rehearsal left it on standard.
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::SelectMusic);
  EXPECT_FALSE(GameControl::RehearsalModeState());
  auto* selection = dynamic_cast<SelectMusicScene*>(SceneControl::SceneInstance());
  ASSERT_NE(selection, nullptr);
  ASSERT_NE(selection->View()->ToggleRehearsal(), nullptr);
  EXPECT_TRUE(selection->View()->ToggleRehearsal()->IsOn()) << "the switch shows standard play";
  EXPECT_EQ(Popup::OpenCount(), 0);
  EXPECT_LT(engine::Host::FramesRun(), 12000);
}

}  // namespace
}  // namespace gn
