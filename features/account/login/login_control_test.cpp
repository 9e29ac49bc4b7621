/*
 * Drives the login and account functions against served command answers, with a recording
 * credential store standing in for the device's. A test serves an answer under a command's class
 * and method name, starts a call with a callback and, where a request is expected, pumps until the
 * callback has answered. It then compares the result code, the posted requests and what the
 * preferences and the credential store now hold. The account and the player state are static, so a
 * test that loops over cases sets up its starting account again inside the loop.
 */
#include "features/account/login/login_control.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/shell/network_control.h"
#include "app/shell/version_control.h"
#include "client/command/command_test_support.h"
#include "engine/core/game_object.h"
#include "engine/core/test_support.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/services/credential_store.h"
#include "engine/services/social_sign_in.h"
#include "data/locale_control.h"
#include "foundation/time_extension.h"
#include "features/account/login/social_sign_in_control.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/card/inventory_control.h"
#include "services/tracking/tracking_business_control.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

// A distinctive text, so that the search through log and files in the credential test cannot match
// by chance. The expected sign-up request repeats it literally, so the two have to change
// together.
constexpr const char* kSecret = "guest-secret-Zq81";
// The authObjectID 901 equals the id StoreGuest stores. A test that wants to see the id replaced
// has to store another one first, as the renewal test does with 100. The createdAt of 1 is in
// milliseconds and is compared with MsToDateTime(1).
constexpr const char* kLoginAnswer =
    R"({"specialUserCode":0,"nickname":"Mina","authObjectID":901,"createdAt":1,
        "user":{"objectID":77,"nickname":"Mina","language":1,"tutorialStep":-1,"maxCardInvenCount":200}})";

// The chain's commands, in their order, each served with an empty answer.
const std::vector<std::pair<std::string, std::string>>& ChainCommands() {
  // The chain test compares this list entry by entry with what was posted, so a step added to the
  // chain or moved in it has to be changed here too. A pair joined with a dot, such as
  // "Game.getStageStatus", is the form that ServeChain and Methods use.
  static const std::vector<std::pair<std::string, std::string>> commands = {
      {"CardInventory", "getCardList"}, {"Game", "getStageStatus"},      {"CardBook", "getList"},
      {"LeagueWeekly", "getRank"},      {"NovaLeague", "getRank"},        {"Store", "getPurchaseEvent"},
      {"Store", "getBuyCount"},         {"Store", "getConsumableItemCount"}, {"Account", "getBuyProfileImage"},
      {"Mission", "getEventMissionList"}, {"Mission", "getMissionList"}, {"Store", "getStoreCardPackPoint"},
  };
  return commands;
}

// The shape of an empty answer depends on the command: an object for getRank and getStageStatus, a
// list for the rest. Two classes share the name getRank, so the class decides between "{}" for
// LeagueWeekly and a rank of 3 for NovaLeague.
std::string AnswerOf(const std::string& clazz, const std::string& method) {
  if (method == "getRank" || method == "getStageStatus") return clazz == "NovaLeague" ? R"({"rank":3})" : "{}";
  return "[]";
}

class LoginControlTest : public test::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The raw pointer is taken before the move, because Install takes over the ownership. It stays
    // usable until TearDown installs null in its place.
    auto store = std::make_unique<engine::RecordingCredentialStore>();
    credentials_ = store.get();
    engine::CredentialStore::Install(std::move(store));
    RouteFailuresToCallers();
    UserControl::SetIsAgeLimit(1);
  }
  void TearDown() override {
    // A successful login leaves the static player state open, which would otherwise carry over
    // into the next test and spoil its IsOpened checks.
    UserControl::Close();
    engine::CredentialStore::Install(nullptr);
    CommandTest::TearDown();
  }

  // SetupAccount takes no authentication object id, so the id is stored separately. Both are
  // needed: with either the code or the id missing, the account changes answer -1000 without a
  // request. The final true is what makes the code and the credential be stored at all.
  void StoreGuest() {
    LoginControl::SetupAccount(AuthProvider::GUEST, SNSPlatformType::NONE, "guest-77", kSecret, true);
    LoginControl::SetAuthObjectId(901);
  }
  // Serves 1000 for the whole chain except the command named by failing, which gets code. The
  // empty default matches no "Class.method" name, so a plain ServeChain() lets each step succeed.
  void ServeChain(const std::string& failing = {}, int32_t code = 0) {
    for (const auto& [clazz, method] : ChainCommands())
      Serve(clazz, method, clazz + "." + method == failing ? code : 1000, AnswerOf(clazz, method));
  }
  // Leaves out applyAccessToken, so expected lists name just the login and chain commands. The
  // list starts with the first entry in posted_, so a second login in the same test is appended to
  // the first.
  std::vector<std::string> Methods() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < posted_.size(); ++i) {
      const test::Envelope e = Read(i);
      if (e.method != "applyAccessToken") out.push_back(e.clazz + "." + e.method);
    }
    return out;
  }
  // Runs a login to its callback; answers the result code.
  int32_t Run(const std::function<void(LoginControl::LoginCallback)>& start) {
    std::optional<int32_t> result;
    // Counts the answers, because a callback invoked twice would otherwise go unnoticed: the
    // second code would just overwrite the first.
    int calls = 0;
    start([&](int32_t code, const std::optional<LoginControl::ProvideList>&) {
      ++calls;
      result = code;
    });
    // Waiting for an idle client as well as for the result lets a request sent after the callback
    // still reach posted_, and a second callback still be counted.
    EXPECT_TRUE(RunUntil([&] { return result.has_value() && !client().isWork(); }));
    EXPECT_EQ(calls, 1);
    // No test here expects 0 from Run, so a callback that was not invoked also fails the caller's
    // comparison.
    return result.value_or(0);
  }

  // Not owned; the installed credential store belongs to CredentialStore.
  engine::RecordingCredentialStore* credentials_ = nullptr;
};

