#pragma once
// The entry scene's controller: the logo while the boot connection runs.
// Ready (0.3 s), Play (until the logo has played, at most 7 s), Wait (acts
// only on frames where the connection's state changed: the refund notice
// first, else the maintenance page or the update popup; completes on a frame
// without a change once the emblems are built and the boot is done),
// Complete (the region request, then the title scene on its success and
// failure alike). The back key is off for the whole scene.

#include <memory>

#include "app/shell/network_control.h"
#include "app/shell/scene.h"

namespace gn {

class EntryView;

class EntryScene : public Scene {
 public:
  enum class STATE : int32_t { None = 0, Ready = 1, Play = 2, Wait = 3, Complete = 4 };

  void OnOpen() override;
  void OnClose() override;

  STATE State() const { return state_; }
  static bool IsAllCompleted();

  // Opens the refund address with the account code (percent-encoded; "nil"
  // without one) in place of "XXXUSERCODEXXX", only as https (http only on a
  // loopback host); answers the address opened, empty when refused.
  static std::string RefundUrl(const std::string& address, const std::string& accountCode);

 private:
  void EnterReady();
  void EnterPlay();
  void EnterWait();
  void EnterComplete();
  void UpdateReady();
  void UpdatePlay();
  void UpdateWait();
  void RefundNotice();

  EntryView* view_ = nullptr;
  STATE state_ = STATE::None;
  float readyWaitDelay_ = 0.3f;
  float readyStart_ = 0;
  float timeOutDelay_ = 7.0f;
  float timeOutStart_ = 0;
  NetworkControl::STATE keepNetCtrlState_ = NetworkControl::STATE::None;
  std::shared_ptr<bool> open_ = std::make_shared<bool>(false);
};

}  // namespace gn
