#pragma once
// The full help of a topic, shown once per device: when help is on and the
// topic's preference "help_full_{name}" does not yet hold "true", the help
// popup opens and the topic is stored as shown; otherwise it calls back at
// once. The callback runs exactly once.

#include <functional>

#include "features/settings/help_control.h"

namespace gn {

class HelpAssist {
 public:
  static constexpr const char* kPopup = "Custom/Popup_Full_Help";
  static void Open(HelpControl::STATE state, std::function<void()> callback);
  static void Close() {}
};

}  // namespace gn
