/*
 * Carries a scene controller from opening through its per-frame work to closing. Open wires the
 * events of both views to the virtual handlers before OnOpen runs, and Update then calls OnUpdate
 * and runs the two task lists. Changing state or closing takes the close tasks out of their list
 * before running them, so a close task may add tasks without disturbing the loop.
 */
#include "app/shell/scene.h"

#include <algorithm>
#include <utility>

#include "app/shell/main_view.h"
#include "app/shell/scene_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view.h"
#include "features/lobby/notice/server_notice_control.h"

namespace gn {

void Scene::Open(MainView* mainView, SceneView* sceneView) {
  MainViewComponent = mainView;
  if (mainView) {
    mainView->AddEvent(MainView::kEventBack, [this] { OnBack(); });
    mainView->AddEvent(MainView::kEventAppSuspend, [this] { OnAppSuspend(); });
    mainView->AddEvent(MainView::kEventAppResume, [this] { OnAppResume(); });
  }
  SceneViewComponent = sceneView;
  if (sceneView) {
    sceneView->BindEvent(SYSTEM_EVENT::Layout, [this] { OnLayout(); });
    sceneView->BindEvent(SYSTEM_EVENT::Back, [this] { OnBack(); });
    sceneView->BindEvent(SYSTEM_EVENT::AppSuspend, [this] { OnAppSuspend(); });
    sceneView->BindEvent(SYSTEM_EVENT::AppResume, [this] { OnAppResume(); });
  }
  OnOpen();
  OnLayout();
}

void Scene::Close() {
  ServerNoticeControl::StopServerNotice();
  SceneTaskList closing = std::move(stateCloseFunctor);
  stateFunctor.clear();
  stateCloseFunctor.clear();
  multipleTasks.clear();
  // Set before the close tasks run, so a RunList in progress further up the stack stops after its
  // current task.
  closed_ = true;
  for (const SceneTask& task : closing) task();
  OnClose();
  MainViewComponent.Reset();
  SceneViewComponent.Reset();
}

void Scene::Inactive() {
  if (SceneView* view = SceneViewComponent.get()) view->Inactive();
}

bool Scene::IsOpened() const { return static_cast<bool>(SceneViewComponent) || static_cast<bool>(MainViewComponent); }

void Scene::RefreshScene() {
  if (Scene* scene = SceneControl::SceneInstance()) scene->Refresh();
}

void Scene::Update() {
  OnUpdate();
  RunList(stateFunctor);
  RunList(multipleTasks);
}

void Scene::RunList(const SceneTaskList& list) {
  if (list.empty() || closed_) return;
  // Tasks may add or remove tasks while they run: with A and B listed, B still runs this time if A
  // removes it.
  scratch_.assign(list.begin(), list.end());
  for (size_t i = 0; i < scratch_.size() && !closed_; ++i) scratch_[i]();
}

void Scene::SetState(int32_t value) {
  state = value;
  LeaveState();
}

void Scene::LeaveState() {
  SceneTaskList closing = std::move(stateCloseFunctor);
  stateFunctor.clear();
  stateCloseFunctor.clear();
  for (const SceneTask& task : closing) task();
}

void Scene::SetStateOpenScene(SCENE_TYPE sceneType, std::function<void()> callback, std::function<void()> changing) {
  if (IsLocked()) {
    if (LoadingIndicator::IsOne()) LoadingIndicator::Complete();
    return;
  }
  state = -1;
  LeaveState();
  SceneControl::OpenScene(sceneType, std::move(callback), std::move(changing));
}

void Scene::RemoveLast(SceneTaskList& list, SceneTask task) {
  auto it = std::find(list.rbegin(), list.rend(), task);
  // base() of a reverse iterator points one past its element, so the extra step lands on the
  // element itself: in A, B, A index 2 is erased.
  if (it != list.rend()) list.erase(std::next(it).base());
}

}  // namespace gn
