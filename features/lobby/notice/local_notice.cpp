/*
 * Shows queued local notices as a banner that slides in over the current screen. Update passes the
 * frame's scene and tutorial state to Step, which starts ShowNotice when nothing stands in the
 * way; that gathers for a second, fills the lines, removes them from the queue and starts Play,
 * which hides the banner when its clip ends. isAnimPlaying is held from Step until Play finishes,
 * so banners never overlap. Build has to come first, since it creates the objects, clips and
 * instance the rest relies on.
 */
#include "features/lobby/notice/local_notice.h"

#include <string>
#include <utility>

#include "app/shell/scene_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/wait.h"
#include "engine/core/game_object.h"
#include "engine/ui/animation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/lobby/local_notice_control.h"
#include "features/settings/setting.h"
#include "features/settings/tutorial/tutorial_control.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {

namespace {

engine::Ref<LocalNotice>& InstanceRef() {
  static engine::Ref<LocalNotice> instance;
  return instance;
}

}  // namespace

// Scenes are allowed unless listed here, so a new scene type shows notices until it is added to
// the refusals.
bool LocalNotice::IsNoticeScene(SCENE_TYPE scene) {
  switch (scene) {
    case SCENE_TYPE::None:
    case SCENE_TYPE::Entry:
    case SCENE_TYPE::Title:
    case SCENE_TYPE::Ingame:
      return false;
    default:
      return true;  // the play's loading screen included
  }
}

namespace {

constexpr float kLineHeight = 64;
// The whole length of a clip, both slides included: 0.25 s in, 2.5 s at rest, 0.25 s out.
constexpr float kShowSeconds = 3;

// A clip of `lines` lines: the banner slides down, stays, slides back up;
// the lines beyond `lines` are off.
std::shared_ptr<engine::AnimationClip> Clip(int lines) {
  auto clip = std::make_shared<engine::AnimationClip>("lines" + std::to_string(lines), kShowSeconds);
  clip->SetWrapMode(engine::WrapMode::Once);
  // 64 per line plus 16 of margin: 80, 144 or 208 for one, two or three lines.
  const float height = kLineHeight * static_cast<float>(lines) + 16;
  engine::AnimationCurve slide;
  slide.path = "Banner";
  slide.property = engine::AnimatedProperty::AnchoredPositionY;
  // The banner starts and ends raised by its own height, so a taller one travels further in the
  // same quarter second. At rest it sits at -8.
  slide.keys = {{0, height}, {0.25f, -8}, {kShowSeconds - 0.25f, -8}, {kShowSeconds, height}};
  clip->AddCurve(slide);
  engine::AnimationCurve size;
  size.path = "Banner";
  size.property = engine::AnimatedProperty::SizeDeltaY;
  size.keys = {{0, height}};
  clip->AddCurve(size);
  // All three lines are keyed in each clip, also those that are off. Otherwise a one-line banner
  // after a three-line one would still show the old second and third lines.
  for (int i = 0; i < 3; ++i) {
    engine::AnimationCurve on;
    on.path = "Banner/Line" + std::to_string(i);
    on.property = engine::AnimatedProperty::Active;
    on.stepped = true;
    on.keys = {{0, i < lines ? 1.0f : 0.0f}};
    clip->AddCurve(on);
  }
  return clip;
}

}  // namespace

void LocalNoticeItemView::SetText(const std::string& titleText, const std::string& subTitleText) {
  if (title) title->SetText(titleText);
  if (subTitle) subTitle->SetText(subTitleText);
}

LocalNotice* LocalNotice::Instance() { return InstanceRef().get(); }

// Copies the setting into the current banner, if there is one. Switching off stops new banners in
// Step, but one already running plays to its end.
void LocalNotice::SwitchNotice() {
  if (LocalNotice* notice = Instance()) notice->isSetNotice = Setting::LocalNotice();
}

