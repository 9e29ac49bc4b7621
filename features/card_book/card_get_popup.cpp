/*
 * Runs the card reveal: a sealed card or pack waits for a touch, flashes and plays its opening,
 * then groups of cards appear slot by slot until the last one closes the popup as OK. Touches and
 * the end of an opening both arrive in OnNext, which branches on the stage. AppearCardLayout deals
 * and fills a group and sets a time; Update opens the group when that time comes and ticks it.
 * Waits are stored times compared with the clock, so they end only in Update. The second half
 * builds the popup's template, whose group order must match the stage numbers.
 */
#include "features/card_book/card_get_popup.h"

#include <type_traits>
#include <utility>
#include <vector>

#include "app/ui/fade.h"
#include "app/ui/kit/canvas/ui_cache_refs.h"
#include "app/ui/popup_templates.h"
#include "app/ui/raw_image_texture_target.h"
#include "data/cdn/urls_control.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/time/time.h"
#include "engine/ui/animation.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/card/card_widget_templates.h"

namespace gn {

namespace {

constexpr float kFlash = 0.1f;
// Frame times are sums of float steps: a wait that is due within this much counts as due.
constexpr double kDue = 1e-4;

// Unscaled time keeps the reveal at normal speed when the game's time scale is slowed or zero.
double Now() { return engine::Time::unscaledTimeAsDouble(); }

void PlaySoundNamed(const std::string& name) {
  if (!name.empty() && Popup::PlaySound) Popup::PlaySound(name);
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void SetButton(ButtonCache& b, bool visible, bool usable) {
  if (b.gameObject) b.gameObject->SetActive(visible);
  b.SetInteractable(usable);
}

void SetLabel(ButtonCache& b, const std::string& text) {
  if (b.label) b.label->SetText(text);
}

void SetX(ButtonCache& b, float x) {
  if (!b.gameObject) return;
  if (auto* rect = engine::ui::RectOf(*b.gameObject.get())) rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}

// Plays clip `index` of the animation from its start.
void PlayClip(const engine::Ref<engine::Animation>& anim, int32_t index) {
  if (!anim) return;
  engine::AnimationState* st = anim->GetStateAt(index);
  if (!st) return;
  anim->Stop();
  anim->Rewind(st->name());
  anim->Play(st->name());
}

bool Playing(const engine::Ref<engine::Animation>& anim) { return anim && anim->isPlaying(); }

}  // namespace

// ---- the sealed card

void OpenCardOneView::Open(std::function<void()> nextCallback, const std::string& touchText, const std::string& sound,
                           STATE start) {
  SetActive(root, true);
  button.SetInteractable(true);
  next = std::move(nextCallback);
  openSound = sound;
  if (touchLabel) touchLabel->SetText(touchText);
  fadeEndsAt = -1;
  // Comes last because a start of Complete or Select calls next from inside Enter, with no touch
  // and no animation; the fields above must be set by then.
  Enter(start);
}

void OpenCardOneView::Enter(STATE s) {
  state = s;
  switch (s) {
    case STATE::Loop:
      button.SetInteractable(true);
      PlayClip(anim, ANIM_LOOP);
      break;
    case STATE::Open:
      button.SetInteractable(false);
      PlayClip(anim, ANIM_OPEN);
      break;
    case STATE::Complete:
    case STATE::Select: {
      // The callback is moved out before it runs: it leads to NextBack, which closes this view and
      // clears next, and clearing a function while it executes would destroy it in mid-call.
      // Moving it also makes it fire once per Open.
      auto go = std::move(next);
      next = nullptr;
      if (go) go();
      break;
    }
  }
}

void OpenCardOneView::OnTouch() {
  PlaySoundNamed(openSound);
  // The state stays Loop through the flash; fadeEndsAt alone marks it. With kFlash at 0.1 the
  // opening starts about 0.2 seconds after the touch.
  button.SetInteractable(false);
  Fade::Out(engine::Color::white(), kFlash, [] { Fade::In(engine::Color::white(), kFlash); });
  // The view opens when the flash is over, on the popup's own clock, so that
  // a screen without a fade cover still moves on.
  fadeEndsAt = Now() + 2 * kFlash;
}

void OpenCardOneView::Tick(double now) {
  if (fadeEndsAt >= 0 && now >= fadeEndsAt - kDue) {
    fadeEndsAt = -1;
    Enter(STATE::Open);
    return;
  }
  // The return above means that the end of the opening is first looked for on the tick after it
  // began. A view with no animation counts as not playing and completes on that tick.
  if (state == STATE::Open && !Playing(anim)) Enter(STATE::Complete);
}

void OpenCardOneView::Close() {
  next = nullptr;
  fadeEndsAt = -1;
  if (anim) anim->Stop();
  SetActive(root, false);
}

// ---- the sealed pack

void OpenCardPackView::Open(std::function<void()> nextCallback, const std::shared_ptr<WWWFile::DownloadPath>& iconPath,
                            const std::string& touchText, const std::string& sound) {
  SetActive(root, true);
  button.SetInteractable(true);
  next = std::move(nextCallback);
  openSound = sound;
  fadeEndsAt = -1;
  state = STATE::Loop;
  // Each Open takes a new number from a counter that the load callback also holds, so an answer
  // meant for an earlier Open no longer matches and is dropped.
  const int64_t mine = ++*signal;
  if (!pack || !iconPath) return Loaded(touchText);
  packTarget = std::make_shared<RawImageTextureTarget>(pack.get());
  // The callback shares the counter through sig and tests alive before it touches the view, which
  // may be gone with its popup when the picture arrives.
  auto sig = signal;
  engine::Ref<engine::GameObject> alive = root;
  // The view goes on whatever the load answers: a missing picture does not
  // stop the reveal.
  URLsControl::SetCdnTexture(packTarget, iconPath.get(), nullptr,
                             [this, sig, alive, mine, touchText](bool, const WWWFile::TexturePtr&) {
                               if (alive && *sig == mine) Loaded(touchText);
                             },
                             false, true, nullptr);
}

void OpenCardPackView::Loaded(const std::string& touchText) {
  SetActive(reflection, type == TYPE::Premium);
  // The cut strip of a normal pack shows the pack's own texture, so this has to follow the load; a
  // premium pack shows its reflection instead.
  if (type == TYPE::Normal && pack && packCutting) packCutting->SetTexture(pack->texture());
  if (touchLabel) touchLabel->SetText(touchText);
  Enter(STATE::Loop);
}

void OpenCardPackView::Enter(STATE s) {
  state = s;
  switch (s) {
    case STATE::Loop:
      button.SetInteractable(true);
      PlayClip(anim, ANIM_LOOP);
      break;
    case STATE::Open:
      button.SetInteractable(false);
      PlayClip(anim, ANIM_OPEN);
      break;
    case STATE::Complete: {
      auto go = std::move(next);
      next = nullptr;
      if (go) go();
      break;
    }
  }
}

void OpenCardPackView::OnTouch() {
  PlaySoundNamed(openSound);
  button.SetInteractable(false);
  Fade::Out(engine::Color::white(), kFlash, [] { Fade::In(engine::Color::white(), kFlash); });
  fadeEndsAt = Now() + 2 * kFlash;
}

void OpenCardPackView::Tick(double now) {
  if (fadeEndsAt >= 0 && now >= fadeEndsAt - kDue) {
    fadeEndsAt = -1;
    Enter(STATE::Open);
    return;
  }
  if (state == STATE::Open && !Playing(anim)) Enter(STATE::Complete);
}

void OpenCardPackView::Close() {
  // Makes a picture still loading miss its number; Loaded would otherwise restart the loop on a
  // closed view.
  ++*signal;
  next = nullptr;
  fadeEndsAt = -1;
  if (anim) anim->Stop();
  SetActive(root, false);
}

// ---- a slot

void AppearCardUnitView::Refresh(const CardLargeView::Params& params) {
  if (!card) return;
  CardLargeView::Params& own = card->GetParam();
  // The values are copied into the card's own parameters and the card is refreshed from those, so
  // the pointer it gets does not depend on the popup's item list.
  own = params;
  card->Refresh(&own);
}

// Open and Close of the group both put each slot through here, so a card reused for a later group
// starts without the effect its last loop left on.
void AppearCardUnitView::ReadyToAppear() {
  state = STATE::Ready;
  SetActive(root, false);
  if (card) {
    card->HideReflection();
    card->HideSelectEffect();
  }
}

void AppearCardUnitView::StartAppear() {
  state = STATE::Appear;
  SetActive(root, true);
  PlayClip(appear, 0);
}

void AppearCardUnitView::StartLoop(bool isSelect) {
  state = STATE::Loop;
  if (!card) return;
  if (isSelect)
    card->ShowSelectEffect();
  else
    card->ShowReflection();
}

// ---- a group

int32_t AppearCardGroupView::Refresh(const std::vector<CardLargeView::Params>& itemParams,
                                     const CardGetDeal::Group& group) {
  // Despite its name, offState is true for a slot that shows a card; Tick and CentreRows read it
  // in that sense. A slot beyond the deal's list, marked -1 or pointing past the items is hidden
  // and stays false.
  offState.assign(unitCards.size(), false);
  for (size_t slot = 0; slot < unitCards.size(); ++slot) {
    const int32_t entry = slot < group.slotEntries.size() ? group.slotEntries[slot] : -1;
    AppearCardUnitView& unit = unitCards[slot];
    if (entry < 0 || entry >= static_cast<int32_t>(itemParams.size())) {
      SetActive(unit.root, false);
      continue;
    }
    offState[slot] = true;
    SetActive(unit.root, true);
    unit.Refresh(itemParams[static_cast<size_t>(entry)]);
  }
  CentreRows();
  return group.nextIndex;
}

void AppearCardGroupView::CentreRows() {
  // A row is the slots of one home height; its slots in use keep the full
  // row's spacing, centred between the row's outer slots.
  std::vector<bool> placed(unitCards.size(), false);
  // Seven cards leave four in the top row of the ten-group: with spacing w the full row runs from
  // -2w to 2w, and the four start at 0 - w * 3 / 2, giving -1.5w, -0.5w, 0.5w and 1.5w. Home
  // positions are read, not current ones, so repeated refreshes do not drift.
  for (size_t first = 0; first < unitCards.size(); ++first) {
    if (placed[first] || !unitCards[first].home) continue;
    const float y = unitCards[first].home->y;
    std::vector<size_t> row, used;
    // The heights can be compared exactly because BuildGroup computes them with the same
    // expression for every slot of a row. Slots must also run left to right, as the first and last
    // are taken for the row's ends.
    for (size_t i = first; i < unitCards.size(); ++i)
      if (!placed[i] && unitCards[i].home && unitCards[i].home->y == y) {
        placed[i] = true;
        row.push_back(i);
        if (i < offState.size() && offState[i]) used.push_back(i);
      }
    const float left = unitCards[row.front()].home->x, right = unitCards[row.back()].home->x;
    const float step = row.size() > 1 ? (right - left) / static_cast<float>(row.size() - 1) : 0;
    const float start = (left + right) / 2 - step * static_cast<float>(used.size() - 1) / 2;
    for (size_t k = 0; k < used.size(); ++k)
      if (engine::GameObject* slot = unitCards[used[k]].root.get())
        if (auto* rect = engine::ui::RectOf(*slot)) rect->SetAnchoredPosition({start + step * static_cast<float>(k), y});
  }
}

void AppearCardGroupView::Open(bool isNext, bool preEquip, const std::string& equipText, const std::string& okText,
                               const std::string& nextText, const std::string& message, const std::string& windSound,
                               const std::string& cardSound, int32_t maxCount, bool select, bool isMaterialCard,
                               double now) {
  SetActive(root, true);
  // Refresh left the dealt slots switched on; they are hidden again here and come back one by one
  // from Tick.
  for (AppearCardUnitView& unit : unitCards) unit.ReadyToAppear();
  btnEquip.SetInteractable(false);
  btnOk.SetInteractable(false);
  if (messageText) {
    messageText->SetText(message);
    messageText->gameObject()->SetActive(false);
  }
  if (isNext) {
    SetLabel(btnOk, nextText);
    SetX(btnOk, 0);
    SetButton(btnEquip, false, false);
  } else {
    SetLabel(btnOk, okText);
    SetLabel(btnEquip, equipText);
    // With preEquip, or for a material card, there is no equip choice: OK moves to the centre and
    // Equip is hidden. Otherwise the pair stands at 130 and -130 as built.
    const bool alone = preEquip || isMaterialCard;
    SetX(btnOk, alone ? 0 : btnOkPosX);
    SetButton(btnEquip, !alone, false);
  }
  if (btnOk.gameObject) btnOk.gameObject->SetActive(true);
  receiveWindSound = windSound;
  cardReceiveSound = cardSound;
  cardMaxCount = maxCount;
  isSelect = select;
  appearCurrentIndex = 0;
  appearCompleteIndex = 0;
  appearCheckTime = now;
  isOpen = true;
  PlaySoundNamed(receiveWindSound);
}

void AppearCardGroupView::ShowMessage() {
  if (messageText) messageText->gameObject()->SetActive(true);
}

void AppearCardGroupView::Close() {
  isOpen = false;
  appearCurrentIndex = appearCompleteIndex = 0;
  for (AppearCardUnitView& unit : unitCards) unit.ReadyToAppear();
  SetActive(root, false);
}

void AppearCardGroupView::BtnEquipEnable(bool on) { btnEquip.SetInteractable(on); }

void AppearCardGroupView::Tick(double now) {
  if (!isOpen || IsDone()) return;
  const int32_t slots = static_cast<int32_t>(unitCards.size());
  if (appearCurrentIndex < slots && now - appearCheckTime >= appearTimeInterval - kDue) {
    // At most one slot starts per tick, and the next interval counts from this frame rather than
    // from the due time, so a long frame delays the remaining cards instead of showing several
    // together.
    appearCheckTime = now;
    const auto slot = static_cast<size_t>(appearCurrentIndex);
    if (slot < offState.size() && offState[slot]) {
      PlaySoundNamed(cardReceiveSound);
      unitCards[slot].StartAppear();
    }
    // An unused slot takes up its interval too, silently: with seven cards in the ten-group, slot
    // 4 is a pause between the fourth card and the fifth.
    ++appearCurrentIndex;
  }
  int32_t complete = 0;
  for (size_t slot = 0; slot < unitCards.size(); ++slot) {
    AppearCardUnitView& unit = unitCards[slot];
    if (unit.state == AppearCardUnitView::STATE::Appear && !Playing(unit.appear))
      unit.state = AppearCardUnitView::STATE::Stopped;
    if (slot < offState.size() && offState[slot] && unit.IsAppearComplete()) ++complete;
  }
  appearCompleteIndex = complete;
  // The check at the top of Tick returns once the group is done, so the lines below run at most
  // once per opening: the slots in use change to their idle effect and the buttons unlock.
  if (!IsDone()) return;
  for (size_t slot = 0; slot < unitCards.size(); ++slot)
    if (slot < offState.size() && offState[slot]) unitCards[slot].StartLoop(isSelect);
  btnEquip.SetInteractable(true);
  btnOk.SetInteractable(true);
}

// ---- the popup

const AppearCardGroupView* CardGetPopup::CurrentGroup() const {
  if (state_ == STATE::Back) return nullptr;
  const auto i = static_cast<size_t>(state_);
  return i < appearCardGroup.size() ? &appearCardGroup[i] : nullptr;
}

AppearCardGroupView* CardGetPopup::Group(STATE s) {
  const auto i = static_cast<size_t>(s);
  return s != STATE::Back && i < appearCardGroup.size() ? &appearCardGroup[i] : nullptr;
}

bool CardGetPopup::MessageShown() const {
  const AppearCardGroupView* g = CurrentGroup();
  return g && g->messageText && g->messageText->gameObject()->activeSelf();
}

void CardGetPopup::VisitRefs(engine::RefVisitor& v) {
  // Walks by hand the references nested in the views, groups and slots, after those of the base
  // class; a new reference field in one of them reaches the visitor only if it is added here.
  Popup::VisitRefs(v);
  v(openCardOne.root, openCardOne.anim, openCardOne.touchLabel);
  Ext::Quarn3D::UI::VisitCacheRefs(v, openCardOne.button);
  for (OpenCardPackView* pack : {&openCardPackNormal, &openCardPackPremium}) {
    v(pack->root, pack->anim, pack->touchLabel, pack->pack, pack->packCutting, pack->reflection);
    Ext::Quarn3D::UI::VisitCacheRefs(v, pack->button);
  }
  for (AppearCardGroupView& g : appearCardGroup) {
    v(g.root, g.messageText);
    Ext::Quarn3D::UI::VisitCacheRefs(v, g.btnEquip);
    Ext::Quarn3D::UI::VisitCacheRefs(v, g.btnOk);
    for (AppearCardUnitView& u : g.unitCards) v(u.root, u.card, u.appear);
  }
}

void CardGetPopup::OnAwake() {
  engine::Ref<CardGetPopup> self(this);
  // Listeners keep a reference to the popup and resolve it at each click, so a click after the
  // popup is destroyed does nothing. A missing button is skipped.
  auto listen = [&self](ButtonCache& b, void (CardGetPopup::*fn)()) {
    if (engine::Button* button = b.button.get())
      button->onClick().AddListener([self, fn] {
        if (CardGetPopup* p = self.get()) (p->*fn)();
      });
  };
  listen(openCardOne.button, &CardGetPopup::OnNext);
  listen(openCardPackNormal.button, &CardGetPopup::OnNext);
  listen(openCardPackPremium.button, &CardGetPopup::OnNext);
  for (AppearCardGroupView& g : appearCardGroup) {
    listen(g.btnOk, &CardGetPopup::OnAppearClick);
    listen(g.btnEquip, &CardGetPopup::OnAppearEquip);
  }
}

void CardGetPopup::HideAll() {
  openCardOne.Close();
  openCardPackNormal.Close();
  openCardPackPremium.Close();
  for (AppearCardGroupView& g : appearCardGroup) g.Close();
  // openAt_ is -1 with nothing pending, -2 to close on the next Update, and otherwise the time at
  // which a laid-out group opens. Callers therefore have to set it after HideAll, not before.
  openAt_ = messageAt_ = -1;
}

void CardGetPopup::OnBuild() {
  Popup::OnBuild();
  Params* p = P();
  SetBtnOkVisible(false);
  if (btnX.gameObject) btnX.gameObject->SetActive(false);
  SetActive(messageBase, false);
  isNext_ = false;
  currentIndex_ = 0;
  HideAll();
  if (!p) return;
  if (p->preEquip) R().isEquip = true;
  p->backBtnLock = false;
  if (p->itemParams.empty()) {
    // Nothing to show: close at once as OK, without an equip choice.
    R().isEquip = false;
    state_ = STATE::Back;
    openAt_ = -2;  // closes on the next frame, once the opening has settled
    return;
  }
  auto next = [self = engine::Ref<CardGetPopup>(this)] {
    if (CardGetPopup* pop = self.get()) pop->OnNext();
  };
  // A pack is shown as a pack only if it has an icon path. Without one it falls to the sealed
  // card, and as type_ is then One, AppearCardLayout deals one card per group: three items make
  // three Card1X groups.
  if (p->itemType == TYPE::Premium && p->iconPath) {
    type_ = TYPE::Premium;
    openCardPackPremium.Open(next, p->iconPath, p->touchText, p->openPremiumSound);
  } else if (p->itemType == TYPE::Normal && p->iconPath) {
    type_ = TYPE::Normal;
    openCardPackNormal.Open(next, p->iconPath, p->touchText, p->openNormalSound);
  } else {
    type_ = TYPE::One;
    const auto start = p->itemType == TYPE::One ? p->state : OpenCardOneView::STATE::Loop;
    // Set before Open, which can call next at once when the item starts at Complete or Select;
    // OnNext branches on this value.
    state_ = STATE::Back;
    openCardOne.Open(next, p->touchText, p->openNormalSound, start);
    return;
  }
  state_ = STATE::Back;
}

void CardGetPopup::OnNext() {
  if (!IsOpened() || !P()) return;
  if (state_ == STATE::Back)
    NextBack();
  else
    NextCard();
}

void CardGetPopup::NextBack() {
  if (openAt_ >= 0) return;  // a group is already laid out
  // True means the touch was used to start the flash. In any other state, or with a flash already
  // running, the view is closed and the caller goes on to deal; the view's own callback takes this
  // path, with its state at Complete.
  auto touchOrClose = [](auto& view) {
    if (!view.root || !view.root->activeSelf()) return false;
    using S = typename std::remove_reference_t<decltype(view)>::STATE;
    if (view.state == S::Loop && view.fadeEndsAt < 0) {
      view.OnTouch();
      return true;
    }
    view.Close();
    return false;
  };
  OpenCardPackView* pack = type_ == TYPE::Premium ? &openCardPackPremium
                           : type_ == TYPE::Normal ? &openCardPackNormal
                                                   : nullptr;
  if (pack ? touchOrClose(*pack) : touchOrClose(openCardOne)) return;
  HideAll();
  AppearCardLayout();
}

void CardGetPopup::NextCard() {
  const AppearCardGroupView* g = CurrentGroup();
  if (openAt_ >= 0 || !g || !g->isOpen || !g->IsDone()) return;  // the appearance cannot be skipped
  if (!isNext_) return OnOk();
  PlaySoundNamed(Popup::SelectSound);
  HideAll();
  AppearCardLayout();
}

void CardGetPopup::AppearCardLayout() {
  Params* p = P();
  const int32_t count = static_cast<int32_t>(p->itemParams.size());
  // The views' own slot counts replace the defaults, so the deal follows the groups as they were
  // built. Entry 0 keeps its 0.
  CardGetDeal::Capacities caps = CardGetDeal::kCapacities;
  for (size_t i = 1; i < caps.size() && i < appearCardGroup.size(); ++i)
    caps[i] = appearCardGroup[i].appearCardCount;
  pending_ = CardGetDeal::Layout(type_ == TYPE::One, count, currentIndex_, caps);
  state_ = pending_.stage;
  AppearCardGroupView* g = Group(state_);
  if (!g) return OnOk();
  // currentIndex_ already points at the following group while this one is on screen, and Update
  // derives isNext_ from it. For 23 items it reads 10, 20 and then 25, so the third group is the
  // last.
  currentIndex_ = g->Refresh(p->itemParams, pending_);
  SetActive(g->root, true);
  openAt_ = Now() + groupOpenDelay;
}

void CardGetPopup::OnAppearClick() {
  const AppearCardGroupView* g = CurrentGroup();
  if (!g || !g->IsDone() || !g->btnOk.Interactable()) return;
  PlaySoundNamed(Popup::SelectSound);
  OnNext();
}

void CardGetPopup::OnAppearEquip() {
  AppearCardGroupView* g = Group(state_);
  // Tick unlocks Equip even where Open has hidden it, so visibility is tested as well. One press
  // locks the button and records the choice; the popup stays up until OK is pressed.
  if (!g || !g->btnEquip.Interactable() || !g->btnEquip.gameObject || !g->btnEquip.gameObject->activeSelf()) return;
  PlaySoundNamed(P()->equipSound);
  g->BtnEquipEnable(false);
  R().isEquip = true;
}

bool CardGetPopup::OnClickOverride(engine::GameObject*) {
  // Every touch only moves the reveal on; the popup closes itself as OK.
  return false;
}

void CardGetPopup::Update() {
  if (!IsOpened() || !P()) return;
  const double now = Now();
  if (openAt_ == -2) {
    openAt_ = -1;
    return OnOk();
  }
  // Only the view of the current type is ticked. Its tick may end in AppearCardLayout and change
  // state_, so the group is handled from the next Update on.
  if (state_ == STATE::Back) {
    if (type_ == TYPE::One) openCardOne.Tick(now);
    if (type_ == TYPE::Normal) openCardPackNormal.Tick(now);
    if (type_ == TYPE::Premium) openCardPackPremium.Tick(now);
    return;
  }
  AppearCardGroupView* g = Group(state_);
  if (!g) return;
  if (openAt_ >= 0 && now >= openAt_ - kDue) {
    openAt_ = -1;
    Params* p = P();
    isNext_ = currentIndex_ < static_cast<int32_t>(p->itemParams.size());
    const bool select = state_ == STATE::Card1X && p->state == OpenCardOneView::STATE::Select;
    g->Open(isNext_, p->preEquip, p->btnEquipText, p->btnOkText, p->btnNextText, p->message, p->receiveWindSound,
            p->cardReceiveSound, pending_.cardMaxCount, select, p->isMaterialCard, now);
    // Only the last group gets the message, one interval after its last slot: in the ten-group
    // that is 0.15 * 11 = 1.65 seconds after opening, however many cards it holds.
    if (!isNext_) messageAt_ = now + g->appearTimeInterval * (g->appearCardCount + 1);
  }
  g->Tick(now);
  if (messageAt_ >= 0 && now >= messageAt_ - kDue) {
    messageAt_ = -1;
    g->ShowMessage();
  }
}

void CardGetPopup::OnClose() {
  HideAll();
  state_ = STATE::Back;
}

// ---- the template

namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size) {
  engine::Text* text = ui::MakeText(parent, std::move(name), place, {.size = size, .color = Color::white()}, "");
  text->SetRaycastTarget(false);
  return text;
}

engine::Animation* Clips(GameObject& go, std::initializer_list<std::pair<const char*, float>> clips,
                         bool firstLoops) {
  // Clip order matters, as PlayClip selects by index. Width and height scale alike: a 0.4 second
  // opening goes from 0.8 up to 1.2 at 0.28 seconds and back to 1, while the one second loop
  // swells to 1.06 at its middle. Both end at 1, the resting size.
  auto* anim = go.AddComponent<engine::Animation>();
  anim->SetPlayAutomatically(false);
  bool first = true;
  for (const auto& [name, length] : clips) {
    auto clip = std::make_shared<engine::AnimationClip>(name, length);
    // The waiting clip pulses the sealed card or pack; the others run once.
    const bool loops = first && firstLoops;
    const float peak = loops ? 1.06f : 1.2f;
    for (auto prop : {engine::AnimatedProperty::LocalScaleX, engine::AnimatedProperty::LocalScaleY}) {
      engine::AnimationCurve curve;
      curve.property = prop;
      curve.keys = loops ? std::vector<engine::Keyframe>{{0, 1}, {length / 2, peak}, {length, 1}}
                         : std::vector<engine::Keyframe>{{0, 0.8f}, {length * 0.7f, peak}, {length, 1}};
      clip->AddCurve(std::move(curve));
    }
    clip->SetWrapMode(loops ? engine::WrapMode::Loop : engine::WrapMode::Once);
    anim->AddClip(clip);
    first = false;
  }
  return anim;
}

void BuildOne(GameObject& c, CardGetPopup& pop) {
  GameObject* root = ui::MakeChild(c, "OpenCardOne", Place::Center({300, 420}, {0, 20}));
  GameObject* btn = MakePopupButton(*root, "Card", Place::Center({226, 318}, {0, 30}),
                                    ui::Look::Of(Color(0.6f, 0.5f, 0.15f, 1)), 28, "?");
  pop.openCardOne.root = root;
  pop.openCardOne.button = ButtonCache(btn);
  // The clips sit on the button, not on the root, so the touch label keeps its size while the card
  // pulses.
  pop.openCardOne.anim = Clips(*btn, {{"loop", 1.0f}, {"open", 0.4f}}, true);
  pop.openCardOne.touchLabel = Label(*root, "Touch", Place::Center({300, 40}, {0, -170}), 26);
  root->SetActive(false);
}

void BuildPack(GameObject& c, OpenCardPackView& view, const char* name, Color color, OpenCardPackView::TYPE type) {
  GameObject* root = ui::MakeChild(c, name, Place::Center({360, 440}, {0, 20}));
  GameObject* btn = MakePopupButton(*root, "Pack", Place::Center({260, 340}, {0, 30}), ui::Look::Of(color), 28, "");
  view.type = type;
  view.root = root;
  view.button = ButtonCache(btn);
  view.anim = Clips(*btn, {{"loop", 1.0f}, {"open", 0.4f}}, true);
  view.pack = ui::MakeRawImage(*btn, "Picture", Place::Center({240, 320}), nullptr);
  // The picture and its decorations cover the button, so they give up their raycasts to let a
  // touch reach it.
  view.pack->SetRaycastTarget(false);
  view.packCutting = ui::MakeRawImage(*btn, "Cutting", Place::Center({240, 60}, {0, 130}), nullptr);
  view.packCutting->SetRaycastTarget(false);
  GameObject* shine = ui::MakeChild(*btn, "Reflection", Place::Center({240, 20}, {0, 60}));
  ui::MakeImage(*shine, "Shine", Place::Fill(), ui::Look::Of(Color(1, 1, 1, 0.35f)))->SetRaycastTarget(false);
  view.reflection = shine;
  view.touchLabel = Label(*root, "Touch", Place::Center({300, 40}, {0, -180}), 26);
  root->SetActive(false);
}

// The reveal's frame and the middle of its card area, between the title at
// the top and the message and buttons at the bottom.
constexpr engine::Vector2 kFrameSize{1080, 600};
constexpr float kCardsMiddle = 32;

// A group of `capacity` slots: rows of five large cards at half size.
AppearCardGroupView BuildGroup(GameObject& c, const char* name, int32_t capacity) {
  AppearCardGroupView g;
  GameObject* root = ui::MakeChild(c, name, Place::Fill());
  g.root = root;
  g.appearCardCount = capacity;
  g.appearTimeInterval = 0.15f;
  g.btnOkPosX = 130;
  const float scale = capacity == 1 ? 1.0f : 0.55f;
  // The added 14 is the gap between cards. At 0.55 the step is 138.3 across and 188.9 down, so the
  // ten-group runs from x -276.6 to 276.6, with its rows at y 126.45 and -62.45.
  const float w = 226 * scale + 14, h = 318 * scale + 14;
  const int32_t perRow = capacity >= 5 ? 5 : capacity;
  const int32_t rows = (capacity + perRow - 1) / perRow;
  for (int32_t i = 0; i < capacity; ++i) {
    const int32_t row = i / perRow, col = i % perRow;
    const float x = (col - (perRow - 1) / 2.0f) * w;
    const float y = ((rows - 1) / 2.0f - row) * h + kCardsMiddle;
    GameObject* slot = ui::MakeChild(*root, std::to_string(i), Place::Center({226 * scale, 318 * scale}, {x, y}));
    AppearCardUnitView unit;
    unit.root = slot;
    unit.home = engine::Vector2{x, y};
    // The clip is on the slot and ends at scale 1; played on the card itself it would overwrite
    // the reduced scale set below.
    unit.appear = Clips(*slot, {{"appear", 0.25f}}, false);
    GameObject* made = engine::Object::Instantiate(engine::Resources::Load(CardWidgetTemplateNames::kCardLarge));
    if (made) {
      made->transform()->SetParent(slot->transform(), false);
      made->transform()->SetLocalScale({scale, scale, 1});
      unit.card = made->GetComponent<CardLargeView>();
    }
    slot->SetActive(false);
    g.unitCards.push_back(std::move(unit));
  }
  g.messageText = Label(*root, "Message", Place::Center({900, 40}, {0, -192}), 24);
  g.btnOk = ButtonCache(MakePopupButton(*root, "BtnOk", Place::Center({220, 64}, {0, -250}),
                                        ui::Look::Of(Color(0.2f, 0.5f, 0.9f, 1))));
  g.btnEquip = ButtonCache(MakePopupButton(*root, "BtnEquip", Place::Center({220, 64}, {-130, -250}),
                                           ui::Look::Of(Color(0.8f, 0.4f, 0.1f, 1))));
  root->SetActive(false);
  return g;
}

void BuildCardGetPopup(GameObject& root) {
  auto* pop = root.AddComponent<CardGetPopup>();
  BuildPopupFrame(root, *pop, false);
  GameObject& c = *pop->contentsBase.get();
  // A frame that holds ten cards in two rows with the title above them and
  // the message and buttons below, inside the design screen.
  ui::RectOf(c)->SetSizeDelta({kFrameSize.x, kFrameSize.y});
  for (GameObject* top : {pop->titleBase.get(), pop->iconBase.get()}) ui::RectOf(*top)->SetAnchoredPosition({0, 262});
  BuildOne(c, *pop);
  BuildPack(c, pop->openCardPackNormal, "OpenCardPackNormal", Color(0.35f, 0.6f, 0.95f, 1),
            OpenCardPackView::TYPE::Normal);
  BuildPack(c, pop->openCardPackPremium, "OpenCardPackPremium", Color(0.8f, 0.4f, 0.95f, 1),
            OpenCardPackView::TYPE::Premium);
  pop->appearCardGroup.emplace_back();  // entry 0, the opening stage, holds no cards
  // The position in the list is the stage number that Group and CurrentGroup index with, so these
  // pushes must stay in the order of STATE.
  pop->appearCardGroup.push_back(BuildGroup(c, "Card1X", 1));
  pop->appearCardGroup.push_back(BuildGroup(c, "Card5X", 5));
  pop->appearCardGroup.push_back(BuildGroup(c, "Card10X", 10));
}

}  // namespace

void RegisterCardGetPopupTemplate() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(CardGetPopup::kName),
                                      &BuildCardGetPopup);
}

}  // namespace gn
