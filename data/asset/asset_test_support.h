#pragma once
// The loader tests' world: a data folder of its own, the test cipher key, a
// manual engine with the game's task host, and a fetcher that serves table
// files from a "remote" folder by address, finishing at a later poll (as a
// transfer does), with failures on demand.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "client/cipher_simple.h"
#include "client/model/protocol_enums.h"
#include "data/asset/asset_control.h"
#include "data/asset/table_fetch.h"
#include "engine/core/game_object.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "engine/engine.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/io/gzip_compressor.h"

namespace gn::assettest {

inline constexpr const char* kTestKey = "0123456789abcdef0123456789ABCDEF";  // test key only
inline constexpr const char* kBase = "https://cdn.test/";

// Serves kBase + name from the remote folder.
class FakeFetcher {
 public:
  explicit FakeFetcher(std::string remote) : remote_(std::move(remote)) {}

  TableFetcher Fetcher() {
    return [this](const TableFetchRequest& r) { return std::unique_ptr<ITableFetch>(new Fetch(*this, r)); };
  }
  void FailUrl(const std::string& name) { failing_.insert(kBase + name); }
  int Requests(const std::string& name) const {
    auto it = requests_.find(kBase + name);
    return it == requests_.end() ? 0 : it->second;
  }
  int TotalRequests() const {
    int n = 0;
    for (auto& [url, count] : requests_) n += count;
    return n;
  }

 private:
  class Fetch final : public ITableFetch {
   public:
    Fetch(FakeFetcher& owner, TableFetchRequest r) : owner_(owner), r_(std::move(r)) {}
    void Poll() override {
      if (done_) return;
      if (++polls_ == 1) {
        if (TableFiles::IsCurrent(r_.filePath, r_.version)) {
          if (auto bytes = TableFiles::ReadAll(r_.filePath)) Finish(std::move(*bytes));
          return;
        }
        ++owner_.requests_[r_.url];
        return;
      }
      if (owner_.failing_.count(r_.url) != 0 || !r_.url.starts_with(kBase)) {
        done_ = true;
        error_ = "HTTP 404";
        return;
      }
      auto bytes = TableFiles::ReadAll(owner_.remote_ + "/" + r_.url.substr(std::string(kBase).size()));
      if (!bytes) {
        done_ = true;
        error_ = "HTTP 404";
        return;
      }
      TableFiles::WriteAll(r_.filePath, *bytes);
      TableFiles::WriteAll(r_.filePath + ".ver", std::vector<uint8_t>(r_.version.begin(), r_.version.end()));
      Finish(std::move(*bytes));
    }
    bool IsDone() const override { return done_; }
    bool IsSucceed() const override { return succeed_; }
    float Progress() const override { return done_ ? 1.0f : 0.5f; }
    TableBytes Bytes() const override { return bytes_; }
    const std::string& Error() const override { return error_; }

   private:
    void Finish(std::vector<uint8_t> bytes) {
      done_ = succeed_ = true;
      bytes_ = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    }
    FakeFetcher& owner_;
    TableFetchRequest r_;
    int polls_ = 0;
    bool done_ = false;
    bool succeed_ = false;
    std::string error_;
    TableBytes bytes_;
  };

  std::string remote_;
  std::set<std::string> failing_;
  std::map<std::string, int> requests_;
};

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("GLINTNOVA_CIPHER_KEY", kTestKey, 1);
    engine::Folders::SetFolders(folder_.File("data"));
    std::filesystem::create_directories(Remote());
    CipherSimple::open();
    engine_ = std::make_unique<engine::ManualEngine>(1000);
    engine::GameObject::Create("Entry")->AddComponent<CoroutineTaskManager>();
    AssetControl::Open(false);
    AssetControl::SetTableFetcher(fetcher_.Fetcher());
  }
  void TearDown() override {
    AssetControl::Close();
    AssetControl::SetTableFetcher({});
    AssetControl::SetTargetDevice(Channel::ANDROID);
    engine_.reset();
    CipherSimple::close();
    engine::Folders::UseDefaultFolders();
    unsetenv("GLINTNOVA_CIPHER_KEY");
  }

  std::string Remote() const { return folder_.File("remote"); }
  std::string Local(const std::string& name) const { return AssetControl::PATH_FOLDER_DATA() + name; }

  // A table file as the server writes it.
  static std::vector<uint8_t> TableFile(const std::string& json) {
    return GZipCompressor::Compress(CipherSimple::encrypt(json));
  }
  void Serve(const std::string& name, const std::vector<uint8_t>& bytes) {
    TableFiles::WriteAll(Remote() + "/" + name, bytes);
  }
  void Serve(const std::string& name, const std::string& json) { Serve(name, TableFile(json)); }

  // Lists tables: server key -> (remote file name, version).
  void List(const std::map<std::string, std::pair<std::string, int32_t>>& tables) {
    auto bundle = std::make_shared<AssetContext>();
    bundle->version = 1;
    bundle->context["CdnAddress"] = {kBase, 0};
    for (auto& [key, file] : tables) bundle->context[key] = {kBase + file.first, file.second};
    AssetControl::SetBundle(bundle);
  }

  // Runs the table loading to its end; the number of frames it took.
  int LoadTables(int maxFrames = 2000) {
    auto signal = Ext::Async::CancellableSignal::Create();
    signal_ = signal;
    engine::TaskHandle task = AssetControl::StartOpenStorage(signal);
    int frames = 0;
    while (!task.isDone() && frames < maxFrames) {
      engine::Engine::RunFrame();
      ++frames;
    }
    EXPECT_TRUE(task.isDone());
    return frames;
  }

  engine::devtest::TempFolder folder_;
  FakeFetcher fetcher_{folder_.File("remote")};
  std::unique_ptr<engine::ManualEngine> engine_;
  std::shared_ptr<Ext::Async::CancellableSignal> signal_;
};

}  // namespace gn::assettest