TEST_F(LoginControlTest, StoredKeysReadTheirDefaultsAndOldFormsAreMended) {
  // The defaults show only when the keys are absent, so whatever the setup stored is removed
  // first.
  engine::Preferences::DeleteAll();
  EXPECT_EQ(LoginControl::Provider(), AuthProvider::GUEST);
  EXPECT_EQ(LoginControl::SNSPlatform(), SNSPlatformType::NONE);
  EXPECT_EQ(LoginControl::AccountCode(), "");
  EXPECT_EQ(LoginControl::AuthObjectId(), 0);
  EXPECT_EQ(LoginControl::MemberofProvider(), -1);
  EXPECT_EQ(LoginControl::ConnectingGoogleStep() + LoginControl::ConnectingFacebookStep() +
                LoginControl::ConnectingAppleStep(),
            0);
  EXPECT_TRUE(LoginControl::IsPlayBgmSound());
  EXPECT_TRUE(LoginControl::IsPlayEffectSound());
  EXPECT_EQ(LoginControl::GroupSorting(), 200);
  EXPECT_EQ(LoginControl::MusicSorting(), 0);
  EXPECT_EQ(LoginControl::LocalPaidDiamond(), 0);
  EXPECT_EQ(LoginControl::SequentialLoginID(), 0u);
  EXPECT_EQ(LoginControl::LoginAccessToken(), "");
  EXPECT_EQ(LoginControl::NicknameMinLength(), 2);
  EXPECT_EQ(LoginControl::NicknameMaxLength(), 12);
  EXPECT_EQ(LoginControl::PasswordMinLength(), 6);
  EXPECT_EQ(LoginControl::PasswordMaxLength(), 20);
  EXPECT_EQ(LoginControl::sequentialLoginPopupSkipTime(), 3);

  // An old form of the provider key: the stored 2 is read as GUEST, and the read itself writes 0
  // back.
  engine::Preferences::SetInt("adkjsad", 2);
  EXPECT_EQ(LoginControl::Provider(), AuthProvider::GUEST);
  // The fallback of -9 tells a rewritten 0 apart from a key that was removed.
  EXPECT_EQ(engine::Preferences::GetInt("adkjsad", -9), 0) << "rewritten";
  // The sound switch is stored as a number. A missing key reads as on, as checked above, while a
  // stored 2 reads as off.
  engine::Preferences::SetInt("dftkmvoiusso", 2);
  EXPECT_FALSE(LoginControl::IsPlayBgmSound());
  LoginControl::SetLocalPaidDiamond(40);
  EXPECT_EQ(engine::Preferences::GetInt("addlqmrnjejwe", 0), 40);

  // With isUpdateData false the platform is still stored, but the account code is not, and the
  // provider still reads as GUEST although MEMBERSHIP was passed.
  LoginControl::SetupAccount(AuthProvider::MEMBERSHIP, SNSPlatformType::GOOGLE, "a", "b", false);
  EXPECT_EQ(LoginControl::Provider(), AuthProvider::GUEST);
  EXPECT_EQ(LoginControl::SNSPlatform(), SNSPlatformType::GOOGLE);
  EXPECT_EQ(LoginControl::AccountCode(), "") << "isUpdateData false stores no account";
}

TEST_F(LoginControlTest, FavouritesText) {
  struct Case {
    const char* text;
    std::map<int16_t, bool> map;
    int warnings;  // what cannot be read is reported once
  };
  // The text is read in pairs. In "5,1,7" the 7 has no flag, so it is dropped with one warning and
  // 5 stays. In "5,2" the flag is a number other than 1, which reads as false without a warning.
  // In "5,x,6,1" the unreadable flag costs only its own pair, and reading goes on with 6.
  const Case cases[] = {
      {"12,1,40,0", {{12, true}, {40, false}}, 0},
      {"5,1,7", {{5, true}}, 1},
      {"5,2", {{5, false}}, 0},
      {"5,x,6,1", {{6, true}}, 1},
      {"\x01garbage;;", {}, 1},
      {"", {}, 0},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so the warnings of one text are not added to those of the next.
    engine::test::LogCollector log;
    EXPECT_EQ(LoginControl::ParseFavorites(c.text), c.map) << c.text;
    EXPECT_EQ(log.Count(engine::LogType::Warning), c.warnings) << c.text;
  }
  // The codes come out in ascending order because std::map iterates by key, so equal maps give
  // equal texts.
  EXPECT_EQ(LoginControl::FavoritesText({{12, true}, {40, false}}), "12,1,40,0");
  EXPECT_EQ(LoginControl::FavoritesText({}), "");
}

TEST_F(LoginControlTest, AutomaticLoginWithoutAccountAsksNothing) {
  // No account is stored in this test, so LoginAuto has to end through its callback with -1000
  // instead of staying silent.
  EXPECT_EQ(Run([](auto cb) { LoginControl::LoginAuto(cb); }), -1000);
  EXPECT_TRUE(posted_.empty());
}

TEST_F(LoginControlTest, AnOldGoogleFormSignsInSilently) {
  // In the old form a 3 under the provider key stood for a Google account. Reading it splits the
  // value in two: the platform becomes GOOGLE and the key is rewritten to 0. Both changes stay
  // although the sign-in then fails.
  engine::Preferences::SetInt("adkjsad", 3);
  EXPECT_EQ(Run([](auto cb) { LoginControl::LoginAuto(cb); }), -1000) << "no sign-in service answers success here";
  EXPECT_EQ(LoginControl::SNSPlatform(), SNSPlatformType::GOOGLE);
  EXPECT_EQ(engine::Preferences::GetInt("adkjsad", -1), 0);
  EXPECT_TRUE(posted_.empty());
}

