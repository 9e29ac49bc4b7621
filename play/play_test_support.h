#pragma once
// A test world for the play: a manual engine, a scratch data folder for the
// preferences and, on request, a logged-in player whose per-user keys are
// "{id}_key".

#include <gtest/gtest.h>

#include <memory>

#include "client/client.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/test_support.h"
#include "engine/engine.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "play/session/game_control.h"

namespace gn::playtest {

inline constexpr int64_t kPlayer = 4242;

class PlayWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<engine::ManualEngine>(60);
    engine::Folders::SetFolders(folder_.File("data"));
    GameControl::Open();
  }
  void TearDown() override {
    GameControl::Close();
    LogOut();
    engine::Preferences::DeleteAll();
    engine::Preferences::Close();
    engine::Folders::UseDefaultFolders();
    engine_.reset();
  }
  static void LogIn() {
    UserControl::Open(test::PlayerInDisplayLanguage());
    Client::SetUserObjectID(kPlayer);
  }
  static void LogOut() {
    UserControl::Close();
    Client::SetUserObjectID(0);
  }

  engine::devtest::TempFolder folder_;
  std::unique_ptr<engine::ManualEngine> engine_;
};

}  // namespace gn::playtest
