/*
 * Builds the top bar in code, turns button presses into events and draws the values handed to it.
 * Show and Refresh only raise RefreshAll through OnEvent; the handler has to answer by calling the
 * Refresh methods with current values. Most of those drop their value while the bar is hidden
 * instead of keeping it, so a shown bar depends on that round trip. The headphone cost runs
 * separately, as two chained waits that share consumeWait_.
 */
#include "features/lobby/top_bar/top_view.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/animation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "data/cdn/download_path.h"
#include "features/account/player/profile.h"
#include "features/store/catalogue/currency_sprites.h"
#include "foundation/format.h"

namespace gn {

namespace {

// Indexed by ANIM_COUNT (0) and ANIM_MINUS (1), so the order here must match those constants.
constexpr const char* kClipNames[] = {"count", "minus"};
constexpr float kClipSeconds = 0.4f;
constexpr int kTopBarSortingOrder = 900;

// Scales x and y from 1 to 1.25 at 0.2 s and back to 1 at 0.4 s, so the text ends at its normal
// size. It must play once only: PlayConsumeTicket waits for isPlaying to turn false, which a
// looping clip would never do.
std::shared_ptr<engine::AnimationClip> PulseClip() {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->SetLength(kClipSeconds);
  clip->SetWrapMode(engine::WrapMode::Once);
  for (auto property : {engine::AnimatedProperty::LocalScaleX, engine::AnimatedProperty::LocalScaleY}) {
    engine::AnimationCurve curve;
    curve.property = property;
    curve.keys = {{0, 1}, {kClipSeconds / 2, 1.25f}, {kClipSeconds, 1}};
    clip->AddCurve(curve);
  }
  return clip;
}

}  // namespace

std::string TopView::CappedText(int64_t value, int64_t cap) { return Format("{0:N0}", std::min(value, cap)); }

// Part seconds are cut off and negative times count as 0: 65,999 ms gives 65 s and "01:05", 999 ms
// gives "00:00".
std::string TopView::RemainingText(int64_t millisecondsLeft) {
  const int64_t seconds = std::max<int64_t>(0, millisecondsLeft) / 1000;
  return Format("{0:D2}:{1:D2}", seconds / 60, seconds % 60);
}

TopView* TopView::Build(engine::GameObject& game) {
  using namespace engine;
  // The object names here, "Layout" and "TopView" together spell kPath, so they must change along
  // with it.
  auto* canvasObject = GameObject::Create("ForegroundSystemCanvas", game.transform());
  ui::MakeCanvasRoot(*canvasObject, kTopBarSortingOrder);
  auto* layout = ui::MakeChild(*canvasObject, "Layout", ui::Place::Fill());
  auto* bar = ui::MakeChild(*layout, "TopView", ui::Place::Anchored({0.5f, 1}, {1136, 64}, {0, -32}));
  ui::AddImage(*bar, ui::Look::Of(Color(0.08f, 0.08f, 0.16f, 0.85f)));
  auto* view = bar->AddComponent<TopView>();
  const ui::TextStyle small{.size = 20};
  // Each text's rect is at least one line high: a line that does not fit is not drawn.
  const ui::TextStyle left{.size = 22, .alignment = TextAnchor::MiddleLeft};

  auto profile = ui::MakeButton(*bar, "Profile", ui::Place::Anchored({0, 0.5f}, {56, 56}, {36, 0}),
                                ui::Look::Of(Color(0.3f, 0.3f, 0.4f, 1)), small, "");
  // The listeners hold the plain view pointer. The buttons are children of the object that carries
  // the view, so they belong to the same tree.
  profile.button->onClick().AddListener([view] { view->Raise(EVENT::Info); });
  view->profileLabel = profile.label;
  // Fixed anchors: a loaded picture is sized to the face's 50 units.
  auto* face = ui::MakeChild(*profile.button->gameObject(), "Face", ui::Place::Center({50, 50}));
  view->profileFace = face->AddComponent<Profile>();
  // The same empty texture goes into the picture below, so the button has a face before any path
  // arrives.
  view->profileFace->faceTexture = Profile::MakeEmptyFace();
  view->profileFace->face = ui::MakeRawImage(*face, "Image", ui::Place::Center({50, 50}), view->profileFace->faceTexture);
  view->profileFace->face->SetRaycastTarget(false);
  view->profileFace->imageWidth = 50;
  view->profileFace->imageHeight = 50;
  auto* nickName = ui::MakeChild(*bar, "NickName", ui::Place::Anchored({0, 0.5f}, {180, 34}, {104, 13}));
  view->nickNameInfo = ui::MakeText(*nickName, "Text", ui::Place::Fill(), left, "");
  view->nickNameInfo->SetSupportRichText(false);  // a nickname is plain text
  auto* league = ui::MakeChild(*bar, "LeagueClass", ui::Place::Anchored({0, 0.5f}, {180, 32}, {104, -15}));
  view->className = ui::MakeText(*league, "Text", ui::Place::Fill(), {.size = 18, .alignment = TextAnchor::MiddleLeft}, "");

  using Cash = PaymentCategoryControl::PaymentCash::TYPE;
  // `text` points at the view's own member, which lets the loop store each new label in the right
  // field.
  struct Counter {
    const char* name;
    EVENT event;
    float x;
    Ref<Text>* text;
    Cash currency;
  };
  // The coin counter raises EVENT::Special, the only one here whose event has a different name.
  // The positions are 170 apart for buttons 160 wide, which leaves a gap of 10.
  const Counter counters[] = {{"Diamond", EVENT::Diamond, 300, &view->diamond, Cash::Diamond},
                              {"RhythmPoint", EVENT::RhythmPoint, 470, &view->rhythmPoint, Cash::RhythmPoint},
                              {"VintreCoin", EVENT::Special, 640, &view->vintreCoin, Cash::VintreCoin},
                              {"Headphone", EVENT::Headphone, 810, &view->headphone, Cash::Headphone}};
  for (const Counter& c : counters) {
    auto parts = ui::MakeButton(*bar, c.name, ui::Place::Anchored({0, 0.5f}, {160, 40}, {c.x, 0}),
                                ui::Look::Of(Color(0.15f, 0.15f, 0.25f, 1)), small, "0");
    // Copied by value, because `c` refers to a local array that is gone by the time a button is
    // pressed.
    const EVENT e = c.event;
    parts.button->onClick().AddListener([view, e] { view->Raise(e); });
    // The currency's picture at the counter's left, its number beside it.
    ui::MakeImage(*parts.button->gameObject(), "Icon", ui::Place::Anchored({0, 0.5f}, {28, 28}, {20, 0}),
                  ui::Look::Simple(CurrencySprite(c.currency)));
    ui::SetPlace(*parts.label->gameObject(), ui::Place::Fill(38, 6, 0, 0));
    *c.text = parts.label;
  }
  // This must follow the loop, which sets view->headphone. The animation sits on the number's own
  // object, so the pulse scales the number and not the whole button.
  auto* anim = view->headphone->gameObject()->AddComponent<Animation>();
  anim->SetPlayAutomatically(false);
  for (const char* name : kClipNames) anim->AddClip(PulseClip(), name);
  view->headphoneAnim = anim;
  view->minusBase = ui::MakeChild(*bar, "MinusBase", ui::Place::Anchored({0, 0.5f}, {60, 32}, {860, -34}));
  view->minusText = ui::MakeText(*view->minusBase, "Minus", ui::Place::Fill(), small, "");
  view->remainingTimeBase = ui::MakeChild(*bar, "RemainingTimeBase", ui::Place::Anchored({0, 0.5f}, {90, 32}, {975, 0}));
  view->remainingTime = ui::MakeText(*view->remainingTimeBase, "RemainingTime", ui::Place::Fill(), small, "");
  auto membership = ui::MakeButton(*bar, "Membership", ui::Place::Anchored({1, 0.5f}, {40, 40}, {-24, 0}),
                                   ui::Look::Of(Color(0.9f, 0.7f, 0.2f, 1)), small, "M");
  membership.button->onClick().AddListener([view] { view->Raise(EVENT::Membership); });
  view->btnMembership = membership.button->gameObject();
  view->touchLock = ui::MakeImage(*bar, "TouchLock", ui::Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0)))->gameObject();
  // minusBase and touchLock were still empty when the component was added, so Awake is called here
  // to hide them. Calling it more than once changes nothing further.
  view->Awake();
  return view;
}

