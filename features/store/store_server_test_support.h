/*
 * SetUp resets the client, points it at the server, creates two server players, gives the client
 * the first one's id and token, and opens the tables before the controls. TearDown closes
 * StoreControl first, then the other controls and the tables, and resets the shared static state.
 * Asynchronous store calls go through RunBuy and RunCode, which pump engine frames in Await until
 * the callback comes. Balances sets the figures of both sides, and Server and Purchases read the
 * server's database directly, so a test can compare it with the client.
 */
#pragma once
// The store's tests against the stand-in server on loopback: a player with
// the same balances on both sides, the sample store tables opened, and the
// store state open.

#include <gtest/gtest.h>

#include "content/tool/content_builder.h"
#include "features/store/store_control.h"
#include <rapidjson/document.h>
#include <rapidjson/writer.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "client/client.h"
#include "client/invoke_listeners.h"
#include "client/command/store.h"
#include "data/asset/asset_test_support.h"
#include "devserver/dev_server.h"
#include "devserver/master_data.h"
#include "devserver/player_state.h"
#include "devserver/wallet.h"
#include "features/account/player/user_control.h"
#include "features/account/player/user_control_test_support.h"
#include "features/card_book/card_book_control.h"
#include "features/card_book/point_reward_control.h"
#include "features/store/catalogue/catalogue_test_support.h"

namespace gn::storetest {

inline const std::string kMaster = content::DefaultSourceFolder();

// A sample table as the game reads it: relative days resolved.
inline std::string SampleRows(const std::string& file) {
  std::stringstream text;
  text << content::ReadSampleFile("data/" + file);
  rapidjson::Document doc;
  doc.Parse(text.str().c_str());
  // A sample file holds either an object with a "rows" member or the bare rows. The reference lets
  // the days be changed in place, and writing rows alone drops the wrapper.
  rapidjson::Value& rows = doc.IsObject() ? doc["rows"] : doc;
  devserver::ResolveRelativeDays(rows);
  rapidjson::StringBuffer out;
  rapidjson::Writer<rapidjson::StringBuffer> w(out);
  rows.Accept(w);
  return out.GetString();
}

class StoreServerTest : public assettest::LoaderTest {
 protected:
  StoreServerTest() { masterFolder_ = kMaster; }
  void SetUp() override {
    LoaderTest::SetUp();
    // The grade weights of the card packs the server draws.
    std::filesystem::create_directories(Remote() + "/master");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything later reads it. Each list adds up to 100, as 60+30+9+1+0 does for normal.
    std::ofstream(Remote() + "/master/card_pack_rewards.json")
        << R"({"normal":[60,30,9,1,0],"premium":[0,50,35,13,2],"material":[100,0,0,0,0]})";
    Client::ResetForTests();
    InvokeListeners::ResetForTests();  // registered again with the next command, as the client's reset dropped them
    Client::SetEndpoint(server_->GameUrl());
    Client::SetIsDecrypted(true);
    // The store's codes reach the callers, as the shell's routing passes them on.
    Client::registExceptionHandler([](const Client::Handle& h) {
      if (h->request.callback) h->request.callback(h);
    });
    player_ = server_->State().CreatePlayer();
    other_ = server_->State().CreatePlayer();
    UserControl::Open(test::PlayerInDisplayLanguage());
    // Both values belong to player_, the row whose wallet Balances writes and Server reads.
    Client::SetUserObjectID(player_.objectId);
    Client::SetAccessToken(player_.accessToken);
    TimeControl::SetServerTime(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count());
    TimeControl::Update();
    // A failed ASSERT leaves SetUp here; GoogleTest then skips the test body but still runs
    // TearDown.
    ASSERT_TRUE(storetest::OpenTable<RecommendStoreData>("RecommendStoreData", SampleRows("RecommendStoreData.json")));
    ASSERT_TRUE(storetest::OpenTable<SpecialStoreData>("SpecialStoreData", SampleRows("dcs.json")));
    ASSERT_TRUE(storetest::OpenTable<CardStoreData>("CardStoreData", SampleRows("CardStoreData.json")));
    ASSERT_TRUE(storetest::OpenTable<CardInvenExpandStoreData>("CardInvenExpandStoreData",
                                                               SampleRows("CardInvenExpandStoreData.json")));
    RecommendStoreControl::Open();
    SpecialStoreControl::Open();
    CardStoreControl::Open();
    CardInvenExpandStoreControl::Open();
    StoreControl::Open();
  }
  void TearDown() override {
    StoreControl::Close();
    StoreControl::SetLastCallTime(DateTime());  // a pushed fetch time must not reach the next test
    RecommendStoreControl::Close();
    SpecialStoreControl::Close();
    CardStoreControl::Close();
    CardInvenExpandStoreControl::Close();
    Storage<int16_t, RecommendStoreData>::Close();
    Storage<int16_t, SpecialStoreData>::Close();
    Storage<int16_t, CardStoreData>::Close();
    Storage<int16_t, CardInvenExpandStoreData>::Close();
    CardBookControl::Close();
    UserControl::Close();
    Client::ResetForTests();
    TimeControl::Reset();
    LoaderTest::TearDown();
  }

