/*
 * Drives the scene switcher through a booted shell and checks the result in the journal and
 * through the switcher's getters. Each test starts from the entry scene with an empty journal,
 * which then collects entries such as LobbyScene.OnOpen. Requests advance only as frames run, so a
 * test asks for a scene, runs frames until a condition holds and then compares. Objects on a
 * test's stack that were handed to a global service are taken out again before the test returns.
 */
#include "app/shell/scene_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "app/shell/main_view.h"
#include "app/shell/shell_test_support.h"
#include "app/shell/startup.h"
#include "app/shell/time_control.h"
#include "app/ui/fade.h"
#include "app/ui/kit/quarn_extension.h"
#include "app/ui/overlay_test_support.h"
#include "app/ui/toast.h"
#include "app/ui/kit/two_d_system.h"
#include "app/ui/view.h"
#include "app/ui/wait.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/clock.h"
#include "features/lobby/top_bar/top_view_control.h"
#include "foundation/broadcast_keys.h"
#include "services/webview/webview_manager.h"

namespace gn::shelltest {
namespace {

using Names = std::vector<std::string>;

class SceneControlTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    RecordAll();
    Boot();
    SceneControl::SetIsEnableBackButton(true);
    // The entries made while booting would break the exact journal comparisons in the tests.
    journal.clear();
  }
};

TEST_F(SceneControlTest, OnlyTheFirstRequestDuringALoadIsHeld) {
  SceneControl::OpenScene(SCENE_TYPE::Lobby);
  SceneControl::OpenScene(SCENE_TYPE::Inventory);
  SceneControl::OpenScene(SCENE_TYPE::Help);
  RunUntil([] { return Shown(SCENE_TYPE::Inventory); });
  // Gives the third request time to show up if it had been kept after all.
  engine_->RunFrames(20);
  EXPECT_EQ(Only(journal, ".OnOpen"), (Names{"LobbyScene.OnOpen", "InventoryScene.OnOpen"}));
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Inventory);
}

TEST_F(SceneControlTest, ASwitchPassesTheIntermediateSceneThenOpensCompletesAndUpdates) {
  // Leaves an unsaved change, so that the save between the two loads can be seen below.
  engine::Preferences::SetInt("k", 1);
  bool targetLoadedAtChanging = true;
  SceneControl::SetChangingListener([&] { journal.push_back("listener"); });
  SceneControl::SetCompleteListener([&] { journal.push_back("complete listener"); });
  SceneControl::OpenScene(
      SCENE_TYPE::Lobby, [&] { journal.push_back("callback"); },
      [&] {
        journal.push_back("changing");
        targetLoadedAtChanging = engine::GameObject::Find("LobbyScene") != nullptr;
      });
  EXPECT_EQ(SceneControl::SceneInstance(), nullptr);  // the old controller is gone at once
  RunUntil([] { return Shown(SCENE_TYPE::Lobby); });
  EXPECT_FALSE(targetLoadedAtChanging);
  EXPECT_FALSE(engine::Preferences::Store().HasUnsavedChanges());
  // OpenScene closes the entry controller at once, the two changing entries come between the
  // loads, and the last four entries all come from the single Update that finds the loaded lobby.
  EXPECT_EQ(journal, (Names{"EntryScene.OnClose", "changing", "listener", "LobbyScene.OnOpen", "callback",
                            "complete listener", "LobbyScene.OnUpdate"}));
}

TEST_F(SceneControlTest, ACompletionCallbackThatOpensASceneIsReplayedInTheSameFrame) {
  // The callback runs while the lobby's load still counts as running, so the request is held first
  // and replayed by the same Update.
  SceneControl::OpenScene(SCENE_TYPE::Lobby, [] { SceneControl::OpenScene(SCENE_TYPE::CardBook); });
  RunUntil([this] { return !Only(journal, "LobbyScene.OnOpen").empty(); });
  // The frame that completed the lobby also started the card book's switch.
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::CardBook);
  EXPECT_TRUE(SceneControl::IsLoading());
  EXPECT_FALSE(SceneControl::HasWaitScene());
  RunUntil([] { return Shown(SCENE_TYPE::CardBook); });
}

