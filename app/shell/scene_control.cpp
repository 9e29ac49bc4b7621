/*
 * Moves the game from one scene to the next as a state machine advanced by Update, with everything
 * it knows in one shared state. OpenScene closes the old controller and starts the intermediate
 * load; when that is done, Update calls OnNextScene to start the target load, and when the target
 * is done FindSceneRoot looks up its root and opens the new controller. The same Update call then
 * completes the switch, unless the app is suspended, and replays a held request. The back key,
 * suspend and resume, and hiding are handled here because they depend on the same state.
 */
#include "app/shell/scene_control.h"

#include <optional>
#include <utility>

#include "app/shell/main_view.h"
#include "app/shell/shell_hooks.h"
#include "app/shell/startup.h"
#include "app/shell/time_control.h"
#include "app/sprite_ui/core/ui_camera.h"
#include "app/ui/fade.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/kit/quarn_extension.h"
#include "app/ui/toast.h"
#include "app/ui/kit/two_d_system.h"
#include "app/ui/view.h"
#include "app/ui/wait.h"
#include "data/cdn/www_file.h"
#include "engine/device/preferences.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "features/account/scenes/entry_scene.h"
#include "features/account/scenes/title_scene.h"
#include "features/card/inventory_scene.h"
#include "features/card_book/card_book_scene.h"
#include "features/lobby/lobby_scene.h"
#include "features/lobby/top_bar/top_view_control.h"
#include "features/result/result_scene.h"
#include "features/select_music/select_music_scene.h"
#include "features/settings/help/help_scene.h"
#include "foundation/broadcast_keys.h"
#include "play/loading/ingame_loading_scene.h"
#include "play/view/ingame_scene.h"
#include "services/webview/webview_manager.h"

