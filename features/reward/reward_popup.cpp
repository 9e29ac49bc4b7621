/*
 * Fills one popup according to the type in its Params and keeps its closing controls locked while
 * the reward is presented. OnBuild hides what an earlier opening may have shown, switches on the
 * one item that matches the type, picks the buttons and starts the timed tasks. Those tasks run
 * frame by frame outside the popup and compare the shared signal_ counter with the value they
 * started from, so a rebuild or a close ends them. Taps arrive through OnClickOverride, apart from
 * the rhythm ad button, which has its own handler. The second half builds the template object
 * tree, whose clip and sprite order must agree with the index constants used in the first half.
 */
#include "features/reward/reward_popup.h"

#include <cmath>
#include <utility>

#include "app/ui/kit/canvas/ui_cache_refs.h"
#include "app/ui/popup_templates.h"
#include "data/asset/asset_control.h"
#include "engine/core/rect_transform.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/tasks/task.h"
#include "engine/time/time.h"
#include "engine/ui/animation.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/account/player/profile.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/string_extension.h"

namespace gn {

std::function<void(std::function<void()>)> RewardPopup::OpenInventoryScene;
// May stay unset; the use button then behaves as if the inventory scene were not the current one.
std::function<bool()> RewardPopup::IsInventoryScene;

namespace {

std::string Plus(int32_t value) { return "+" + Ext::String::StringExtension::ToCommaSeparatedStringI(value); }

// Silent when no sound hook has been joined to Popup::PlaySound.
void PlaySoundNamed(std::string_view name) {
  if (Popup::PlaySound) Popup::PlaySound(name);
}

// The listener keeps Refs instead of raw pointers and tests the popup before calling it, because a
// click handler can outlive the popup it was made for. A button missing from the template is
// skipped.
void ListenButton(const ButtonCache& button, RewardPopup* popup) {
  engine::Button* b = button.button.get();
  if (!b) return;
  engine::Ref<RewardPopup> self(popup);
  engine::Ref<engine::Button> ref(b);
  b->onClick().AddListener([self, ref] {
    if (RewardPopup* p = self.get()) p->OnClick(ref.get());
  });
}

}  // namespace

// Hands the visitor the Refs that this class adds, after those of the base class. A new Ref member
// has to be added to these lists or it will not be visited. The sprite lists hold shared_ptrs and
// are not passed.
void RewardPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  for (Item* item : {&diamond, &rhythmPoint, &headphone, &vintreCoin, &themeChanger, &selectCard, &materialCard,
                     &jumpUpTicket, &unlock, &profileBase})
    v(item->base, item->text, item->anim);
  for (ButtonCache* b : {&btnUse, &btnAdRhythm, &btnAdDiamond}) Ext::Quarn3D::UI::VisitCacheRefs(v, *b);
  v(profileItemType, profileText, gridLayout, selectRewardItem, materialRewardItem, bonusAnim, bonusImage, bonusBurningTime, bonusComeback, leagueBonus, classIcon, leagueBonusText,
    leagueBonusPoint, items, amountText_);
}

// Null for Mic, ArenaCoin and values outside the enum; callers must test for it.
RewardPopup::Item* RewardPopup::ItemOf(TYPE type) {
  switch (type) {
    case TYPE::Diamond: return &diamond;
    case TYPE::RhythmPoint: return &rhythmPoint;
    case TYPE::Headphone: return &headphone;
    case TYPE::Unlock: return &unlock;
    case TYPE::VintrCoin: return &vintreCoin;
    case TYPE::ThemeChanger: return &themeChanger;
    case TYPE::SelectCard: return &selectCard;
    case TYPE::MaterialCard: return &materialCard;
    case TYPE::JumpUpTicket: return &jumpUpTicket;
    case TYPE::Profile: return &profileBase;
    default: return nullptr;
  }
}

bool RewardPopup::BtnUseVisible() const {
  const engine::GameObject* go = btnUse.gameObject.get();
  return go && go->activeSelf();
}

void RewardPopup::SetBtnUseVisible(bool v) {
  if (engine::GameObject* go = btnUse.gameObject.get()) go->SetActive(v);
}

