#include "features/lobby/update_notice_assist.h"

namespace gn {

void UpdateNoticeAssist::Open(bool /*isForce*/, bool /*checkBoxActive*/, std::function<void(bool)> callback) {
  if (callback) callback(false);
}

}  // namespace gn
