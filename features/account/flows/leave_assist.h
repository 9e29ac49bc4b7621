#pragma once
// Leaving the game: the server deletes the account. A member reads a warning
// and then types the password twice; a guest types the own nickname, compared
// here exactly before anything is sent. Once deleted, the player state is
// closed and the stored account forgotten; the flow completes once, with true
// only then. Cancel, X and the back key close as not OK at any step.

#include <cstdint>
#include <functional>
#include <string>

#include "app/ui/input_popup.h"

namespace gn {

class LeaveAssist {
 public:
  using CompleteCallback = std::function<void(bool isOk)>;
  static constexpr const char* kRegularPopup = "Custom/Popup_Leave_Regular";
  static constexpr const char* kGuestPopup = "Custom/Popup_Leave_Guest";

  // The member popup when `isRegualr`, else the guest popup. A second Open
  // while it runs answers the earlier caller false and goes on for the new one.
  static void Open(bool isRegualr, CompleteCallback callback);
  static void Close();
  static bool IsOpened();

  // The checks on every change: the hint (0 none), whether both password
  // headers are red, and whether OK may be pressed.
  struct Check {
    int32_t hint = 0;
    bool red = false;
    bool valid = false;
  };
  static Check CheckRegular(const std::string& password, const std::string& again);
  static Check CheckGuest(const std::string& nickname);
};

// The member popup: step 1 the warning (OK enabled), step 2 the two password
// fields under the account's address.
class LeaveRegularPopup : public engine::ComponentOf<LeaveRegularPopup, InputPopup> {
 public:
  struct Params : InputPopup::Params {
    std::string warringMsg, inputMsg, email, headerEmail, headerPassword, headerRetypePassword;
  };
  void OnBuild() override;
  void ShowStep(int32_t step);
  int32_t Step() const { return step; }
  // Step 1: OK goes to step 2 and any other button closes; step 2: OK asks
  // the confirm check.
  bool OnClickOverride(engine::GameObject* tapped) override;
  engine::Text* HeaderPassword() const { return headerPassword.get(); }
  engine::Text* HeaderRetypePassword() const { return headerRetypePassword.get(); }
  void VisitRefs(engine::RefVisitor& v) override {
    InputPopup::VisitRefs(v);
    v(warringBase, warringText, inputText, headerEmail, email, headerPassword, headerRetypePassword);
  }

  engine::Ref<engine::GameObject> warringBase;
  engine::Ref<engine::Text> warringText, inputText, headerEmail, email, headerPassword, headerRetypePassword;
  int32_t step = 1;
};

// Registers "Custom/Popup_Leave_Regular" and "Custom/Popup_Leave_Guest".
void RegisterLeaveTemplates();

}  // namespace gn