// Use and cancel replace OK only when both conditions hold: the kind can be used and the popup
// came from a store purchase. A theme changer bought in the store gets use and cancel; the same
// item granted elsewhere, or diamonds bought in the store, get OK alone. It reads isStore_, so
// OnBuild must set that first.
void RewardPopup::SetButton(bool isUse) {
  const bool store = isUse && isStore_;
  SetBtnOkVisible(!store);
  SetBtnCancelVisible(store);
  SetBtnUseVisible(store);
}

void RewardPopup::OnAwake() {
  ListenButton(btnUse, this);
  ListenButton(btnAdDiamond, this);
  // This button bypasses OnClick and goes straight to OnClickAdRhythm, since OnClickOverride has
  // no branch for it.
  if (engine::Button* b = btnAdRhythm.button.get()) {
    engine::Ref<RewardPopup> self(this);
    b->onClick().AddListener([self] {
      if (RewardPopup* p = self.get()) p->OnClickAdRhythm();
    });
  }
}

void RewardPopup::OnBuild() {
  Popup::OnBuild();
  // Ends the tasks of an earlier build before anything is reset, so they cannot write an old
  // amount or release the lock that this build is about to set.
  ++*signal_;
  // P() is an unchecked static_cast, so this popup has to be opened with RewardPopup::Params and
  // not with the plain base type.
  Params* p = P();
  for (Item* item : {&diamond, &rhythmPoint, &headphone, &vintreCoin, &themeChanger, &selectCard, &materialCard,
                     &jumpUpTicket, &profileBase, &unlock})
    if (item->base) item->base->SetActive(false);
  if (bonusAnim) bonusAnim->gameObject()->SetActive(false);
  if (leagueBonus) leagueBonus->SetActive(false);
  for (ButtonCache* b : {&btnAdDiamond, &btnAdRhythm})
    if (b->gameObject) b->gameObject->SetActive(false);
  // Cleared before the early returns below, so that a kind without an item reports an empty amount
  // and no clip instead of those of the previous opening.
  bonusClip_ = -1;
  amountText_ = nullptr;
  if (!p) return;
  isStore_ = p->isStore;
  // Gives the kinds that return early a plain OK button; usable kinds change it again after the
  // switch.
  SetButton(false);
  Item* item = ItemOf(p->type);
  if (!item) return;  // Mic, ArenaCoin and unknown kinds: the base popup only
  if (item->base) item->base->SetActive(true);
  // The count-up task writes through this Ref later. It is null for profiles, whose item has no
  // amount text in the template.
  amountText_ = item->text;
  if (item->text) item->text->SetText(Plus(p->value));
  bool withUse = false;
  switch (p->type) {
    case TYPE::Diamond:
      if (p->showAd && btnAdDiamond.gameObject) {
        btnAdDiamond.gameObject->SetActive(true);
        if (btnAdDiamond.label) btnAdDiamond.label->SetText(p->adText);
      }
      break;
    case TYPE::RhythmPoint:
      if (p->showAd && btnAdRhythm.gameObject) btnAdRhythm.gameObject->SetActive(true);
      break;
    case TYPE::SelectCard:
      if (selectRewardItem) selectRewardItem->Refresh(p->itemPath.get());
      withUse = true;
      break;
    case TYPE::MaterialCard:
      if (materialRewardItem) materialRewardItem->Refresh(p->itemPath.get());
      withUse = true;
      break;
    case TYPE::ThemeChanger: withUse = true; break;
    case TYPE::Profile:
      RefreshProfile(*p);
      if (profileText) profileText->SetText(p->profileMsg);
      break;
    default: break;
  }
  if (withUse && btnUse.label) btnUse.label->SetText(p->btnUseText);
  SetButton(withUse);
  // Both calls lock OK and the back key. For rhythm points the item task ends without unlocking
  // and the bonus task does it; for the other kinds the item task is the only one to unlock, so a
  // new kind must keep exactly one of them in charge.
  StartItemTask(*item);
  if (p->type == TYPE::RhythmPoint) StartBonusTask();
}

