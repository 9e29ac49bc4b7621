#pragma once
// The e-mail member login: a popup with an e-mail and a password field,
// checked as the player types, and the login with its outcome notices. A
// success shows its notice and then completes with true (or, with restart
// on, soft-restarts the game); an unknown member or a wrong password shows
// the same notice and the popup again with the password emptied; any other
// refusal goes to the error routing's unrecoverable popup, which restarts.
// Closing the popup completes with false.

#include <cstdint>
#include <functional>
#include <string>

#include "app/ui/input_popup.h"
#include "engine/ui/selectable.h"

namespace gn {

class LoginAssist {
 public:
  using CompleteCallback = std::function<void(bool loggedIn)>;
  static constexpr const char* kPopupName = "Custom/Popup_Login";
  static void OpenLogin(bool isRestart, CompleteCallback callback);
  static void OpenAnotherLogin(bool isRestart, CompleteCallback callback);
  static void Close();
  static bool IsOpened();

  // The check on every change of either field: the hint code (0 none) and
  // whether OK may be pressed.
  struct Check {
    int32_t hint = 0;
    bool valid = false;
  };
  static Check CheckEntry(const std::string& email, const std::string& password);
};

// The member login popup: the input popup with its two field captions and the
// password rules of the built-in language.
class LoginPopup : public engine::ComponentOf<LoginPopup, InputPopup> {
 public:
  struct Params : InputPopup::Params {
    std::string headerEmail;
    std::string headerPassword;
    bool isKorean = false;
    std::function<void(LoginPopup*)> onClickedForgotPwHandler;
  };
  // The forgot-password button's listener belongs to the instance (a copy
  // of the template starts without listeners).
  void OnAwake() override;
  void OnBuild() override;
  void OnClickedForgotPw();
  void VisitRefs(engine::RefVisitor& v) override {
    InputPopup::VisitRefs(v);
    v(headerEmail, headerPassword, objPasswordKr, objPasswordEn, objPasswordTw, btnForgotPw);
  }

  engine::Ref<engine::Button> btnForgotPw;
  engine::Ref<engine::Text> headerEmail, headerPassword;
  engine::Ref<engine::GameObject> objPasswordKr, objPasswordEn, objPasswordTw;
};

// Registers "Custom/Popup_Login".
void RegisterLoginTemplate();

}  // namespace gn
