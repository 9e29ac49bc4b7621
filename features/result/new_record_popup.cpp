/*
 * Builds the result's two celebration popups in code, fills them from their parameters and holds
 * them locked while they open. RegisterResultPopupTemplates hands the two builder functions to the
 * resource system; a builder puts the popup component on the root, adds the frame, then the
 * opening animation and the labels, and stores references to them. When the popup is shown,
 * OnRefresh or OnBuild copies the parameters into those labels and starts the lock. The lock runs
 * as a coroutine task beside the popup, so it watches for the popup being destroyed before it
 * touches it.
 */
#include "features/result/new_record_popup.h"

#include <memory>
#include <utility>
#include <vector>

#include "app/ui/popup_templates.h"
#include "app/ui/raw_image_texture_target.h"
#include "data/cdn/urls_control.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/ui/animation.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/account/player/nick_name.h"
#include "features/account/player/profile.h"
#include "features/account/player/special_user_control.h"
#include "foundation/cancellable_signal.h"
#include "foundation/coroutine_task_manager.h"

namespace gn {
namespace {

// Waits for the end of each frame while the popup lives and its animation
// plays, then gives OK and the back key back.
engine::Task Unlock(engine::Ref<Popup> popup, std::shared_ptr<Ext::Async::CancellableSignal> signal,
                    engine::Ref<engine::Animation> anim, engine::Ref<engine::GameObject> showAtEnd) {
  // This wait comes before any test, so a popup without an animation still stays locked until the
  // end of a frame.
  co_await engine::EndOfFrame{};
  while (true) {
    // Tested after every wait, because the popup can be destroyed between frames. The code after
    // the loop uses the popup without a null test and relies on this check.
    if (Ext::Async::CancellableSignal::IsCanceled(signal)) co_return;
    // A missing or destroyed animation counts as finished, so it can't hold the popup locked.
    if (anim && anim->isPlaying()) {
      co_await engine::EndOfFrame{};
      continue;
    }
    break;
  }
  // No wait lies between the last cancel check and this point, so the popup is still there.
  Popup* pop = popup.get();
  pop->SetBtnOkEnable(true);
  if (Popup::Params* p = pop->GetParam()) p->backBtnLock = false;
  if (showAtEnd) showAtEnd->SetActive(true);
}

// Rank counts from zero and is shown from one: Rank 3 with Score 900 reads "4", the name, then
// "900". A null row gives an empty text, which leaves its label blank.
std::string RowText(const ArenaRanking* row) {
  if (!row) return {};
  // Another player's nickname is shown as plain text.
  return std::to_string(row->Rank + 1) + "  " + engine::EscapeRichText(row->Name()) + "  " + std::to_string(row->Score);
}

}  // namespace

// Locks at once, within the caller's own call, and leaves the unlocking to the task. Both
// arguments may be empty: without an animation the lock lasts to the end of a frame, and without
// an object nothing is shown at the end.
void OpeningLock::Start(Popup& popup, engine::Ref<engine::Animation> anim, engine::Ref<engine::GameObject> showAtEnd) {
  popup.SetBtnOkEnable(false);
  if (Popup::Params* p = popup.GetParam()) p->backBtnLock = true;
  engine::Ref<Popup> self(&popup);
  // The reference turns false once the popup is destroyed, and that is what cancels the task. It
  // is captured by value, as the signal outlives this call.
  auto signal = Ext::Async::CancellableSignal::Create([self] { return !self; }, "OpeningLock");
  CoroutineTaskManager::AddTask(Unlock(self, std::move(signal), std::move(anim), std::move(showAtEnd)));
}

// --- NewRecordPopup ------------------------------------------------------------------

void NewRecordPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(iconLight, anim, profile, nickname, leagueClass, album, musicName, score);
}

// Parameters of another type, or none, leave the labels as they are and start no lock here.
void NewRecordPopup::OnRefresh() {
  Popup::OnRefresh();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  if (nickname) nickname->SetNickName(SpecialUserControl::GetNickNameParam(p->nickname, p->specialUserCode), false, 0);
  if (leagueClass) leagueClass->SetText(p->className);
  if (album && p->albumPath) {
    // The target is made on the first refresh that has a picture and reused by later ones.
    if (!albumTarget_) albumTarget_ = std::make_shared<RawImageTextureTarget>(album.get());
    URLsControl::SetCdnTexture(albumTarget_, p->albumPath.get(), nullptr, {}, false, true, {});
  }
  if (musicName) musicName->SetText(p->musicName);
  if (score) score->SetText(p->score);
  // Without the light object the world-record flag shows nothing.
  if (iconLight) iconLight->SetActive(p->isWorldRecord);
  // Runs on each refresh. If the animation has already stopped, the new lock ends at the next end
  // of a frame.
  OpeningLock::Start(*this, anim, {});
}

void NewRecordPopup::OnDestroy() {
  // The album's picture goes with the popup.
  if (album) album->SetTexture(nullptr);
  albumTarget_.reset();
  Popup::OnDestroy();
}

// --- ArenaRankingReversalPopup -----------------------------------------------------

void ArenaRankingReversalPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(anim, highItem, lowItem, upArrowObj, detail);
}

// Fills the rows while building, not on refresh as the new-record popup does. Either row may be
// null and then shows as an empty line.
void ArenaRankingReversalPopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  if (highItem) highItem->SetText(RowText(p->high.get()));
  if (lowItem) lowItem->SetText(RowText(p->low.get()));
  if (detail) detail->SetText(p->detail);
  // Hidden first, then handed to the lock, which shows it together with the unlocking.
  if (upArrowObj) upArrowObj->SetActive(false);
  OpeningLock::Start(*this, anim, upArrowObj);
}

