#pragma once
// A member's e-mail change: the new address and the current password,
// checked on every change (the first broken rule names its hint and paints
// its header red); the server takes the change and the stored login id
// becomes the new address only after its yes.

#include <cstdint>
#include <functional>
#include <string>

#include "app/ui/input_popup.h"

namespace gn {

class ChangeEmailAssist {
 public:
  using CompleteCallback = std::function<void(bool isOk)>;
  static constexpr const char* kPopupName = "Custom/Popup_Info_ChangeEmail";
  // A second Open while it runs answers the earlier caller false.
  static void Open(CompleteCallback callback);
  static void Close();
  static bool IsOpened();

  // The check: the hint (0 none), which header is red and whether OK may be
  // pressed.
  struct Check {
    int32_t hint = 0;
    bool redNewEmail = false, redPassword = false;
    bool valid = false;
  };
  static Check CheckEntry(const std::string& email, const std::string& password);
};

class ChangeEmailPopup : public engine::ComponentOf<ChangeEmailPopup, InputPopup> {
 public:
  struct Params : InputPopup::Params {
    std::string email, headerEmail, headerNewEmail, headerPassword;
  };
  void OnBuild() override;
  engine::Text* HeaderNewEmail() const { return headerNewEmail.get(); }
  engine::Text* HeaderPassword() const { return headerPassword.get(); }
  void VisitRefs(engine::RefVisitor& v) override {
    InputPopup::VisitRefs(v);
    v(email, headerEmail, headerNewEmail, headerPassword);
  }

  engine::Ref<engine::Text> email, headerEmail, headerNewEmail, headerPassword;
};

// Registers "Custom/Popup_Info_ChangeEmail".
void RegisterChangeEmailTemplate();

}  // namespace gn
