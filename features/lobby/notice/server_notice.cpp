#include "features/lobby/notice/server_notice.h"

#include <memory>

#include "app/shell/scene_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "engine/core/game_object.h"
#include "engine/ui/animation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/lobby/notice/server_notice_control.h"
#include "services/webview/webview_manager.h"

namespace gn {

namespace {

engine::Ref<ServerNotice>& InstanceRef() {
  static engine::Ref<ServerNotice> instance;
  return instance;
}

constexpr float kStripWidth = 1136;
constexpr float kRunSeconds = 12;  // one pass of a text across the strip

// The clip that carries the text from beyond the right edge to beyond the
// left one.
std::shared_ptr<engine::AnimationClip> RunClip() {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->SetLength(kRunSeconds);
  clip->SetWrapMode(engine::WrapMode::Once);
  engine::AnimationCurve curve;
  curve.path = "Label";
  curve.property = engine::AnimatedProperty::AnchoredPositionX;
  curve.keys = {{0, kStripWidth}, {kRunSeconds, -kStripWidth}};
  clip->AddCurve(curve);
  return clip;
}

}  // namespace

ServerNotice* ServerNotice::Instance() { return InstanceRef().get(); }

void ServerNotice::SwitchNotice(bool isOn) {
  if (ServerNotice* notice = Instance()) notice->isSetNotice = isOn;
}

ServerNotice* ServerNotice::Build(engine::GameObject& parent) {
  using namespace engine;
  auto* root = GameObject::Create(kObjectName, parent.transform());
  // A canvas of its own that draws above every screen.
  Canvas* canvas = ui::MakeCanvasRoot(*root, kSortingOrder);
  canvas->SetSortingLayerName("Default");
  canvas->SetOverrideSorting(true);
  auto* strip = ui::MakeChild(*root, "Notice", ui::Place::Anchored({0.5f, 1}, {kStripWidth, 40}, {0, -96}));
  // The ticker only shows: touches go through it to the screen below.
  ui::AddImage(*strip, ui::Look::Of(Color(0, 0, 0, 0.55f)))->SetRaycastTarget(false);
  Text* text = ui::MakeText(*strip, "Label", ui::Place::Center({kStripWidth, 40}, {kStripWidth, 0}), {.size = 24}, "");
  text->SetRaycastTarget(false);
  text->SetSupportRichText(false);  // the operator's text is shown as written
  auto* animation = strip->AddComponent<Animation>();
  animation->SetPlayAutomatically(false);
  animation->SetClip(RunClip());
  auto* notice = root->AddComponent<ServerNotice>();
  notice->noticeObj = strip;
  notice->label = text;
  notice->anim = animation;
  strip->SetActive(false);
  return notice;
}

bool ServerNotice::CheckPopup() {
  PopupRoot* root = PopupRoot::Instance();
  if (root && root->ExistStore()) return Popup::OpenCount() > 1;
  return Popup::OpenCount() > 0;
}

bool ServerNotice::IsTickerScene(SCENE_TYPE scene) {
  switch (scene) {
    case SCENE_TYPE::None:
    case SCENE_TYPE::Entry:
    case SCENE_TYPE::Title:
    case SCENE_TYPE::IngameLoading:
    case SCENE_TYPE::Ingame:
      return false;
    default:
      return true;
  }
}

void ServerNotice::Active(bool isOn) {
  if (noticeObj && noticeObj->activeSelf() != isOn) noticeObj->SetActive(isOn);
}

void ServerNotice::ShowNotice(std::string_view text) {
  isActive = true;
  Active(true);
  if (label) label->SetText(text);
  if (anim) {
    anim->Stop();
    anim->Rewind();
    anim->Play();
  }
}

void ServerNotice::Close() {
  if (InstanceRef().get() == this) InstanceRef() = nullptr;
}

const std::string& ServerNotice::Label() const {
  static const std::string empty;
  return label ? label->text() : empty;
}

void ServerNotice::Awake() { InstanceRef() = this; }

void ServerNotice::Update() {
  if (isActive) {
    // A running text plays to its end, even when the ticker is switched off.
    if (anim && anim->isPlaying()) return;
    isActive = false;
    Active(false);
  }
  if (!isSetNotice || CheckPopup()) return;
  if (!IsTickerScene(SceneControl::SceneId())) return;
  if (LoadingIndicator::IsActive()) return;
  if (IWebviewRoot* web = WebviewManager::Root(); web && web->IsShow()) return;
  if (!ServerNoticeControl::IsOpened()) return;
  const std::string text = ServerNoticeControl::GetServerNotice();
  if (!text.empty()) ShowNotice(text);
}

void ServerNotice::OnDestroy() { Close(); }

}  // namespace gn