TEST_F(SceneControlTest, TheHelpSceneNeverStandsAsThePreviousScene) {
  Switch(SCENE_TYPE::Title);
  Switch(SCENE_TYPE::Lobby);
  EXPECT_EQ(SceneControl::PrevSceneId(), SCENE_TYPE::Title);
  Switch(SCENE_TYPE::Help);
  EXPECT_EQ(SceneControl::PrevSceneId(), SCENE_TYPE::Lobby);
  // prevSceneId becomes Help for a moment, is replaced by the stored Title, and the stored value
  // goes back to Lobby.
  Switch(SCENE_TYPE::Lobby);  // back from help
  EXPECT_EQ(SceneControl::PrevSceneId(), SCENE_TYPE::Title);
  EXPECT_EQ(SceneControl::HelpPrevSceneId(), SCENE_TYPE::Lobby);

  Switch(SCENE_TYPE::Help);
  Switch(SCENE_TYPE::Inventory);  // from help elsewhere
  // Title again, not Lobby: Help stored the scene before the one it was opened from.
  EXPECT_EQ(SceneControl::PrevSceneId(), SCENE_TYPE::Title);
}

TEST_F(SceneControlTest, SuspendDuringTheTargetLoadHoldsTheCompletionAndUpdates) {
  bool completed = false;
  // The changing callback runs just before the target starts loading.
  SceneControl::OpenScene(
      SCENE_TYPE::Lobby, [&] { completed = true; }, [] { SceneControl::AppSuspend(); });
  engine_->RunFrames(10);
  // OnOpen appears once although several frames pass while suspended, because a root that was
  // found is not searched for again.
  EXPECT_EQ(Only(journal, ".OnOpen"), (Names{"LobbyScene.OnOpen"}));
  EXPECT_FALSE(completed);
  EXPECT_TRUE(Only(journal, "LobbyScene.OnUpdate").empty());
  EXPECT_TRUE(SceneControl::IsSceneChanging());

  // Only marks the resume; the one frame after it sends OnAppResume, completes the switch and then
  // updates, in that order.
  SceneControl::AppResume();
  engine_->RunFrames(1);
  EXPECT_TRUE(completed);
  EXPECT_EQ(Only(journal, "LobbyScene.OnAppResume").size(), 1u);
  EXPECT_EQ(Only(journal, "LobbyScene.OnUpdate").size(), 1u);
  EXPECT_FALSE(SceneControl::IsSceneChanging());
}

TEST_F(SceneControlTest, UnusedResourcesAreNotReleasedOnEnteringThePlay) {
  // The switcher hands TimeControl's time to the release, so that time must be synced before two
  // stamps can be compared.
  RunUntil([] { return TimeControl::IsSynced(); });
  struct Row {
    SCENE_TYPE scene;
    bool released;
  };
  const Row rows[] = {{SCENE_TYPE::Lobby, true}, {SCENE_TYPE::Ingame, false}, {SCENE_TYPE::Result, true}};
  for (const Row& row : rows) {
    // Moves the clock on, so that a release leaves a stamp different from the one read before the
    // switch.
    engine::Clock::AdvanceSeconds(2);
    DateTime before = QuarnExtension::LastUnloadUnusedTime();
    Switch(row.scene);
    EXPECT_EQ(QuarnExtension::LastUnloadUnusedTime() != before, row.released) << SceneNameOf(row.scene);
  }
}

TEST_F(SceneControlTest, TheRootViewPicksTheCameras) {
  struct Row {
    SCENE_TYPE scene;
    bool twoD;
  };
  const Row rows[] = {{SCENE_TYPE::Lobby, true}, {SCENE_TYPE::Ingame, false}, {SCENE_TYPE::SelectMusic, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(SceneNameOf(row.scene));
    Switch(row.scene);
    engine::GameObject* root = SceneControl::SceneObject();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->GetComponentsInChildren<engine::Camera>().empty());  // the scene's own camera is gone
    EXPECT_EQ(_2DSystem::Camera()->enabled(), row.twoD);
    EXPECT_EQ(Startup::Instance()->MainUICamera->cachedCamera()->enabled(), !row.twoD);
    for (auto* canvas : root->GetComponentsInChildren<engine::Canvas>(true)) {
      EXPECT_EQ(canvas->renderMode(), engine::RenderMode::ScreenSpaceCamera);
      EXPECT_EQ(canvas->worldCamera(), _2DSystem::Camera().get());
      EXPECT_EQ(canvas->GetComponent<engine::CanvasScaler>()->screenMatchMode(), engine::ScreenMatchMode::Expand);
    }
    // Ingame is the only row without canvases, so in the other rows the loop above has really
    // checked some.
    EXPECT_EQ(root->GetComponentsInChildren<engine::Canvas>().empty(), row.scene == SCENE_TYPE::Ingame);
    EXPECT_EQ(root->GetComponent<MainView>() != nullptr, row.scene == SCENE_TYPE::Ingame);
    EXPECT_EQ(TopViewControl::Instance()->CurrentScene(), row.scene);
  }
}