// --- The templates ------------------------------------------------------------------

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

// Call it after BuildPopupFrame, so that a "Contents" child made by the frame is found. Without
// such a child the widgets go straight onto the root.
GameObject& Contents(GameObject& root) {
  engine::Transform* contents = root.transform()->Find("Contents");
  return contents ? *contents->gameObject() : root;
}

// An opening that grows the panel in.
engine::Animation* Opening(GameObject& root) {
  auto* anim = root.AddComponent<engine::Animation>();
  auto clip = std::make_shared<engine::AnimationClip>("open", 0.4f);
  // The clip has to end by itself: Unlock waits until nothing plays, so a looping clip would keep
  // OK and the back key locked for good.
  clip->SetWrapMode(engine::WrapMode::Once);
  // The curve finds its target by the name "Contents", the same one Contents() looks for, so a
  // rename must reach both. The scale goes from 0.6 to 1 in 0.4 seconds, the clip's full length.
  clip->AddCurve({"Contents", engine::AnimatedProperty::LocalScaleX, {{0, 0.6f}, {0.4f, 1}}, false});
  clip->AddCurve({"Contents", engine::AnimatedProperty::LocalScaleY, {{0, 0.6f}, {0.4f, 1}}, false});
  anim->SetClip(clip);
  anim->SetPlayAutomatically(true);
  return anim;
}

// Makes an empty label that takes no touches; the text comes later from the popup's parameters.
engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size}, "");
  t->SetRaycastTarget(false);
  // A line taller than its box is still drawn (the score's digits are).
  t->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
  return t;
}

// The component is added first because BuildPopupFrame needs it. The object names matter less than
// the references stored here, which OnRefresh tests before use.
void BuildNewRecord(GameObject& root) {
  auto* pop = root.AddComponent<NewRecordPopup>();
  BuildPopupFrame(root, *pop, false, 0);
  GameObject& c = Contents(root);
  pop->anim = Opening(root);
  GameObject* face = ui::MakeChild(c, "Profile", Place::Center({96, 96}, {-200, 44}));
  auto* profile = face->AddComponent<Profile>();
  profile->face = ui::MakeRawImage(*face, "Face", Place::Center({96, 96}), nullptr);
  profile->imageWidth = 96;
  profile->imageHeight = 96;
  // Without a picture of the player's own the face shows a plain slot, not
  // a white square.
  profile->faceTexture = engine::Texture::Filled(4, 4, engine::Color32(70, 78, 100, 255));
  pop->profile = profile;
  GameObject* nameObject = ui::MakeChild(c, "NickName", Place::Center({300, 32}, {-200, -24}));
  auto* nick = nameObject->AddComponent<NickName>();
  nick->normal = ui::MakeChild(*nameObject, "Normal", Place::Fill());
  nick->special = ui::MakeChild(*nameObject, "Special", Place::Fill());
  // The list order follows the two variants: index 0 is the normal text, index 1 the special one,
  // whose parent starts hidden.
  nick->nickname.emplace_back(Label(*nick->normal, "Text", Place::Fill(), 22));
  nick->nickname.emplace_back(Label(*nick->special, "Text", Place::Fill(), 22));
  nick->special->SetActive(false);
  pop->nickname = nick;
  pop->leagueClass = Label(c, "LeagueClass", Place::Center({300, 28}, {-200, -56}), 18);
  pop->album = ui::MakeRawImage(c, "Album", Place::Center({100, 100}, {60, 44}), nullptr);
  pop->musicName = Label(c, "MusicName", Place::Center({300, 30}, {170, -24}), 20);
  pop->score = Label(c, "Score", Place::Center({300, 50}, {170, -62}), 36);
  // The game object is kept, not the image, so that switching it also shows or hides the "WORLD
  // RECORD" label beneath it.
  pop->iconLight = ui::MakeImage(c, "WorldRecordLight", Place::Center({160, 36}, {170, 110}),
                                 ui::Look::Of(Color(1, 0.85f, 0.2f, 0.9f)))
                       ->gameObject();
  Label(*pop->iconLight, "Text", Place::Fill(), 18)->SetText("WORLD RECORD");
  pop->iconLight->SetActive(false);
}

void BuildArenaReversal(GameObject& root) {
  auto* pop = root.AddComponent<ArenaRankingReversalPopup>();
  BuildPopupFrame(root, *pop, false, 0);
  GameObject& c = Contents(root);
  pop->anim = Opening(root);
  pop->highItem = Label(c, "HighItem", Place::Center({520, 40}, {0, 60}), 22);
  pop->upArrowObj = ui::MakeImage(c, "UpArrow", Place::Center({30, 30}, {-280, 30}),
                                  ui::Look::Of(Color(0.3f, 0.9f, 0.4f, 1)))
                        ->gameObject();
  pop->lowItem = Label(c, "LowItem", Place::Center({520, 40}, {0, 0}), 22);
  pop->detail = Label(c, "Detail", Place::Center({520, 30}, {0, -50}), 18);
}

}  // namespace

// The key is the popup base path followed by kResource, the name callers open the popup with.
// Register before the first open.
void RegisterResultPopupTemplates() {
  const std::string base(Popup::basePath);
  engine::Resources::RegisterTemplate(base + std::string(NewRecordPopup::kResource), &BuildNewRecord);
  engine::Resources::RegisterTemplate(base + std::string(ArenaRankingReversalPopup::kResource), &BuildArenaReversal);
}

}  // namespace gn
