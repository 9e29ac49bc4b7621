#pragma once
// The lobby's package store flow: asks the server how many of each listed
// package the player may still buy, builds the cards, opens the package
// popup, answers its buttons and reports back once when the flow ends (also
// when nothing was shown). As the lobby's notice it stays shut for the rest
// of the server day once the player ticks the today box.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "features/store/catalogue/popup_store_controls.h"
#include "features/store/popup_store/popup_list_store_popup.h"

namespace gn {

class PopupListStoreAssist {
 public:
  using CompleteCallback = std::function<void()>;

  // `notice`: opened by the lobby's arrival (shown only when due). A second
  // Open while a flow runs first completes the earlier caller.
  static void Open(CompleteCallback callback, bool notice);
  static void Close();
  static PopupListStoreAssist* Instance();
  // The current opening is the lobby's notice.
  static bool noticePopup;

  PopupListStorePopup* popup() const { return popup_.get(); }
  uint64_t Run() const { return run_; }
  // The cards for the packages asked about, at `now`.
  static std::vector<PopupListStoreItem::Param> BuildItemParams(
      const std::vector<PopupListStoreControl::DataPtr>& dataList, DateTime now);
  // The price line's amount for a package price.
  static std::string PriceText(double price);

 private:
  void AvailableOpen();
  void OpenPopup();
  void SoldOut();
  void Complete();
  void OnDetail(std::string detail);
  void OnTransactions();

  engine::Ref<PopupListStorePopup> popup_;
  std::optional<std::vector<PopupListStoreControl::DataPtr>> dataList_;
  CompleteCallback completeCallback_;
  // Tells this run's answers from those of a run taken over by a later Open.
  uint64_t run_ = 0;
};

}  // namespace gn
