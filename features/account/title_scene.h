#pragma once
// The title scene's controller, as far as the boot needs it: it acts on the
// server check's outcome. Online: it starts the master-data start-up and
// waits for it; once it is done the back key is on again. A failed start-up
// opens the network-failure popup, whose OK starts it again. Without the
// server the network-failure popup opens; its OK runs the boot connection again.

#include "app/shell/scene.h"

namespace gn {

class TitleScene : public Scene {
 public:
  enum class STEP : int32_t { WaitConnection, NetworkFailed, LoadAssets, AssetsFailed, Ready };

  void OnOpen() override;
  void OnClose() override {}
  void OnUpdate() override;
  void OnBack() override {}

  STEP Step() const { return step_; }

 private:
  void UpdateAssets();

  STEP step_ = STEP::WaitConnection;
};

}  // namespace gn