TEST_F(LoginControlTest, FailedLoginsForgetOnlyWhatTheCodeProvesGone) {
  struct Case {
    int32_t served;
    bool automatic;
    int32_t delivered;
    int64_t authAfter;
    const char* accountAfter;
  };
  // What is forgotten depends on the code and on the kind of login. An automatic login served
  // -5002 resets the object id but keeps the account code; served -3001 it loses both, and the
  // caller receives -5002. A manual login keeps both, and -32002 keeps both even when automatic.
  const Case cases[] = {
      {-5002, true, -5002, 0, "guest-77"}, {-3001, true, -5002, 0, ""},
      {-5002, false, -5002, 901, "guest-77"}, {-3001, false, -5002, 901, "guest-77"},
      {-32002, true, -32002, 901, "guest-77"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.served) + (c.automatic ? " auto" : " manual"));
    // Stored again for each case, since an earlier one may have erased the code or the id.
    StoreGuest();
    Serve("Account", "login", c.served);
    const int32_t result = Run([&](auto cb) {
      if (c.automatic) return LoginControl::LoginAuto(cb);
      // The same credentials as the stored ones, so only isAutoLogin differs between the two ways.
      LoginControl::Login(AuthProvider::GUEST, SNSPlatformType::NONE, "guest-77", kSecret, false, cb);
    });
    EXPECT_EQ(result, c.delivered);
    EXPECT_EQ(LoginControl::AuthObjectId(), c.authAfter);
    EXPECT_EQ(LoginControl::AccountCode(), c.accountAfter);
    EXPECT_FALSE(UserControl::IsOpened());
  }
}

TEST_F(LoginControlTest, TheChainRunsInOrderAndEndsWithTheTermsStep) {
  StoreGuest();
  // The terms step sends its request because an update is marked as pending here.
  NetworkControl::SetIsUpdatePolicyToServer(true);
  NetworkControl::SetTermsAndPolicyAcceptDate(1700000000);
  Serve("Account", "login", 1000, kLoginAnswer);
  ServeChain();
  Serve("KelmaCmd", "storeUserAgreedAt", -1);  // a failed terms step still ends well
  // The counter is not reset by the test, so the checks below work with differences from this
  // value.
  const int32_t sentBefore = TrackingBusinessControl::SentCount();
  EXPECT_EQ(Run([](auto cb) { LoginControl::LoginAuto(cb); }), 1000);
  std::vector<std::string> expected = {"Account.login"};
  for (const auto& [clazz, method] : ChainCommands()) expected.push_back(clazz + "." + method);
  expected.push_back("KelmaCmd.storeUserAgreedAt");
  EXPECT_EQ(Methods(), expected);
  EXPECT_TRUE(NetworkControl::IsUpdatePolicyToServer()) << "still pending for the next login";
  EXPECT_TRUE(UserControl::IsOpened());
  EXPECT_EQ(UserControl::ObjectID(), 77);
  // The number of reports is not fixed here. It is kept as the measure for the two later logins.
  const int32_t reports = TrackingBusinessControl::SentCount() - sentBefore;
  EXPECT_GT(reports, 0) << "the first login reports the balances";

  // A second login the same day reports nothing.
  Serve("KelmaCmd", "storeUserAgreedAt", 1000);
  EXPECT_EQ(Run([](auto cb) { LoginControl::LoginAuto(cb); }), 1000);
  EXPECT_EQ(TrackingBusinessControl::SentCount() - sentBefore, reports);
  // The accepted terms step clears the pending mark, which the refused one above had left set.
  EXPECT_FALSE(NetworkControl::IsUpdatePolicyToServer());
  // A day later it reports again.
  LoginControl::SetLastSendTime(LoginControl::LastSendTime() - 24LL * 3600 * 1000);
  // Moving the stored send time back by 86,400,000 ms, one day, takes the place of waiting for the
  // next day.
  EXPECT_EQ(Run([](auto cb) { LoginControl::LoginAuto(cb); }), 1000);
  // The first and the third login report and the second adds nothing, hence twice the first
  // amount.
  EXPECT_EQ(TrackingBusinessControl::SentCount() - sentBefore, 2 * reports);
}

TEST_F(LoginControlTest, AFailedStepEndsTheChainWithExceptAndKeepsWhatWasLoaded) {
  StoreGuest();
  Serve("Account", "login", 1000, kLoginAnswer);
  // The stage status is the second command of the chain, so one step has already loaded its data
  // when the -1 arrives.
  ServeChain("Game.getStageStatus", -1);
  EXPECT_EQ(Run([](auto cb) { LoginControl::LoginAuto(cb); }), -1000);
  // Nothing was posted after the refused command, so the later steps were not started.
  EXPECT_EQ(Methods().back(), "Game.getStageStatus");
  EXPECT_TRUE(InventoryControl::IsOpened()) << "step 2 opened the inventory";
  EXPECT_EQ(LoginControl::AccountCode(), "guest-77") << "a failed step forgets nothing";

  // Served to the login command itself, -5002 would reach the caller unchanged and reset the
  // object id. Coming from a chain step, it is delivered as -1000 like other failures.
  ServeChain("Store.getBuyCount", -5002);
  EXPECT_EQ(Run([](auto cb) { LoginControl::LoginAuto(cb); }), -1000) << "a server code ends it the same way";
}