void TopView::Awake() {
  if (minusBase) minusBase->SetActive(false);
  if (touchLock) touchLock->SetActive(false);
}

void TopView::Show() {
  // Activation has to come first: the refreshes that RefreshAll brings in are dropped while the
  // bar is hidden.
  gameObject()->SetActive(true);
  Refresh();
}

void TopView::Hide() { gameObject()->SetActive(false); }
bool TopView::IsShown() const { return gameObject()->activeInHierarchy(); }
void TopView::Refresh() { Raise(EVENT::RefreshAll); }

// An unset text is skipped, and an equal one is not set again.
void TopView::SetText(engine::Ref<engine::Text>& text, std::string_view value) {
  if (text && text->text() != value) text->SetText(value);
}

void TopView::RefreshNickname(std::string_view nickname) {
  if (IsShown()) SetText(nickNameInfo, nickname);
}

void TopView::RefreshLeague(int32_t index, std::string_view name) {
  if (!IsShown()) return;
  leagueIndex = index;
  SetText(className, name);
}

// The path is remembered only when the bar is shown, so one refused while hidden is not mistaken
// for the current one later. pathProfile starts empty, so a first empty path returns here and
// leaves the face from Build; an empty path after a real one passes null to UpdateFace.
void TopView::RefreshProfile(std::string_view path) {
  if (!IsShown() || path == pathProfile) return;
  pathProfile = std::string(path);
  if (Profile* face = profileFace.get())
    face->UpdateFace(path.empty() ? nullptr : std::make_shared<WWWFile::DownloadPath>(WWWFile::TYPE::Texture, pathProfile));
}

