#pragma once
// What the client's tests share: a test cipher key put into the setting the
// key source reads, a stand-in server on a loopback port, the engine on the
// manual clock with web requests polled each frame, a recorder of what the
// client posts, a fake transport for forced transport failures, and a
// recorder of every log record.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/cipher.h"
#include "client/cipher_simple.h"
#include "client/client.h"
#include "devserver/dev_server.h"
#include "foundation/coroutine_task_manager.h"
#include "engine/core/game_object.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/test_support.h"
#include "engine/engine.h"
#include "engine/log/logger.h"
#include "engine/net/web_request.h"

namespace gn::test {

inline const std::string& TestKey() {
  static const std::string key = "0123456789abcdef0123456789ABCDEF";
  return key;
}

// Puts the test key in force for both ciphers.
inline void UseTestKey() {
  setenv("GLINTNOVA_CIPHER_KEY", TestKey().c_str(), 1);
  Cipher::open();
  CipherSimple::open();
}

// One posted transfer as the transport saw it.
struct Posted {
  std::string url;
  std::vector<uint8_t> body;
  HeaderList headers;
  std::string BodyText() const { return std::string(body.begin(), body.end()); }
  std::string Header(const std::string& name) const {
    for (const auto& [n, v] : headers)
      if (n == name) return v;
    return {};
  }
};

// A transfer the test finishes by hand; it never completes inside Send.
class FakeTransfer final : public Transfer {
 public:
  FakeTransfer(std::vector<uint8_t> body, HeaderList headers) : body_(std::move(body)), headers_(std::move(headers)) {}
  void Send(int timeoutSeconds) override {
    sent_ = true;
    timeout_ = timeoutSeconds;
  }
  void Abort() override {
    if (!done_) Finish(false, true, 0, "Request aborted", {});
  }
  bool isDone() const override { return done_; }
  bool isNetworkError() const override { return networkError_; }
  bool isHttpError() const override { return httpError_; }
  std::string error() const override { return error_; }
  int64_t responseCode() const override { return status_; }
  const std::vector<uint8_t>& data() const override { return data_; }
  const std::vector<uint8_t>& uploadData() const override { return body_; }
  const HeaderList& requestHeaders() const override { return headers_; }

  void Finish(bool httpError, bool networkError, int64_t status, std::string error, std::string data) {
    done_ = true;
    httpError_ = httpError;
    networkError_ = networkError;
    status_ = status;
    error_ = std::move(error);
    data_.assign(data.begin(), data.end());
  }
  bool sent() const { return sent_; }
  int timeout() const { return timeout_; }

 private:
  std::vector<uint8_t> body_;
  HeaderList headers_;
  bool sent_ = false, done_ = false, httpError_ = false, networkError_ = false;
  int timeout_ = 0;
  int64_t status_ = 0;
  std::string error_;
  std::vector<uint8_t> data_;
};

class LogRecorder {
 public:
  LogRecorder() {
    id_ = engine::Logger::AddListener([this](const std::string& text, const std::string&, engine::LogType) {
      all_ += text;
      all_ += '\n';
    });
  }
  ~LogRecorder() { engine::Logger::RemoveListener(id_); }
  const std::string& all() const { return all_; }
  bool contains(const std::string& text) const { return all_.find(text) != std::string::npos; }

 private:
  engine::Logger::ListenerId id_ = 0;
  std::string all_;
};

// The client against a stand-in server started in-process on a free loopback
// port, with answers enciphered as a manifest with the cipher flag says.
class ClientTest : public ::testing::Test {
 protected:
  ClientTest() : server_(ServerConfig()) {}
  // A server of another configuration (master data, content).
  explicit ClientTest(devserver::DevServerConfig config) : server_(std::move(config)) {}

  static devserver::DevServerConfig ServerConfig(bool encryptAnswers = true) {
    devserver::DevServerConfig config;
    config.key = TestKey();
    config.encryptAnswers = encryptAnswers;
    config.passwordIterations = 1000;  // fast tests; the server's own default is slow on purpose
    return config;
  }

  void SetUp() override {
    engine::Folders::SetFolders(folder_.Path());
    engine::Preferences::DeleteAll();
    UseTestKey();
    // A frame steps the manual clock by 1 ms, so that answers arriving in real
    // time from the loopback server never meet a wait time on the manual clock.
    engine_ = std::make_unique<engine::ManualEngine>(1000);
    // The game's task host, as the start scene's entry object holds it.
    engine::GameObject::Create("Entry")->AddComponent<CoroutineTaskManager>();
    pollHook_ = engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { engine::WebRequest::PollAll(); }, -10);
    server_.Start();
    Client::ResetForTests();
    Client::SetEndpoint(server_.GameUrl());
    Client::SetIsDecrypted(true);
    // Every transfer is recorded; the fake transport replaces the real one
    // only in the tests that force a transport failure.
    Client::SetTransferFactory([this](const std::string& url, std::vector<uint8_t> body, const HeaderList& headers) {
      posted_.push_back({url, body, headers});
      if (useFake_) {
        auto fake = std::make_shared<FakeTransfer>(std::move(body), headers);
        fakes_.push_back(fake);
        return std::shared_ptr<Transfer>(fake);
      }
      return MakeWebTransfer(url, std::move(body), headers);
    });
  }

  void TearDown() override {
    Client::ResetForTests();
    engine::Engine::RemoveFrameHook(pollHook_);
    engine_.reset();
    server_.Stop();
    engine::Folders::UseDefaultFolders();
  }

  // Runs frames until the predicate holds (answers from the loopback server
  // arrive in real time, so each frame also yields a moment).
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 15000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return done();
  }

  Client& client() { return Client::instance(); }

  engine::devtest::TempFolder folder_;
  devserver::DevServer server_;
  std::unique_ptr<engine::ManualEngine> engine_;
  engine::Engine::HookId pollHook_ = 0;
  std::vector<Posted> posted_;
  bool useFake_ = false;
  std::vector<std::shared_ptr<FakeTransfer>> fakes_;
};

}  // namespace gn::test
