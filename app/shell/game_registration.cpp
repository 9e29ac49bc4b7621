#include "app/shell/game_registration.h"

#include <string>

#include "app/shell/main_view.h"
#include "app/ui/screen_check_hooks.h"
#include "app/shell/restart.h"
#include "app/shell/scene_type.h"
#include "app/shell/startup.h"
#include "app/shell/view_control_wiring.h"
#include "app/sprite_ui/core/kit_script_target.h"
#include "app/sprite_ui/core/ui_camera.h"
#include "app/ui/popup_templates.h"
#include "app/ui/kit/two_d_system.h"
#include "app/ui/view.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_builder.h"
#include "features/league/arena/arena_join_popups.h"
#include "features/league/league_templates.h"
#include "features/store/screen/store_templates.h"
#include "features/account/login/sequential_login.h"
#include "features/account/player/profile_equipment_popup.h"
#include "features/account/flows/change_profile_registration.h"
#include "features/settings/bluetooth_assist.h"
#include "features/settings/help/help_assist.h"
#include "features/mission/event/collect_event_popup.h"
#include "features/mission/event/mission_event_popup.h"
#include "features/settings/help/help_scene.h"
#include "features/settings/info/info_popup.h"
#include "features/settings/setting.h"
#include "features/mission/mission_popup.h"
#include "features/account/scenes/account_templates.h"
#include "features/mission/attendance/attendance_popup.h"
#include "features/account/scenes/entry_view.h"
#include "features/account/scenes/title_view.h"
#include "features/card/card_intensify_popup.h"
#include "features/card/card_widget_templates.h"
#include "features/card_book/card_book_templates.h"
#include "features/card_book/ticket/select_card_templates.h"
#include "features/card_book/point_reward/point_reward_templates.h"
#include "features/card_book/card_get_popup.h"
#include "features/card_book/card_pack_preview_popup.h"
#include "features/reward/card_reveal_opener.h"
#include "features/card/inventory_templates.h"
#include "features/lobby/lobby_view.h"
#include "features/lobby/mail/message_list_popup.h"
#include "features/lobby/notice/update_notice_popup.h"
#include "features/lobby/news/event_banners_popup.h"
#include "features/lobby/notice/local_notice.h"
#include "features/lobby/notice/server_notice.h"
#include "features/lobby/top_bar/top_view_control.h"
#include "features/result/new_record_popup.h"
#include "features/result/records/my_record_info_popup.h"
#include "features/result/result_view.h"
#include "features/reward/reward_popup.h"
#include "features/select_music/catalogue/music_anniversary_popup.h"
#include "features/select_music/change_group/change_group_templates.h"
#include "features/select_music/scene/rehearsal_popups.h"
#include "features/select_music/scene/select_music_view_template.h"
#include "native/video/video_control_component.h"
#include "play/view/ingame_script_play.h"
#include "play/loading/ingame_loading_async_auto_sync_obj.h"
#include "services/ad/vamp_control.h"
#include "services/ad/ad_control.h"
#include "services/tracking/tracking_control.h"
#include "engine/services/crash_reporter.h"
#include "play/loading/ingame_loading_async_resources.h"
#include "services/tracking/sdk_init.h"
#include "services/tracking/service_providers.h"
#include "services/uri/url_scheme_receiver.h"
#include "services/webview/webview_root.h"
#include "play/loading/ingame_loading_view.h"
#include "play/view/ingame_screen_template.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {
namespace {

// The shared canvases of the entry object: behind every scene's own canvas,
// and in front of them below the popups.
constexpr int kBackgroundSortingOrder = -100;
constexpr int kForegroundSortingOrder = 50;

// The backgrounds' camera draws first: it clears the frame and shows only the
// canvases bound to it (its culling mask is empty). The scene cameras after it
// clear depth only, so the movie stays behind the scene's own panels; an
// overlay canvas would draw after every camera, over the scene.
constexpr float kBackgroundCameraDepth = -100;

engine::Camera* MakeBackgroundCamera(engine::GameObject& game) {
  auto* camera = engine::GameObject::Create("BackgroundCamera", game.transform())->AddComponent<engine::Camera>();
  camera->SetDepth(kBackgroundCameraDepth);
  camera->SetCullingMask(engine::Layers::Nothing);
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  return camera;
}

void DrawThrough(engine::Canvas& canvas, engine::Camera* camera) {
  canvas.SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  canvas.SetWorldCamera(camera);
}

// Drawn pixel-perfect until the entry scene's wait switches that off.
engine::Canvas* ScreenCanvas(engine::GameObject* parent, const char* name, int sortingOrder) {
  engine::Canvas* canvas = engine::ui::MakeCanvasRoot(*engine::GameObject::Create(name, parent->transform()), sortingOrder);
  canvas->SetPixelPerfect(true);
  return canvas;
}

void BuildFirstScene(engine::Scene) {
  auto* game = engine::GameObject::Create(std::string(SceneNameOf(SCENE_TYPE::None)));
  game->AddComponent<SdkInit>();  // first: the outside services start before any event
  game->AddComponent<CoroutineTaskManager>();
  auto* uiCamera = engine::GameObject::Create("UICamera", game->transform());
  engine::Camera* uiView = uiCamera->AddComponent<engine::Camera>();
  uiView->SetClearFlags(engine::CameraClearFlags::Depth);
  // A kit root scales its design height to two units: the kit camera shows
  // one unit above and below its centre.
  uiView->SetOrthographicSize(1);
  uiView->SetNearClipPlane(-2);
  uiView->SetFarClipPlane(2);
  auto* camera = uiCamera->AddComponent<UICamera>();
  auto* twoD = engine::GameObject::Create("2DSystem", game->transform());
  twoD->AddComponent<engine::Camera>()->SetClearFlags(engine::CameraClearFlags::Depth);
  twoD->AddComponent<_2DSystem>();
  // The top bar and the two tickers live for the whole run on "Game".
  game->AddComponent<TopViewControl>()->topView = TopView::Build(*game);
  ServerNotice::Build(*game);
  LocalNotice::Build(*game);
  engine::Camera* backgroundCamera = MakeBackgroundCamera(*game);
  // The background movie behind every screen, at its object path under "Game".
  VideoControlComponent::IsLowQuality = [] { return Setting::IsLowQuality(); };
  VideoControlComponent* video = VideoControlComponent::Create(*game);
  DrawThrough(*video->GetComponentInParent<engine::Canvas>(true), backgroundCamera);
  auto* startup = game->AddComponent<Startup>();
  startup->MainUICamera = camera;
  startup->backgroundCanvas = ScreenCanvas(game, "BackgroundCanvas", kBackgroundSortingOrder);
  DrawThrough(*startup->backgroundCanvas, backgroundCamera);
  startup->foregroundCanvas = ScreenCanvas(game, "ForegroundCanvas", kForegroundSortingOrder);
  startup->eventSystem = engine::GameObject::Create("EventSystem", game->transform());
  // The popup root, the wait overlay and the loading indicator live for the
  // whole run: a soft restart reloads this scene, and finds them kept.
  if (!engine::GameObject::Find("UI")) CreatePersistentUI();
  URLSchemeReceiver::Instance();  // launch links are delivered to it by name
  WebviewRoot::InstallProvider();
  WebviewRoot::Build(*game);
}

void BuildRestartScene(engine::Scene) {
  engine::GameObject::Create(Restart::kSceneName)->AddComponent<Restart>();
}

// A scene's root with its root view and the camera it was authored with
// (the switch removes it).
void BuildSceneRoot(SCENE_TYPE type) {
  auto* root = engine::GameObject::Create(std::string(SceneNameOf(type)));
  if (type == SCENE_TYPE::Ingame) {
    root->AddComponent<MainView>();
    IngameScreenTemplate::Build(*root);
  } else {
    root->AddComponent<SceneView>();
    auto* canvas = engine::GameObject::Create("Canvas", root->transform());
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
  }
  engine::GameObject::Create("Camera", root->transform())->AddComponent<engine::Camera>();
}

}  // namespace