TEST_F(SceneControlTest, TheDragThresholdFollowsTheMusicSelections) {
  // A start value that neither setting produces: it survives the move to Lobby, while entering a
  // music selection gives 5 and leaving the pair gives 20.
  engine::EventSystem::SetPixelDragThreshold(10);
  // Between two other scenes the threshold is left as it is.
  const std::pair<SCENE_TYPE, int32_t> rows[] = {{SCENE_TYPE::Lobby, 10},
                                                 {SCENE_TYPE::SelectMusic, 5},
                                                 {SCENE_TYPE::SelectMusicNova, 5},
                                                 {SCENE_TYPE::Result, 20}};
  for (auto [scene, threshold] : rows) {
    Switch(scene);
    EXPECT_EQ(engine::EventSystem::pixelDragThreshold(), threshold) << SceneNameOf(scene);
  }
}

// Keeps the broadcast values in order of arrival, so that a repeated notice is seen as well as a
// change.
class LockRecorder {
 public:
  void Notice(const bool& value) { notices.push_back(value); }
  std::vector<bool> notices;
};

TEST_F(SceneControlTest, HidingIsCountedAndAnnouncedOnTheSceneLockKey) {
  Switch(SCENE_TYPE::Lobby);
  SceneControl::SceneInstance()->Capabilities()["topView"] = "1";
  LockRecorder lock;
  IntBoolTunnel::Add(SceneControl::SCREEN_LOCK, BroadcastReceiver<bool>::Of<&LockRecorder::Notice>(&lock));
  engine::Transform* root = SceneControl::SceneObject()->transform();

  // The two calls bring the count to 2, so the first ShowScene leaves 1 and the scene stays
  // hidden; the second reaches 0 and shows it.
  SceneControl::HideScene();
  SceneControl::HideScene();
  EXPECT_TRUE(QuarnExtension::IsHideTransform(root));
  EXPECT_FALSE(TopViewControl::Instance()->IsTopViewShown());
  SceneControl::ShowScene();
  EXPECT_TRUE(SceneControl::IsHideScene());
  EXPECT_TRUE(QuarnExtension::IsHideTransform(root));
  SceneControl::ShowScene();
  EXPECT_FALSE(QuarnExtension::IsHideTransform(root));
  EXPECT_TRUE(TopViewControl::Instance()->IsTopViewShown());
  SceneControl::ShowScene();  // never below zero
  EXPECT_EQ(SceneControl::HideCount(), 0);
  // The second HideScene and the first ShowScene return before they notify anything; the last
  // ShowScene sends false again although the scene was already shown.
  EXPECT_EQ(lock.notices, (std::vector<bool>{true, false, false, false, false}));

  // A scene opened while hidden arrives hidden.
  SceneControl::HideScene();
  Switch(SCENE_TYPE::Inventory);
  EXPECT_TRUE(QuarnExtension::IsHideTransform(SceneControl::SceneObject()->transform()));
  // The receiver was made from the address of a local object, so it must not stay registered after
  // the test.
  IntBoolTunnel::Remove(SceneControl::SCREEN_LOCK, BroadcastReceiver<bool>::Of<&LockRecorder::Notice>(&lock));
}

// Replaces the web view with plain flags: Back only counts and Hide clears shown, so the
// switcher's choice between the two can be read from backs and shown.
class FakeWebview : public IWebviewRoot {
 public:
  bool IsShow() const override { return shown; }
  bool CanGoBack() const override { return history; }
  void Back() override { ++backs; }
  void Hide() override { shown = false; }
  void Show(std::string_view, std::function<void()>) override { shown = true; }
  bool shown = false;
  bool history = false;
  int backs = 0;
};

TEST_F(SceneControlTest, TheBackKeyGoesToTheWebViewOrTheSceneUnlessSomethingCoversIt) {
  Switch(SCENE_TYPE::Lobby);
  FakeWebview web;
  WebviewManager::SetRoot(&web);
  struct Row {
    const char* name;
    std::function<void(bool)> cover;
    bool sceneBack;
  };
  const Row rows[] = {
      {"nothing covers", [](bool) {}, true},
      {"back key off", [](bool on) { SceneControl::SetIsEnableBackButton(!on); }, false},
      {"tutorial lock", [](bool on) { SceneControl::SetIsTutorialBackbuttonLock(on); }, false},
      {"wait", [](bool on) { ui_test::CoverWithWait(on); }, false},
      {"fade", [](bool on) { Fade::SetActive(on); }, false},
      {"toast", [](bool on) { ui_test::CoverWithToast(on); }, false},
      {"loading indicator", [](bool on) { on ? LoadingIndicator::Active() : LoadingIndicator::Complete(); }, false},
      {"web page with history", [&web](bool on) { web.shown = web.history = on; }, false},
  };
  // The cover is taken off again right after the key press, so each row is tested alone.
  for (const Row& row : rows) {
    journal.clear();
    row.cover(true);
    SceneControl::Back();
    row.cover(false);
    EXPECT_EQ(Only(journal, ".OnBack").size(), row.sceneBack ? 1u : 0u) << row.name;
  }
  // Only the row with history reaches the page's Back; in the other rows the page is not shown.
  EXPECT_EQ(web.backs, 1);
  web.shown = true;  // without history the page is hidden
  SceneControl::Back();
  EXPECT_FALSE(web.shown);
  EXPECT_EQ(web.backs, 1);
  // web ends with this test, so the manager has to let go of it first.
  WebviewManager::SetRoot(nullptr);
}