void RewardPopup::StartItemTask(Item& item) {
  SetBtnOkEnable(false);
  P()->backBtnLock = true;
  if (item.anim) {
    item.anim->Rewind();
    item.anim->Play();
  }
  engine::Ref<RewardPopup> self(this);
  engine::Ref<engine::Animation> anim = item.anim;
  auto signal = signal_;
  // With the counter at 1 for this build, a close makes it 2 and the next build 3. The task that
  // remembers 1 then stops without touching the lock of the new opening.
  const int64_t mine = *signal;
  // The rhythm popup's bonus task holds the lock until its count-up ends.
  const bool bonusHolds = P()->type == TYPE::RhythmPoint;
  // The lambda captures nothing and takes its data as arguments, because coroutine parameters are
  // copied into the coroutine frame while captures would live in the temporary lambda object,
  // which is gone by the time the task resumes.
  CoroutineTaskManager::AddTask([](engine::Ref<RewardPopup> self, engine::Ref<engine::Animation> anim,
                                   std::shared_ptr<int64_t> signal, int64_t mine, bool bonusHolds) -> engine::Task {
    for (;;) {
      co_await engine::NextFrame{};
      // Tested after each wait and before any other use of the popup, which may have been
      // destroyed or rebuilt during the frame.
      if (!self || *signal != mine) co_return;
      // An item without an animation unlocks after a single frame.
      if (!anim || !anim->isPlaying()) break;
    }
    if (bonusHolds) co_return;
    self->SetBtnOkEnable(true);
    if (Popup::Params* p = self->GetParam()) p->backBtnLock = false;
  }(self, anim, signal, mine, bonusHolds));
}

// Shows the bonus lines and counts the amount up from the base value. It runs for each rhythm
// popup, even without bonuses, because its task is the one that releases the lock.
void RewardPopup::StartBonusTask() {
  Params* p = P();
  SetBtnOkEnable(false);
  p->backBtnLock = true;
  const bool burning = p->burningTime.isValid, comeback = p->comeback.isValid;
  int32_t sprite = -1;
  if (burning || comeback) {
    PlaySoundNamed(AssetControl::SOUND_BOUNS);
    // The two bonuses select clip and sprite together: both give ANIM_ALL with the x4 sprite, one
    // alone gives its own clip with the x2 sprite.
    bonusClip_ = burning && comeback ? ANIM_ALL : burning ? ANIM_BURNING_TIME : ANIM_COMEBACK;
    sprite = burning && comeback ? SPRITE_BONUS_X4 : SPRITE_BONUS_X2;
    if (bonusAnim) {
      bonusAnim->gameObject()->SetActive(true);
      // The clip is found by index and played by name, so the order in which the template adds the
      // clips decides which one runs.
      if (engine::AnimationState* state = bonusAnim->GetStateAt(bonusClip_)) {
        bonusAnim->Rewind(state->name());
        bonusAnim->Play(state->name());
      }
    }
    if (bonusBurningTime) {
      bonusBurningTime->gameObject()->SetActive(burning);
      bonusBurningTime->SetText(burning ? p->burningTime.text : "");
    }
    if (bonusComeback) {
      bonusComeback->gameObject()->SetActive(comeback);
      bonusComeback->SetText(comeback ? p->comeback.text : "");
    }
    if (bonusImage && sprite >= 0 && sprite < static_cast<int32_t>(bonusSprites.size()))
      bonusImage->SetSprite(bonusSprites[static_cast<size_t>(sprite)]);
  }
  // Independent of the other two bonuses: the league line can appear while the bonus block stays
  // hidden.
  if (leagueBonus) leagueBonus->SetActive(p->leagueBonus.isValid);
  if (p->leagueBonus.isValid) {
    // A negative class turns into a huge unsigned number here, so the single bound check below
    // rejects it as well and the icon keeps its sprite.
    const auto cls = static_cast<size_t>(p->leagueBonus.leagueClass);
    if (classIcon && cls < classSprites.size()) classIcon->SetSprite(classSprites[cls]);
    if (leagueBonusText) {
      leagueBonusText->SetText(p->leagueBonus.text);
      leagueBonusText->SetColor(p->leagueBonus.classColor);
    }
    if (leagueBonusPoint) leagueBonusPoint->SetText("+ " + Ext::String::StringExtension::ToCommaSeparatedStringI(p->leagueBonus.bonus));
  }
  const int32_t value = p->value;
  // The league bonus is left out on purpose of the arithmetic: it is shown on its own line and
  // does not enter the counted amount.
  const int32_t extra = (burning ? p->burningTime.bonus : 0) + (comeback ? p->comeback.bonus : 0);
  CoroutineTaskManager::AddTask([](engine::Ref<RewardPopup> self, std::shared_ptr<int64_t> signal, int64_t mine,
                                   int32_t value, int32_t extra, bool animated) -> engine::Task {
    const float start = engine::Time::time();
    float progress = 0;
    while (progress < 1) {
      co_await engine::NextFrame{};
      if (!self || *signal != mine) co_return;
      // Progress follows the clock and not the number of frames, so the count-up lasts bonusTime
      // at any frame rate. With a value of 1200 and an extra of 600, half the time shows 1500.
      progress = (engine::Time::time() - start) / self->bonusTime;
      if (progress > 1) progress = 1;
      const auto shown = static_cast<int32_t>(static_cast<float>(value) + progress * static_cast<float>(extra));
      if (self->amountText_) self->amountText_->SetText(Plus(shown));
      const bool playing = animated && self->bonusAnim && self->bonusAnim->isPlaying();
      // With a bonus, the end of the clip, or a missing animation, cuts the count-up short.
      // Without one, extra is 0 and the loop just holds the lock for bonusTime while the amount
      // stands still.
      if (!playing && animated) break;
    }
    // Written once more after the loop because an early break leaves a partial figure, and because
    // the integer sum stays exact where the float steps above may round, beyond 16,777,216.
    if (self->amountText_) self->amountText_->SetText(Plus(value + extra));
    self->SetBtnOkEnable(true);
    if (Popup::Params* p = self->GetParam()) p->backBtnLock = false;
  }(engine::Ref<RewardPopup>(this), signal_, *signal_, value, extra, burning || comeback));
}

