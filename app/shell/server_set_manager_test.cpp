#include "app/shell/server_set_manager.h"

#if defined(GN_SERVER_SELECTABLE)

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/test_support.h"
#include "engine/engine.h"
#include "foundation/errors.h"

namespace gn {
namespace {

using engine::Preferences;

class ServerSetManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Folders::SetFolders(folder_.Path());
    ServerSetManager::Reset();
    // The boot fills the list with the server codes in kind order.
    for (const char* code : {"dev", "devbeta", "qa", "qabeta", "review", "real"})
      ServerSetManager::AddServerSet(code, static_cast<int32_t>(ServerSetManager::serverSetList().size()));
  }
  void TearDown() override {
    ServerSetManager::Reset();
    Preferences::Close();
    engine::Folders::UseDefaultFolders();
  }
  // A fresh process reading the stored values.
  void Restart() {
    Preferences::Close();
    ServerSetManager::Reset();
  }
  engine::devtest::TempFolder folder_;
  engine::ManualEngine engine_;
};

TEST_F(ServerSetManagerTest, InitStoresTheChoiceAndRunsTheHandler) {
  int handled = 0;
  ServerSetManager::Init(4, "https://api.review.example/", "https://rank.review.example/", {true, true},
                         [&] { ++handled; });
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(engine::GameObject::Find("ServerSetManager"), nullptr);

  Restart();  // saved to storage at once
  EXPECT_EQ(ServerSetManager::serverName(), "review");
  EXPECT_EQ(ServerSetManager::serverValue(), 4);
  EXPECT_EQ(ServerSetManager::serverCustomApiURL(), "https://api.review.example/");
  EXPECT_EQ(ServerSetManager::serverCustomMusicRankingURL(), "https://rank.review.example/");
  EXPECT_TRUE(ServerSetManager::IgnoreServerMaintenance());
  EXPECT_EQ(Preferences::GetInt(ServerSetManager::kIgnoreServerMaintenance), 1);
}

TEST_F(ServerSetManagerTest, AnUncheckedRankingStoresAnEmptyAddress) {
  ServerSetManager::Init(2, "", "https://typed.example/", {false, false}, {});
  EXPECT_EQ(ServerSetManager::serverCustomMusicRankingURL(), "");
  EXPECT_FALSE(ServerSetManager::IgnoreServerMaintenance());
  EXPECT_EQ(Preferences::GetString(ServerSetManager::kServerCustomMusicRankingURL, "unset"), "");
}

TEST_F(ServerSetManagerTest, NothingHappensWhileAManagerExistsOrForAnUnknownServer) {
  int handled = 0;
  // A handler that asks again while the first choice is being stored.
  ServerSetManager::Init(0, "", "", {false, false}, [&] {
    ServerSetManager::Init(5, "", "", {false, false}, [&] { handled += 10; });
    ++handled;
  });
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(ServerSetManager::serverValue(), 0);

  EXPECT_THROW(ServerSetManager::Init(6, "x", "", {false, false}, [&] { ++handled; }), ArgumentOutOfRangeError);
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(ServerSetManager::serverCustomApiURL(), "");
}

TEST_F(ServerSetManagerTest, GettersKeepTheFirstReadButNoChoiceIsReadAgain) {
  EXPECT_EQ(ServerSetManager::serverValue(), ServerSetManager::kNoChoice);
  EXPECT_EQ(ServerSetManager::serverName(), "");
  Preferences::SetInt(ServerSetManager::kServerValue, 3);
  Preferences::SetString(ServerSetManager::kServerName, "qabeta");
  EXPECT_EQ(ServerSetManager::serverValue(), 3);  // -1 is read again
  EXPECT_EQ(ServerSetManager::serverName(), "");  // the text read first is kept
}

}  // namespace
}  // namespace gn

#endif  // GN_SERVER_SELECTABLE