TEST_F(LoginControlTest, AnAnswerThatDoesNotParseFailsTheLoginAndChangesNothing) {
  StoreGuest();
  // The command reports success with 1000, but the id is a text and the user is a number. The
  // login has to fail on the content, before any part of the answer is stored.
  Serve("Account", "login", 1000, R"({"authObjectID":"not a number","user":7})");
  EXPECT_EQ(Run([](auto cb) { LoginControl::LoginAuto(cb); }), -1000);
  // The id, the code and the credential are checked one by one, because a half-applied answer
  // could change one and leave the others.
  EXPECT_EQ(LoginControl::AuthObjectId(), 901);
  EXPECT_EQ(LoginControl::AccountCode(), "guest-77");
  EXPECT_EQ(LoginControl::LoginAccessToken(), kSecret);
}

TEST_F(LoginControlTest, TheCredentialLivesOnlyInTheCredentialStore) {
  // Created before the account is stored, so that log lines written while storing are recorded
  // too.
  test::LogRecorder logs;
  StoreGuest();
  Serve("Account", "login", 1000, kLoginAnswer);
  ServeChain();
  EXPECT_EQ(Run([](auto cb) { LoginControl::LoginAuto(cb); }), 1000);
  // Shows first that the credential was really stored; without this the searches below would also
  // succeed if it had been lost.
  EXPECT_EQ(credentials_->entries.at("675tgh"), kSecret);
  // Forces the preferences out to disk, since the search below reads files and would miss values
  // still held in memory.
  engine::Preferences::Save();
  EXPECT_FALSE(logs.contains(kSecret));
  // No file of the data or temporary folder (preferences, error log) holds it.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(engine::Folders::DataPath())) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function named bytes instead of reading the file.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find(kSecret), std::string::npos) << entry.path();
  }
  // Clearing removes the credential entry itself, resets the object id to 0 and closes the player
  // state.
  LoginControl::ClearAccount();
  EXPECT_FALSE(credentials_->entries.count("675tgh"));
  EXPECT_EQ(LoginControl::AuthObjectId(), 0);
  EXPECT_FALSE(UserControl::IsOpened());
}

}  // namespace
}  // namespace gn

