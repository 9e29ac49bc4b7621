#pragma once
// Helpers of the shell's tests: the game booted on the manual engine in a
// fresh data folder with a test cipher key and the real native libraries
// (the audio engine on the null device), scene switches run to their end,
// controllers that record their handlers, and a recorder of the core's step
// names.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <functional>
#include <thread>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/game_registration.h"
#include "app/shell/network_control.h"
#include "app/shell/restart.h"
#include "app/shell/scene.h"
#include "app/shell/scene_control.h"
#include "app/shell/shell_hooks.h"
#include "app/shell/system_control.h"
#include "app/shell/system_popups.h"
#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "client/invoke_listeners.h"
#include "client/test_support.h"
#include "devserver/dev_server.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/test_support.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/native/native_glue.h"
#include "engine/net/web_request.h"
#include "features/account/login/social_sign_in_control.h"
#include "features/account/player/user_control.h"
#include "features/select_music/select_music_scene.h"
#include "features/store/store_assist.h"
#include "native/audio/bgm_player.h"

namespace gn::shelltest {

// The ciphers' key of the tests, put into the setting the key source reads.
inline constexpr const char* kTestCipherKey = "0123456789abcdef0123456789ABCDEF";

// A controller that writes "<label>.<handler>" into a journal.
template <class Base = Scene>
class Recording : public Base {
 public:
  Recording(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void OnOpen() override { Note("OnOpen"); }
  void OnClose() override { Note("OnClose"); }
  void OnUpdate() override {
    Note("OnUpdate");
    if (onUpdate) onUpdate();
  }
  void OnBack() override { Note("OnBack"); }
  void OnAppSuspend() override { Note("OnAppSuspend"); }
  void OnAppResume() override { Note("OnAppResume"); }
  std::function<void()> onUpdate;

 private:
  void Note(const char* what) { journal_->push_back(label_ + "." + what); }
  std::vector<std::string>* journal_;
  std::string label_;
};

// The journal entries with a given suffix, in order.
inline std::vector<std::string> Only(const std::vector<std::string>& journal, std::string_view suffix) {
  std::vector<std::string> out;
  for (auto& e : journal)
    if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(e);
  return out;
}

// The stand-in server of the shell's tests: the manifest, the server time and
// the game endpoint on a free loopback port, found by the game through
// GLINTNOVA_MANIFEST_URL.
class BootServer {
 public:
  BootServer() : server_(Config()) {
    test::UseTestKey();
    server_.Start();
    setenv("GLINTNOVA_MANIFEST_URL", (server_.BaseUrl() + "/manifest/").c_str(), 1);
  }
  ~BootServer() {
    unsetenv("GLINTNOVA_MANIFEST_URL");
    server_.Stop();
  }
  devserver::DevServer& server() { return server_; }

 private:
  static devserver::DevServerConfig Config() {
    devserver::DevServerConfig config;
    config.passwordIterations = 1000;  // fast tests
    config.key = test::TestKey();
    return config;
  }
  devserver::DevServer server_;
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Folders::SetFolders(folder_.Path());
    setenv("GLINTNOVA_CIPHER_KEY", kTestCipherKey, 1);
    // Headless: the audio engine's first device is the null one.
    engine::NativeGlueOptions glue;
    glue.nullAudioFirst = true;
    glue.dataFolder = engine::Folders::DataPath();
    glue.packageFolder = engine::Folders::BuiltInPath();
    engine::BindNativeLibraries(glue);
    Client::ResetForTests();
    // The client's reset drops the answers' listeners: they are registered
    // again with the first command.
    InvokeListeners::ResetForTests();
    TimeControl::Reset();
    engine_ = std::make_unique<engine::ManualEngine>();
    engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { engine::WebRequest::PollAll(); }, -10);
    // The host's input step at the start of every frame.
    engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { engine::Input::NewFrame(); }, -30);
    BgmPlayer::SetIsBluetoothSync(false);
    for (int32_t i = 0; i < kSceneTypeCount; ++i) factories_.push_back(shell_hooks::SceneFactory(static_cast<SCENE_TYPE>(i)));
    BootGame();
  }

  void TearDown() override {
    shell_hooks::SetStepObserver({});
    engine::Input::Reset();
    // The scene switcher is static: its controller goes now, while the
    // journal it writes to is alive, not in a later test.
    SceneControl::Close();
    engine_.reset();  // the entry object's destruction closes the core
    SystemPopups::CloseAll();
    Client::ResetForTests();
    InvokeListeners::ResetForTests();
    engine::Preferences::Close();
    SystemControl::SetForcedRestart(false);
    StoreAssist::SetViewingStore(false);
    UserControl::Close();
    LoadingIndicator::Complete();
    LoadingIndicator::CompleteTwo();
    for (int32_t i = 0; i < kSceneTypeCount; ++i) shell_hooks::SetSceneFactory(static_cast<SCENE_TYPE>(i), factories_[i]);
    engine::Folders::UseDefaultFolders();
    unsetenv("GLINTNOVA_CIPHER_KEY");
  }

  // Runs frames until the predicate holds; fails the test after `limit`.
  bool RunUntil(const std::function<bool()>& done, int limit = 200) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      engine_->RunFrames(1);
      engine::devtest::PaceFrame();  // answers of the loopback server arrive in real time
    }
    ADD_FAILURE() << "condition not reached in " << limit << " frames";
    return done();
  }

  // The scene is shown: its switch has completed.
  static bool Shown(SCENE_TYPE type) {
    return SceneControl::SceneId() == type && !SceneControl::IsSceneChanging() && !SceneControl::IsLoading() &&
           SceneControl::SceneObject() != nullptr;
  }

  // Boots to the end of the boot connection (the server clock is synchronised
  // then) in the entry scene, or in the title scene the entry scene opens.
  void Boot() {
    RunUntil([] { return NetworkControl::IsDone() && (Shown(SCENE_TYPE::Entry) || Shown(SCENE_TYPE::Title)); });
  }

  void Switch(SCENE_TYPE type) {
    SceneControl::OpenScene(type);
    RunUntil([type] { return Shown(type); });
  }

  // Every scene type's controller records into journal (labels are scene names).
  void RecordAll() {
    for (int32_t i = 1; i < kSceneTypeCount; ++i) {
      auto type = static_cast<SCENE_TYPE>(i);
      std::string label(SceneNameOf(type));
      if (type == SCENE_TYPE::SelectMusic || type == SCENE_TYPE::SelectMusicNova)
        shell_hooks::SetSceneFactory(type, [this, label] {
          return std::make_unique<Recording<SelectMusicScene>>(&journal, label);
        });
      else
        shell_hooks::SetSceneFactory(type, [this, label] { return std::make_unique<Recording<>>(&journal, label); });
    }
  }

  BootServer server_;
  std::unique_ptr<engine::ManualEngine> engine_;
  std::vector<std::string> journal;

 private:
  engine::devtest::TempFolder folder_;
  std::vector<SceneControl::FactoryFunc> factories_;
};

}  // namespace gn::shelltest