// There is no check for a hidden bar, so a change made meanwhile is already in place at the next
// Show.
void TopView::RefreshMembership(bool isEnabled) {
  if (btnMembership && btnMembership->activeSelf() != isEnabled) btnMembership->SetActive(isEnabled);
}

void TopView::RefreshDiamond(int64_t value, int64_t maxValue) {
  if (IsShown()) SetText(diamond, CappedText(value, maxValue));
}
void TopView::RefreshRhythmPoint(int64_t value, int64_t maxValue) {
  if (IsShown()) SetText(rhythmPoint, CappedText(value, maxValue));
}
void TopView::RefreshVintreCoin(int64_t value, int64_t maxValue) {
  if (IsShown()) SetText(vintreCoin, CappedText(value, maxValue));
}

void TopView::RefreshHeadphone(int64_t value, int64_t maxValue, bool isRemaining) {
  if (!IsShown()) return;
  SetText(headphone, CappedText(value, maxValue));
  if (remainingTimeBase && remainingTimeBase->activeSelf() != isRemaining) remainingTimeBase->SetActive(isRemaining);
}

void TopView::RefreshRemainingTime(int64_t millisecondsLeft) {
  if (!IsShown()) return;
  const int64_t second = std::max<int64_t>(0, millisecondsLeft) / 1000;
  // shownSecond_ starts at -1, which the clamped value never reaches, so the first visible call
  // draws. After 65,999 ms, a call with 65,000 ms stops here, as both are second 65.
  if (second == shownSecond_) return;  // the shown text would not change
  shownSecond_ = second;
  ++remainingFormats_;
  SetText(remainingTime, RemainingText(millisecondsLeft));
}

// `clip` must be ANIM_COUNT or ANIM_MINUS, as it is used as an index unchecked. Stop and Rewind
// make a clip that is still running start again from its beginning.
bool TopView::PlayClip(int32_t clip) {
  if (!headphoneAnim) return false;
  headphoneAnim->Stop();
  headphoneAnim->Rewind(kClipNames[clip]);
  return headphoneAnim->Play(kClipNames[clip]);
}

void TopView::PlayConsumeTicket(int32_t count, int32_t minus, std::function<void()> callback) {
  // The cap applies before the cost is taken off: a count of 120,000 with a cost of 3 shows
  // 99,996.
  const int32_t capped = std::min(count, 99999);
  // Shared, because both waits and the path without a wait refer to the same callback. Each caller
  // empties it before calling, so it runs at most once.
  auto done = std::make_shared<std::function<void()>>(std::move(callback));
  auto finish = [this, capped, minus] {
    SetText(minusText, "-" + std::to_string(minus));
    if (minusBase) minusBase->SetActive(true);
    SetText(headphone, Format("{0:N0}", static_cast<int64_t>(capped) - minus));
  };
  PlayClip(ANIM_COUNT);
  engine::Ref<TopView> self(this);
  // The wait's length is only a ceiling; its progress callback looks for the end of the clip and
  // must stop the wait itself. Without an animation the first progress call already moves on.
  // `finish` uses the plain `this`, so it may run only after `self` has been checked.
  consumeWait_ = Wait::ActiveWithProgress(kConsumeWaitSeconds, true, [self, finish, done](WaitData&) {
    TopView* view = self.get();
    if (!view || (view->headphoneAnim && view->headphoneAnim->isPlaying())) return;
    // Stopped before the second wait is stored in the same handle, which would otherwise lose the
    // first one while it still runs.
    Wait::Stop(view->consumeWait_);
    finish();
    view->PlayClip(ANIM_MINUS);
    view->consumeWait_ = Wait::ActiveWithProgress(kConsumeWaitSeconds, true, [self, done](WaitData&) {
      TopView* inner = self.get();
      if (!inner || (inner->headphoneAnim && inner->headphoneAnim->isPlaying())) return;
      Wait::Stop(inner->consumeWait_);
      // Cleared before the callback runs, so a callback that starts another PlayConsumeTicket
      // keeps the new handle.
      inner->consumeWait_.reset();
      if (inner->minusBase) inner->minusBase->SetActive(false);
      if (auto cb = std::exchange(*done, nullptr)) cb();
    });
  });
  if (!consumeWait_) {
    // Without the wait service there is nothing to hold the screen with.
    finish();
    // The cost is shown and hidden within one call, so only the reduced headphone number remains
    // visible.
    if (minusBase) minusBase->SetActive(false);
    if (auto cb = std::exchange(*done, nullptr)) cb();
  }
}

// A view without a lock object reads as unlocked, and setting the lock then does nothing.
bool TopView::TouchLockEnable() const { return touchLock && touchLock->activeSelf(); }

void TopView::SetTouchLockEnable(bool enable) {
  if (touchLock) touchLock->SetActive(enable);
}

}  // namespace gn
