#pragma once
// The scene switcher. A switch always passes the empty engine scene
// "NextScene": the old scene and its controller go, the housekeeping runs
// while nothing is shown (the changing callbacks, the preferences written,
// the unheld memory-cache entries released, the drag threshold), then the
// target scene loads in the background, its root object is found, its cameras
// fixed and its controller made by the factory of its type.
//
// A request made while a load runs is held (one at most) and replayed when
// that switch completes; further requests are dropped while a load runs or a
// held request waits. Closing the switcher drops a held request, so a soft
// restart in the middle of a load does not block every later switch.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "app/shell/scene.h"
#include "app/shell/scene_type.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace gn {

class SceneControl {
 public:
  using SCENE_TYPE = gn::SCENE_TYPE;
  using OnOpenComplete = std::function<void()>;
  using OnOpenChanging = std::function<void()>;
  using OnOpenCompleteListener = std::function<void()>;
  using OnOpenChangingListener = std::function<void()>;
  using FactoryFunc = std::function<std::unique_ptr<Scene>()>;

  struct WaitData {
    SCENE_TYPE SceneId = SCENE_TYPE::None;
    OnOpenComplete Callback;
    OnOpenChanging Changing;
  };

  static constexpr std::string_view CLASSNAME = "SceneControl";
  static constexpr int32_t SCREEN_LOCK = 7775;

  static void Open();
  static void Close();
  static void OpenScene(SCENE_TYPE sceneId, OnOpenComplete callback = {}, OnOpenChanging changing = {});
  static void OpenSceneWait(SCENE_TYPE sceneId, OnOpenComplete callback = {}, OnOpenChanging changing = {});
  static void Update();
  static void Back();

  // Counted hiding of the scene while full-screen popups cover it.
  static void HideScene();
  static void ShowScene();
  static bool IsHideScene();

  static void AppSuspend();
  static void AppResume();

  static bool IsOpened();
  static int32_t Generation();
  static SCENE_TYPE SceneId();
  static SCENE_TYPE PrevSceneId();
  static SCENE_TYPE HelpPrevSceneId();
  static engine::GameObject* SceneObject();
  static Scene* SceneInstance();
  static bool IsSceneChanging();
  // A load is running: the intermediate scene or the target.
  static bool IsLoading();
  static bool HasWaitScene();
  static int32_t HideCount();
  static bool IsSuspended();
  static bool IsResumeStart();
  static bool IsEnableBackButton();
  static void SetIsEnableBackButton(bool enabled);
  static bool IsTutorialBackbuttonLock();
  static void SetIsTutorialBackbuttonLock(bool locked);
  static bool IsUpdateGC();
  static void SetIsUpdateGC(bool value);

  // The permanent listeners, run at every switch (cleared by Open and Close).
  static void SetCompleteListener(OnOpenCompleteListener listener);
  static void SetChangingListener(OnOpenChangingListener listener);

  static std::string_view SceneName(SCENE_TYPE type) { return SceneNameOf(type); }

 private:
  static void OnNextScene();
  static void CheckDragThreshold();
  static void ClearValues();
  static void FindSceneRoot();
};

}  // namespace gn
