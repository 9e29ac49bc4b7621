#pragma once
// The player's card book, as far as the grade-up announcement uses it: the
// list of group items, each with its sub-groups, level, grade and the mark of
// a group that rose a grade. The card book screens build on it.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/model/grant_records.h"
#include "client/model/recent_provide.h"
#include "features/card/inventory_control.h"

namespace gn {

class CardBookControl {
 public:
  struct GroupItem {
    int16_t groupCode = 0;
    int32_t Level = 0;
    int32_t grade = -1;  // the card grade's value; -1 none
    bool IsGradeup = false;
    std::vector<GroupItem> subGroupItems;

    bool IsSubGroup() const { return !subGroupItems.empty(); }
    // The player's own side reads the grade last shown, kept in the
    // preference "cardbook_new_group_{0}" of the group code (-1 when
    // absent), which also becomes the item's grade; otherwise the item's.
    int32_t GetGrade(bool isMe);
    static std::string GradeKey(int16_t groupCode);
  };
  struct Info {
    std::vector<GroupItem> groupItems;
  };

  static Info& MyInfo();
  // The group item of a code, sub-groups included; null when unknown.
  static GroupItem* FindGroupItem(int16_t groupCode);
  static void Close();

  // For the id -1 calls back 1000 at once; else sends CardBook.getList and
  // calls back 1000 (keeping the player's own book when isMe) or the code.
  static void GetList(bool isMe, int64_t targetUserObjectID, std::function<void(int32_t)> callback);
  // Registers the cards of the map; with none to register calls back 1000
  // at once.
  static void RegistWithCardItemMap(const InventoryControl::CardMap& cards, std::function<void(int32_t)> callback,
                                    bool ignoreGradeup);
  // Registers the cards among the grants (of `tag` only; all when it is
  // empty); calls back 1000 when there is none to register.
  static void RegistWithProvideList(const std::vector<RecentProvide>& provideList, std::function<void(int32_t)> callback,
                                    const std::string& tag, bool ignoreGradeup);
  // The theme code of the card book's update notice (configuration 17001).
  static int16_t UpdateNotice();
  static void SetUpdateNotice(int16_t code);
  // The card-book mark codes that count as badges, as a JSON array text
  // (configuration 17002); BadgeGoList is parsed from it once, at the first
  // theme made, and kept.
  static const std::string& BadgeGo();
  static void SetBadgeGo(std::string text);
  static const std::optional<std::vector<int16_t>>& BadgeGoList();
  static void ParseBadgeGoList();
  // The two values from the configuration; a missing key keeps the current one.
  static void ApplyConfig();
  // Both back to their built-in values, the list unparsed.
  static void ResetConfig();
};

}  // namespace gn