void RegisterGame() {
  InstallServiceProviders();
  // Scripted runs find the sprite kit's widgets, and play the running chart.
  KitScriptTarget::Install();
  IngameScriptPlay::Install();
  RegisterPopupTemplates();
  RegisterRewardPopupTemplate();
  WireViewControl();
  engine::SceneManager::RegisterScene(std::string(SceneNameOf(SCENE_TYPE::None)), &BuildFirstScene);
  engine::SceneManager::RegisterScene("NextScene", [](engine::Scene) {});
  engine::SceneManager::RegisterScene(Restart::kSceneName, &BuildRestartScene);
  for (int32_t i = 1; i < kSceneTypeCount; ++i) {
    auto type = static_cast<SCENE_TYPE>(i);
    engine::SceneManager::RegisterScene(std::string(SceneNameOf(type)), [type](engine::Scene) { BuildSceneRoot(type); });
  }
  // The scenes whose views their features build.
  engine::SceneManager::RegisterScene(std::string(SceneNameOf(SCENE_TYPE::Entry)), &BuildEntryScene);
  engine::SceneManager::RegisterScene(std::string(SceneNameOf(SCENE_TYPE::Title)), &BuildTitleScene);
  engine::SceneManager::RegisterScene(std::string(SceneNameOf(SCENE_TYPE::Lobby)), [](engine::Scene) { BuildLobbySceneRoot(); });
  RegisterAccountTemplates();
  RegisterSelectMusicTemplates();
  RegisterRehearsalTemplates();
  RegisterMusicAnniversaryTemplates();
  RegisterChangeGroupTemplates();
  RegisterCardWidgetTemplates();
  RegisterCardGetPopupTemplate();
  RegisterCardPackPreviewPopupTemplate();
  InstallCardRevealOpener();
  VAMPControl::InstallProvider();
  // The offerwall and announcement are placements of the analytics service;
  // ad failures go to the device's crash reporter.
  ADControl::SetPlacements({TrackingControl::HasPlacementContent, TrackingControl::RequestPlacementContent,
                            TrackingControl::ShowPlacementContent, TrackingControl::SetUserID});
  ADControl::SetCrashReporter({[](std::string_view line) { engine::CrashReporter::Current().Log(line); },
                               [](const AdException& e) {
                                 engine::CrashReporter::Current().ReportNonFatal(
                                     {"AdException", e.what(), e.StackTrace()});
                               }});
  RegisterCardBookTemplates();
  RegisterSelectCardTemplates();
  RegisterPointRewardTemplates();
  RegisterInventoryScene();
  RegisterCardIntensifyPopupTemplates();
  RegisterStoreTemplates();
  RegisterAttendanceTemplates();
  // The music selection's root is its view, made from the view's template.
  for (SCENE_TYPE type : {SCENE_TYPE::SelectMusic, SCENE_TYPE::SelectMusicNova})
    engine::SceneManager::RegisterScene(std::string(SceneNameOf(type)), [type](engine::Scene) {
      engine::Object::Instantiate(engine::Resources::Load(SelectMusicViewNames::kView))
          ->SetName(std::string(SceneNameOf(type)));
    });
  // The play's loading screen is its view, made from the screen's template.
  RegisterIngameLoadingTemplate();
  engine::SceneManager::RegisterScene(std::string(SceneNameOf(SCENE_TYPE::IngameLoading)), [](engine::Scene) {
    engine::Object::Instantiate(engine::Resources::Load(IngameLoadingView::kTemplate))
        ->SetName(std::string(SceneNameOf(SCENE_TYPE::IngameLoading)));
  });
  // The calibration play's objects, opened beside its loading scene.
  engine::SceneManager::RegisterScene(IngameLoadingAsyncAutoSyncObj::kSceneName,
                                      [](engine::Scene) { IngameLoadingAsyncAutoSyncObj::BuildScene(); });
  IngameLoadingAsyncResources::RegisterScene();  // the play screen's atlases, opened beside the loading scene
  // The result's root is its view, made from the view's template.
  RegisterResultTemplates();
  RegisterResultPopupTemplates();
  RegisterRankingAndRecordTemplates();
  engine::SceneManager::RegisterScene(std::string(SceneNameOf(SCENE_TYPE::Result)), [](engine::Scene) {
    engine::Object::Instantiate(engine::Resources::Load(ResultViewNames::kView))
        ->SetName(std::string(SceneNameOf(SCENE_TYPE::Result)));
  });
  RegisterSequentialLoginTemplate();
  RegisterProfileEquipmentTemplate();
  RegisterProfileFlows();
  RegisterHelpTemplates();
  RegisterSettingsTemplates();
  RegisterHelpSceneTemplate();
  RegisterInfoPopupTemplate();
  RegisterMissionPopupTemplate();
  RegisterCollectEventTemplates();
  RegisterMissionEventTemplates();
  RegisterLeagueTemplates();
  RegisterArenaTemplates();
  RegisterMailTemplates();
  RegisterUpdateNoticeTemplate();
  RegisterEventBannersTemplate();
  engine::SceneManager::AddSceneLoaded(
      [](engine::Scene, engine::LoadSceneMode) { Startup::SwitchFontToMatchLangaugeSetting(); });
  // What the screen check of scripted runs and --screen-check knows of the game.
  RegisterScreenCheckHooks();
}

void BootGame() {
  RegisterGame();
  engine::SceneManager::LoadScene(0);
}

}  // namespace gn
