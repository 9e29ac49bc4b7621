#pragma once
// Small device and debugging helpers:
// - HomeBarControl::Hide() does nothing on this device (a rewarded video that
//   closes with success calls it before the reward is granted);
// - PlayerPrefsViewer is an empty debugging component;
// - DebugTintColor wraps a debug text in a rich-text colour.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "foundation/format.h"

namespace gn {

class HomeBarControl {
 public:
  static void Hide() {}
};

class PlayerPrefsViewer : public engine::ComponentOf<PlayerPrefsViewer> {};

class DebugTintColor {
 public:
  static std::string TintOrange(std::string_view format) { return Format("<color=orange>{0}</color>", format); }
  static std::string TintYellow(std::string_view format) { return Format("<color=yellow>{0}</color>", format); }
};

}  // namespace gn
