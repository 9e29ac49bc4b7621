/*
 * Draws store rows from parameter objects and turns button presses into numbered events. Refresh
 * stores the parameter, fills in the shared picture, price and currency icon, then calls
 * OnRefresh, where each kind of row casts param_ to its own Param and sets its remaining parts.
 * Rows are redrawn in place, so an OnRefresh has to undo what an earlier parameter left behind as
 * well as apply the new one. Buttons are wired separately, once, from Awake through WireButtons,
 * and their listeners raise events through DoEvent.
 */
#include "features/store/screen/store_items.h"

#include "app/ui/raw_image_texture_target.h"
#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/store/catalogue/currency_sprites.h"

#include <algorithm>

namespace gn {
namespace {

// Ignores a missing text, and an unchanged string never reaches SetText, so repeated refreshes
// with the same value cost only a comparison.
void Write(engine::Text* text, std::string_view value) {
  if (text && text->text() != value) text->SetText(value);
}

engine::GameObject* ObjectOf(engine::Component* c) { return c ? c->gameObject() : nullptr; }

// The target is created on the first load and bound to that image; later calls reuse it, so each
// image needs a target pointer of its own. A null path returns early and leaves the current
// picture alone.
void LoadPicture(std::shared_ptr<RawImageTextureTarget>& target, engine::RawImage* image,
                 const std::shared_ptr<WWWFile::DownloadPath>& path) {
  if (!image || !path) return;
  if (!target) target = std::make_shared<RawImageTextureTarget>(image);
  URLsControl::SetCdnTexture(target, path.get(), nullptr, {}, true, true, {});
}

}  // namespace

// ---- the base

void StoreItem::SetActive(engine::GameObject* go, bool active) {
  if (go && go->activeSelf() != active) go->SetActive(active);
}

void StoreItem::SetAlpha(engine::Graphic* graphic, float alpha) {
  if (!graphic) return;
  engine::Color c = graphic->color();
  c.a = alpha;
  graphic->SetColor(c);
}

// A null parameter keeps the previous one and its drawing. param_ must be set before OnRefresh,
// because the overrides read it from there, and the price must be written before the icon is
// placed, because the icon's position is measured from that text.
void StoreItem::Refresh(std::shared_ptr<const Param> p) {
  if (!p) return;
  param_ = std::move(p);
  LoadPicture(target_, rawImageBox.get(), param_->productPath);
  Write(textPrice.get(), param_->price);
  // An empty price forces NONE, whatever currency the parameter names.
  PlaceCurrencyIcon(priceIcon.get(), textPrice.get(), param_->price.empty() ? Currency::NONE : param_->currency);
  OnRefresh();
}

void StoreItem::PlaceCurrencyIcon(engine::Image* icon, const engine::Text* price, Currency currency) {
  if (!icon) return;
  const std::shared_ptr<engine::Sprite> sprite = CurrencySprite(currency);
  SetActive(icon->gameObject(), sprite != nullptr && price != nullptr);
  if (!sprite || !price) return;
  icon->SetSprite(sprite);
  auto* rt = dynamic_cast<engine::RectTransform*>(icon->transform());
  auto* box = dynamic_cast<const engine::RectTransform*>(price->transform());
  if (!rt || !box) return;
  // The text is centred in its box: the icon sits left of the drawn line.
  const float width = std::min(price->preferredWidth(), box->rect().width);
  // The smaller of text and box width counts, so an overlong price cannot push the icon beyond the
  // box edge plus its gap. With a text 80 wide in a box of 100 and an icon 20 wide, x is -40 - 10
  // - 4 = -54; a text 140 wide is cut to 100 and gives -64. The height stays as laid out.
  rt->SetAnchoredPosition({-width / 2 - rt->sizeDelta().x / 2 - 4, rt->anchoredPosition().y});
}

void StoreItem::Awake() { WireButtons(); }

// Does nothing when the object is null or has no Button. The payload is fixed at wiring time,
// while the view is looked up again at each press, so a press after the view is gone raises
// nothing. Each call adds another listener, so wire a button once.
void StoreItem::Wire(engine::GameObject* go, int32_t evt, engine::GameObject* payload) {
  auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
  if (!button) return;
  engine::Ref<StoreItem> self(this);
  engine::Ref<engine::GameObject> target(payload ? payload : gameObject());
  button->onClick().AddListener([self, target, evt] {
    if (StoreItem* item = self.get()) item->DoEvent(evt, target.get());
  });
}

// Clears the image's texture and drops the target before the base class tears down.
void StoreItem::OnDestroy() {
  if (rawImageBox) rawImageBox->SetTexture(nullptr);
  target_.reset();
  View::OnDestroy();
}

// ---- recommended rows

RecommendStoreItem::RecommendStoreItem(const RecommendStoreItem& other)
    : engine::ComponentOf<RecommendStoreItem, StoreItem>(other),
      objTimeLimit(other.objTimeLimit),
      headerTimeLimit(other.headerTimeLimit),
      textTimeLimit(other.textTimeLimit),
      objCount(other.objCount),
      textCount(other.textCount),
      btnDetail(other.btnDetail),
      objSoldOut(other.objSoldOut),
      objCompleted(other.objCompleted),
      textRemainDays(other.textRemainDays),
      pointRewardObj(other.pointRewardObj),
      pointRewardCircle(other.pointRewardCircle),
      pointValue(other.pointValue) {}

// A parameter of another kind, or one with igonre set, leaves this row's own parts untouched;
// Refresh has already updated picture and price by then.
void RecommendStoreItem::OnRefresh() {
  const auto* p = dynamic_cast<const Param*>(param_.get());
  if (!p || p->igonre) return;
  // Back to the plain look first: without this, a row once drawn as sold out would stay dimmed
  // with its badge showing.
  SetAlpha(rawImageBox.get(), 1);
  SetAlpha(textPrice.get(), 1);
  SetActive(ObjectOf(rawImageBox.get()), true);
  SetActive(ObjectOf(textPrice.get()), true);
  SetActive(objSoldOut.get(), false);
  SetActive(objCompleted.get(), false);
  SetActive(objTimeLimit.get(), false);
  SetActive(objCount.get(), false);
  if (p->isCount) {
    SetActive(objCount.get(), true);
    Write(textCount.get(), p->count);
  }
  SetAlpha(headerTimeLimit.get(), 1);
  SetActive(ObjectOf(textTimeLimit.get()), true);
  if (p->isTimeLimit) {
    SetActive(objTimeLimit.get(), true);
    Write(headerTimeLimit.get(), p->timeLimitHeader);
  }
  SetActive(btnDetail.get(), true);
  // Has to follow the count block, since it hides the count again. remainDays picks the badge:
  // unset shows objSoldOut, while "3" shows objCompleted with that text. A set but empty string
  // still counts as completed.
  if (p->isSoldout) {
    SetAlpha(rawImageBox.get(), 0.6f);
    SetAlpha(textPrice.get(), 0.6f);
    SetAlpha(headerTimeLimit.get(), 0.6f);
    SetActive(objSoldOut.get(), !p->remainDays);
    SetActive(objCompleted.get(), p->remainDays.has_value());
    Write(textRemainDays.get(), p->remainDays.value_or(""));
    SetActive(objCount.get(), false);
  }
  if (pointRewardObj) {
    SetActive(pointRewardObj.get(), p->pointState);
    if (p->pointState) {
      Write(pointValue.get(), p->pointRewardValue);
      if (pointRewardCircle) pointRewardCircle->SetColor(p->pointRewardColor.ToColor());
    }
  }
}

void RecommendStoreItem::WireButtons() { Wire(btnDetail.get(), static_cast<int32_t>(EVENT::Detail)); }

void RecommendStoreItem::RefreshRemainingTime(std::string_view text) { Write(textTimeLimit.get(), text); }

// ---- special rows

SpecialStoreItem::SpecialStoreItem(const SpecialStoreItem& other)
    : engine::ComponentOf<SpecialStoreItem, StoreItem>(other),
      objTimeLimit(other.objTimeLimit),
      headerTimeLimit(other.headerTimeLimit),
      textTimeLimit(other.textTimeLimit),
      countBackground(other.countBackground),
      countNumber(other.countNumber),
      btnDetail(other.btnDetail),
      btnUse(other.btnUse),
      btnBuy(other.btnBuy),
      btnBuy2(other.btnBuy2),
      btnUse2(other.btnUse2),
      largeRawImageBox(other.largeRawImageBox),
      largeTitle(other.largeTitle),
      largeGrade(other.largeGrade),
      largeCover(other.largeCover),
      selectPrice(other.selectPrice) {
  // Arrays are copied element by element. category_ and largeTarget_ are left out, so a copy
  // starts at MAX and creates its own target for its own image.
  for (int i = 0; i < 2; ++i) {
    countLooks[i] = other.countLooks[i];
    useLooks[i] = other.useLooks[i];
  }
}

void SpecialStoreItem::OnRefresh() {
  const auto* p = dynamic_cast<const Param*>(param_.get());
  if (!p || p->igonre) return;
  SetAlpha(rawImageBox.get(), 1);
  SetActive(ObjectOf(rawImageBox.get()), !p->largeButton);
  SetAlpha(textPrice.get(), 1);
  SetActive(ObjectOf(textPrice.get()), true);
  SetActive(objTimeLimit.get(), false);
  SetActive(btnDetail.get(), true);

  if (btnUse) btnUse->SetInteractable(p->isUse);
  // isUse2 replaces btnUse and the normal price with btnUse2 and selectPrice, which are set
  // further down. Otherwise btnUse shows unless isBuy2 is set, greyed and not pressable while
  // isUse is false.
  if (p->isUse2) {
    SetActive(ObjectOf(btnUse.get()), false);
    SetActive(ObjectOf(textPrice.get()), false);
  } else {
    SetActive(ObjectOf(btnUse.get()), !p->isBuy2);
    if (btnUse)
      if (auto* look = btnUse->targetGraphic()) look->SetColor(useLooks[p->isUse ? 1 : 0]);
  }
  SetActive(btnBuy.get(), !p->isBuy2 && !p->isUse2);
  SetActive(btnBuy2.get(), p->isBuy2);

  SetActive(ObjectOf(countBackground.get()), p->isInventory);
  // The badge takes the "on" look from a count of 1 upwards; 0 takes the "off" look.
  if (countBackground) countBackground->SetColor(countLooks[p->count > 0 ? 1 : 0]);
  Write(countNumber.get(), std::to_string(p->count));

  SetActive(largeCover.get(), p->largeButton);
  // Must run after the button choices above, because it hides buttons they may have shown. The
  // large picture uses the same path as the normal one but a separate target.
  if (p->largeButton) {
    LoadPicture(largeTarget_, largeRawImageBox.get(), p->productPath);
    Write(largeGrade.get(), p->category == PaymentCategory::SELECT_CARD_SELECTED_CARD_LARGE ? "Grade A ~ Grade R"
                                                                                             : "Grade C ~ Grade R");
    Write(largeTitle.get(), p->largeTitle);
    SetActive(btnBuy.get(), false);
    SetActive(btnBuy2.get(), false);
    SetActive(ObjectOf(btnUse.get()), false);
  }
  // Reached only for a parameter that was drawn, so Category() keeps the earlier value when igonre
  // is set.
  category_ = p->category;

  if (btnUse2) {
    btnUse2->SetInteractable(p->isUse2);
    if (auto* look = btnUse2->targetGraphic()) look->SetColor(useLooks[p->isUse2 ? 1 : 0]);
  }
  // isBuy2 wins over isUse2: with both set, btnBuy2 shows and btnUse2 stays hidden.
  const bool use2 = p->isUse2 && !p->isBuy2;
  SetActive(ObjectOf(btnUse2.get()), use2);
  SetActive(ObjectOf(selectPrice.get()), use2);
  if (use2) Write(selectPrice.get(), p->usedCount);

  if (p->isTimeLimit) {
    SetActive(objTimeLimit.get(), true);
    Write(headerTimeLimit.get(), p->timeLimitHeader);
  }
}

// Both buy buttons raise the same event, as do both use buttons, so a receiver can't tell from the
// number which one was pressed.
void SpecialStoreItem::WireButtons() {
  Wire(btnDetail.get(), static_cast<int32_t>(EVENT::Detail));
  Wire(btnBuy.get(), static_cast<int32_t>(EVENT::Buy));
  Wire(btnBuy2.get(), static_cast<int32_t>(EVENT::Buy));
  Wire(ObjectOf(btnUse.get()), static_cast<int32_t>(EVENT::Use));
  Wire(ObjectOf(btnUse2.get()), static_cast<int32_t>(EVENT::Use));
  Wire(largeCover.get(), static_cast<int32_t>(EVENT::Large));
}

void SpecialStoreItem::RefreshRemainingTime(std::string_view text) {
  if (!textTimeLimit || textTimeLimit->text() == text) return;
  textTimeLimit->SetText(text);
  // The countdown stands right of its header.
  if (headerTimeLimit)
    if (auto* rt = dynamic_cast<engine::RectTransform*>(textTimeLimit->gameObject()->transform()))
      rt->SetAnchoredPosition({headerTimeLimit->preferredWidth() + 15, rt->anchoredPosition().y});
}

// ---- card packs

CardPackStoreItem::CardPackStoreItem(const CardPackStoreItem& other)
    : engine::ComponentOf<CardPackStoreItem, StoreItem>(other),
      cardPack(other.cardPack),
      previewButton(other.previewButton),
      holderObject(other.holderObject) {}

void CardPackStoreItem::WireButtons() {
  // The holder travels as payload in place of the view's object. It is read here, so holderObject
  // must be set before Awake runs.
  Wire(previewButton.get(), static_cast<int32_t>(EVENT::Detail), holderObject.get());
}

void CardPackStoreItem::OnRefresh() {
  const auto* p = dynamic_cast<const Param*>(param_.get());
  if (!p) return;
  SetActive(ObjectOf(cardPack.get()), true);
  // The icon has its own target, apart from the one the base uses for rawImageBox.
  LoadPicture(iconTarget_, cardPack.get(), p->iconPath);
  SetActive(previewButton.get(), p->isYears);
}

// ---- the inventory expansion

InvenExpandStoreItem::InvenExpandStoreItem(const InvenExpandStoreItem& other)
    : engine::ComponentOf<InvenExpandStoreItem, StoreItem>(other),
      currentQuantity(other.currentQuantity),
      increasedQuantity(other.increasedQuantity),
      objPrice(other.objPrice),
      objPriceMax(other.objPriceMax),
      textPriceMax(other.textPriceMax),
      holder(other.holder) {}

void InvenExpandStoreItem::OnRefresh() {
  const auto* p = dynamic_cast<const Param*>(param_.get());
  if (!p) return;
  Write(currentQuantity.get(), p->currentQuantity);
  Write(increasedQuantity.get(), p->IncreasedQuantity);
  // The two price objects are exclusive: at the maximum, objPriceMax replaces objPrice and the
  // holder stops taking presses; a later parameter below the maximum reverses both.
  SetActive(objPrice.get(), !p->isPriceMax);
  SetActive(objPriceMax.get(), p->isPriceMax);
  if (p->isPriceMax) Write(textPriceMax.get(), p->priceMax);
  if (holder) holder->SetInteractable(!p->isPriceMax);
}

}  // namespace gn