LocalNotice* LocalNotice::Build(engine::GameObject& parent) {
  using namespace engine;
  namespace ui = engine::ui;
  auto* root = GameObject::Create(kObjectName, parent.transform());
  // A canvas of its own that draws above every screen.
  Canvas* canvas = ui::MakeCanvasRoot(*root, kSortingOrder);
  canvas->SetSortingLayerName("Default");
  canvas->SetOverrideSorting(true);
  GameObject* holder = ui::MakeChild(*root, "Notice", ui::Place::Fill());
  // The names "Banner" and "Line0" to "Line2" are the paths the clips animate, relative to the
  // holder that carries the Animation. Renaming or moving these objects means changing Clip as
  // well.
  GameObject* banner = ui::MakeImage(*holder, "Banner", ui::Place::Anchored({0.5f, 1}, {620, kLineHeight + 16}),
                                     ui::Look::Of(Color(0.08f, 0.1f, 0.18f, 0.88f)))
                           ->gameObject();
  // With raycasts off, here and on the texts, touches pass through to the screen below.
  banner->GetComponent<Image>()->SetRaycastTarget(false);
  auto* animation = holder->AddComponent<Animation>();
  animation->SetPlayAutomatically(false);
  auto* notice = root->AddComponent<LocalNotice>();
  for (int i = 0; i < 3; ++i) {
    GameObject* line = ui::MakeChild(*banner, "Line" + std::to_string(i),
                                     ui::Place::Anchored({0.5f, 1}, {600, kLineHeight}, {0, -8 - kLineHeight * (i + 0.5f)}));
    auto* item = line->AddComponent<LocalNoticeItemView>();
    // The kind of notice on the left, what was reached after it, both
    // within the line's 600.
    item->title = ui::MakeText(*line, "Title", ui::Place::Anchored({0, 0.5f}, {240, 36}, {12, 0}),
                               {.size = 20, .color = Color(1, 0.8f, 0.35f, 1), .alignment = TextAnchor::MiddleLeft}, "");
    item->subTitle = ui::MakeText(*line, "SubTitle", ui::Place::Anchored({0, 0.5f}, {336, 36}, {258, 0}),
                                  {.size = 22, .alignment = TextAnchor::MiddleLeft}, "");
    item->title->SetRaycastTarget(false);
    item->subTitle->SetRaycastTarget(false);
    notice->items.emplace_back(item);
  }
  // Pushed in order of line count, so the clip for n lines is at index n - 1, as ShowNotice
  // expects.
  for (int lines = 1; lines <= 3; ++lines) {
    notice->animClips.push_back(Clip(lines));
    animation->AddClip(notice->animClips.back(), notice->animClips.back()->name());
  }
  notice->noticeObj = holder;
  notice->anim = animation;
  // Only the holder is switched off. The component sits on the root, which stays active so that
  // Update keeps running.
  holder->SetActive(false);
  return notice;
}

void LocalNotice::Awake() { InstanceRef() = this; }

// Play holds its own share of the alive flag and can read it after this component is gone. The
// instance is cleared only if it is still this one, so destroying an old banner does not unset a
// newer one.
void LocalNotice::OnDestroy() {
  *alive_ = false;
  if (InstanceRef().get() == this) InstanceRef() = nullptr;
}

// The object remains, but Step does nothing for a banner that is not the instance.
void LocalNotice::Close() {
  if (InstanceRef().get() == this) InstanceRef() = nullptr;
}

void LocalNotice::Active(bool isOn) {
  if (noticeObj && noticeObj->activeSelf() != isOn) noticeObj->SetActive(isOn);
}

void LocalNotice::Update() { Step(SceneControl::SceneId(), TutorialControl::IsCompleted()); }

void LocalNotice::Step(SCENE_TYPE scene, bool tutorialCompleted) {
  if (InstanceRef().get() != this || !isSetNotice || !LocalNoticeControl::IsOpened()) return;
  if (!IsNoticeScene(scene) || !tutorialCompleted) return;
  if (isAnimPlaying || LoadingIndicator::IsActive() || !LocalNoticeControl::IsLocalNotice()) return;
  // Set before the gathering second begins; otherwise the following frames would each start
  // another banner.
  isAnimPlaying = true;
  ShowNotice();
}

void LocalNotice::ShowNotice() {
  // The callback may run a second later, so it holds a Ref and gives up if the banner has gone by
  // then.
  engine::Ref<LocalNotice> self(this);
  // Notices of the next second join this banner.
  auto gathered = [self](WaitData&) {
    LocalNotice* notice = self.get();
    if (!notice) return;
    const std::vector<LocalNoticeControl::Notcie> lines = LocalNoticeControl::GetNotice();
    for (size_t i = 0; i < lines.size() && i < notice->items.size(); ++i)
      if (notice->items[i]) notice->items[i]->SetText(lines[i].title, lines[i].content);
    // Removes as many notices as were read, leaving the rest for the next banner: five queued show
    // as three, then two.
    for (size_t i = 0; i < lines.size(); ++i) LocalNoticeControl::DeleteLocalNotice();
    // Three notices select clip 2. None give -1, which leaves playedClip_ as it was.
    const int32_t clip = static_cast<int32_t>(lines.size()) - 1;
    if (clip >= 0 && static_cast<size_t>(clip) < notice->animClips.size()) notice->playedClip_ = clip;
    notice->Active(true);
    notice->routine = CoroutineTaskManager::AddTask(notice->Play(notice->alive_));
    // Without a running task nothing would ever clear the flag, and no later banner could start.
    if (!notice->routine) notice->isAnimPlaying = false;
  };
  // If the wait cannot be started, the notices are shown at once instead of after a second.
  if (!Wait::Active(1, false, gathered)) {
    WaitData none(0, false, false, {});
    gathered(none);
  }
}

// Takes the alive flag by value so that it lives as long as the coroutine. It must be tested after
// each resume before a member is touched, because the component may have been destroyed in
// between.
engine::Task LocalNotice::Play(std::shared_ptr<bool> alive) {
  if (!*alive) co_return;
  if (anim && playedClip_ >= 0) {
    const std::string name = animClips[static_cast<size_t>(playedClip_)]->name();
    // Stopped and rewound first so that a clip used before starts again from its first key.
    anim->Stop();
    anim->Rewind(name);
    anim->Play(name);
  }
  while (true) {
    co_await engine::NextFrame{};
    if (!*alive) co_return;
    // A missing animation ends the banner too, so the flag is released and the holder hidden in
    // either case.
    if (!anim || !anim->isPlaying()) {
      isAnimPlaying = false;
      Active(false);
      co_return;
    }
  }
}

}  // namespace gn
