#pragma once
// What the command tests share: the client against the in-process stand-in
// server with a known user and token, the posted envelopes read back with the
// server's own decipherer, answers served from fixtures, and a walk over a
// command class's table that checks, for every row, the server class and
// method, the parameter array, the ignore-asset header, the queue position
// and the masked credential positions.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "client/command/account_tables.h"
#include "client/command/command_notice.h"
#include "client/command/i_command.h"
#include "client/invoke_listeners.h"
#include "client/test_support.h"
#include "devserver/wire_crypto.h"
#include "features/lobby/notice/server_notice_control.h"
#include "features/mission/event/collect_event_control.h"
#include "features/store/store_control.h"
#include "foundation/json/json.h"
#include "play/session/game_control.h"

namespace gn::test {

inline constexpr int64_t kUser = 77;
inline constexpr const char* kToken = "tok-1";

// One posted envelope, deciphered.
struct Envelope {
  std::string clazz;
  std::string method;
  std::string params;  // compact JSON text of the parameter array
  std::string assetIgnore;
};

// One row's case: the call with sample arguments (it answers the handle, or
// none for a step that returns nothing) and the parameter array it must send.
struct CommandCase {
  std::string row;
  std::function<Client::Handle()> call;
  std::string params;
  std::optional<bool> asset = std::nullopt;  // the header when the caller decides it
  bool front = false;                        // served before the waiting request
};

class CommandTest : public ClientTest {
 protected:
  using ClientTest::ClientTest;
  void SetUp() override {
    ClientTest::SetUp();
    InvokeListeners::ResetForTests();
    ResetStandIns();
    Client::SetUserObjectID(kUser);
    Client::SetAccessToken(kToken);
  }

  void TearDown() override {
    ClientTest::TearDown();
    InvokeListeners::ResetForTests();
    ResetStandIns();
  }

  static void ResetStandIns() {
    AccountTables::Close();
    GameControl::Close();
    GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::Game);  // the play's kind outlives a close
    GameControl::SetLeagueMode(GameControl::LEAGUE_TYPE::Weekly);
    CollectEventControl::Close();
    ServerNoticeControl::Close();
    StoreControl::Close();
    CommandNotices::SetOpener(nullptr);
    CommandNotices::SetRestart(nullptr);
  }

  Envelope Read(size_t index) const {
    Envelope e;
    if (index >= posted_.size()) {
      ADD_FAILURE() << "no post " << index;
      return e;
    }
    const Posted& p = posted_[index];
    auto plain = devserver::OpenBody(TestKey(), p.Header("X-GlintNova-AES-IV"), p.BodyText());
    if (!plain) {
      ADD_FAILURE() << "the post does not decipher";
      return e;
    }
    rapidjson::Document doc;
    doc.Parse(plain->c_str(), plain->size());
    e.clazz = doc["class"].GetString();
    e.method = doc["method"].GetString();
    Json::ToCompactText(doc["params"], e.params);
    e.assetIgnore = p.Header("X-GlintNova-Asset-Ignore");
    return e;
  }
  Envelope Last() const { return Read(posted_.size() - 1); }

  // Serves (clazz, method) with a fixed answer.
  void Serve(const std::string& clazz, const std::string& method, int32_t code, std::string result = "null",
             std::vector<devserver::Invocation> invoke = {}) {
    server_.Commands().Add(clazz, method, [code, result, invoke](const devserver::CommandCall&) {
      devserver::CommandAnswer a;
      a.code = code;
      a.resultJson = result;
      a.invoke = invoke;
      return a;
    });
  }

  // Hands every failure back to the request's callback, as the failure
  // router does for the codes the features handle.
  void RouteFailuresToCallers() {
    Client::registExceptionHandler([](const Client::Handle& h) {
      if (h->request.callback) h->request.callback(h);
    });
  }

  bool Idle() { return RunUntil([this] { return !client().isWork(); }); }

  // Walks a command class's table: every row has a case, and each case sends
  // what its row fixes. Each command is queued behind a waiting request
  // while the client is paused: a row for the back is sent second, a row for
  // the front (login renewing the token) first.
  void WalkTable(std::span<const CommandRow> table, const std::vector<CommandCase>& cases) {
    std::set<std::string> covered;
    for (const CommandCase& c : cases) covered.insert(c.row);
    for (const CommandRow& row : table) {
      EXPECT_TRUE(covered.count(std::string(row.name))) << "no case for " << row.name;
    }
    server_.Commands().Add("Test", "waiting", [](const devserver::CommandCall&) { return devserver::CommandAnswer{}; });

    for (const CommandCase& c : cases) {
      SCOPED_TRACE(c.row);
      const CommandRow& row = FindRow(table, c.row);
      const size_t before = posted_.size();
      client().pause(true);
      client().request(nullptr, false, "Test", "waiting", MakeParams());
      Client::Handle h = c.call();
      EXPECT_TRUE(InvokeListeners::IsRegistered()) << "the first command registers the pushed-invocation listeners";
      client().pause(false);
      ASSERT_TRUE(Idle());
      ASSERT_EQ(posted_.size(), before + 2);
      if (c.front) {
        EXPECT_EQ(row.queue, QueuePosition::FrontWhenRenewing);
      }
      const Envelope e = Read(c.front ? before : before + 1);
      EXPECT_EQ(Read(c.front ? before + 1 : before).method, "waiting");
      EXPECT_EQ(e.clazz, row.clazz);
      EXPECT_EQ(e.method, row.method);
      EXPECT_EQ(e.params, c.params);
      EXPECT_EQ(e.assetIgnore, c.asset.value_or(row.ignoreAsset) ? "true" : "false");
      if (!h) continue;
      EXPECT_EQ(h->request.credentialParams, row.CredentialPositions());
      // Every text at a credential position is masked in the log forms.
      rapidjson::Document params;
      params.Parse(e.params.c_str());
      const std::string logged = h->request.ToString();
      for (size_t i : row.CredentialPositions()) {
        ASSERT_LT(i, params.Size());
        const rapidjson::Value& value = params[static_cast<rapidjson::SizeType>(i)];
        if (!value.IsString()) continue;
        EXPECT_THAT(logged, ::testing::Not(::testing::HasSubstr(std::string("\"") + value.GetString() + "\"")));
      }
    }
  }
};

}  // namespace gn::test
