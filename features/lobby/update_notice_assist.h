#pragma once
// The update-notice popup flow. Until its popup exists there is nothing to
// show: opening calls back false at once.

#include <functional>

namespace gn {

class UpdateNoticeAssist {
 public:
  static void Open(bool isForce, bool checkBoxActive, std::function<void(bool isOk)> callback);
  static void Close() {}
};

}  // namespace gn
