#include "features/card_book/card_book_control.h"

#include "engine/device/preferences.h"
#include "foundation/format.h"

namespace gn {
namespace {
CardBookControl::Info& S() {
  static CardBookControl::Info info;
  return info;
}

CardBookControl::GroupItem* FindIn(std::vector<CardBookControl::GroupItem>& items, int16_t code) {
  for (auto& item : items) {
    if (item.groupCode == code) return &item;
    if (auto* sub = FindIn(item.subGroupItems, code)) return sub;
  }
  return nullptr;
}
}  // namespace

std::string CardBookControl::GroupItem::GradeKey(int16_t groupCode) {
  return Format("cardbook_new_group_{0}", groupCode);
}

int32_t CardBookControl::GroupItem::GetGrade(bool isMe) {
  if (isMe) grade = engine::Preferences::GetInt(GradeKey(groupCode), -1);
  return grade;
}

CardBookControl::Info& CardBookControl::MyInfo() { return S(); }
CardBookControl::GroupItem* CardBookControl::FindGroupItem(int16_t groupCode) {
  return FindIn(S().groupItems, groupCode);
}
void CardBookControl::Close() { S() = Info{}; }

}  // namespace gn
