#pragma once
// The currency sprite set: one small picture per currency, indexed by
// `PaymentCategoryControl::PaymentCash::TYPE` (diamond, rhythm point,
// headphone, vintre coin, arena coin, mic), drawn once. Counters and prices
// show it beside their numbers so that every amount says which currency it
// is; the pop-up root's currency set holds the same sprites.

#include <memory>
#include <vector>

#include "engine/render/sprite.h"
#include "features/store/catalogue/payment_category_control.h"

namespace gn {

// Six sprites, in TYPE order (NONE has none).
const std::vector<std::shared_ptr<engine::Sprite>>& CurrencySprites();
// The sprite of a currency; none for NONE or a value out of range.
std::shared_ptr<engine::Sprite> CurrencySprite(PaymentCategoryControl::PaymentCash::TYPE type);

}  // namespace gn
