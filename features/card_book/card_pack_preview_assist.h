#pragma once
// The card-pack preview: which cards a pack can give (a positive pack share
// and, for a yearly pack, a theme of its list), sorted by group, theme and
// artist, with a menu of the groups they belong to. Opened over the store's
// popup, which it hides; tells its caller once whether the player chose OK.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "features/card/card_control.h"
#include "features/card/inventory_control.h"
#include "features/card_book/card_pack_preview_popup.h"
#include "features/card_book/card_pack_year_control.h"

namespace gn {

class CardPackPreviewAssist {
 public:
  using CompleteCallback = std::function<void(bool isOk)>;
  using CardPtr = CardControl::Entry;
  using RET_CREATE_ITEM = CardPackPreviewPopup::RET_CREATE_ITEM;

  // Previews the pack over `parent`: `cardPackCode` a yearly pack's code or 0,
  // `description` the locale code of the pack's description. An earlier
  // preview still running is completed with false first.
  static void Open(Popup* parent, int32_t cardPackCode, int32_t description, CompleteCallback callback);
  static void Close();
  static CardPackPreviewAssist* Instance();

  // The theme codes of a yearly pack's list; empty when absent or unreadable.
  static std::vector<int16_t> ThemeList(const CardPackYearControl::Data& pack);
  // Every card the pack can give, in preview order.
  static std::vector<CardPtr> PackCards(const CardPackYearControl::Data* pack);
  // The menu's groups for cards in preview order: one entry per displayed
  // group, a gathering major group once for its run of sub-groups.
  static std::vector<InventoryControl::GroupPtr> MenuGroups(const std::vector<CardPtr>& cards);

  const std::vector<CardPtr>& CardDataListAll() const { return cardDataListAll_; }
  const std::vector<CardPtr>& CardDataList() const { return cardDataList_; }
  const std::vector<InventoryControl::GroupPtr>& GroupItemList() const { return groupItemList_; }
  int32_t GroupIndex() const { return groupIndex_; }
  // The cards shown now: the chosen group's, or all for entry 0.
  const std::vector<CardPtr>& CurrentList() const { return groupIndex_ >= 1 ? cardDataList_ : cardDataListAll_; }

  // The popup's handlers.
  RET_CREATE_ITEM CreateItem(CardPackPreviewPopup* popup, int32_t index, engine::GameObject* item);
  void CreateGroup(CardPackPreviewPopup* popup, int32_t index, engine::GameObject* header);
  void CreateTheme(CardPackPreviewPopup* popup, int32_t index, engine::GameObject* header);
  void CreateMenu(CardPackPreviewPopup* popup, int32_t index, engine::GameObject* entry);
  void RefreshItems(CardPackPreviewPopup* popup, int32_t menuIndex);

 private:
  void Start(Popup* parent, int32_t cardPackCode, int32_t description);
  void Complete(bool isOk);
  const CardControl::Data* CardAt(int32_t index) const;

  CompleteCallback completeCallback_;
  const CardPackYearControl::Data* cardPackData_ = nullptr;
  std::vector<CardPtr> cardDataList_;
  std::vector<CardPtr> cardDataListAll_;
  std::vector<InventoryControl::GroupPtr> groupItemList_;
  int32_t groupIndex_ = 0;
  int16_t lastGroupCode_ = -1, lastThemeCode_ = -1, lastMajorGroupCode_ = -1;
  // Raised by every start: a preload of an earlier opening finds it moved on.
  int64_t generation_ = 0;
};

}  // namespace gn