TEST_F(SceneControlTest, GenerationAdvancesOnEveryRequestAndClose) {
  int32_t g = SceneControl::Generation();
  SceneControl::OpenScene(SCENE_TYPE::Lobby);
  SceneControl::OpenScene(SCENE_TYPE::Inventory);  // held
  SceneControl::OpenScene(SCENE_TYPE::Help);       // dropped
  // The count goes up before OpenScene decides to start, hold or drop the request, so all three
  // calls show.
  EXPECT_EQ(SceneControl::Generation(), g + 3);
  SceneControl::Close();
  // Closing a closed switcher returns early, but only after counting, so the two calls add 2 to
  // the earlier 3.
  SceneControl::Close();
  EXPECT_EQ(SceneControl::Generation(), g + 5);
}

// A soft restart while a load runs and a request is held: the restarted game
// still reaches its entry scene and switches on from there.
TEST_F(SceneControlTest, ARestartDuringALoadDropsTheHeldRequest) {
  SceneControl::OpenScene(SCENE_TYPE::Lobby);
  SceneControl::OpenScene(SCENE_TYPE::Inventory);
  ASSERT_TRUE(SceneControl::HasWaitScene());
  SystemControl::Reset();
  RunUntil([] { return !Restart::IsRestarting(); });
  EXPECT_FALSE(SceneControl::HasWaitScene());
  // A request left in the slot would make OpenScene drop the one for the entry scene, which would
  // then not be reached.
  RunUntil([] { return Shown(SCENE_TYPE::Entry); });
  Switch(SCENE_TYPE::Lobby);
  EXPECT_EQ(SceneControl::SceneId(), SCENE_TYPE::Lobby);
}

// A global counter, because this form of SceneTask::Of takes a plain function as template argument
// and the task carries no object.
int lobbyTaskRuns = 0;
void CountLobbyTask() { ++lobbyTaskRuns; }

// A controller that leaves for another scene from its own update is closed
// at once: the rest of its tasks for that frame do not run.
TEST_F(SceneControlTest, AControllerThatLeavesFromItsUpdateRunsNoMoreTasks) {
  shell_hooks::SetSceneFactory(SCENE_TYPE::Lobby, [this] {
    auto scene = std::make_unique<Recording<>>(&journal, "Lobby");
    // Raw pointer taken before ownership moves to the switcher. It stays valid while onUpdate
    // leaves the scene, since a dropped controller is kept until the next Update.
    Recording<>* self = scene.get();
    scene->onUpdate = [self] { self->SetStateOpenScene(SCENE_TYPE::Inventory); };
    scene->AddStateTask(SceneTask::Of<&CountLobbyTask>());
    return scene;
  });
  lobbyTaskRuns = 0;
  SceneControl::OpenScene(SCENE_TYPE::Lobby);
  RunUntil([] { return Shown(SCENE_TYPE::Inventory); });
  // SetStateOpenScene closed the controller from inside OnUpdate: the state list was emptied and
  // closed_ set, so RunList had nothing left to run.
  EXPECT_EQ(lobbyTaskRuns, 0);
  EXPECT_EQ(Only(journal, "Lobby.OnUpdate").size(), 1u);
  EXPECT_EQ(Only(journal, "Lobby.OnClose").size(), 1u);
}

TEST_F(SceneControlTest, ASceneWithoutItsRootStillCompletes) {
  // The loaded scene holds only an object of another name, so the search for its root finds
  // nothing and no controller is made.
  engine::SceneManager::RegisterScene("TitleScene", [](engine::Scene) { engine::GameObject::Create("Other"); });
  bool completed = false;
  SceneControl::OpenScene(SCENE_TYPE::Title, [&] { completed = true; });
  RunUntil([&] { return completed; });
  EXPECT_EQ(SceneControl::SceneInstance(), nullptr);
  EXPECT_FALSE(SceneControl::IsSceneChanging());
  Switch(SCENE_TYPE::Lobby);
}

}  // namespace
}  // namespace gn::shelltest
