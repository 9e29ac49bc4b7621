/*
 * Drives the intensify popup through its Arrow, Starting and Result states, and builds its object
 * tree and clips. OnBuild resets the state and picks a try button; OnTry loops the start clip and
 * hands the request to the caller; IntensifyResult stores the answers and lets that clip run out.
 * Update notices the stop and swaps the layouts, and from then on OK presses step through
 * ShowAttempt until no attempt is left. The clips find their targets by child name, so the names
 * in the builder and the curve paths must change together.
 */
#include "features/card/card_intensify_popup.h"

#include <algorithm>
#include <utility>

#include "app/ui/kit/canvas/ui_cache_refs.h"
#include "app/ui/popup_templates.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/ui/animation.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/card/card_widget_templates.h"
#include "native/audio/sound_fx.h"

namespace gn {
namespace {

// The clips' names, in index order.
constexpr const char* kClipNames[] = {"arrow", "starting", "succeed", "failed"};

// Skips objects that are missing or already in the wanted state, so callers need no null checks of
// their own.
void SetShown(engine::GameObject* go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

void SetShown(const ButtonCache& button, bool on) { SetShown(button.gameObject.get(), on); }

}  // namespace

// The base fields are cleared first, then the two flags added here; a new field in Result needs a
// line here too.
void CardIntensifyPopup::Result::Clear() {
  Popup::Result::Clear();
  isMaxLevel = false;
  isMissMatchPrice = false;
}

void CardIntensifyPopup::OnAwake() {
  // A copied button starts without listeners: the copy wires its own.
  engine::Ref<CardIntensifyPopup> self(this);
  for (engine::Button* button : {btnTry.Button(), btnTryEvent.button.Button()})
    if (button)
      button->onClickObject().AddListener([self](engine::GameObject*) {
        // The listener keeps a Ref rather than a bare pointer and does nothing when the popup is
        // no longer there.
        if (CardIntensifyPopup* pop = self.get()) pop->OnTry();
      });
}

void CardIntensifyPopup::OnBuild() {
  Popup::OnBuild();
  // Everything an earlier opening may have left is reset here; tried_ in particular would
  // otherwise keep OnTry from acting again.
  state_ = STATE::Arrow;
  index_ = 0;
  contextList_.clear();
  isNext_ = false;
  tried_ = false;
  scoreTier_ = 0;
  auto p = std::dynamic_pointer_cast<Params>(GetParamShared());

  // One try button by the target and the event.
  SetShown(btnTry, false);
  SetShown(btnTryEvent.button, false);
  if (p) {
    // An R card in an event gets the event button at any level, other cards only below their
    // maximum. A maxed S card in an event therefore gets the plain button with the upgrade text.
    const bool eventButton = p->isEvent && (p->isRCard || !p->isMaxLevel);
    const std::string& text = p->isRCard ? p->ratingupText : p->isMaxLevel ? p->upgradeText : p->powerupText;
    if (eventButton) {
      ButtonCache& b = btnTryEvent.button;
      b.SetText(text);
      // Two sprites are enough here: a card that is not R reaches this branch only below its
      // maximum level, so its text is the power-up one as well.
      if (engine::Image* box = b.Box()) box->SetSprite(p->isRCard ? p->ratingupSprite : p->powerupSprite);
      SetShown(btnTryEvent.sparkle.get(), p->isRCard);
      const size_t effect = p->isRCard ? 1 : 0;
      if (engine::Image* top = btnTryEvent.topEffect.get(); top && effect < btnTryEvent.topEffectSprites.size())
        top->SetSprite(btnTryEvent.topEffectSprites[effect]);
      SetShown(b, true);
      b.SetInteractable(true);
    } else {
      btnTry.SetText(text);
      SetShown(btnTry, true);
      btnTry.SetInteractable(true);
    }
  }

  SetShown(ready.get(), true);
  SetShown(result.get(), false);
  SetBtnOkVisible(false);
  SetBtnCancelVisible(true);
  if (p) {
    if (CardLargeView* view = selectedCard.get()) {
      view->Refresh(&p->selectedCardParams);
      view->SetEffectVisible(false);
    }
  }
  ShowMaterial(0);
  if (anim) {
    // PlayClip and IntensifyResult leave Loop or Once on the clip states, so they go back to
    // Default before the arrow clip starts.
    for (int32_t i = 0; i < anim->GetClipCount(); ++i)
      if (engine::AnimationState* s = anim->GetStateAt(i)) s->SetWrapMode(engine::WrapMode::Default);
  }
  PlayClip(ANIM_ARROW, true);
}

// Fills the material card for attempt `index` through the caller's callback. Without a callback
// the view is refreshed with default params.
void CardIntensifyPopup::ShowMaterial(int32_t index) {
  auto p = std::dynamic_pointer_cast<Params>(GetParamShared());
  CardLargeView* view = materialCard.get();
  if (!p || !view) return;
  CardLargeView::Params param;
  if (p->materialCardParams) p->materialCardParams(index, param);
  view->Refresh(&param);
  view->SetEffectVisible(false);
}

// Ignores an index outside kClipNames. The wrap mode is set on every play because the starting
// clip is used both looped and once. Rewind comes before Play so that the same clip twice in a
// row, as with two successes, starts from its beginning.
void CardIntensifyPopup::PlayClip(int32_t index, bool loop) {
  engine::Animation* a = anim.get();
  if (!a || index < 0 || index >= static_cast<int32_t>(std::size(kClipNames))) return;
  const std::string name = kClipNames[index];
  if (engine::AnimationState* s = a->GetState(name))
    s->SetWrapMode(loop ? engine::WrapMode::Loop : engine::WrapMode::Once);
  a->Rewind(name);
  a->Play(name);
}

int32_t CardIntensifyPopup::PlayingClip() const {
  engine::Animation* a = anim.get();
  if (!a) return -1;
  // Answers with the lowest index if more than one clip is playing.
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kClipNames)); ++i)
    if (a->IsPlaying(kClipNames[i])) return i;
  return -1;
}

