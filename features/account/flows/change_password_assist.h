#pragma once
// A member's password change: the current password, the new one and its
// repetition, checked on every change (the first broken rule names its hint
// and paints the headers it concerns red); the server takes the change and
// the stored credential becomes the new password only after its yes.

#include <cstdint>
#include <functional>
#include <string>

#include "app/ui/input_popup.h"

namespace gn {

class ChangePasswordAssist {
 public:
  using CompleteCallback = std::function<void(bool isOk)>;
  static constexpr const char* kPopupName = "Custom/Popup_Info_ChangePassword";
  // A second Open while it runs answers the earlier caller false.
  static void Open(CompleteCallback callback);
  static void Close();
  static bool IsOpened();

  // The check: the hint (0 none), which headers are red (current, new,
  // repeated) and whether OK may be pressed.
  struct Check {
    int32_t hint = 0;
    bool redPassword = false, redNewPassword = false, redRetypePassword = false;
    bool valid = false;
  };
  static Check CheckEntry(const std::string& current, const std::string& fresh, const std::string& again);
};

class ChangePasswordPopup : public engine::ComponentOf<ChangePasswordPopup, InputPopup> {
 public:
  struct Params : InputPopup::Params {
    std::string headerPassword, headerNewPassword, headerRetypePassword;
  };
  void OnBuild() override;
  engine::Text* HeaderPassword() const { return headerPassword.get(); }
  engine::Text* HeaderNewPassword() const { return headerNewPassword.get(); }
  engine::Text* HeaderRetypePassword() const { return headerRetypePassword.get(); }
  void VisitRefs(engine::RefVisitor& v) override {
    InputPopup::VisitRefs(v);
    v(headerPassword, headerNewPassword, headerRetypePassword);
  }

  engine::Ref<engine::Text> headerPassword, headerNewPassword, headerRetypePassword;
};

// Registers "Custom/Popup_Info_ChangePassword".
void RegisterChangePasswordTemplate();

}  // namespace gn
