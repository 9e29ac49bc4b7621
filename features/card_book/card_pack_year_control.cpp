/*
 * Turns a pack row into theme codes and icon paths while the entry is built, so later lookups just
 * pick an index. The extra resources must be open by then, because icon codes are not resolved
 * again.
 */
#include "features/card_book/card_pack_year_control.h"

#include <charconv>

#include "data/extra_resource_control.h"
#include "features/store/catalogue/payment_category_control.h"
#include "foundation/json/json.h"

namespace gn {

CardPackYearEntry::CardPackYearEntry(std::shared_ptr<CardPackYearData> record) : TableData(std::move(record)) {
  if (!model) return;
  if (!model->themeList.empty() && !Json::TryRead(model->themeList, themes_)) themes_.clear();
  icons_.reserve(model->iconExtra.size());
  for (const std::string& text : model->iconExtra) {
    int32_t code = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    // A partly numeric text such as "12a" stops before its end and is refused, as is a code too
    // large for the int16_t key.
    const bool number = error == std::errc() && end == text.data() + text.size() && code >= INT16_MIN && code <= INT16_MAX;
    // A refused or zero code still takes a slot, so "0","801" keeps 801 at index 1.
    icons_.push_back(number && code != 0 ? ExtraResourceControl::FindPath(static_cast<int16_t>(code)) : nullptr);
  }
}

CardPackYearEntry::PathPtr CardPackYearEntry::GetIconPath(int32_t count) const {
  if (icons_.empty()) return nullptr;
  size_t index = 0;
  if (model && PaymentCategoryControl::PaymentCard::IsCardPackYear(model->category)) {
    if (count == 30) index = static_cast<size_t>(CardPackYearCountType::THIRTY);
    else if (count == 10) index = static_cast<size_t>(CardPackYearCountType::TEN);
  }
  // With one icon, a count of 30 gives index 2, past the end, and falls back to 0.
  if (index >= icons_.size()) index = 0;
  return icons_[index];
}

CardPackYearEntry::PathPtr CardPackYearControl::FindCategoryIconPath(PaymentCategory category, int32_t count) {
  for (const CardPackYearEntry& pack : List())
    if (pack.model && pack.Category() == category) return pack.GetIconPath(count);
  return nullptr;
}

}  // namespace gn