namespace gn {
namespace {

// The changes of the stored account: without a stored account code or
// authentication object id each answers -1000 and sends nothing; a refusal
// keeps the stored account; a success rewrites only what it changes.
TEST_F(LoginControlTest, AccountChangesAreGuardedAndStoreOnlyAfterTheServerAccepted) {
  // Each row lacks one of the two values the guard asks for, so either one missing has to be
  // enough for the refusal.
  struct Guard {
    const char* name;
    std::string code;
    int64_t authObjectId;
  } guards[] = {{"no account code", "", 901}, {"no object id", "guest-77", 0}};
  for (const Guard& g : guards) {
    LoginControl::SetupAccount(AuthProvider::GUEST, SNSPlatformType::NONE, g.code, kSecret, true);
    LoginControl::SetAuthObjectId(g.authObjectId);
    std::vector<int32_t> codes;
    LoginControl::ChangeAuth(AuthProvider::MEMBERSHIP, SNSPlatformType::NONE, "mina@example.com", "secret12",
                             [&](int32_t code, const std::vector<RecentProvide>& grants) {
                               codes.push_back(code);
                               EXPECT_TRUE(grants.empty());
                             });
    LoginControl::ChangeEmail("new@example.com", "secret12", [&](int32_t code) { codes.push_back(code); });
    LoginControl::ChangePassword("secret12", "secret34", [&](int32_t code) { codes.push_back(code); });
    // There is no RunUntil before this check: the three refusals have to reach their callbacks
    // before the calls return.
    EXPECT_EQ(codes, (std::vector<int32_t>{-1000, -1000, -1000})) << g.name;
    EXPECT_TRUE(posted_.empty()) << g.name;
  }

  // Sign-up refused, then accepted with its grant.
  StoreGuest();
  Serve("Account", "changeAuthentication", -3006);
  std::optional<int32_t> result;
  const auto signUp = [&] {
    // Without the reset the wait would end at once on the previous answer. The change helper
    // further down needs it for the same reason.
    result.reset();
    LoginControl::ChangeAuth(AuthProvider::MEMBERSHIP, SNSPlatformType::NONE, "mina@example.com", "secret12",
                             [&](int32_t code, const std::vector<RecentProvide>& grants) {
                               // Packs the code and the number of grants into one value: -3006
                               // with none gives -30060, and 1000 with one gives 10001. This works
                               // for fewer than ten grants.
                               result = code * 10 + static_cast<int32_t>(grants.size());
                             });
    EXPECT_TRUE(RunUntil([&] { return result.has_value(); }));
  };
  signUp();
  EXPECT_EQ(result, -30060);
  EXPECT_EQ(LoginControl::Provider(), AuthProvider::GUEST);
  EXPECT_EQ(credentials_->entries.at("675tgh"), kSecret);
  // The stored credential proves the account; the new one is the sign-up's.
  EXPECT_EQ(Last().params, R"([77,"tok-1",901,"guest-secret-Zq81",1,"mina@example.com","secret12",2])");
  Serve("Account", "changeAuthentication", 1000, R"([{"tag":"signUp","item":9,"quantity":50,"context":null}])");
  signUp();
  EXPECT_EQ(result, 10001);
  // The provider, the code, the credential and the member kind change together with the accepted
  // sign-up; after the refusal above, provider and credential were still the guest's.
  EXPECT_EQ(LoginControl::Provider(), AuthProvider::MEMBERSHIP);
  EXPECT_EQ(LoginControl::AccountCode(), "mina@example.com");
  EXPECT_EQ(credentials_->entries.at("675tgh"), "secret12");
  EXPECT_EQ(LoginControl::MemberofProvider(), 1);
  EXPECT_EQ(TrackingControl::CustomCohort(2), "Regular");

  // The e-mail change sends the password as both credentials and keeps it.
  const auto change = [&](const std::function<void(LoginControl::CodeCallback)>& start) {
    result.reset();
    start([&](int32_t code) { result = code; });
    EXPECT_TRUE(RunUntil([&] { return result.has_value(); }));
  };
  Serve("Account", "changeAuthentication", -3002);
  change([](auto cb) { LoginControl::ChangeEmail("new@example.com", "wrong1", cb); });
  EXPECT_EQ(result, -3002);
  EXPECT_EQ(LoginControl::AccountCode(), "mina@example.com");
  Serve("Account", "changeAuthentication", 1000, "[]");
  change([](auto cb) { LoginControl::ChangeEmail("new@example.com", "secret12", cb); });
  EXPECT_EQ(result, 1000);
  EXPECT_EQ(Last().params, R"([77,"tok-1",901,"secret12",1,"new@example.com","secret12",2])");
  EXPECT_EQ(LoginControl::AccountCode(), "new@example.com");
  EXPECT_EQ(credentials_->entries.at("675tgh"), "secret12");
  EXPECT_EQ(TrackingControl::LastEvent().name, "accountInfomation");

  // The new password is kept only after the server's yes.
  Serve("Account", "changeAuthentication", -3002);
  change([](auto cb) { LoginControl::ChangePassword("wrong1", "secret34", cb); });
  EXPECT_EQ(credentials_->entries.at("675tgh"), "secret12");
  Serve("Account", "changeAuthentication", 1000, "[]");
  change([](auto cb) { LoginControl::ChangePassword("secret12", "secret34", cb); });
  EXPECT_EQ(result, 1000);
  // The old password stands in the place of the proof and the new one in the place of the
  // credential to set, while the unchanged address is sent again as the login id.
  EXPECT_EQ(Last().params, R"([77,"tok-1",901,"secret12",1,"new@example.com","secret34",2])");
  EXPECT_EQ(credentials_->entries.at("675tgh"), "secret34");
  EXPECT_EQ(LoginControl::AccountCode(), "new@example.com");
}

// The constructor creates the part that belongs to the login type, which is why it can be
// dereferenced at once. Its isSuccess has to be set explicitly; a result left as constructed
// counts as failed and gives -3107.
SNSLoginResult GoogleResult(const std::string& email, const std::string& token) {
  SNSLoginResult result(SNSLoginResult::LoginType::GOOGLE);
  result.google->isSuccess = true;
  result.google->email = email;
  result.google->idToken = token;
  return result;
}

// Takes both an id and an e-mail because the e-mail may be empty, in which case the id becomes the
// account code. The token goes into accessToken, not idToken as for Google.
SNSLoginResult FacebookResult(const std::string& id, const std::string& email, const std::string& token) {
  SNSLoginResult result(SNSLoginResult::LoginType::FACEBOOK);
  result.facebook->isSuccess = true;
  result.facebook->id = id;
  result.facebook->email = email;
  result.facebook->accessToken = token;
  return result;
}

TEST_F(LoginControlTest, SocialLoginFailuresFollowTheAnswerTable) {
  auto google = std::make_unique<engine::RecordingGoogleSignIn>();
  auto* googleService = google.get();
  engine::GoogleSignInService::Install(std::move(google));
  auto facebook = std::make_unique<engine::RecordingFacebook>();
  auto* facebookService = facebook.get();
  engine::FacebookService::Install(std::move(facebook));
  // The case table covers which codes erase the stored account. The same -3101 clears it in an
  // automatic login and keeps it in a manual one, while -3104 and -32002 keep it even when
  // automatic. The codes -3106 and -3103 do not reach the caller as served but as -1000, after a
  // sign-out from the platform.
  struct Case {
    SNSPlatformType platform;
    int32_t served;
    bool automatic;
    int32_t delivered;
    bool cleared;
  } const cases[] = {
      {SNSPlatformType::GOOGLE, -3101, true, -3101, true},
      {SNSPlatformType::GOOGLE, -3102, true, -3102, true},
      {SNSPlatformType::GOOGLE, -3101, false, -3101, false},
      {SNSPlatformType::FACEBOOK, -3105, true, -3105, true},
      {SNSPlatformType::GOOGLE, -3100, true, -3100, true},
      {SNSPlatformType::GOOGLE, -3104, true, -3104, false},
      {SNSPlatformType::FACEBOOK, -3106, true, -1000, false},
      // An expired Google token signs out and asks for a fresh one: the
      // interactive sign-in has no component to run on here, so it fails.
      {SNSPlatformType::GOOGLE, -3103, true, -1000, false},
      {SNSPlatformType::GOOGLE, -32002, true, -32002, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.served) + (c.automatic ? " auto" : " manual"));
    const bool isGoogle = c.platform == SNSPlatformType::GOOGLE;
    // The stored token differs from the one in the sign-in result, so the posted request shows
    // that the result's token is sent.
    LoginControl::SetupAccount(AuthProvider::GUEST, c.platform, "mina@example.com", "stored-token", true);
    LoginControl::SetAuthObjectId(901);
    // The flag is static and the -3103 case sets it, so it is cleared to keep one case from
    // affecting the next.
    GoogleSignInControl::SetForceRefresh(false);
    const int signOutsBefore = googleService->signOuts;
    // Set before each login so that the logout in the -3106 case shows as a change.
    facebookService->loggedIn = true;
    Serve("Account", "loginSNS", c.served);
    const SNSLoginResult result =
        isGoogle ? GoogleResult("mina@example.com", "fresh-token") : FacebookResult("1001", "", "fresh-token");
    EXPECT_EQ(Run([&](auto cb) { LoginControl::LoginSNS(c.platform, result, c.automatic, cb); }), c.delivered);
    EXPECT_EQ(LoginControl::AccountCode().empty(), c.cleared);
    EXPECT_FALSE(UserControl::IsOpened());
    EXPECT_EQ(Last().params, std::string("[") + (isGoogle ? "0" : "1") + R"(,"fresh-token",2,")" +
                                 VersionControl::VersionString() + "\"]");
    EXPECT_EQ(GoogleSignInControl::ForceRefresh(), c.served == -3103);
    EXPECT_EQ(googleService->signOuts - signOutsBefore, c.served == -3103 ? 1 : 0);
    EXPECT_EQ(facebookService->loggedIn, c.served != -3106);
  }
  // A result whose part failed asks the server nothing.
  posted_.clear();
  SNSLoginResult failed(SNSLoginResult::LoginType::GOOGLE);
  EXPECT_EQ(Run([&](auto cb) { LoginControl::LoginSNS(SNSPlatformType::GOOGLE, failed, false, cb); }), -3107);
  EXPECT_TRUE(posted_.empty());
  // The fixture does not remove the sign-in services in TearDown, so the test that installed them
  // does.
  engine::GoogleSignInService::Install(nullptr);
  engine::FacebookService::Install(nullptr);
}

