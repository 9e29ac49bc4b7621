#pragma once
// The mail box's assist, as far as the popups use it: opening the mail box
// with a handler for its close. Until the mail box screen exists there is
// nothing to show, and the handler runs at once.

#include <functional>

namespace gn {

class MessageAssist {
 public:
  static void Open(std::function<void()> callback);
};

}  // namespace gn
