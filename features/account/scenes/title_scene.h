#pragma once
// The title scene's controller, as far as the boot needs it: it acts on the
// server check's outcome. Online: it starts the master-data start-up (holding
// table downloads for consent unless the device is on Wi-Fi) and waits for
// it; once it is done the back key is on again. A failed start-up opens the
// network-failure popup, whose OK starts it again. Without the server the
// network-failure popup opens; its OK runs the boot connection again.
//
// While the scene is open the media download asks and warns through the
// popup facade: the size confirmation (a popup text with the size in MiB),
// the network-not-connected popup, and the device's connection state.

#include <memory>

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

  // Each frame of the loading: lets held table and media downloads go on at
  // once on Wi-Fi, else after the mobile-data warning (any other answer quits).
  void CheckTryDownload();

 private:
  void UpdateAssets();

  STEP step_ = STEP::WaitConnection;
  std::shared_ptr<bool> tryDownloadPopupOpen_ = std::make_shared<bool>(false);
};

}  // namespace gn
