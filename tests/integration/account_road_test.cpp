// The account road, headless on the manual clock against the stand-in
// server run as its own process, driven by scripted touches and typed text:
// a new guest reaches the calibration play; a second run reaches the lobby,
// signs up as an e-mail member, logs out (the soft restart to a title with no
// stored account) and logs in again as a member at the title, back to the
// lobby; changes the password, logs out, is refused with the old password
// and logs in with the new one; changes the nickname for diamonds and leaves,
// back to a title with no account. Every flow starts from the information
// popup that the top bar's profile button opens: the account panel's buttons
// (scrolled to, then touched) and the edit button. The server keeps the member's password
// only as its hash, and after the leaving no row of the account.
// Screenshots go to road_shots/<test name>/ in the build folder.
#include <gtest/gtest.h>

#include "engine/device/preferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/game_registration.h"
#include "app/shell/scene_control.h"
#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "client/client.h"
#include "client/command/game.h"
#include "content/tool/content_builder.h"
#include "content/tool/media_writer.h"
#include "engine/host/host.h"
#include "engine/host/input_script.h"
#include "engine/input/input.h"
#include "engine/ui/scroll_rect.h"
#include "features/account/login/login_control.h"
#include "features/account/player/user_control.h"
#include "features/reward/reward_popup.h"
#include "features/settings/info/info_popup.h"
#include "features/settings/info/info_views.h"
#include "foundation/format.h"
#include "tests/integration/game_run.h"
#include "tests/integration/server_db.h"

namespace gn {
namespace {

constexpr int kFrameLimit = 15000;
const char* const kTestKey = "0123456789abcdef0123456789ABCDEF";  // test key only
constexpr const char* kEmail = "mina@example.com";
constexpr const char* kPassword = "secret12";

class AccountRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("GLINTNOVA_CIPHER_KEY", kTestKey, 1);
    serverData_ = integration::FreshFolder("gn_account_server_");
    gameData_ = integration::FreshFolder("gn_account_game_");
    const auto content = serverData_ / "content";
    std::filesystem::create_directories(content);
    // The content names the CDN by the server's port: a first start finds a
    // free port, the second serves the content built for it.
    server_ = std::make_unique<integration::DevServerProcess>(serverData_, content);
    ASSERT_GT(server_->port(), 0);
    const int port = server_->port();
    std::string error;
    ASSERT_TRUE(content::BuildContent(
        {content.string(), "http://127.0.0.1:" + std::to_string(port) + "/cdn/", content::DefaultSourceFolder(), kTestKey},
        &error))
        << error;
    ASSERT_TRUE(integration::ShareSampleMedia(content, &error)) << error;
    server_.reset();
    server_ = std::make_unique<integration::DevServerProcess>(
        serverData_, content,
        // Fewer hashing rounds than a real server: the shared test machine
        // stays responsive while the road's requests run on the manual clock.
        std::vector<std::string>{"--master", content::DefaultSourceFolder(), "--port", std::to_string(port),
                                 "--password-iterations", "1000"});
    ASSERT_EQ(server_->port(), port);
    setenv("GLINTNOVA_MANIFEST_URL", ("http://127.0.0.1:" + std::to_string(port) + "/manifest/").c_str(), 1);
    // Each test its own folder: roads running side by side write the same
    // shot names.
    shots_ = std::filesystem::path(GN_ROAD_SHOTS_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(shots_);
  }
  void TearDown() override {
    engine::Host::Stop();
    server_.reset();
    unsetenv("GLINTNOVA_MANIFEST_URL");
    std::filesystem::remove_all(serverData_);
    std::filesystem::remove_all(gameData_);
  }