  // Hands start a completion callback, then runs frames until it is called; a start that completes
  // at once runs none. The limit of 5000 frames with 200 microseconds of sleep comes to at least
  // one second. A timeout fails the test but returns from Await alone, so RunBuy and RunCode then
  // go on and return their initial code 0.
  template <class Start>
  void Await(Start start) {
    bool finished = false;
    start([&finished] { finished = true; });
    for (int frame = 0; frame < 5000 && !finished; ++frame) {
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(finished);
  }
  // Runs a buy to its callback; its code.
  int32_t RunBuy(const std::function<void(StoreControl::BuyCallback)>& buy) {
    int32_t code = 0;
    Await([&](auto done) {
      // done is copied because the lambda's parameter ends when the lambda returns, which can be
      // before the answer arrives.
      buy([&, done](int32_t c, std::optional<StoreControl::ProvideList>) {
        code = c;
        done();
      });
    });
    return code;
  }
  int32_t RunCode(const std::function<void(StoreControl::CodeCallback)>& call) {
    int32_t code = 0;
    Await([&](auto done) {
      call([&, done](int32_t c) {
        code = c;
        done();
      });
    });
    return code;
  }
  // The same balances on both sides.
  void Balances(int32_t freeDiamond, int32_t diamond, int32_t freeRhythm, int32_t rhythm, int32_t coin) {
    UserControl::SetFreeDiamond(freeDiamond);
    UserControl::SetPaidDiamond(diamond);
    UserControl::SetFreeRhythmPoint(freeRhythm);
    UserControl::SetPaidRhythmPoint(rhythm);
    UserControl::SetPaidVintreCoin(coin);
    // Written straight to the server's database, with no request. Paid diamonds go under the plain
    // kind "diamond", and headphones are set on this side only.
    devserver::Wallet w(server_->State().db());
    w.Set(player_.objectId, "freeDiamond", freeDiamond);
    w.Set(player_.objectId, "diamond", diamond);
    w.Set(player_.objectId, "freeRhythmPoint", freeRhythm);
    w.Set(player_.objectId, "rhythmPoint", rhythm);
    w.Set(player_.objectId, "vintreCoin", coin);
    w.Set(player_.objectId, "headphone", 0);
  }
  int64_t Server(const char* kind) { return devserver::Wallet(server_->State().db()).Get(player_.objectId, kind); }
  int64_t Purchases() {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(server_->State().db(), "SELECT COUNT(*) FROM store_purchase", -1, &s, nullptr);
    // The count covers the purchases of all players. If the prepare fails, s stays null, the step
    // gives no row and n is 0.
    const int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
    sqlite3_finalize(s);
    return n;
  }

  devserver::PlayerRow player_, other_;
};

}  // namespace gn::storetest