// False without an animation, so Update and the OK button then go on without waiting.
bool CardIntensifyPopup::ClipPlaying() const { return anim && anim->isPlaying(); }

void CardIntensifyPopup::OnTry() {
  // tried_ stops a second press while the answer is pending, since state_ stays Arrow until
  // IntensifyResult is called.
  if (tried_ || state_ != STATE::Arrow || !IsOpened()) return;
  tried_ = true;
  auto p = std::dynamic_pointer_cast<Params>(GetParamShared());
  if (p) p->backBtnLock = true;
  btnTry.SetInteractable(false);
  btnTryEvent.button.SetInteractable(false);
  // The start clip runs until the answer is in.
  PlayClip(ANIM_STARTING, true);
  // The callback comes last: it may answer at once through IntensifyResult or MissMatchPrice, and
  // by then the buttons are off and the start clip is running.
  if (p && p->onEventTry) p->onEventTry(this);
}

void CardIntensifyPopup::IntensifyResult(bool isMaxLevel, std::vector<bool> contextList) {
  // From here on Update watches for the clip to stop. A looping clip would keep ClipPlaying true,
  // so the switch to Once below is what lets the result appear.
  state_ = STATE::Starting;
  // The start clip ends its current round and stops.
  if (anim) {
    if (engine::AnimationState* s = anim->GetState(kClipNames[ANIM_STARTING])) {
      s->SetWrapMode(engine::WrapMode::Once);
      // If the start clip is not running, it is played once so that the attempts still follow it.
      if (!anim->IsPlaying(kClipNames[ANIM_STARTING])) PlayClip(ANIM_STARTING);
    }
  }
  // The cast holds because AllocResultType creates this class's own Result.
  static_cast<Result&>(GetResult()).isMaxLevel = isMaxLevel;
  contextList_ = std::move(contextList);
  index_ = 0;
}

void CardIntensifyPopup::MissMatchPrice() {
  // The flag is set before Close so that it is already in the result when the popup closes.
  static_cast<Result&>(GetResult()).isMissMatchPrice = true;
  Close();
}

