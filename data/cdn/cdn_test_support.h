/*
 * Gives the CDN tests a fixture that runs a local server and a hand-stepped engine together. SetUp
 * points the data folder into a temporary one, starts the server and then hooks web polling and
 * the WWWFile update into each frame. A test places files with Serve or Keep, starts a transfer
 * and calls RunUntil, which steps the frames that move it on.
 */
#pragma once
// The CDN tests' world: a manual engine with the game's task host, web requests
// polled and WWWFile::Update called each frame, and the stand-in server's CDN
// serving a content folder on loopback.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "data/cdn/www_file.h"
#include "devserver/dev_server.h"
#include "engine/core/game_object.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "engine/engine.h"
#include "engine/net/web_request.h"
#include "foundation/coroutine_task_manager.h"

namespace gn::cdntest {

class CdnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Content(""));
    engine::Folders::SetFolders(folder_.File("data"));
    devserver::DevServerConfig config;
    config.key = "0123456789abcdef0123456789ABCDEF";  // test key only
    config.contentFolder = Content("");
    server_ = std::make_unique<devserver::DevServer>(config);
    server_->Start();
    // A frame steps the manual clock by 1 ms; answers arrive in real time.
    engine_ = std::make_unique<engine::ManualEngine>(1000);
    engine::GameObject::Create("Entry")->AddComponent<CoroutineTaskManager>();
    pollHook_ = engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { engine::WebRequest::PollAll(); }, -10);
    // The hook captures the fixture, so TearDown removes it before the fixture goes away. frame_
    // counts the frames in which it ran.
    updateHook_ = engine::Engine::AddFrameHook(engine::FramePhase::Early, [this] {
      ++frame_;
      WWWFile::Update();
    });
  }

  // WWWFile ends first, while the engine and server still exist; the hooks go before their engine,
  // and the server stops last. The folder setting is static, so it is put back for the tests that
  // follow.
  void TearDown() override {
    WWWFile::Terminate();
    engine::Engine::RemoveFrameHook(pollHook_);
    engine::Engine::RemoveFrameHook(updateHook_);
    engine_.reset();
    server_->Stop();
    engine::Folders::UseDefaultFolders();
  }

  std::string Content(const std::string& name) const { return folder_.File("content/" + name); }
  std::string Local(const std::string& name) const { return folder_.File("data/gn/" + name); }
  std::string Url(const std::string& name) const { return server_->CdnUrl() + name; }
  // Without a version no side file is written, and one left by an earlier call for the same name
  // stays in place.
  void Serve(const std::string& name, const std::string& body, const std::optional<std::string>& version = {}) {
    std::filesystem::create_directories(std::filesystem::path(Content(name)).parent_path());
    engine::devtest::WriteFile(Content(name), body);
    if (version) engine::devtest::WriteFile(Content(name + ".ver"), *version);
  }
  // Puts a file straight into the local data folder, as if it had been installed earlier, with no
  // request to the server.
  void Keep(const std::string& name, const std::string& body, const std::optional<std::string>& version = {}) {
    std::filesystem::create_directories(std::filesystem::path(Local(name)).parent_path());
    engine::devtest::WriteFile(Local(name), body);
    if (version) engine::devtest::WriteFile(Local(name + ".ver"), *version);
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
  static std::string Read(const std::string& path) { return engine::devtest::ReadFile(path); }
  // Missing data and a body of no bytes both give an empty string.
  static std::string BytesOf(const WWWFile::ResultPtr& r) {
    auto bytes = r->data()->Bytes();
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  }
  int Requests(const std::string& name) const { return server_->Content().RequestCount(name); }

  // Runs frames until the predicate holds; each frame also yields a moment to
  // the loopback server.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 20000) {
    // The predicate is tested before each frame, so one that already holds runs none. The default
    // limit lasts at least 20000 times 200 microseconds, 4 seconds.
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  bool RunUntilDone(const WWWFile::ResultPtr& r) {
    return RunUntil([&] { return r->data()->IsDone; });
  }

  // Declared first and therefore destroyed last, after the server and engine that use files inside
  // it.
  engine::devtest::TempFolder folder_;
  std::unique_ptr<devserver::DevServer> server_;
  std::unique_ptr<engine::ManualEngine> engine_;
  engine::Engine::HookId pollHook_ = 0, updateHook_ = 0;
  int frame_ = 0;
};

}  // namespace gn::cdntest
