#pragma once
// The special pop-up store's flow: the valid offers of the catalogue, one
// popup at a time (rows not available are skipped). Each offer, once its
// popup has closed, counts one more day for its row and restarts the row's
// action count. The test entry shows row 0 whatever its counters. Nothing is
// bought here: the offers are sold for real money only, and the desktop
// takes none.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/tasks/task.h"
#include "features/store/catalogue/popup_store_controls.h"

namespace gn {

class PopupStorePopup;

class PopupStoreAssist {
 public:
  using CompleteCallback = std::function<void()>;

  // Starts the flow; `callback` runs once when it ends. A second opening
  // while one runs first completes the earlier caller.
  static void Open(CompleteCallback callback, bool isTest);
  // Drops the flow (a running offer task ends without completing).
  static void Close();
  static PopupStoreAssist* Instance();

  PopupStorePopup* popup() const;
  uint64_t Run() const { return run_; }

 private:
  static engine::Task OnTask(uint64_t run, std::vector<PopupStoreControl::DataPtr> dataList);
  static engine::Task OnTestTask(uint64_t run);
  void OpenPopupStorePopup(const PopupStoreControl::DataPtr& data, std::function<void()> callback);
  void OpenWarningPopup(PopupStorePopup* offer);
  void OnDetail(PopupStorePopup* offer, const std::string& detail);
  void Complete();

  uint64_t run_ = 0;
  CompleteCallback completeCallback_;
  engine::Ref<PopupStorePopup> popup_;
};

}  // namespace gn
