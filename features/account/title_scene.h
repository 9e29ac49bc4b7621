#pragma once
// The title scene's controller, as far as the boot needs it: it acts on the
// server check's outcome. Online: the loading is done as far as this build
// goes (the master-data start-up comes with its own control) and the back key
// is on again. Otherwise the network-failure popup opens; its OK runs the
// boot connection again.

#include "app/shell/scene.h"

namespace gn {

class TitleScene : public Scene {
 public:
  enum class STEP : int32_t { WaitConnection, NetworkFailed, Ready };

  void OnOpen() override;
  void OnClose() override {}
  void OnUpdate() override;
  void OnBack() override {}

  STEP Step() const { return step_; }

 private:
  STEP step_ = STEP::WaitConnection;
};

}  // namespace gn