TEST_F(LoginControlTest, ASocialLoginStoresItsAccountOnlyWhenManual) {
  struct Case {
    SNSLoginResult result;
    SNSPlatformType platform;
    bool automatic;
    const char* accountAfter;
  } const cases[] = {
      {GoogleResult("mina@example.com", "google-token"), SNSPlatformType::GOOGLE, false, "mina@example.com"},
      {FacebookResult("1001", "", "fb-token"), SNSPlatformType::FACEBOOK, false, "1001"},
      {FacebookResult("1001", "fb@example.com", "fb-token"), SNSPlatformType::FACEBOOK, false, "fb@example.com"},
      {GoogleResult("new@example.com", "google-token"), SNSPlatformType::GOOGLE, true, "guest-77"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.accountAfter);
    StoreGuest();
    Serve("Account", "loginSNS", 1000, kLoginAnswer);
    ServeChain();
    EXPECT_EQ(Run([&](auto cb) { LoginControl::LoginSNS(c.platform, c.result, c.automatic, cb); }), 1000);
    EXPECT_EQ(LoginControl::AccountCode(), c.accountAfter);
    EXPECT_EQ(LoginControl::AuthObjectId(), 901);
    EXPECT_TRUE(UserControl::IsOpened());
    if (!c.automatic) {
      EXPECT_EQ(LoginControl::SNSPlatform(), c.platform);
      // A social account keeps GUEST as its provider; the platform alone tells it from a plain
      // guest.
      EXPECT_EQ(LoginControl::Provider(), AuthProvider::GUEST);
      EXPECT_EQ(credentials_->entries.at("675tgh"),
                c.platform == SNSPlatformType::GOOGLE ? "google-token" : "fb-token");
    }
    // Closed so that IsOpened in the next case can only come from that case's own login.
    UserControl::Close();
  }
}

TEST_F(LoginControlTest, ASocialAccountIsMadeFromFreshGuestCredentials) {
  Serve("Account", "createAuthentication", 1000,
        R"({"userObjectID":88,"provider":0,"userID":"G-issued","localPassword":"issued-secret"})");
  // The first request succeeds and the second is refused, which separates what is stored after the
  // credentials arrive from what is stored once the account is made.
  Serve("Account", "createSNSAccount", -5000);
  std::optional<int32_t> result;
  LoginControl::CreateAuthentication(AuthProvider::GUEST, SNSPlatformType::GOOGLE, "google-token", "Mina", 1,
                                     [&](int32_t code) { result = code; });
  ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result, -5000);
  EXPECT_EQ(Last().method, "createSNSAccount");
  // The issued id and password come first, then the platform as 0 and the Google token, so the
  // social identity is tied to the fresh guest credentials.
  EXPECT_EQ(Last().params, R"([0,"G-issued","issued-secret",0,"google-token","Mina",1,2])");
  // The device keeps the issued credentials even though the creation failed.
  EXPECT_EQ(LoginControl::Provider(), AuthProvider::GUEST);
  EXPECT_EQ(LoginControl::SNSPlatform(), SNSPlatformType::GOOGLE);
  EXPECT_EQ(LoginControl::AccountCode(), "G-issued");
  EXPECT_EQ(credentials_->entries.at("675tgh"), "issued-secret");
  EXPECT_TRUE(LoginControl::isCreatedNow());

  // The retry asks for credentials again. The createAuthentication answer served above is still in
  // place, so only the second command needs a new one.
  Serve("Account", "createSNSAccount", 1000);
  result.reset();
  LoginControl::CreateAuthentication(AuthProvider::GUEST, SNSPlatformType::GOOGLE, "google-token", "Mina", 1,
                                     [&](int32_t code) { result = code; });
  ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result, 1000);
  EXPECT_EQ(LoginControl::MemberofProvider(), 0);
}