void CardIntensifyPopup::Update() {
  // Passes once per answer: state_ becomes Result right after, and only IntensifyResult sets
  // Starting.
  if (state_ != STATE::Starting || ClipPlaying()) return;
  state_ = STATE::Result;
  SetShown(ready.get(), false);
  SetShown(result.get(), true);
  SetShown(btnTry, false);
  SetShown(btnTryEvent.button, false);
  SetBtnCancelVisible(false);
  SetBtnOkVisible(true);
  ShowAttempt();
}

void CardIntensifyPopup::ShowHeader(int32_t sprite) {
  engine::Image* h = header.get();
  if (!h) return;
  // An index outside the list keeps the current image, and the loop below then hides the words
  // that have no matching index.
  if (sprite >= 0 && sprite < static_cast<int32_t>(headerSprites.size())) {
    h->SetSprite(headerSprites[static_cast<size_t>(sprite)]);
    h->SetNativeSize();
  }
  // The header's word for each sprite is its child of the same index.
  engine::Transform* t = h->transform();
  for (int32_t i = 0; i < t->childCount(); ++i) SetShown(t->GetChild(i)->gameObject(), i == sprite);
}

void CardIntensifyPopup::ShowAttempt() {
  auto p = std::dynamic_pointer_cast<Params>(GetParamShared());
  // With an empty list nothing is played; index_ still moves to 1, isNext_ is false and the next
  // OK closes the popup.
  if (index_ < static_cast<int32_t>(contextList_.size())) {
    const bool success = contextList_[static_cast<size_t>(index_)];
    if (success) {
      if (p && !p->soundSucceed.empty()) SoundFx::Play(p->soundSucceed);
      ShowHeader(SPRITE_SUCCEED);
      // The callback runs after the header is set and before the clip, so the caller can fill the
      // new card and its stats before they are animated.
      if (p && p->onResultSucceed) p->onResultSucceed(this, p->isRCard);
      PlayClip(ANIM_SUCCEED);
    } else {
      if (p && !p->soundFailed.empty()) SoundFx::Play(p->soundFailed);
      ShowHeader(SPRITE_FAILED);
      if (p && p->onResultFailed) p->onResultFailed(this);
      PlayClip(ANIM_FAILED);
    }
  }
  btnOk.SetIsSweep(false);
  // index_ now names the next attempt, not the one on screen. With two attempts the first call
  // leaves 1 and isNext_ true, the second leaves 2 and isNext_ false.
  ++index_;
  isNext_ = index_ < static_cast<int32_t>(contextList_.size());
  SetBtnOkString(isNext_ && p ? std::string_view(p->nextText) : std::string_view(p ? p->btnOkText : ""));
}

bool CardIntensifyPopup::OnClickOverride(engine::GameObject* tapped) {
  if (!tapped || tapped != btnOk.gameObject.get()) return true;  // cancel and X close
  // Decided before ShowAttempt, which changes isNext_ and starts a clip. Otherwise the press that
  // brings up the last attempt could also close the popup before it is seen.
  const bool closes = state_ == STATE::Result && !ClipPlaying() && !isNext_;
  if (state_ == STATE::Result && !ClipPlaying() && isNext_) {
    // The material must be shown first, while index_ still names the coming attempt; ShowAttempt
    // advances it.
    ShowMaterial(index_);
    ShowAttempt();
  }
  // A press that does not close leaves no OK behind for a later X.
  if (!closes) SetIsOK(false);
  return closes;
}

void CardIntensifyPopup::OnBack() {
  if (state_ == STATE::Result) {
    // In the result the back key counts as an OK press, so it also steps through the remaining
    // attempts and waits for the clip.
    if (IsOpened()) OnClick(btnOk.gameObject.get());
    return;
  }
  Popup::OnBack();
}