  void Start(const std::string& script) {
    engine::HostOptions options;
    options.headless = true;
    options.manualClock = true;
    options.frames = kFrameLimit;
    options.dataFolder = gameData_.string();
    options.logLevel = getenv("GN_ROAD_LOG") ? atoi(getenv("GN_ROAD_LOG")) : 1;
    options.script = std::string(GN_ROAD_SCRIPTS_DIR) + "/" + script;
    options.scriptShots = shots_.string();
    engine::Host::Start(options, &BootGame);
    ASSERT_NE(engine::Host::Script(), nullptr);
  }
  // Steps frames until the script has ended (or `done` holds); the server
  // answers in real time.
  bool Run(const std::function<bool()>& done = {}) {
    while (engine::Host::Step()) {
      if (done ? done() : engine::Host::Script()->Done()) return true;
      integration::PaceFrame();
    }
    return done ? done() : engine::Host::Script()->Done();
  }
  bool RunToShot(size_t count) {
    return Run([count] { return engine::Host::Script()->ShotsWritten().size() >= count; });
  }
  bool Frames(int count) {
    for (int i = 0; i < count; ++i) {
      if (!engine::Host::Step()) return false;
      integration::PaceFrame();
    }
    return true;
  }
  // A touch at the object's centre on the screen, through the engine's input,
  // while the script waits for what the touch opens.
  bool Tap(const engine::GameObject& object) {
    const auto at = engine::InputScript::ScreenCentre(object);
    if (!at) return false;
    engine::Input::InjectTouchDown(9, *at);
    engine::Host::Step();
    engine::Input::InjectTouchUp(9, *at);
    return Frames(30);
  }
  static InfoPopup* Info() {
    for (Popup* p : Popup::Opened())
      if (auto* info = dynamic_cast<InfoPopup*>(p); info && info->IsOpened()) return info;
    return nullptr;
  }
  // The information popup built and in front of every other open popup.
  static bool InfoInFront() {
    InfoPopup* info = Info();
    Popup* front = nullptr;
    for (Popup* p : Popup::Opened())
      if (p->IsOpened()) front = p;
    return info && info->IsStarted() && front == info;
  }
  static std::string ShownPanel() {
    auto* view = engine::Object::FindObjectOfType<InfoAccountView>();
    if (!view) return "";
    for (const auto& m : view->members)
      if (m.gameObject && m.gameObject->activeSelf()) return std::string(m.gameObject->name());
    return "";
  }
  // Once the information popup is in front: scrolls it until the shown
  // account panel's button of that event is on screen, then touches it.
  bool TapOnTheAccountPanel(InfoAccountView::EVENT event) {
    if (!Run([] { return InfoInFront(); }) || !Frames(30)) return false;
    auto* view = engine::Object::FindObjectOfType<InfoAccountView>();
    auto* scroll = Info()->GetComponentInChildren<engine::ScrollRect>();
    if (!view || !scroll) return false;
    engine::GameObject* button = nullptr;
    for (const auto& m : view->members)
      if (m.gameObject && m.gameObject->activeSelf())
        for (size_t i = 0; i < m.events.size() && i < m.buttons.size(); ++i)
          if (m.events[i] == event && m.buttons[i]) button = m.buttons[i]->gameObject();
    if (!button) return false;
    for (int step = 10; step >= 0; --step) {
      scroll->SetVerticalNormalizedPosition(static_cast<float>(step) / 10);
      if (!Frames(5)) return false;
      const auto at = engine::InputScript::ScreenCentre(*button);
      if (at && at->y > 40 && at->y < 560) return Tap(*button);  // inside the scroll view
    }
    return false;
  }
  std::string Where() const {
    return engine::Host::Script()->Error() + " (" + std::to_string(engine::Host::FramesRun()) + " frames, scene " +
           std::string(SceneControl::SceneName(SceneControl::SceneId())) + ")";
  }