// A guest or member account: the stored account goes first, the issued
// credentials are stored with the language before the account is made, and
// the made account is reported as a member kind.
TEST_F(LoginControlTest, AGuestOrMemberAccountStartsFromAClearedAccountAndIsReportedAsAMember) {
  struct Row {
    const char* name;
    AuthProvider provider;
    int32_t made;
  } const rows[] = {{"guest made", AuthProvider::GUEST, 1000},
                    {"member made", AuthProvider::MEMBERSHIP, 1000},
                    {"nickname taken", AuthProvider::GUEST, -5000}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // An earlier member's account on the device, reported as such.
    LoginControl::SetupAccount(AuthProvider::MEMBERSHIP, SNSPlatformType::NONE, "old@example.com", "old-secret", true);
    LoginControl::SetAuthObjectId(555);
    // A row that succeeds leaves 0 here, so it is reset to -1. Otherwise the refused last row
    // could not show that the kind stayed unset.
    LoginControl::SetMemberofProvider(-1);
    Serve("Account", "createAuthentication", 1000,
          R"({"userObjectID":88,"provider":0,"userID":"G-issued","localPassword":"issued-secret"})");
    Serve("Account", "createAccount", row.made);
    std::optional<int32_t> result;
    LoginControl::CreateAuthentication(row.provider, SNSPlatformType::NONE, "", "Mina", 2,
                                       [&](int32_t code) { result = code; });
    // Checked before the pump runs, so the clearing has to happen inside the call and not when the
    // first answer arrives.
    EXPECT_EQ(LoginControl::AuthObjectId(), 0);  // forgotten before the request
    EXPECT_EQ(LoginControl::AccountCode(), "");
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result, row.made);
    EXPECT_EQ(Last().method, "createAccount");
    EXPECT_EQ(Last().params, "[" + std::to_string(static_cast<int32_t>(row.provider)) +
                                 R"(,"G-issued","issued-secret","Mina",2,2])");
    // The provider comes from the answer, where it is 0, and not from the argument: the member row
    // also ends with GUEST stored, although its request named MEMBERSHIP.
    EXPECT_EQ(LoginControl::Provider(), AuthProvider::GUEST);
    EXPECT_EQ(LoginControl::AccountCode(), "G-issued");
    EXPECT_EQ(credentials_->entries.at("675tgh"), "issued-secret");
    // The language is stored together with the issued credentials, so it is kept in the refused
    // row as well.
    EXPECT_EQ(LocaleControl::LanguageCode(), 2);
    EXPECT_TRUE(LoginControl::isCreatedNow());
    EXPECT_EQ(LoginControl::MemberofProvider(), row.made == 1000 ? 0 : -1);
  }
}

// The renewal of an expired access token logs in again with the stored
// account (Apple's too) and keeps the answer's identity and creation time.
TEST_F(LoginControlTest, ARenewedAccessTokenKeepsTheNewIdentityAndCreationTime) {
  // A plain account and an Apple one renew through login with the stored code and credential.
  // Facebook renews through loginSNS, which sends the platform and the stored token but no account
  // code. The "{v}" in the text is replaced by the running version before comparing.
  struct Row {
    SNSPlatformType platform;
    const char* method;
    const char* params;
  } const rows[] = {
      {SNSPlatformType::NONE, "login", R"([0,"guest-77","stored-secret",2,"{v}",true])"},
      {SNSPlatformType::APPLE, "login", R"([0,"guest-77","stored-secret",2,"{v}",true])"},
      {SNSPlatformType::FACEBOOK, "loginSNS", R"([1,"stored-secret",2,"{v}"])"},
  };
  for (const Row& row : rows) {
    // Two rows use the method login, so the platform number is added to tell them apart in a
    // failure message.
    SCOPED_TRACE(row.method + std::to_string(static_cast<int32_t>(row.platform)));
    Player player = test::PlayerInDisplayLanguage();
    UserControl::Open(player);
    LoginControl::SetupAccount(AuthProvider::GUEST, row.platform, "guest-77", "stored-secret", true);
    // Starts from 100 so that the 901 of the answer is visible as a change; the flag below starts
    // as true for the same reason.
    LoginControl::SetAuthObjectId(100);
    LoginControl::SetIsCreatedNow(true);
    Serve("Account", row.method, 1000, kLoginAnswer);
    std::optional<int32_t> result;
    LoginControl::UpdateAccessToken([&](int32_t code) { result = code; });
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result, 1000);
    EXPECT_EQ(Last().method, row.method);
    std::string params = row.params;
    params.replace(params.find("{v}"), 3, VersionControl::VersionString());
    EXPECT_EQ(Last().params, params);
    EXPECT_EQ(LoginControl::AuthObjectId(), 901);
    EXPECT_FALSE(LoginControl::isCreatedNow());
    EXPECT_EQ(LoginControl::CreatedAt(), TimeExtension::MsToDateTime(1));
    EXPECT_TRUE(UserControl::IsOpened());
  }
  // A refused renewal closes the player state and answers -1000.
  Serve("Account", "login", -3001);
  LoginControl::SetupAccount(AuthProvider::GUEST, SNSPlatformType::NONE, "guest-77", "stored-secret", true);
  std::optional<int32_t> result;
  LoginControl::UpdateAccessToken([&](int32_t code) { result = code; });
  ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result, -1000);
  EXPECT_FALSE(UserControl::IsOpened());
}

