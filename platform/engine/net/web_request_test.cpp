#include "engine/net/web_request.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace engine {
namespace {

// A real HTTP server on a loopback port chosen at run time.
class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      std::string order;
      for (const auto& name : {"X-First", "X-Second", "X-Third"}) order += req.get_header_value(name) + ",";
      res.set_header("X-Order", order);
      res.set_content(req.body, "application/octet-stream");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2500));
      res.set_content("late", "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(200000, 'z'), "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() before the listen loop runs would leave it running for ever.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

void PollUntilDone(const std::shared_ptr<WebRequest>& request) {
  for (int i = 0; i < 2000 && !request->isDone(); ++i) {
    WebRequest::PollAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(request->isDone());
}

TEST(WebRequest, PostSendsBodyAndHeadersInOrder) {
  LoopbackServer server;
  std::vector<uint8_t> body = {'a', 0, 'b', 0xff};
  auto request = WebRequest::Post(server.Url("/echo"), body, "application/octet-stream");
  request->SetRequestHeader("X-First", "1");
  request->SetRequestHeader("X-Second", "2");
  request->SetRequestHeader("X-Third", "3");
  request->Send();
  EXPECT_FALSE(request->isDone()) << "a transfer never completes inside the call that started it";
  PollUntilDone(request);
  EXPECT_EQ(request->result(), WebRequest::Result::Success);
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->data(), body);
  EXPECT_EQ(request->GetResponseHeader("x-order"), "1,2,3,");
  EXPECT_FALSE(request->isNetworkError());
  EXPECT_FALSE(request->isHttpError());
}

TEST(WebRequest, ErrorsAreFlaggedByKind) {
  LoopbackServer server;
  auto missing = WebRequest::Get(server.Url("/missing"));
  missing->Send();
  PollUntilDone(missing);
  EXPECT_TRUE(missing->isHttpError());
  EXPECT_EQ(missing->responseCode(), 404);
  EXPECT_EQ(missing->text(), "not here");

  auto refused = WebRequest::Get("http://127.0.0.1:1/nothing");
  refused->Send();
  PollUntilDone(refused);
  EXPECT_TRUE(refused->isNetworkError());
  EXPECT_FALSE(refused->error().empty());

  auto slow = WebRequest::Get(server.Url("/slow"));
  slow->SetTimeout(1);
  slow->Send();
  PollUntilDone(slow);
  EXPECT_TRUE(slow->isNetworkError());
  EXPECT_TRUE(slow->isTimedOut());

  auto ftp = WebRequest::Get("ftp://127.0.0.1/file");
  ftp->Send();
  PollUntilDone(ftp);
  EXPECT_TRUE(ftp->isNetworkError()) << "only http, https and file addresses are fetched";
}

TEST(WebRequest, DownloadsToFileOnlyWhenComplete) {
  LoopbackServer server;
  auto dir = std::filesystem::temp_directory_path() / ("gn_web_" + std::to_string(::getpid()));
  auto target = dir / "sub" / "big.bin";
  auto request = WebRequest::Get(server.Url("/big"));
  request->SetDownloadFile(target.string());
  request->Send();
  PollUntilDone(request);
  EXPECT_EQ(request->result(), WebRequest::Result::Success);
  EXPECT_EQ(std::filesystem::file_size(target), 200000u);
  EXPECT_FALSE(std::filesystem::exists(target.string() + ".part"));

  auto missing = WebRequest::Get(server.Url("/missing"));
  auto notThere = dir / "missing.bin";
  missing->SetDownloadFile(notThere.string());
  missing->Send();
  PollUntilDone(missing);
  EXPECT_FALSE(std::filesystem::exists(notThere));
  EXPECT_FALSE(std::filesystem::exists(notThere.string() + ".part"));

  auto local = WebRequest::Get("file://" + target.string());
  local->Send();
  PollUntilDone(local);
  EXPECT_EQ(local->result(), WebRequest::Result::Success);
  EXPECT_EQ(local->data().size(), 200000u);
  std::filesystem::remove_all(dir);
}

TEST(WebRequest, DroppedOnAnotherThreadIsReleasedAtTheNextPoll) {
  LoopbackServer server;
  auto request = WebRequest::Get(server.Url("/slow"));
  request->Send();
  WebRequest::PollAll();
  EXPECT_EQ(WebRequest::ActiveCount(), 1);
  std::thread([r = std::move(request)]() mutable { r.reset(); }).join();
  EXPECT_EQ(WebRequest::ActiveCount(), 1) << "nothing is released off the main thread";
  WebRequest::PollAll();
  EXPECT_EQ(WebRequest::ActiveCount(), 0);
}

TEST(WebRequest, AbortCompletesAtOnce) {
  LoopbackServer server;
  auto request = WebRequest::Get(server.Url("/slow"));
  request->Send();
  request->Abort();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebRequest::Result::Aborted);
  EXPECT_EQ(WebRequest::ActiveCount(), 0);
}

}  // namespace
}  // namespace engine
