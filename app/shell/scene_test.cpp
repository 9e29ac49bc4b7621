/*
 * Drives a Scene subclass whose callbacks and tasks append names to a journal, so that comparing
 * one list shows both what ran and in which order. The tests set a state, register tasks and call
 * Update() once for each frame they want. Some tasks change the state or add further tasks while
 * they run, which pins down when such changes take effect. The last two tests create a
 * ManualEngine before the scene, because they go through the loading indicator, scene control or
 * game objects.
 */
#include "app/shell/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/main_view.h"
#include "app/shell/scene_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view.h"
#include "engine/core/game_object.h"
#include "engine/engine.h"

namespace gn {
namespace {

using Names = std::vector<std::string>;

// Both values differ from 0, the state of a fresh scene, so entering either one is a real change.
// State() hands back the plain number, hence the comparisons with 1 and 2.
enum class STATE : int32_t { A = 1, B = 2 };

// A controller whose tasks write into a journal.
class StateScene : public Scene {
 public:
  void OnOpen() override { journal.push_back("OnOpen"); }
  void OnLayout() override { journal.push_back("OnLayout"); }
  void OnClose() override { journal.push_back("OnClose"); }
  void OnUpdate() override { journal.push_back("OnUpdate"); }
  void OnBack() override { journal.push_back("OnBack"); }
  void OnAppSuspend() override { journal.push_back("OnAppSuspend"); }
  void OnAppResume() override { journal.push_back("OnAppResume"); }
  // Reads a field, so a test can lock and unlock the same scene half-way through.
  bool IsLocked() const override { return locked; }

  void TaskA() { journal.push_back("A"); }
  void TaskA2() { journal.push_back("A2"); }
  void TaskB() { journal.push_back("B"); }
  // Adds B's task while the old state is being closed; whether B runs later tells which state's
  // list received it.
  void CloseA() {
    journal.push_back("closeA");
    AddStateTask(SceneTask::Of<&StateScene::TaskB>(this));
  }
  // Enters state B from inside a state task and adds B's task.
  void GoToB() {
    journal.push_back("goToB");
    SetState(STATE::B);
    AddStateTask(SceneTask::Of<&StateScene::TaskB>(this));
  }
  void Multi() { journal.push_back("multi"); }
  // Registers an independent task from inside a state task, to show whether it still runs in the
  // same frame.
  void AddMulti() {
    journal.push_back("addMulti");
    AddMultipleTask(SceneTask::Of<&StateScene::Multi>(this));
  }

