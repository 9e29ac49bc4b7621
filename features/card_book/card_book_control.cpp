#include "features/card_book/card_book_control.h"

#include "client/command/card_inventory.h"
#include "client/network_handler.h"
#include "data/config_control.h"
#include "engine/device/preferences.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "foundation/json/json.h"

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

constexpr int16_t kUpdateNoticeDefault = 803;
constexpr const char* kBadgeGoDefault = "[901,902]";

struct ConfigState {
  int16_t updateNotice = kUpdateNoticeDefault;
  std::string badgeGo = kBadgeGoDefault;
  std::optional<std::vector<int16_t>> badgeGoList;
};
ConfigState& C() {
  static ConfigState state;
  return state;
}
}  // namespace

int16_t CardBookControl::UpdateNotice() { return C().updateNotice; }
void CardBookControl::SetUpdateNotice(int16_t code) { C().updateNotice = code; }
const std::string& CardBookControl::BadgeGo() { return C().badgeGo; }
void CardBookControl::SetBadgeGo(std::string text) { C().badgeGo = std::move(text); }
const std::optional<std::vector<int16_t>>& CardBookControl::BadgeGoList() { return C().badgeGoList; }

// A text that is no JSON array of 16-bit codes reads as the default list.
void CardBookControl::ParseBadgeGoList() {
  std::vector<int16_t> codes;
  std::string error;
  if (!Json::TryRead(C().badgeGo, codes, &error)) {
    Ext::DebugX::LogWarning("CardBookControl.BadgeGo (" + C().badgeGo + "): " + error);
    codes = Json::Read<std::vector<int16_t>>(kBadgeGoDefault);
  }
  C().badgeGoList = std::move(codes);
}

void CardBookControl::ApplyConfig() {
  ConfigState& c = C();
  c.updateNotice = ConfigControl::GetSafe(c.updateNotice, GameConfig::CARD_BOOK_UPATE_NOTICE);
  c.badgeGo = ConfigControl::GetSafe(c.badgeGo, GameConfig::CARD_BOOK_BADGE_GO);
}

void CardBookControl::ResetConfig() { C() = ConfigState{}; }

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

void CardBookControl::RegistWithCardItemMap(const InventoryControl::CardMap& cards,
                                            std::function<void(int32_t)> callback, bool /*ignoreGradeup*/) {
  std::string ids;
  for (const auto& card : cards)
    if (card) ids += (ids.empty() ? "[" : ",") + std::to_string(card->ObjectID());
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

void CardBookControl::RegistWithProvideList(const std::vector<RecentProvide>& provideList,
                                            std::function<void(int32_t)> callback, const std::string& tag,
                                            bool /*ignoreGradeup*/) {
  std::string ids;
  for (const RecentProvide& grant : provideList) {
    if (!tag.empty() && grant.tag != tag) continue;
    if (auto cards = grant.ContextCards())
      for (const Card& card : *cards) ids += (ids.empty() ? "[" : ",") + std::to_string(card.objectID);
  }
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
