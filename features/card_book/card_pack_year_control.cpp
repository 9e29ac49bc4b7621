#include "features/card_book/card_pack_year_control.h"

#include "data/storage/storage.h"

namespace gn {

std::string CardPackYearControl::Data::GetIconPath(int32_t count) const {
  const auto& icons = model_->iconExtra;
  if (icons.empty()) return {};
  const auto c = static_cast<int32_t>(model_->category);
  const bool yearly = c >= static_cast<int32_t>(PaymentCategory::CARD_PACK_YEAR_2015) &&
                      c <= static_cast<int32_t>(PaymentCategory::CARD_PACK_YEAR_2018);
  size_t index = 0;
  if (yearly && count == 30) index = 2;
  if (yearly && count == 10) index = 1;
  return index < icons.size() ? icons[index] : icons[0];
}

std::optional<CardPackYearControl::Data> CardPackYearControl::Find(int32_t code) {
  using Table = Storage<int32_t, CardPackYearData>;
  if (!Table::IsOpened()) return std::nullopt;
  auto value = Table::Find(code);
  if (!value) return std::nullopt;
  return Data(std::move(value));
}

}  // namespace gn