int32_t RewardPopup::BonusSpriteIndex() const {
  // The whole parent chain must be active: after a popup with a bonus the image still holds its
  // sprite, and only the hidden bonus block tells that nothing is shown.
  if (!bonusImage || !bonusImage->gameObject()->activeInHierarchy()) return -1;
  for (size_t i = 0; i < bonusSprites.size(); ++i)
    if (bonusImage->sprite() == bonusSprites[i]) return static_cast<int32_t>(i);
  return -1;
}

std::string RewardPopup::AmountText() const { return amountText_ ? std::string(amountText_->text()) : std::string(); }

// Fills the grid with one copy of the template per picture. The copies are collected in items,
// which OnClose destroys and empties.
void RewardPopup::RefreshProfile(const Params& p) {
  if (profileItemType) profileItemType->SetActive(false);
  if (profileBase.base) profileBase.base->SetActive(true);
  const size_t n = p.profileList.size();
  // Up to five pictures stand in one row at full size; more are shrunk and split over two rows.
  profileItemScale = n > 5 ? 0.72f : 1.0f;
  for (size_t i = 0; i < n && profileItemType && gridLayout; ++i) {
    engine::GameObject* item = engine::Object::Instantiate(profileItemType.get(), gridLayout->transform());
    item->SetName(std::to_string(i));
    item->SetActive(true);
    item->transform()->SetLocalPosition({0, 0, 0});
    item->transform()->SetLocalScale({profileItemScale, profileItemScale, 1});
    // The index i ties the copy's name, its place in the grid and its picture together.
    if (auto* face = item->GetComponent<Profile>()) face->UpdateFace(p.profileList[i]);
    items.emplace_back(item);
  }
  // Rounded up so that the first row takes the odd one: 7 pictures give 4 per row, then 3. Exactly
  // 5 give 5 columns and a single row.
  gridConstraintCount = n > 5 ? static_cast<int32_t>((n + 1) / 2) : static_cast<int32_t>(n);
  if (gridLayout)
    if (auto* grid = gridLayout->GetComponent<engine::GridLayoutGroup>()) {
      grid->constraint = engine::GridConstraint::FixedColumnCount;
      // An empty list gives a count of 0, and the layout is then handed 1 so that it has at least
      // one column.
      grid->constraintCount = gridConstraintCount > 0 ? gridConstraintCount : 1;
    }
}