  std::filesystem::path serverData_, gameData_, shots_;
  std::unique_ptr<integration::DevServerProcess> server_;
};

TEST_F(AccountRoad, AGuestBecomesAMemberLogsOutAndLogsBackInAtTheTitle) {
  Start("account_guest.txt");
  ASSERT_TRUE(Run()) << Where();
  ASSERT_TRUE(LoginControl::IsGuest());
  const int64_t objectId = LoginControl::AuthObjectId();
  ASSERT_NE(objectId, 0);
  // The tutorial's two reports, in order, as the lobby makes them; the
  // lobby's first-visit helps count as seen on this device (its own run shows it).
  bool first = false;
  Game::tutorialStepComplete([&](const Client::Handle&, const auto&) { first = true; }, 0);
  ASSERT_TRUE(Run([&] { return first; }));
  bool answered = false;
  Game::tutorialStepComplete([&](const Client::Handle&, const auto&) { answered = true; }, 1);
  ASSERT_TRUE(Run([&] { return answered; }));
  for (const char* topic : {"League", "Music", "Card", "CardBook", "Message", "Store", "NovaLeague", "NovaMusic"})
    engine::Preferences::SetString(std::string("help_full_") + topic, "True");
  engine::Preferences::Save();
  engine::Host::Stop();

  Start("account_member.txt");
  // The lobby of the returning guest; the guest panel's link button opens
  // the sign-up. The sign-up's reward chain shows its popups after the first
  // reward one.
  using Account = InfoAccountView::EVENT;
  constexpr size_t kChainShots = 7;
  ASSERT_TRUE(RunToShot(1)) << Where();
  ASSERT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  const int64_t diamondsBefore = UserControl::FreeDiamond();
  ASSERT_TRUE(TapOnTheAccountPanel(Account::Signup)) << Where();
  // The popups the chain opens, in order, each once (told apart by their
  // parameters, held here): a reward popup by its kind, any other by name.
  std::vector<std::shared_ptr<Popup::Params>> seen;
  std::vector<std::string> shown;
  ASSERT_TRUE(Run([&] {
    for (Popup* pop : Popup::Opened()) {
      auto params = pop->GetParamShared();
      if (!pop->IsOpened() || !params || std::find(seen.begin(), seen.end(), params) != seen.end()) continue;
      seen.push_back(params);
      const auto* reward = dynamic_cast<const RewardPopup::Params*>(params.get());
      shown.push_back(reward ? "reward " + std::to_string(static_cast<int>(reward->type))
                             : pop->gameObject()->name() + ": " + params->message);
    }
    return engine::Host::Script()->ShotsWritten().size() >= 6 + kChainShots;
  })) << Where();
  // After the sign-up's own popups: the diamonds, the nickname-changer and
  // expansion notices with their counts, the theme changer, the select
  // ticket, the two material cards and the profile picture.
  using RT = RewardPopup::TYPE;
  const auto reward = [](RT type) { return "reward " + std::to_string(static_cast<int>(type)); };
  const std::string notice = "System/Popup_Notice_1Btn: ";
  const std::vector<std::string> chain = {reward(RT::Diamond),
                                          notice + Format(ViewControl::Text(70603001), 1),
                                          notice + Format(ViewControl::Text(36013214), 10),
                                          reward(RT::ThemeChanger),
                                          reward(RT::SelectCard),
                                          reward(RT::MaterialCard),
                                          reward(RT::MaterialCard),
                                          reward(RT::Profile)};
  const auto chainStart = std::find(shown.begin(), shown.end(), reward(RT::Diamond));
  EXPECT_EQ(std::vector<std::string>(chainStart, shown.end()), chain);
  ASSERT_TRUE(LoginControl::IsMembership());
  EXPECT_EQ(ShownPanel(), "Regular") << "the popup shown again with the member's panel";
  // After the sign-up's reward chain the game and the server agree on what
  // it granted: the currencies, the changers, the inventory room and the
  // held selectable-card ticket.
  {
    const auto database = serverData_ / "devserver.db";
    const auto wallet = [&](const std::string& kind) {
      return integration::ServerInt(
                 database, ("SELECT amount FROM wallet WHERE owner = ? AND kind = '" + kind + "'").c_str(), {objectId})
          .value_or(0);
    };
    EXPECT_EQ(UserControl::FreeDiamond(), wallet("freeDiamond"));
    EXPECT_EQ(UserControl::NicknameChanger(), wallet("nicknameChanger"));
    EXPECT_EQ(UserControl::ThemeChanger(), wallet("themeChanger"));
    // The server keeps granted room beside the base room and answers their sum.
    EXPECT_EQ(UserControl::CardInvenMaxCount(),
              integration::ServerInt(database, "SELECT max_card_inven FROM player WHERE object_id = ?", {objectId})
                      .value_or(0) +
                  wallet("cardInvenExpandCount"));
    EXPECT_EQ(wallet("cardInvenExpandCount"), 10);
    EXPECT_EQ(UserControl::FindSelectCardCount(static_cast<PaymentCategory>(16), 2),
              integration::ServerInt(database, "SELECT count FROM held_item WHERE owner = ? AND kind = 16 AND code = 2",
                                     {objectId})
                  .value_or(0));
  }
  EXPECT_EQ(LoginControl::AccountCode(), kEmail);
  EXPECT_EQ(LoginControl::AuthObjectId(), objectId);
  (void)diamondsBefore;

  // The logout from the member's panel.
  ASSERT_TRUE(TapOnTheAccountPanel(Account::Logout)) << Where();
  ASSERT_TRUE(RunToShot(8 + kChainShots)) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Title);
  EXPECT_FALSE(LoginControl::IsAccountExists());
  EXPECT_EQ(LoginControl::AuthObjectId(), 0);

  // The member login at the title reaches the lobby on the same account.
  ASSERT_TRUE(RunToShot(11 + kChainShots)) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_TRUE(LoginControl::IsMembership());
  EXPECT_EQ(LoginControl::AccountCode(), kEmail);
  EXPECT_EQ(LoginControl::AuthObjectId(), objectId);
  EXPECT_EQ(UserControl::Nickname(), "Mina");
  EXPECT_EQ(UserControl::FreeDiamond(), diamondsBefore + 300) << "the sign-up grant";

