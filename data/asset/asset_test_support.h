#pragma once
// The loader tests' world: a data folder of its own, the test cipher key, a
// manual engine with the game's task host, web requests polled and the CDN
// loader stepped each frame, and the stand-in server's CDN serving a "remote"
// content folder on loopback.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <map>
#include <vector>
#include <memory>
#include <string>

#include "client/cipher_simple.h"
#include "client/client.h"
#include "client/model/protocol_enums.h"
#include "data/asset/asset_control.h"
#include "data/asset/table_fetch.h"
#include "data/cdn/www_file.h"
#include "devserver/dev_server.h"
#include "engine/core/game_object.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "engine/engine.h"
#include "engine/net/web_request.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/io/gzip_compressor.h"

namespace gn::assettest {

inline constexpr const char* kTestKey = "0123456789abcdef0123456789ABCDEF";  // test key only
class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("GLINTNOVA_CIPHER_KEY", kTestKey, 1);
    engine::Folders::SetFolders(folder_.File("data"));
    std::filesystem::create_directories(Remote());
    CipherSimple::open();
    devserver::DevServerConfig config;
    config.passwordIterations = 1000;  // fast tests
    config.key = kTestKey;
    config.contentFolder = Remote();
    config.masterFolder = masterFolder_;
    server_ = std::make_unique<devserver::DevServer>(config);
    server_->Start();
    engine_ = std::make_unique<engine::ManualEngine>(1000);
    engine::GameObject::Create("Entry")->AddComponent<CoroutineTaskManager>();
    pollHook_ = engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { engine::WebRequest::PollAll(); }, -10);
    updateHook_ = engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { WWWFile::Update(); });
    AssetControl::OpenWithoutStartUp(false);
  }
  void TearDown() override {
    AssetControl::Close();
    Client::ResetForTests();  // no request of a start-up outlives its test
    AssetControl::SetTargetDevice(Channel::ANDROID);
    WWWFile::Terminate();
    engine::Engine::RemoveFrameHook(pollHook_);
    engine::Engine::RemoveFrameHook(updateHook_);
    engine_.reset();
    server_->Stop();
    CipherSimple::close();
    engine::Folders::UseDefaultFolders();
    unsetenv("GLINTNOVA_CIPHER_KEY");
  }

  std::string Remote() const { return folder_.File("remote"); }
  // The source tables the server reads (none by default); a test's
  // constructor may name a folder.
  std::string masterFolder_;
  std::string Base() const { return server_->CdnUrl(); }
  int Requests(const std::string& name) const { return server_->Content().RequestCount(name); }
  void Unserve(const std::string& name) { std::filesystem::remove(Remote() + "/" + name); }
  std::string Local(const std::string& name) const { return AssetControl::PATH_FOLDER_DATA() + name; }

  // A table file as the server writes it.
  static std::vector<uint8_t> TableFile(const std::string& json) {
    return GZipCompressor::Compress(CipherSimple::encrypt(json));
  }
  void Serve(const std::string& name, const std::vector<uint8_t>& bytes) {
    TableFiles::WriteAll(Remote() + "/" + name, bytes);
  }
  void Serve(const std::string& name, const std::string& json) { Serve(name, TableFile(json)); }

  // Lists tables in the given order: server key -> (remote file name, version).
  void List(const std::vector<std::pair<std::string, std::pair<std::string, int32_t>>>& tables) {
    auto bundle = std::make_shared<AssetContext>();
    bundle->version = 1;
    bundle->context["CdnAddress"] = {Base(), 0};
    for (auto& [key, file] : tables) bundle->context[key] = {Base() + file.first, file.second};
    AssetControl::SetBundle(bundle);
  }

  // Runs the table loading to its end; the number of frames it took.
  int LoadTables(int maxFrames = 20000) {
    auto signal = Ext::Async::CancellableSignal::Create();
    signal_ = signal;
    engine::TaskHandle task = AssetControl::StartOpenStorage(signal);
    int frames = 0;
    while (!task.isDone() && frames < maxFrames) {
      engine::Engine::RunFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));  // a moment for the loopback server
      ++frames;
    }
    EXPECT_TRUE(task.isDone());
    return frames;
  }

  engine::devtest::TempFolder folder_;
  std::unique_ptr<devserver::DevServer> server_;
  std::unique_ptr<engine::ManualEngine> engine_;
  engine::Engine::HookId pollHook_ = 0, updateHook_ = 0;
  std::shared_ptr<Ext::Async::CancellableSignal> signal_;
};

}  // namespace gn::assettest
