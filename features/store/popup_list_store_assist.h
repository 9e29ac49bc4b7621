#pragma once
// The lobby's package store. Until its catalogue and popup exist there is
// nothing to show: opening completes at once.

#include <functional>

namespace gn {

class PopupListStoreAssist {
 public:
  // `notice`: opened by the lobby's arrival (shown only when due).
  static void Open(std::function<void()> callback, bool notice);
};

}  // namespace gn
