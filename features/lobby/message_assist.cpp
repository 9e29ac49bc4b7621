#include "features/lobby/message_assist.h"

namespace gn {

void MessageAssist::Open(std::function<void()> callback) {
  if (callback) callback();
}

}  // namespace gn
