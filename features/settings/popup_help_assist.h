#pragma once
// The small help popup of a help code: its title and its page texts on a
// one-button notice, the handler called when it closes. An unknown code logs
// "NOT Found PopupHelpData CODE : " with the code and calls the handler at once.

#include <cstdint>
#include <functional>

namespace gn {

class PopupHelpAssist {
 public:
  static void Open(int16_t helpCode, std::function<void()> callback);
};

}  // namespace gn