void RewardPopup::OnClickAdRhythm() {
  Params* p = P();
  if (p && p->callbackClickedAd) p->callbackClickedAd(this);
}

// The result is false for the use button except on a select card, and true in the other cases. The
// test of tapped also matters for matching: a button without a game object would otherwise compare
// equal to a null tap.
bool RewardPopup::OnClickOverride(engine::GameObject* tapped) {
  Params* p = P();
  if (!p || !tapped) return true;
  if (tapped == btnUse.gameObject.get()) {
    if (p->type == TYPE::ThemeChanger || p->type == TYPE::MaterialCard) {
      PlaySoundNamed(AssetControl::SOUND_SELECT);
      // Set before the popups are closed, so the accepted result is already in place when closing
      // starts.
      SetIsOK(true);
      // Already in the inventory, or with no way to open it, the popups close at once. Otherwise
      // closing waits for the opened callback, which captures nothing and so does not depend on
      // this popup still existing.
      if ((IsInventoryScene && IsInventoryScene()) || !OpenInventoryScene) {
        Popup::CloseAll(false);
      } else {
        OpenInventoryScene([] { Popup::CloseAll(false); });
      }
    } else if (p->type == TYPE::SelectCard) {
      PlaySoundNamed(AssetControl::SOUND_SELECT);
      SetIsOK(true);
      return true;
    }
    return false;
  }
  if (tapped == btnAdDiamond.gameObject.get()) {
    if (p->callbackClickedAd) p->callbackClickedAd(this);
    return true;
  }
  return true;
}

void RewardPopup::OnClose() {
  // Stops the running tasks, which would otherwise go on until their animation or count-up ended.
  ++*signal_;
  for (auto& item : items)
    if (item) engine::Object::Destroy(item.get());
  items.clear();
}

// ---- the template

namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

// The pixel count has to match the texture: 64 is 8 x 8.
std::shared_ptr<engine::Sprite> Solid(engine::Color32 c) {
  std::vector<engine::Color32> px(64, c);
  auto tex = std::make_shared<engine::Texture>(8, 8, px);
  return engine::Sprite::Create(tex, engine::Rect(0, 0, 8, 8), {0.5f, 0.5f}, 100);
}

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size, Color color = Color::white()) {
  engine::Text* text = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color}, "");
  // Keeps the text from catching taps meant for what lies beneath it.
  text->SetRaycastTarget(false);
  return text;
}

// A short appearance the item task waits for.
engine::Animation* Appear(GameObject& go, float length) {
  auto* anim = go.AddComponent<engine::Animation>();
  // StartItemTask rewinds and plays it on each build, so it must not start by itself when the
  // object is switched on.
  anim->SetPlayAutomatically(false);
  anim->AddClip(std::make_shared<engine::AnimationClip>("appear", length));
  return anim;
}

// The two card kinds pass an empty mark, as their picture is drawn over the coloured square by a
// reward item. The base starts hidden, and OnBuild switches on the one it needs.
RewardPopup::Item MakeItem(GameObject& parent, std::string name, Color color, std::string_view mark) {
  GameObject* base = ui::MakeChild(parent, name, Place::Center({560, 130}, {0, 45}));
  ui::MakeImage(*base, "Picture", Place::Center({110, 110}, {-150, 10}), ui::Look::Of(color));
  Label(*base, "Mark", Place::Center({110, 110}, {-150, 10}), 24, Color(0.1f, 0.1f, 0.15f, 1))->SetText(mark);
  RewardPopup::Item item;
  item.base = base;
  item.text = Label(*base, "Amount", Place::Center({300, 80}, {80, 10}), 48);
  item.anim = Appear(*base, 0.3f);
  base->SetActive(false);
  return item;
}