  Names journal;
  bool locked = false;
};

// A is missing from the second frame because leaving its state dropped it, while closeA stands
// before that frame's OnUpdate. Entering 7 does not repeat closeA, so a close task is used up by
// the change that runs it.
TEST(SceneTest, LeavingAStateRunsItsCloseTasksOnceIntoTheNewState) {
  StateScene scene;
  EXPECT_EQ(scene.State(), 0);
  scene.SetState(STATE::A);
  scene.AddStateTask(SceneTask::Of<&StateScene::TaskA>(&scene));
  scene.AddStateCloseEvent(SceneTask::Of<&StateScene::CloseA>(&scene));
  scene.Update();
  scene.SetState(STATE::B);
  EXPECT_EQ(scene.State(), 2);
  scene.Update();
  // A state need not be an enumerator: a plain number is accepted too.
  scene.SetState(7);
  scene.Update();
  // The close task added B's task to state B; entering 7 dropped it.
  EXPECT_EQ(scene.journal, (Names{"OnUpdate", "A", "closeA", "OnUpdate", "B", "OnUpdate"}));
}

// GoToB switches state while A's list is being run. TaskA, queued behind it, still runs in that
// frame, and TaskB waits for the second Update().
TEST(SceneTest, AStateChangeInsideATaskTakesEffectFromTheNextFrame) {
  StateScene scene;
  scene.SetState(STATE::A);
  scene.AddStateTask(SceneTask::Of<&StateScene::GoToB>(&scene));
  scene.AddStateTask(SceneTask::Of<&StateScene::TaskA>(&scene));
  scene.Update();
  scene.Update();
  EXPECT_EQ(scene.journal, (Names{"OnUpdate", "goToB", "A", "OnUpdate", "B"}));
  EXPECT_EQ(scene.State(), 2);
}

TEST(SceneTest, TasksKeepTheirOrderAndRemovingTakesTheLastOccurrence) {
  StateScene scene;
  auto a = SceneTask::Of<&StateScene::TaskA>(&scene);
  auto a2 = SceneTask::Of<&StateScene::TaskA2>(&scene);
  scene.AddStateTask(a);
  scene.AddStateTask(a2);
  scene.AddStateTask(a);
  // The list A, A2, A becomes A, A2. Taking the first occurrence instead would leave A2, A, which
  // the journal would show.
  scene.RemoveStateTask(a);
  scene.RemoveStateTask(SceneTask::Of<&StateScene::TaskB>(&scene));  // absent: nothing
  scene.Update();
  EXPECT_EQ(scene.journal, (Names{"OnUpdate", "A", "A2"}));

  StateScene other;  // the same method on another object is another task
  scene.RemoveStateTask(SceneTask::Of<&StateScene::TaskA>(&other));
  // Replaces the whole list with this one task: A, A2 becomes A2, so TaskA is gone from the next
  // frame.
  scene.ResetStateTask(a2);
  scene.journal.clear();
  scene.Update();
  EXPECT_EQ(scene.journal, (Names{"OnUpdate", "A2"}));
}

// In the first frame multi follows addMulti, so independent tasks run after the state tasks and
// include those just added. In the second, addMulti is gone with its state but multi runs again.
TEST(SceneTest, IndependentTasksSurviveStateChangesAndSeeChangesOfTheSameFrame) {
  StateScene scene;
  scene.AddStateTask(SceneTask::Of<&StateScene::AddMulti>(&scene));
  scene.Update();
  scene.SetState(STATE::A);
  scene.Update();
  EXPECT_EQ(scene.journal, (Names{"OnUpdate", "addMulti", "multi", "OnUpdate", "multi"}));
}

// CloseA adds TaskB during the closing itself, yet the later Update() journals only OnUpdate. The
// lists must therefore be emptied after the close tasks have run, not before. The state number
// stays at 1.
TEST(SceneTest, CloseRunsTheCloseTasksBeforeOnCloseAndDropsEveryList) {
  StateScene scene;
  scene.SetState(STATE::A);
  scene.AddStateTask(SceneTask::Of<&StateScene::TaskA>(&scene));
  scene.AddStateCloseEvent(SceneTask::Of<&StateScene::CloseA>(&scene));
  scene.AddMultipleTask(SceneTask::Of<&StateScene::Multi>(&scene));
  scene.Close();
  EXPECT_EQ(scene.State(), 1);
  scene.Update();
  EXPECT_EQ(scene.journal, (Names{"closeA", "OnClose", "OnUpdate"}));
}

TEST(SceneTest, ALockedSceneOpensNothingAndEndsTheFirstLoadingChannel) {
  engine::ManualEngine engine;
  StateScene scene;
  scene.locked = true;
  scene.SetState(STATE::A);
  scene.AddStateCloseEvent(SceneTask::Of<&StateScene::CloseA>(&scene));
  LoadingIndicator::Active();
  // Taken as a baseline, so the test checks the change in the count and not its absolute value.
  int32_t generation = SceneControl::Generation();
  scene.SetStateOpenScene(SCENE_TYPE::Lobby);
  EXPECT_EQ(SceneControl::Generation(), generation);
  EXPECT_EQ(scene.State(), 1);
  EXPECT_FALSE(LoadingIndicator::IsOne());
  EXPECT_TRUE(scene.journal.empty());

  // The same call on the unlocked scene raises the generation by one, runs the close task that the
  // locked call left in place, and leaves the state at -1.
  scene.locked = false;
  scene.SetStateOpenScene(SCENE_TYPE::Lobby);
  EXPECT_EQ(SceneControl::Generation(), generation + 1);
  EXPECT_EQ(scene.State(), -1);
  EXPECT_EQ(scene.journal, (Names{"closeA"}));
  SceneControl::Close();
}

// The expected journal has nine entries: OnOpen and OnLayout from Open() itself, three from the
// main view's keys and four from the scene view's.
TEST(SceneTest, OpenBindsBothRootViewsEventTables) {
  engine::ManualEngine engine;
  auto* root = engine::GameObject::Create("Root");
  auto* mainView = root->AddComponent<MainView>();
  auto* sceneView = root->AddComponent<SceneView>();
  StateScene scene;
  scene.Open(mainView, sceneView);
  EXPECT_TRUE(scene.IsOpened());
  for (int32_t key : {MainView::kEventBack, MainView::kEventAppSuspend, MainView::kEventAppResume})
    EXPECT_TRUE(mainView->RaiseEvent(key));
  for (auto key : {SYSTEM_EVENT::Layout, SYSTEM_EVENT::Back, SYSTEM_EVENT::AppSuspend, SYSTEM_EVENT::AppResume})
    EXPECT_TRUE(sceneView->RaiseEvent(key));
  EXPECT_EQ(scene.journal, (Names{"OnOpen", "OnLayout", "OnBack", "OnAppSuspend", "OnAppResume", "OnLayout",
                                  "OnBack", "OnAppSuspend", "OnAppResume"}));
  // Open() has already bound this key, and a key takes one handler: a second binding throws.
  EXPECT_THROW(sceneView->BindEvent(SYSTEM_EVENT::Back, [] {}), std::logic_error);
  scene.Close();
  EXPECT_FALSE(scene.IsOpened());
}

}  // namespace
}  // namespace gn