namespace gn {
namespace {

template <class T>
std::unique_ptr<Scene> Make() {
  return std::make_unique<T>();
}

// The controller of each scene type.
std::array<SceneControl::FactoryFunc, kSceneTypeCount> DefaultFactories() {
  // A slot without an assignment holds an empty function, and FindSceneRoot then makes no
  // controller for that type.
  std::array<SceneControl::FactoryFunc, kSceneTypeCount> f;
  f[static_cast<size_t>(SCENE_TYPE::Entry)] = &Make<EntryScene>;
  f[static_cast<size_t>(SCENE_TYPE::Title)] = &Make<TitleScene>;
  f[static_cast<size_t>(SCENE_TYPE::Lobby)] = &Make<LobbyScene>;
  f[static_cast<size_t>(SCENE_TYPE::Inventory)] = &Make<InventoryScene>;
  f[static_cast<size_t>(SCENE_TYPE::CardBook)] = &Make<CardBookScene>;
  f[static_cast<size_t>(SCENE_TYPE::Help)] = &Make<HelpScene>;
  f[static_cast<size_t>(SCENE_TYPE::SelectMusic)] = &Make<SelectMusicScene>;
  f[static_cast<size_t>(SCENE_TYPE::SelectMusicNova)] = &Make<SelectMusicNovaScene>;
  f[static_cast<size_t>(SCENE_TYPE::IngameLoading)] = &Make<IngameLoadingScene>;
  f[static_cast<size_t>(SCENE_TYPE::Ingame)] = &Make<IngameScene>;
  f[static_cast<size_t>(SCENE_TYPE::Result)] = &Make<ResultScene>;
  return f;
}

struct SceneState {
  bool opened = false;
  // Goes up on every OpenScene and Close call, also for a request that is only held or dropped.
  int32_t generation = 0;
  SCENE_TYPE sceneId = SCENE_TYPE::None;
  SCENE_TYPE prevSceneId = SCENE_TYPE::None;
  SCENE_TYPE helpPrevSceneId = SCENE_TYPE::None;
  // Empty from the start of a switch until the target's root is found; Update calls OnNextScene
  // and FindSceneRoot only while it is empty.
  engine::Ref<engine::GameObject> sceneObject;
  std::unique_ptr<Scene> sceneInstance;
  // A controller dropped while its own code may still be running (a task that
  // opened another scene); freed at the next update.
  std::unique_ptr<Scene> retired;
  SceneControl::OnOpenComplete callback;
  SceneControl::OnOpenChanging changingCallback;
  SceneControl::OnOpenCompleteListener completeListener;
  SceneControl::OnOpenChangingListener changingListener;
  std::optional<engine::AsyncOperation> asyncManager;
  std::optional<engine::AsyncOperation> asyncManagerNext;
  bool isSceneChanging = false;
  std::optional<SceneControl::WaitData> waitScene;
  std::array<SceneControl::FactoryFunc, kSceneTypeCount> factories = DefaultFactories();
  int32_t hideCount = 0;
  bool isSuspended = false;
  // Set by AppResume and consumed by the next Update that gets past the intermediate load.
  bool isResumeStart = false;
  bool isEnableBackButton = false;
  bool isTutorialBackbuttonLock = false;
  bool isUpdateGC = false;
};

SceneState& State() {
  static SceneState state;
  return state;
}

bool IsSelectMusic(SCENE_TYPE type) { return type == SCENE_TYPE::SelectMusic || type == SCENE_TYPE::SelectMusicNova; }

void SetCameraEnabled(engine::Camera* camera, bool enabled) {
  if (camera) camera->SetEnabled(enabled);
}

engine::Camera* MainUICamera() {
  Startup* startup = Startup::Instance();
  UICamera* ui = startup ? startup->MainUICamera.get() : nullptr;
  return ui ? ui->cachedCamera() : nullptr;
}

// The scene view's canvases render in screen space through the 2D camera and
// scale to the screen with the Expand match.
void BindCanvases(SceneView& view, engine::Camera* camera) {
  for (engine::Canvas* canvas : view.gameObject()->GetComponentsInChildren<engine::Canvas>(true)) {
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    if (auto* scaler = canvas->GetComponent<engine::CanvasScaler>())
      scaler->SetScreenMatchMode(engine::ScreenMatchMode::Expand);
  }
}

// Drops the controller, keeping it alive until the next update.
void DropController() {
  auto& s = State();
  if (!s.sceneInstance) return;
  // Taken out of sceneInstance before Close, so the close tasks and OnClose already see no current
  // controller.
  s.retired = std::move(s.sceneInstance);
  s.retired->Close();
}

}  // namespace

void SceneControl::Open() {
  Close();
  auto& s = State();
  s.opened = true;
  // Close returns early when the switcher was not open, so the values are cleared here in any
  // case.
  ClearValues();
  s.isEnableBackButton = true;
  // A new start of the game (or a soft restart) begins with the back key
  // free; the tutorial's calibration play locks it again when it starts.
  s.isTutorialBackbuttonLock = false;
}

void SceneControl::Close() {
  auto& s = State();
  ++s.generation;
  if (!s.opened) return;
  s.opened = false;
  if (engine::GameObject* root = s.sceneObject.get()) engine::Object::Destroy(root);
  s.sceneId = SCENE_TYPE::None;
  s.prevSceneId = SCENE_TYPE::None;
  s.sceneObject.Reset();
  DropController();
  ClearValues();
}

void SceneControl::ClearValues() {
  auto& s = State();
  s.isSceneChanging = false;
  s.hideCount = 0;
  s.callback = nullptr;
  s.changingCallback = nullptr;
  s.asyncManager.reset();
  s.asyncManagerNext.reset();
  s.completeListener = nullptr;
  s.changingListener = nullptr;
  s.isUpdateGC = false;
  s.isSuspended = false;
  s.isResumeStart = false;
  // A request held for a switch that no longer runs would block every later
  // request: it goes with the switch state.
  s.waitScene.reset();
}

void SceneControl::OpenScene(SCENE_TYPE sceneId, OnOpenComplete callback, OnOpenChanging changing) {
  auto& s = State();
  ++s.generation;
  if (s.asyncManagerNext || s.asyncManager) {
    OpenSceneWait(sceneId, std::move(callback), std::move(changing));
    return;
  }
  // Reached with no load running in the frame that completes a switch: the controller's own update
  // may ask for a scene before the held request is replayed, and the held one wins.
  if (s.waitScene) return;

  // Help must not remain as the previous scene. Going Title, Lobby, Help stores Title in
  // helpPrevSceneId and Lobby in prevSceneId; leaving Help for Lobby first makes prevSceneId Help,
  // which is then replaced by the stored Title.
  if (sceneId == SCENE_TYPE::Help) s.helpPrevSceneId = s.prevSceneId;
  if (sceneId != s.sceneId) s.prevSceneId = s.sceneId;
  if (s.prevSceneId == SCENE_TYPE::Help) {
    s.prevSceneId = s.helpPrevSceneId;
    s.helpPrevSceneId = SCENE_TYPE::Lobby;
  }

  s.sceneId = sceneId;
  s.sceneObject.Reset();
  DropController();
  s.callback = std::move(callback);
  s.changingCallback = std::move(changing);
  s.isSceneChanging = true;
  s.asyncManagerNext = QuarnExtension::LoadSceneAsync("NextScene", false);
}

void SceneControl::OpenSceneWait(SCENE_TYPE sceneId, OnOpenComplete callback, OnOpenChanging changing) {
  auto& s = State();
  if (s.waitScene) return;
  s.waitScene = WaitData{sceneId, std::move(callback), std::move(changing)};
}

void SceneControl::OnNextScene() {
  auto& s = State();
  // Moved out and cleared first, so it runs once; a moved-from std::function has an unspecified
  // value, hence the explicit null.
  OnOpenChanging changing = std::move(s.changingCallback);
  s.changingCallback = nullptr;
  if (changing) changing();
  if (s.changingListener) s.changingListener();
  engine::Preferences::Save();
  WWWFile::RemoveUnusedRamCacheAll();
  CheckDragThreshold();
  s.asyncManager = QuarnExtension::LoadSceneAsync(SceneNameOf(s.sceneId), false);
}

// The current scene is tested first, so going from SelectMusic to SelectMusicNova keeps the
// setting on. Leaving the pair for another scene switches it off, and a change between two other
// scenes leaves it alone.
void SceneControl::CheckDragThreshold() {
  auto& s = State();
  Startup* startup = Startup::Instance();
  if (!startup) return;
  if (IsSelectMusic(s.sceneId))
    startup->SetDragThreshold(true);
  else if (IsSelectMusic(s.prevSceneId))
    startup->SetDragThreshold(false);
}

void SceneControl::FindSceneRoot() {
  auto& s = State();
  engine::GameObject* root = engine::GameObject::Find(SceneNameOf(s.sceneId));
  s.sceneObject = root;
  // Without a root no controller is made, but Update still completes the switch, since completion
  // depends on the load and not on the root.
  if (!root) return;

  for (engine::Camera* camera : root->GetComponentsInChildren<engine::Camera>())
    if (camera->enabled()) engine::Object::Destroy(camera->gameObject());
  // An enabled camera may sit on the root itself, and destroying its object then takes the root
  // with it.
  if (!root->IsAlive()) return;
  // HideScene finds no root while a switch is loading and only counts, so the hiding is applied to
  // the new scene here.
  if (s.hideCount > 0) QuarnExtension::HideTransform(root->transform());

  MainView* mainView = root->GetComponent<MainView>();
  SceneView* sceneView = root->GetComponent<SceneView>();
  if (mainView) {
    SetCameraEnabled(_2DSystem::Camera().get(), false);
    SetCameraEnabled(MainUICamera(), true);
  } else {
    SetCameraEnabled(_2DSystem::Camera().get(), true);
    SetCameraEnabled(MainUICamera(), false);
    if (sceneView) BindCanvases(*sceneView, _2DSystem::Camera().get());
  }

  if (s.sceneInstance) s.sceneInstance->Inactive();
  const FactoryFunc& factory = s.factories[static_cast<size_t>(s.sceneId)];
  if (factory) {
    DropController();
    // Stored before Open runs, so OnOpen can already reach its controller through SceneInstance.
    s.sceneInstance = factory();
    if (s.sceneInstance) s.sceneInstance->Open(mainView, sceneView);
  }
  if (TopViewControl* top = TopViewControl::Instance()) top->UpdateScene(s.sceneId);
}

void SceneControl::Update() {
  auto& s = State();
  s.retired.reset();

  if (!s.sceneObject) {
    if (s.asyncManagerNext) {
      if (!s.asyncManagerNext->isDone()) return;
      s.asyncManagerNext.reset();
      OnNextScene();
      return;
    }
    // Comes before the suspend check, so a scene that finishes loading during a suspension is
    // opened at once, while its completion and updates wait for the resume.
    if (s.asyncManager && s.asyncManager->isDone()) FindSceneRoot();
  }

  // Resume is handled here and not in AppResume, so a controller opened during the suspension also
  // gets it, ahead of its completion callback and first update.
  if (s.isResumeStart) {
    s.isSuspended = false;
    s.isResumeStart = false;
    if (s.sceneInstance) s.sceneInstance->AppResume();
  } else if (s.isSuspended) {
    return;
  }

  bool completed = false;
  if (s.asyncManager && s.asyncManager->isDone()) {
    OnOpenComplete callback = std::move(s.callback);
    s.callback = nullptr;
    // asyncManager is still set here, so an OpenScene call made by the callback or the listener is
    // held and then replayed at the end of this same Update.
    if (callback) callback();
    if (s.completeListener) s.completeListener();
    s.asyncManager.reset();
    s.isSceneChanging = false;
    completed = true;
    if (s.sceneId != SCENE_TYPE::Ingame) QuarnExtension::UnloadUnusedAndGC(TimeControl::CurrentTime());
  }

  if (s.sceneInstance) s.sceneInstance->Update();

  if (completed && s.waitScene) {
    WaitData wait = std::move(*s.waitScene);
    // Cleared before the replay, because OpenScene drops a request while another one is held.
    s.waitScene.reset();
    OpenScene(wait.SceneId, std::move(wait.Callback), std::move(wait.Changing));
  }
}

// A shown web page takes the key first, even when the back key is switched off or locked. After
// that a wait, fade, loading indicator or toast swallows it, then the focused popup takes it, and
// the scene gets it last.
void SceneControl::Back() {
  auto& s = State();
  if (IWebviewRoot* web = WebviewManager::Root(); web && web->IsShow()) {
    if (web->CanGoBack())
      web->Back();
    else
      web->Hide();
    return;
  }
  if (!s.isEnableBackButton || s.isTutorialBackbuttonLock) return;
  if (Wait::IsActive() || Fade::IsActive() || LoadingIndicator::IsActive() || Toast::IsActive()) return;
  if (Popup* popup = Popup::Focused()) {
    popup->OnBack();
    return;
  }
  if (s.sceneInstance) s.sceneInstance->Back();
}

void SceneControl::HideScene() {
  auto& s = State();
  // Only the step from 0 to 1 hides anything; nested calls just count.
  if (++s.hideCount != 1) return;
  if (engine::GameObject* root = s.sceneObject.get()) QuarnExtension::HideTransform(root->transform());
  if (TopViewControl* top = TopViewControl::Instance()) top->HideSceneLayout();
}

void SceneControl::ShowScene() {
  auto& s = State();
  // After two hides the first show leaves 1 and returns, and the second reaches 0 and shows the
  // scene. A further call stays at 0 and repeats the showing and the notice.
  if (s.hideCount > 0) --s.hideCount;
  if (s.hideCount != 0) return;
  if (engine::GameObject* root = s.sceneObject.get()) {
    QuarnExtension::ShowTransform(root->transform());
    IntBoolTunnel::Notify(SCREEN_LOCK, false);
  }
  if (TopViewControl* top = TopViewControl::Instance()) top->ShowSceneLayout();
}

bool SceneControl::IsHideScene() { return State().hideCount > 0; }

void SceneControl::AppSuspend() {
  auto& s = State();
  if (s.isSuspended) return;
  s.isSuspended = true;
  if (s.sceneInstance) s.sceneInstance->AppSuspend();
}

void SceneControl::AppResume() {
  auto& s = State();
  if (s.isSuspended) s.isResumeStart = true;
}

bool SceneControl::IsOpened() { return State().opened; }
int32_t SceneControl::Generation() { return State().generation; }
SCENE_TYPE SceneControl::SceneId() { return State().sceneId; }
SCENE_TYPE SceneControl::PrevSceneId() { return State().prevSceneId; }
SCENE_TYPE SceneControl::HelpPrevSceneId() { return State().helpPrevSceneId; }
engine::GameObject* SceneControl::SceneObject() { return State().sceneObject.get(); }
// Null from the drop in OpenScene until FindSceneRoot makes the next controller, and it stays null
// for a scene without a root or a factory.
Scene* SceneControl::SceneInstance() { return State().sceneInstance.get(); }
bool SceneControl::IsSceneChanging() { return State().isSceneChanging; }
bool SceneControl::IsLoading() { return State().asyncManager || State().asyncManagerNext; }
bool SceneControl::HasWaitScene() { return State().waitScene.has_value(); }
int32_t SceneControl::HideCount() { return State().hideCount; }
bool SceneControl::IsSuspended() { return State().isSuspended; }
bool SceneControl::IsResumeStart() { return State().isResumeStart; }
bool SceneControl::IsEnableBackButton() { return State().isEnableBackButton; }
void SceneControl::SetIsEnableBackButton(bool enabled) { State().isEnableBackButton = enabled; }
bool SceneControl::IsTutorialBackbuttonLock() { return State().isTutorialBackbuttonLock; }
void SceneControl::SetIsTutorialBackbuttonLock(bool locked) { State().isTutorialBackbuttonLock = locked; }
bool SceneControl::IsUpdateGC() { return State().isUpdateGC; }
void SceneControl::SetIsUpdateGC(bool value) { State().isUpdateGC = value; }
void SceneControl::SetCompleteListener(OnOpenCompleteListener listener) {
  State().completeListener = std::move(listener);
}
void SceneControl::SetChangingListener(OnOpenChangingListener listener) {
  State().changingListener = std::move(listener);
}
namespace shell_hooks {
void SetSceneFactory(SCENE_TYPE type, SceneControl::FactoryFunc factory) {
  // Used from the next FindSceneRoot on; Open and Close leave the table as it is, so a replacement
  // outlasts both.
  State().factories[static_cast<size_t>(type)] = std::move(factory);
}
const SceneControl::FactoryFunc& SceneFactory(SCENE_TYPE type) { return State().factories[static_cast<size_t>(type)]; }
}  // namespace shell_hooks

}  // namespace gn
