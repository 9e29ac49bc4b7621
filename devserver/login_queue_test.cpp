// The stand-in login queue over real HTTP: tickets in order with their
// waits, leave, the names it knows and the refusing setting.
#include "devserver/login_queue.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>

#include "devserver/dev_server.h"

namespace gn::devserver {
namespace {

// The interval of 2500 ms is what the expected waits below are multiples of.
DevServerConfig QueueConfig(bool refuse) {
  DevServerConfig config;
  config.key = "0123456789abcdef0123456789ABCDEF";  // test key only
  config.passwordIterations = 1000;
  config.queueAdmissionMs = 2500;
  config.queueRefuse = refuse;
  return config;
}

// Enters three times on an empty queue, then takes the first ticket out, so two remain for the
// size check.
TEST(LoginQueue, TicketsWaitForThoseAheadAndLeaveGivesThePlaceBack) {
  DevServer server(QueueConfig(false));
  server.Start();
  httplib::Client http("127.0.0.1", server.port());
  int64_t firstId = 0;
  for (int i = 0; i < 3; ++i) {
    auto res = http.Post("/enter/LIVE", "{}", "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    rapidjson::Document t;
    t.Parse(res->body.c_str());
    ASSERT_TRUE(t.IsObject()) << res->body;
    EXPECT_EQ(t["count"].GetInt64(), i);
    // The loop index equals the tickets already waiting, so the waits run 0, 2500, 5000.
    EXPECT_EQ(t["wait_milliseconds"].GetInt64(), i * 2500);
    if (i == 0) firstId = t["id"].GetInt64();
  }
  // The three tickets went to LIVE, so a count that ignored the name would give 3 here.
  EXPECT_EQ(server.Queue().Size("DEV"), 0) << "each server name has its own queue";
  auto left = http.Post("/leave/LIVE", "{\"id\":" + std::to_string(firstId) + "}", "application/json");
  ASSERT_TRUE(left);
  EXPECT_EQ(left->status, 200);
  EXPECT_EQ(server.Queue().Size("LIVE"), 2);
  // The first leave deleted the row, so repeating it matches nothing and answers 404.
  EXPECT_EQ(http.Post("/leave/LIVE", "{\"id\":" + std::to_string(firstId) + "}", "application/json")->status, 404);
  EXPECT_EQ(http.Post("/leave/LIVE", "not json", "application/json")->status, 400);
  // PROD fits the route's capital-letter pattern, so this 404 comes from the handler's name check.
  EXPECT_EQ(http.Post("/enter/PROD", "{}", "application/json")->status, 404);
  server.Stop();
}

TEST(LoginQueue, TheRefusingSettingAnswers503AndKeepsNoTicket) {
  DevServer server(QueueConfig(true));
  server.Start();
  httplib::Client http("127.0.0.1", server.port());
  auto res = http.Post("/enter/DEV", "{}", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 503);
  // The refusal returns before a ticket is inserted, which the status alone would not show.
  EXPECT_EQ(server.Queue().Size("DEV"), 0);
  server.Stop();
}

}  // namespace
}  // namespace gn::devserver