void CardIntensifyPopup::SetScoreTier(int32_t tier) {
  scoreTier_ = tier;
  // Each tier tints the score bar a step warmer.
  static const engine::Color kTierColors[] = {engine::Color(0.95f, 0.75f, 0.25f, 1), engine::Color(1.0f, 0.55f, 0.2f, 1),
                                              engine::Color(1.0f, 0.35f, 0.35f, 1), engine::Color(0.85f, 0.4f, 1.0f, 1)};
  CardStatInfoView* s = stat.get();
  if (!s || !s->scoreGauge) return;
  // Negative tiers use the first colour and tiers past the last wrap round: 5 % 4 gives the
  // second. scoreTier_ keeps the value as passed.
  const size_t i = static_cast<size_t>(std::max(0, tier)) % std::size(kTierColors);
  s->scoreGauge->ApplyColor(engine::Color(0.1f, 0.1f, 0.12f, 1), engine::Color(1, 1, 1, 0.8f), kTierColors[i]);
}

// Passes on every engine::Ref this class declares, those inside the try buttons included; a new
// one has to be added here. The sprite lists are shared pointers and are not visited.
void CardIntensifyPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  Ext::Quarn3D::UI::VisitCacheRefs(v, btnTry);
  Ext::Quarn3D::UI::VisitCacheRefs(v, btnTryEvent.button);
  v(anim, newCard, header, stat, selectedCard, materialCard, btnTryEvent.sparkle, btnTryEvent.topEffect, ready,
    result);
}

// ---- the templates

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

constexpr engine::Vector2 kContentsSize{860, 540};
constexpr float kCardScale = 0.72f;

// The holder takes the name and the place, and the card below it takes kCardScale. A clip can then
// scale the holder from 1 to 0.4 without overwriting the card's own 0.72.
CardLargeView* LargeCard(GameObject& parent, const char* name, const Place& place) {
  GameObject* holder = ui::MakeChild(parent, name, place);
  GameObject* card =
      engine::Object::Instantiate(engine::Resources::Load(CardWidgetTemplateNames::kCardLarge), holder->transform());
  if (!card) return nullptr;
  card->SetActive(true);
  card->transform()->SetLocalScale({kCardScale, kCardScale, 1});
  return card->GetComponent<CardLargeView>();
}

// A plate of the size in the colour with a lighter rim, the header's look.
std::shared_ptr<engine::Sprite> Plate(int w, int h, engine::Color32 fill, engine::Color32 rim) {
  std::vector<engine::Color32> pixels(static_cast<size_t>(w * h), fill);
  // The outer three pixels on each side become the rim: on a 320 x 64 plate, columns 0 to 2 and
  // 317 to 319, rows 0 to 2 and 61 to 63.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3) pixels[static_cast<size_t>(y * w + x)] = rim;
  auto texture = std::make_shared<engine::Texture>(w, h, pixels);
  return engine::Sprite::Create(texture, {0, 0, static_cast<float>(w), static_cast<float>(h)});
}

std::shared_ptr<engine::Sprite> Solid(engine::Color32 colour) {
  auto texture = std::make_shared<engine::Texture>(4, 4, std::vector<engine::Color32>(16, colour));
  return engine::Sprite::Create(texture, {0, 0, 4, 4});
}

// The length is given apart from the curves; the callers below keep it equal to the last key time
// of their curves.
std::shared_ptr<engine::AnimationClip> Clip(float length, std::vector<engine::AnimationCurve> curves) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->SetLength(length);
  for (auto& c : curves) clip->AddCurve(std::move(c));
  return clip;
}

