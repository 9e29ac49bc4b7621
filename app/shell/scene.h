#pragma once
// The base of the scene controllers. The scene switch makes one controller per
// shown scene, opens it with the scene's root view, updates it every frame,
// forwards the back key, suspend and resume, and closes it when it leaves.
//
// A controller runs a state machine: SetState enters a state (running the
// close tasks of the one it leaves); the state's per-frame tasks and close
// tasks are added after it. A second task list runs every frame whatever the
// state.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "app/shell/scene_type.h"
#include "engine/core/object.h"

namespace gn {

class MainView;
class SceneView;

// Event keys of a scene view's event table.
enum class SYSTEM_EVENT : int32_t { Layout = 1001, Back = 1011, AppSuspend = 1021, AppResume = 1022 };

// A task: a function without arguments, identified by the function together
// with the object it is bound to. Copying it allocates nothing.
class SceneTask {
 public:
  SceneTask() = default;
  template <auto Method, class T>
  static SceneTask Of(T* target) {
    SceneTask t;
    t.target_ = static_cast<void*>(target);
    t.call_ = &CallMember<T, Method>;
    return t;
  }
  template <auto Function>
  static SceneTask Of() {
    SceneTask t;
    t.call_ = &CallFree<Function>;
    return t;
  }
  explicit operator bool() const { return call_ != nullptr; }
  void operator()() const { call_(target_); }
  bool operator==(const SceneTask&) const = default;

 private:
  template <class T, auto Method>
  static void CallMember(void* target) {
    std::invoke(Method, static_cast<T*>(target));
  }
  template <auto Function>
  static void CallFree(void*) {
    std::invoke(Function);
  }
  void* target_ = nullptr;
  void (*call_)(void*) = nullptr;
};

// Keeps the order of adding; a task added twice runs twice; Remove takes out
// the last occurrence.
using SceneTaskList = std::vector<SceneTask>;

class Scene {
 public:
  Scene() = default;
  virtual ~Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  virtual bool IsLocked() const { return isLocked; }
  virtual void OnOpen() {}
  virtual void OnClose() {}
  virtual void OnLayout() {}
  virtual void OnUpdate() {}
  virtual void OnBack() {}
  virtual void OnAppSuspend() {}
  virtual void OnAppResume() {}
  virtual void Refresh() {}

  void Open(MainView* mainView, SceneView* sceneView);
  void Close();
  void Inactive();
  bool IsOpened() const;
  static void RefreshScene();

  void Update();
  void Layout() { OnLayout(); }
  void Back() { OnBack(); }
  void AppSuspend() { OnAppSuspend(); }
  void AppResume() { OnAppResume(); }

  int32_t State() const { return state; }
  void SetState(int32_t value);
  template <class E>
    requires std::is_enum_v<E>
  void SetState(E value) {
    SetState(static_cast<int32_t>(value));
  }

  void AddStateTask(SceneTask task) { stateFunctor.push_back(task); }
  void RemoveStateTask(SceneTask task) { RemoveLast(stateFunctor, task); }
  void ResetStateTask(SceneTask task) { stateFunctor.assign(1, task); }
  void ClearStateTask() { stateFunctor.clear(); }
  void AddStateCloseEvent(SceneTask task) { stateCloseFunctor.push_back(task); }
  void RemoveStateCloseEvent(SceneTask task) { RemoveLast(stateCloseFunctor, task); }
  void ResetStateCloseEvent(SceneTask task) { stateCloseFunctor.assign(1, task); }
  void ClearStateCloseEvent() { stateCloseFunctor.clear(); }
  void AddMultipleTask(SceneTask task) { multipleTasks.push_back(task); }
  void RemoveMultipleTask(SceneTask task) { RemoveLast(multipleTasks, task); }

  // Leaves the state and opens another scene, unless the scene is locked.
  void SetStateOpenScene(SCENE_TYPE sceneType, std::function<void()> callback = {},
                         std::function<void()> changing = {});

  std::map<std::string, std::string>& Capabilities() { return Capabilities_; }
  const std::map<std::string, std::string>& Capabilities() const { return Capabilities_; }

  engine::Ref<MainView> MainViewComponent;
  engine::Ref<SceneView> SceneViewComponent;

 protected:
  bool isLocked = false;

 private:
  static void RemoveLast(SceneTaskList& list, SceneTask task);
  // Drops the state's task lists and runs the close tasks taken before.
  void LeaveState();
  // Runs a list as it stands now, through a scratch copy kept for reuse.
  void RunList(const SceneTaskList& list);

  int32_t state = 0;
  bool closed_ = false;  // Close ran: the rest of a running list is skipped
  SceneTaskList stateFunctor;
  SceneTaskList stateCloseFunctor;
  SceneTaskList multipleTasks;
  SceneTaskList scratch_;
  std::map<std::string, std::string> Capabilities_;
};

}  // namespace gn
