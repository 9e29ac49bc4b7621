// A returning guest on a data folder that stops taking writes, headless on
// the manual clock against the stand-in server run as its own process: the
// guest made on the first start keeps its account when the preference file
// cannot be read at the next start. The game tells the storage failure
// instead of starting as a new player, writes nothing over the file, and once
// the folder takes writes again, the message's OK starts the game again,
// which logs the same guest in and reaches the lobby. Screenshots go to
// road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/shell/scene_control.h"
#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/render/render_pipeline.h"
#include "features/account/login/login_control.h"
#include "tests/integration/lobby_road.h"

namespace gn {
namespace {

class HostileStorageRoad : public integration::LobbyRoad {
 protected:
  HostileStorageRoad() : LobbyRoad("gn_storage") {}
  // The storage failure's message in front once the script has run; null
  // (with the failure reported) otherwise.
  Popup* StorageMessage() {
    EXPECT_TRUE(Run()) << Where();
    EXPECT_FALSE(engine::Host::Script()->Failed()) << Where();
    Popup* popup = Popup::Focused();
    if (popup == nullptr || popup->GetParam() == nullptr) {
      ADD_FAILURE() << "no message in front: " << Where();
      return nullptr;
    }
    const SystemPopupRow* row = ViewControl::FindSystemPopup("OpenClientStorageErrorPopup");
    EXPECT_EQ(popup->GetParam()->title, ViewControl::Text(row->title));
    return popup;
  }
  static std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_F(HostileStorageRoad, AnUnreadablePreferenceFileIsAStorageFailureAndTheGuestKeepsItsAccount) {
  NewGuestPastTheTutorial();
  ASSERT_FALSE(HasFatalFailure());
  const std::string account = LoginControl::AccountCode();
  ASSERT_FALSE(account.empty());
  const std::filesystem::path file = std::filesystem::path(engine::Folders::DataPath()) / engine::Preferences::kFileName;
  engine::Preferences::Close();  // the game has ended: its journal is folded into the file
  ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal"));
  const std::string stored = ReadText(file);
  ASSERT_FALSE(stored.empty());
  // No journal can be made beside the file: it cannot be read.
  std::filesystem::create_directories(file.string() + "-wal/taken");

  Start("storage_failure.txt");
  Popup* popup = StorageMessage();
  ASSERT_NE(popup, nullptr);
  EXPECT_NE(SceneControl::SceneId(), SCENE_TYPE::Title) << "no new player's road";
  EXPECT_FALSE(LoginControl::IsAccountExists()) << "the stored account is not read";
  EXPECT_TRUE(engine::Preferences::Store().Unreachable());
  EXPECT_FALSE(engine::Preferences::Save());
  EXPECT_TRUE(ReadText(file) == stored) << "the stored file was written";

  // The folder takes writes again: OK reads the file and starts again, and
  // the same guest logs in.
  std::filesystem::remove_all(file.string() + "-wal");
  popup->OnOk();
  ASSERT_TRUE(Then(ReadText(std::filesystem::path(GN_ROAD_SCRIPTS_DIR) / "to_lobby.txt"))) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_EQ(LoginControl::AccountCode(), account);
  auto frame = engine::RenderPipeline::device()->ReadPixels();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->SavePNG((shots_ / "02_lobby_same_guest.png").string()));
}

// A new guest where no credential can be kept: the storage message comes
// before the account would be made, so the server holds no account the
// device could never reach again.
TEST_F(HostileStorageRoad, ANewGuestThatCouldNotBeKeptIsToldBeforeAnyAccountIsMade) {
  std::ofstream(gameData_ / "credentials") << "a file where the credential folder goes";
  Start("new_guest_no_storage.txt");
  Popup* popup = StorageMessage();
  ASSERT_NE(popup, nullptr);
  ASSERT_FALSE(popup->GetParam()->messageList.empty());
  EXPECT_NE(popup->GetParam()->messageList.back().find("credentials"), std::string::npos);
  EXPECT_EQ(integration::ServerInt(serverData_ / "devserver.db", "SELECT COUNT(*) FROM player"), 0)
      << "an account was made on the server";
  EXPECT_FALSE(LoginControl::IsAccountExists());
}

}  // namespace
}  // namespace gn