void BuildIntensifyPopup(GameObject& root, bool isR) {
  auto* pop = root.AddComponent<CardIntensifyPopup>();
  BuildPopupFrame(root, *pop, true, 0);
  engine::Transform* contentsT = root.transform()->Find("Contents");
  // Without a "Contents" child the root takes its role and keeps its size, but the places below
  // are still worked out from kContentsSize.
  GameObject& contents = contentsT ? *contentsT->gameObject() : root;
  if (contentsT) {
    ui::RectOf(contents)->SetSizeDelta(kContentsSize);
    // The R popup wears a gold rim.
    if (isR)
      if (auto* image = contents.GetComponent<engine::Image>()) image->SetColor(Color(0.2f, 0.16f, 0.1f, 1));
  }
  // Places count from the centre with y upwards: top is 270 and right is 430, so the title sits at
  // y 230 and the bottom buttons at -214.
  const float top = kContentsSize.y / 2, right = kContentsSize.x / 2;
  if (pop->titleBase) ui::SetPlace(*pop->titleBase, Place::Center({600, 56}, {0, top - 40}));
  if (pop->iconBase) ui::SetPlace(*pop->iconBase, Place::Center({0, 0}, {0, top - 40}));
  if (pop->btnX.gameObject) ui::SetPlace(*pop->btnX.gameObject, Place::Center({52, 52}, {right - 36, top - 36}));
  if (pop->btnCancel.gameObject)
    ui::SetPlace(*pop->btnCancel.gameObject, Place::Center({220, 72}, {-170, -top + 56}));
  // OK spans x -130 to 130 and overlaps cancel (-280 to -60) and the try buttons (40 to 300). That
  // works because Update hides those as it shows OK.
  if (pop->btnOk.gameObject) ui::SetPlace(*pop->btnOk.gameObject, Place::Center({260, 72}, {0, -top + 56}));

  // The clips drive the two layouts under the stage.
  GameObject* stage = ui::MakeChild(contents, "Stage", Place::Fill());
  const ui::TextStyle word{.size = 40, .color = Color(1, 1, 1, 1)};

  GameObject* ready = ui::MakeChild(*stage, "Ready", Place::Fill());
  pop->ready = ready;
  pop->materialCard = LargeCard(*ready, "Material", Place::Center({164, 230}, {-230, 10}));
  ui::MakeText(*ready, "Arrow", Place::Center({160, 110}, {-20, 10}),
               {.size = 56, .color = Color(1.0f, 0.85f, 0.3f, 1)}, ">>");
  pop->selectedCard = LargeCard(*ready, "Target", Place::Center({164, 230}, {200, 10}));

  GameObject* result = ui::MakeChild(*stage, "Result", Place::Fill());
  pop->result = result;
  pop->header = ui::MakeImage(*result, "Header", Place::Center({320, 64}, {0, top - 110}), ui::Look::Of(Color::white()));
  // The order follows SPRITE_SUCCEED and SPRITE_FAILED.
  pop->headerSprites = {Plate(320, 64, {40, 120, 220, 255}, {150, 210, 255, 255}),
                        Plate(320, 64, {90, 90, 100, 255}, {170, 170, 180, 255})};
  // The words on the header plates, one child per sprite.
  ui::MakeText(*pop->header->gameObject(), "0", Place::Fill(), word, "SUCCESS!");
  // ShowHeader matches by child position, not by name, so this text must be created second.
  ui::MakeText(*pop->header->gameObject(), "1", Place::Fill(), word, "FAILED");
  pop->newCard = LargeCard(*result, "NewCard", Place::Center({164, 230}, {-170, -20}));
  GameObject* statHolder = ui::MakeChild(*result, "Stat", Place::Center({300, 70}, {170, -20}));
  if (GameObject* s = engine::Object::Instantiate(engine::Resources::Load(CardWidgetTemplateNames::kCardStatInfo),
                                                  statHolder->transform())) {
    s->SetActive(true);
    s->transform()->SetLocalScale({1.2f, 1.2f, 1});
    pop->stat = s->GetComponent<CardStatInfoView>();
  }
  // Hidden until Update swaps the layouts; OnBuild sets the same state at each opening.
  result->SetActive(false);

  // The try buttons share the place right of cancel.
  const Place tryPlace = Place::Center({260, 72}, {170, -top + 56});
  pop->btnTry = ButtonCache(MakePopupButton(contents, "BtnTry", tryPlace, ui::Look::Of(Color(0.2f, 0.55f, 0.95f, 1)), 26));
  GameObject* eventButton =
      MakePopupButton(contents, "BtnTryEvent", tryPlace, ui::Look::Of(Color(0.85f, 0.5f, 0.15f, 1)), 26);
  pop->btnTryEvent.button = ButtonCache(eventButton);
  pop->btnTryEvent.topEffect =
      ui::MakeImage(*eventButton, "TopEffect", Place::Center({260, 8}, {0, 40}), ui::Look::Of(Color::white()));
  pop->btnTryEvent.topEffectSprites = {Solid({120, 200, 255, 255}), Solid({255, 220, 90, 255})};
  pop->btnTryEvent.sparkle =
      ui::MakeText(*eventButton, "Sparkle", Place::Center({48, 60}, {108, 22}),
                   {.size = 30, .color = Color(1, 0.95f, 0.5f, 1)}, "*")
          ->gameObject();

  // The component sits on the stage, so the curve paths start below it, as in "Ready/Arrow".
  auto* anim = stage->AddComponent<engine::Animation>();
  using P = engine::AnimatedProperty;
  // Swings the arrow 15 units to each side of its built x of -20 and ends where it began, so the
  // loop has no jump.
  anim->AddClip(Clip(1.0f, {{"Ready/Arrow", P::AnchoredPositionX, {{0, -35}, {0.5f, -5}, {1.0f, -35}}}}),
                kClipNames[CardIntensifyPopup::ANIM_ARROW]);
  // The material slides from its own x of -230 to the target's 200 while shrinking, both by 0.6 s;
  // the target then swells to 1.08 and settles. A change to either card's place must be repeated
  // in these keys.
  anim->AddClip(Clip(0.8f, {{"Ready/Material", P::AnchoredPositionX, {{0, -230}, {0.6f, 200}, {0.8f, 200}}},
                            {"Ready/Material", P::LocalScaleX, {{0, 1}, {0.6f, 0.4f}, {0.8f, 0.4f}}},
                            {"Ready/Material", P::LocalScaleY, {{0, 1}, {0.6f, 0.4f}, {0.8f, 0.4f}}},
                            {"Ready/Target", P::LocalScaleX, {{0, 1}, {0.6f, 1}, {0.7f, 1.08f}, {0.8f, 1}}},
                            {"Ready/Target", P::LocalScaleY, {{0, 1}, {0.6f, 1}, {0.7f, 1.08f}, {0.8f, 1}}}}),
                kClipNames[CardIntensifyPopup::ANIM_STARTING]);
  // This clip ends at scale 1 and the failure shake at x 0, the values the layout was built with,
  // so the next attempt starts from a clean pose.
  anim->AddClip(Clip(0.6f, {{"Result/Header", P::LocalScaleX, {{0, 1.6f}, {0.3f, 0.95f}, {0.6f, 1}}},
                            {"Result/Header", P::LocalScaleY, {{0, 1.6f}, {0.3f, 0.95f}, {0.6f, 1}}},
                            {"Result/NewCard", P::LocalScaleX, {{0, 1}, {0.3f, 1.1f}, {0.6f, 1}}},
                            {"Result/NewCard", P::LocalScaleY, {{0, 1}, {0.3f, 1.1f}, {0.6f, 1}}}}),
                kClipNames[CardIntensifyPopup::ANIM_SUCCEED]);
  anim->AddClip(Clip(0.6f, {{"Result/Header", P::AnchoredPositionX,
                             {{0, 0}, {0.1f, -14}, {0.2f, 14}, {0.3f, -9}, {0.4f, 9}, {0.5f, -4}, {0.6f, 0}}}}),
                kClipNames[CardIntensifyPopup::ANIM_FAILED]);
  // Playing is left to PlayClip, which sets the wrap mode first.
  anim->SetPlayAutomatically(false);
  pop->anim = anim;
}

}  // namespace

// The two templates differ only in the colour of the contents. Texts and sprites follow
// Params::isRCard, so the caller has to pick the resource and that flag together.
void RegisterCardIntensifyPopupTemplates() {
  const std::string base(Popup::basePath);
  engine::Resources::RegisterTemplate(base + std::string(CardIntensifyPopup::kResource),
                                      [](GameObject& root) { BuildIntensifyPopup(root, false); });
  engine::Resources::RegisterTemplate(base + std::string(CardIntensifyPopup::kResourceR),
                                      [](GameObject& root) { BuildIntensifyPopup(root, true); });
}

}  // namespace gn
