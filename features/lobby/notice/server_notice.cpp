#include "features/lobby/notice/server_notice.h"

#include <memory>

#include "app/shell/scene_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "engine/core/game_object.h"
#include "engine/ui/animation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/mask.h"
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
// The strip runs along the screen's top edge, above the top bar (32 units
// down) and the store's counters and X (20 and 27 units down), where it
// hides no title, tab or row of the screens it runs over. The text's box is
// taller than the strip, so that its line is laid out whole; the strip's
// mask keeps the text inside it.
constexpr float kStripHeight = 24;
constexpr float kTextBoxHeight = 40;
constexpr int kFontSize = 17;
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
  auto* strip = ui::MakeChild(*root, "Notice", ui::Place::Anchored({0.5f, 1}, {kStripWidth, kStripHeight}, {0, 0}));
  // The strip only shows its text: touches pass through it to the screen
  // below. The text shows only inside it.
  ui::AddImage(*strip, ui::Look::Of(Color(0, 0, 0, 0.55f)))->SetRaycastTarget(false);
  strip->AddComponent<RectMask2D>();
  Text* text = ui::MakeText(*strip, "Label", ui::Place::Center({kStripWidth, kTextBoxHeight}, {kStripWidth, 0}),
                            {.size = kFontSize}, "");
  text->SetSupportRichText(false);  // the operator's text is shown as written
  text->SetRaycastTarget(false);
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

bool ServerNotice::IsCovered() {
  if (CheckPopup()) return true;
  IWebviewRoot* web = WebviewManager::Root();
  return web && web->IsShow();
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
  const bool covered = IsCovered();
  if (isActive) {
    // A running text never lies over a popup or the in-app page: the strip
    // hides, which holds its clip where it is, and shows again to run on once
    // they are gone. It plays to its end, even when the ticker is switched
    // off.
    Active(!covered);
    if (covered || (anim && anim->isPlaying())) return;
    isActive = false;
    Active(false);
  }
  if (!isSetNotice || covered) return;
  if (!IsTickerScene(SceneControl::SceneId())) return;
  if (LoadingIndicator::IsActive()) return;
  if (!ServerNoticeControl::IsOpened()) return;
  const std::string text = ServerNoticeControl::GetServerNotice();
  if (!text.empty()) ShowNotice(text);
}

void ServerNotice::OnDestroy() { Close(); }

}  // namespace gn
