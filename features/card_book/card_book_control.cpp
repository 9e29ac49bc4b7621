#include "features/card_book/card_book_control.h"

#include "client/command/card_inventory.h"
#include "client/network_handler.h"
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

void CardBookControl::GetList(bool isMe, int64_t targetUserObjectID, std::function<void(int32_t)> callback) {
  if (targetUserObjectID == -1) {
    if (callback) callback(1000);
    return;
  }
  CardBook::getList(
      [isMe, callback](const CardBook::Handle& handle, const std::optional<std::vector<CardBookInfo>>& list) {
        if (!handle->isSucceed()) {
          if (callback) callback(handle->code());
          return;
        }
        // The book's group items are built by the card book itself; the
        // player's own book starts over with each login.
        if (isMe) S() = Info{};
        (void)list;
        if (callback) callback(1000);
      },
      targetUserObjectID);
}

void CardBookControl::RegistWithCardItemMap(const std::map<int64_t, Card>& cards,
                                            std::function<void(int32_t)> callback, bool /*ignoreGradeup*/) {
  std::string ids;
  for (const auto& [id, card] : cards) ids += (ids.empty() ? "[" : ",") + std::to_string(id);
  if (ids.empty()) {
    if (callback) callback(1000);
    return;
  }
  CardBook::regist(
      [callback](const CardBook::Handle& handle) {
        if (callback) callback(handle->isSucceed() ? 1000 : handle->code());
      },
      ids + "]");
}

}  // namespace gn