  // The password change from the member's panel; then a logout, the old
  // password refused at the title and the new one taken.
  ASSERT_TRUE(TapOnTheAccountPanel(Account::ChangePassword)) << Where();
  ASSERT_TRUE(RunToShot(13 + kChainShots)) << Where();
  EXPECT_EQ(LoginControl::LoginAccessToken(), "newpass34") << "kept once the server took it";
  ASSERT_TRUE(TapOnTheAccountPanel(Account::Logout)) << Where();
  ASSERT_TRUE(RunToShot(14 + kChainShots)) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Title);
  EXPECT_FALSE(LoginControl::IsLogined());
  ASSERT_TRUE(RunToShot(15 + kChainShots)) << Where();
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
  EXPECT_EQ(LoginControl::AuthObjectId(), objectId);
  EXPECT_EQ(LoginControl::LoginAccessToken(), "newpass34");

  // The server's database keeps the member's row with the password only as
  // its hash.
  const auto database = serverData_ / "devserver.db";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT user_id, provider, password_hash FROM player WHERE object_id = ?", -1,
                                 &stmt, nullptr),
              SQLITE_OK);
    sqlite3_bind_int64(stmt, 1, objectId);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), kEmail);
    EXPECT_EQ(sqlite3_column_int(stmt, 1), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2))).rfind("pbkdf2-sha256$", 0), 0u);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }

  // The nickname changes, through the information popup's edit button and
  // the edit popup's nickname button (the script's touches): the first takes
  // the changer of the sign-up's grants, the second costs diamonds.
  ASSERT_EQ(UserControl::NicknameChanger(), 1);
  const int32_t diamonds = UserControl::Diamond();
  ASSERT_GE(diamonds, UserControl::NicknameChangeDiamondCost());
  ASSERT_TRUE(RunToShot(18 + kChainShots)) << Where();
  ASSERT_TRUE(Run([] { return UserControl::Nickname() == "Hanako"; })) << Where();
  EXPECT_EQ(UserControl::NicknameChanger(), 0);
  EXPECT_EQ(UserControl::Diamond(), diamonds);
  ASSERT_TRUE(RunToShot(21 + kChainShots)) << Where();
  ASSERT_TRUE(Run([] { return UserControl::Nickname() == "Hanami"; })) << Where();
  EXPECT_EQ(UserControl::Diamond(), diamonds - UserControl::NicknameChangeDiamondCost());

  // Leaving from the member's panel, once the edit popup has closed: deleted,
  // then the soft restart to a title with no stored account.
  ASSERT_TRUE(TapOnTheAccountPanel(Account::Leave)) << Where();
  ASSERT_TRUE(Run()) << Where();
  EXPECT_EQ(engine::Host::Script()->ShotsWritten().size(), 25u + kChainShots);
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Title);
  EXPECT_FALSE(LoginControl::IsAccountExists());
  EXPECT_EQ(LoginControl::AuthObjectId(), 0);
  EXPECT_FALSE(UserControl::IsOpened());
  engine::Host::Stop();

  // No row of the account is left in any table: every column that names a
  // player (a card's and a news entry's own ids and a sender's name aside).
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::vector<std::string> tables;
    sqlite3_stmt* list = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &list, nullptr),
              SQLITE_OK);
    while (sqlite3_step(list) == SQLITE_ROW)
      tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
    sqlite3_finalize(list);
    int checked = 0;
    for (const std::string& table : tables) {
      std::vector<std::string> columns;
      sqlite3_stmt* info = nullptr;
      ASSERT_EQ(sqlite3_prepare_v2(db, ("PRAGMA table_info(" + table + ")").c_str(), -1, &info, nullptr), SQLITE_OK);
      while (sqlite3_step(info) == SQLITE_ROW) {
        const std::string column = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
        const bool names = column == "owner" || column == "sender" || column == "receiver" ||
                           (column == "object_id" && table != "card" && table != "news");
        if (names && !(table == "mail" && column == "sender")) columns.push_back(column);
      }
      sqlite3_finalize(info);
      for (const std::string& column : columns) {
        sqlite3_stmt* count = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, ("SELECT COUNT(*) FROM " + table + " WHERE " + column + " = ?").c_str(), -1,
                                     &count, nullptr),
                  SQLITE_OK);
        sqlite3_bind_int64(count, 1, objectId);
        ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(count, 0), 0) << table << "." << column;
        sqlite3_finalize(count);
        ++checked;
      }
    }
    EXPECT_GT(checked, 10);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM player WHERE user_id = ?", -1, &stmt, nullptr), SQLITE_OK);
    sqlite3_bind_text(stmt, 1, kEmail, -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
  // Neither the database files nor the game's data folder hold a password
  // in clear.
  for (const auto& folder : {serverData_, gameData_})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file() || entry.path().string().find("/content/") != std::string::npos) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (const char* password : {kPassword, "newpass34"})
        EXPECT_EQ(bytes.find(password), std::string::npos) << entry.path();
    }
}

}  // namespace
}  // namespace gn
