#pragma once
// The root view of a scene drawn with the sprite kit (the play scene). Its
// integer event table carries back (10001), suspend (10002) and resume (10003).

#include "app/ui/view.h"

namespace gn {

class MainView : public engine::ComponentOf<MainView, NView> {
 public:
  static constexpr int32_t kEventBack = 10001;
  static constexpr int32_t kEventAppSuspend = 10002;
  static constexpr int32_t kEventAppResume = 10003;

  // Enables (or disables) every sprite-kit panel under the view's object.
  void ShowPanels();
  void HidePanels();
};

}  // namespace gn
