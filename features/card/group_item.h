#pragma once
// One artist group's deck: one slot per member, each holding at most one
// owned card of that member, and the bonuses the deck gives to a play of the
// group's songs. Also a gathering entry of the display list (the displayed
// sub-groups of one major group) and the rehearsal deck.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "features/card/inventory_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/catalogue/major_group_control.h"

namespace gn {

class InventoryControl::GroupItem {
 public:
  GroupItem(int16_t groupCode, const CardMap& map, GroupPtr subGroupDeck);

  // The group, looked up by code; none when the catalogue lacks it (such a
  // deck has no slots).
  const GroupControl::Data* Group() const;
  int16_t GroupCode() const { return groupCode_; }
  // Set only on a gathering entry.
  std::optional<std::vector<GroupPtr>> SubGroupList;
  bool IsSubGroup() const { return SubGroupList.has_value(); }
  const MajorGroupControl::Data* majorGroup() const;

  std::vector<CardPtr> CardItemList;
  int16_t GradeCode = -1;
  int32_t GradeBonusValue = 0;
  int16_t ThemeCode = -1;
  int32_t ThemeLevel = 0;
  int32_t ThemeAility = 0;
  int32_t ThemeMemberCountBonusValue = 0;

  bool IsFavorite() const;
  void SetIsFavorite(bool value) const;
  int32_t PlayCount() const;
  void SetPlayCount(int32_t value) const;
  // The major group's name and emblem on a gathering entry, else the group's.
  std::string ProfileGroupName() const;
  std::string CardGroupName() const;
  std::shared_ptr<WWWFile::DownloadPath> GroupEmblemPath() const;

  void SetupCardItems(const CardMap& map);
  void SetMajorGroup(GroupPtr deck);
  void EquipCard(const CardPtr& card);
  // Takes its own reference: the card may be the one held in the slot.
  void UnequipCard(CardPtr card, bool notify);
  void BonusCheck(int16_t themeCode);
  bool IsDisplayed(DateTime now) const;
  GroupPtr FindSubGroupItem(int16_t groupCode) const;
  void ExtractPath(PathList& list) const;

 private:
  // The member slot of a card: its artist's index, -1 when the card has no
  // catalogue entry, its artist is not a member of this group or the index
  // lies outside the slots.
  int32_t SlotOf(const CardItem& card) const;

  int16_t groupCode_;
  int16_t majorGroupCode_ = 0;
  // Scratch of BonusCheck: themes in order of first appearance with counts.
  std::vector<std::pair<int16_t, int32_t>> themeCounts_;
  std::vector<int32_t> thresholds_;
};

}  // namespace gn