TEST_F(LoginControlTest, ConnectAndDisconnectRewriteTheStoredAccountOnlyOnSuccess) {
  const auto connect = [&](SNSPlatformType platform, int32_t served) {
    Serve("Account", "connectSNS", served);
    std::optional<int32_t> result;
    LoginControl::ConnectSNS(platform, "mina@example.com", "social-token", [&](int32_t code) { result = code; });
    EXPECT_TRUE(RunUntil([&] { return result.has_value(); }));
    return result.value_or(0);
  };
  StoreGuest();
  // A refused binding hands the server's code to the caller and leaves the guest's platform and
  // credential in place.
  EXPECT_EQ(connect(SNSPlatformType::GOOGLE, -3104), -3104);
  EXPECT_EQ(LoginControl::SNSPlatform(), SNSPlatformType::NONE);
  EXPECT_EQ(credentials_->entries.at("675tgh"), kSecret);
  EXPECT_EQ(Last().params, R"([77,"tok-1",0,"social-token"])");
  // Apple keeps the stored code and credential.
  EXPECT_EQ(connect(SNSPlatformType::APPLE, 1000), 1000);
  EXPECT_EQ(LoginControl::SNSPlatform(), SNSPlatformType::APPLE);
  EXPECT_EQ(LoginControl::AccountCode(), "guest-77");
  EXPECT_EQ(credentials_->entries.at("675tgh"), kSecret);
  // Binding Google after Apple replaces the code and the credential that the Apple binding had
  // left alone.
  EXPECT_EQ(connect(SNSPlatformType::GOOGLE, 1000), 1000);
  EXPECT_EQ(LoginControl::SNSPlatform(), SNSPlatformType::GOOGLE);
  EXPECT_EQ(LoginControl::AccountCode(), "mina@example.com");
  EXPECT_EQ(credentials_->entries.at("675tgh"), "social-token");
  EXPECT_EQ(TrackingControl::CustomCohort(2), "Regular");

  const auto disconnect = [&] {
    std::optional<bool> result;
    LoginControl::DisconnectSNS([&](bool ok) { result = ok; });
    // Removing the binding takes two requests, so the wait also covers the client becoming idle.
    EXPECT_TRUE(RunUntil([&] { return result.has_value() && !client().isWork(); }));
    return result.value_or(false);
  };
  // The first answer already carries the new credentials, but they are stored only after the
  // second step succeeds. With the confirmation refused, the platform is still GOOGLE.
  Serve("Account", "disconnectSNSBegin", 1000, R"({"provider":0,"userID":"G-own","localPassword":"fresh-secret"})");
  Serve("Account", "disconnectSNSConfirm", -1000);
  EXPECT_FALSE(disconnect());
  EXPECT_EQ(LoginControl::SNSPlatform(), SNSPlatformType::GOOGLE);
  Serve("Account", "disconnectSNSConfirm", 1000);
  EXPECT_TRUE(disconnect());
  EXPECT_EQ(LoginControl::SNSPlatform(), SNSPlatformType::NONE);
  EXPECT_EQ(LoginControl::AccountCode(), "G-own");
  EXPECT_EQ(credentials_->entries.at("675tgh"), "fresh-secret");
  // The targeting value goes back from "Regular" to "Member" once the binding is removed.
  EXPECT_EQ(TrackingControl::CustomCohort(2), "Member");
  Serve("Account", "disconnectSNSBegin", -1000);
  EXPECT_FALSE(disconnect());
  // With the first step refused, the confirmation is not sent.
  EXPECT_EQ(Last().method, "disconnectSNSBegin");
}

TEST_F(LoginControlTest, LinkingSignsInFirstAndSendsNothingWhenTheSignInFails) {
  // Stays null when a "Game" object already exists, so that the end of the test destroys only an
  // object it made itself.
  engine::GameObject* made = engine::GameObject::Find("Game") ? nullptr : engine::GameObject::Create("Game");
  auto google = std::make_unique<engine::RecordingGoogleSignIn>();
  auto* service = google.get();
  engine::GoogleSignInService::Install(std::move(google));
  StoreGuest();
  std::optional<int32_t> result;
  const auto link = [&](SNSPlatformType platform, std::optional<engine::GoogleSignInAnswer::Status> answer) {
    result.reset();
    LoginControl::SignInAndConnectSNS(platform, [&](int32_t code) { result = code; });
    // No answer is given for Apple, whose sign-in has to fail by itself; for Google the newest
    // waiting callback is answered by hand.
    if (answer) {
      // A fatal assertion returns from this lambda only, not from the test, but it keeps back()
      // from being called on an empty list.
      ASSERT_FALSE(service->pending.empty());
      engine::GoogleSignInAnswer a;
      a.status = *answer;
      a.email = "mina@example.com";
      a.idToken = "google-token";
      service->pending.back()(a);
    }
    EXPECT_TRUE(RunUntil([&] { return result.has_value() && !client().isWork(); }));
  };
  link(SNSPlatformType::APPLE, std::nullopt);
  EXPECT_EQ(result, -3107);
  link(SNSPlatformType::GOOGLE, engine::GoogleSignInAnswer::Status::Cancelled);
  EXPECT_EQ(result, -3107);
  // Checked after both failed sign-ins and before connectSNS is served, so it covers the two
  // together.
  EXPECT_TRUE(posted_.empty());
  Serve("Account", "connectSNS", 1000);
  link(SNSPlatformType::GOOGLE, engine::GoogleSignInAnswer::Status::Success);
  EXPECT_EQ(result, 1000);
  // The token is the one the sign-in answered with, not the stored guest credential.
  EXPECT_EQ(Last().params, R"([77,"tok-1",0,"google-token"])");
  EXPECT_EQ(LoginControl::SNSPlatform(), SNSPlatformType::GOOGLE);
  EXPECT_EQ(LoginControl::AccountCode(), "mina@example.com");
  engine::GoogleSignInService::Install(nullptr);
  if (made) engine::Object::DestroyImmediate(made);
}

}  // namespace
}  // namespace gn