void BuildRewardPopup(GameObject& root) {
  auto* pop = root.AddComponent<RewardPopup>();
  // Has to come first: it provides contentsBase, the parent of everything below, and the OK and
  // cancel buttons that are moved at the end.
  BuildPopupFrame(root, *pop, true);
  GameObject& c = *pop->contentsBase.get();
  pop->diamond = MakeItem(c, "Diamond", Color(0.45f, 0.8f, 1, 1), "DIA");
  pop->rhythmPoint = MakeItem(c, "RhythmPoint", Color(1, 0.55f, 0.8f, 1), "RP");
  pop->headphone = MakeItem(c, "Headphone", Color(0.6f, 1, 0.6f, 1), "HP");
  pop->vintreCoin = MakeItem(c, "VintreCoin", Color(1, 0.85f, 0.3f, 1), "COIN");
  pop->themeChanger = MakeItem(c, "ThemeChanger", Color(0.8f, 0.6f, 1, 1), "THEME");
  pop->selectCard = MakeItem(c, "SelectCard", Color(1, 1, 1, 1), "");
  pop->materialCard = MakeItem(c, "MaterialCard", Color(1, 1, 1, 1), "");
  pop->jumpUpTicket = MakeItem(c, "JumpUpTicket", Color(1, 0.7f, 0.4f, 1), "JUMP");
  pop->unlock = MakeItem(c, "Unlock", Color(0.9f, 0.9f, 0.9f, 1), "OPEN");
  // The ticket's picture keeps the slot's size; the material card's takes
  // the picture's own, drawn at a scale that fits a large card picture
  // (270 x 360) into the slot.
  engine::RawImage* ticketImage =
      ui::MakeRawImage(*pop->selectCard.base.get(), "Item", Place::Center({110, 110}, {-150, 10}), nullptr);
  pop->selectRewardItem = ticketImage->gameObject()->AddComponent<SelectCardRewardItem>();
  pop->selectRewardItem->image = ticketImage;
  engine::RawImage* materialImage =
      ui::MakeRawImage(*pop->materialCard.base.get(), "Item", Place::Center({110, 150}, {-150, 10}), nullptr);
  // 270 x 360 at 0.42 comes to about 113 x 151, close to the 110 x 150 slot.
  materialImage->transform()->SetLocalScale({0.42f, 0.42f, 1});
  pop->materialRewardItem = materialImage->gameObject()->AddComponent<MaterialCardRewardItem>();
  pop->materialRewardItem->image = materialImage;

  // The profile block: a grid of copies of the item template and a line.
  GameObject* profile = ui::MakeChild(c, "ProfileBase", Place::Center({560, 190}, {0, 20}));
  // Its text stays null on purpose of the layout: a profile shows a message and no amount.
  pop->profileBase.base = profile;
  pop->profileBase.anim = Appear(*profile, 0.3f);
  GameObject* grid = ui::MakeChild(*profile, "Grid", Place::Center({560, 150}, {0, 20}));
  auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
  layout->cellSize = {90, 90};
  layout->gridSpacing = {8, 8};
  layout->childAlignment = engine::TextAnchor::MiddleCenter;  // the pictures centred under the title
  pop->gridLayout = grid;
  // A child of the block and not of the grid, so the template itself takes no cell.
  GameObject* tmpl = ui::MakeChild(*profile, "ProfileItem", Place::Center({84, 84}));
  auto* face = tmpl->AddComponent<Profile>();
  // The face keeps the cell's size once its picture arrives, whatever the
  // picture's own size.
  face->face = ui::MakeRawImage(*tmpl, "Face", Place::Center({84, 84}), nullptr);
  face->imageWidth = 84;
  face->imageHeight = 84;
  tmpl->SetActive(false);
  pop->profileItemType = tmpl;
  pop->profileText = Label(*profile, "ProfileText", Place::Center({560, 36}, {0, -80}), 22);
  profile->SetActive(false);

  // The bonus block of the rhythm popup: clips by index, the x2/x4 sprite,
  // the two lines and the league line with its class icon.
  GameObject* bonus = ui::MakeChild(c, "BonusAnim", Place::Center({560, 36}, {0, -18}));
  auto* anim = bonus->AddComponent<engine::Animation>();
  anim->SetPlayAutomatically(false);
  // The order must match ANIM_ALL, ANIM_BURNING_TIME and ANIM_COMEBACK. At 1.0 seconds the clips
  // outlast the default bonusTime of 0.7, so the count-up normally reaches its end.
  for (const char* name : {"bonus_all", "bonus_burning", "bonus_comeback"})
    anim->AddClip(std::make_shared<engine::AnimationClip>(name, 1.0f));
  pop->bonusAnim = anim;
  pop->bonusImage = ui::MakeImage(*bonus, "BonusImage", Place::Center({56, 30}, {-240, 0}), ui::Look::Of(Color::white()));
  // Indexed by SPRITE_BONUS_X2 and SPRITE_BONUS_X4, in this order.
  pop->bonusSprites = {Solid({255, 170, 60, 255}), Solid({255, 80, 60, 255})};
  pop->bonusBurningTime = Label(*bonus, "BurningTime", Place::Center({220, 36}, {-80, 0}), 22, Color(1, 0.7f, 0.3f, 1));
  pop->bonusComeback = Label(*bonus, "Comeback", Place::Center({220, 36}, {150, 0}), 22, Color(0.5f, 0.9f, 1, 1));
  bonus->SetActive(false);
  // Placed beside the bonus block and not inside it, since hiding that block would hide the league
  // line too.
  GameObject* league = ui::MakeChild(c, "LeagueBonus", Place::Center({560, 30}, {0, -50}));
  pop->classIcon = ui::MakeImage(*league, "ClassIcon", Place::Center({32, 32}, {-200, 0}), ui::Look::Of(Color::white()));
  // Indexed by leagueClass, so classes 0 to 5 have an icon.
  pop->classSprites = {Solid({205, 127, 50, 255}), Solid({192, 192, 192, 255}), Solid({255, 215, 0, 255}),
                       Solid({160, 230, 255, 255}), Solid({185, 242, 255, 255}), Solid({255, 120, 200, 255})};
  pop->leagueBonusText = Label(*league, "LeagueBonusText", Place::Center({240, 32}, {-40, 0}), 22);
  pop->leagueBonusPoint = Label(*league, "LeagueBonusPoint", Place::Center({140, 32}, {160, 0}), 22);
  league->SetActive(false);
  pop->leagueBonus = league;

  // The message line sits under the item and its bonus lines, above the buttons.
  if (GameObject* message = pop->messageBase.get())
    if (auto* rect = ui::RectOf(*message)) rect->SetAnchoredPosition({0, -115});
  // OK is always alone, in the middle; the store's use and cancel share the row.
  pop->btnUse = ButtonCache(MakePopupButton(c, "BtnUse", Place::Center({220, 72}, {130, -138}),
                                            ui::Look::Of(Color(0.8f, 0.4f, 0.1f, 1))));
  pop->btnUse.gameObject->SetActive(false);
  if (GameObject* ok = pop->btnOk.gameObject.get())
    if (auto* rect = ui::RectOf(*ok)) rect->SetAnchoredPosition({0, -138});
  if (GameObject* cancel = pop->btnCancel.gameObject.get())
    if (auto* rect = ui::RectOf(*cancel)) rect->SetAnchoredPosition({-130, -138});
  // Both ad buttons share one position; they never appear together because each belongs to a
  // different reward type.
  pop->btnAdDiamond = ButtonCache(MakePopupButton(c, "BtnAdDiamond", Place::Center({200, 56}, {-150, -138}),
                                                  ui::Look::Of(Color(0.3f, 0.75f, 0.4f, 1)), 22));
  pop->btnAdDiamond.gameObject->SetActive(false);
  pop->btnAdRhythm = ButtonCache(MakePopupButton(c, "BtnAdRhythm", Place::Center({200, 56}, {-150, -138}),
                                                 ui::Look::Of(Color(0.3f, 0.75f, 0.4f, 1)), 22, "x2"));
  pop->btnAdRhythm.gameObject->SetActive(false);
}

}  // namespace

// The key is the base path followed by kName, and it must be registered before the first popup of
// this name is opened.
void RegisterRewardPopupTemplate() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(RewardPopup::kName), &BuildRewardPopup);
}

}  // namespace gn
