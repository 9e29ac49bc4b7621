#pragma once
// Test access to the screen helper: the measured ratio class is kept for the
// run, so a test that changes the screen size has it measured again.

#include "app/ui/kit/screen_helper.h"

namespace gn::Ext::Quarn3D {

struct ScreenHelperTestAccess {
  static void ForgetScreenRatio() { ScreenHelper::currentScreenType = ScreenHelper::ScreenType::Invaild; }
};

}  // namespace gn::Ext::Quarn3D
