#pragma once
// Sign-up: the account in use, when it is not a membership account yet,
// becomes an e-mail member. The player types an address and a password twice
// (checked on every change), confirms the address, and the server attaches
// the credentials to the account; its grants enter the card book and are
// shown as reward popups. A member sees only the already-a-member notice.
// The flow completes once, with true only after a sign-up went through.

#include <cstdint>
#include <functional>
#include <string>

#include "app/ui/input_popup.h"
#include "app/ui/kit/canvas/ui_cache_refs.h"

namespace gn {

class SignUpAssist {
 public:
  using CompleteCallback = std::function<void(bool isOk)>;
  static constexpr const char* kPopupName = "Custom/Popup_Sign_Up";

  // A second Open while the flow runs answers the earlier caller false and
  // goes on for the new one.
  static void Open(CompleteCallback callback);
  // Ends the flow; a waiting caller gets false.
  static void Close();
  static bool IsOpened();

  // The flow's notices; `closed` runs when the notice closes, whatever
  // closed it.
  static Popup* OpenServerErrorPopup(std::function<void()> closed);
  static Popup* OpenSignupSuccessPopup(std::function<void()> closed);
  static Popup* OpenEmailInvalidPopup(std::function<void()> closed);
  // The typed address is shown as plain text.
  static Popup* OpenEmailDuplicatedPopup(const std::string& email, std::function<void()> closed);

  // The check on every change: the hint code (0 none) and whether Next may
  // be pressed. A difference of the passwords is told before a length.
  struct Check {
    int32_t hint = 0;
    bool valid = false;
  };
  static Check CheckEntry(const std::string& email, const std::string& password, const std::string& again);
};

// The sign-up popup: the entry step (address, password, password again), the
// confirmation of the address, and a gift description step that the flow
// does not enter.
class SignUpPopup : public engine::ComponentOf<SignUpPopup, InputPopup> {
 public:
  enum class STATE : int32_t { Step1 = 0, Step2 = 1, Step3 = 2 };
  struct Params : InputPopup::Params {
    std::string giftTitle, saveData, cardPack, description, skipText, okText, inputTitle, headerEmail, headerPassword,
        headerRetypePassword, nextText, confirmTitle, confirmMessage0, confirmMessage1, yesText, noText;
  };

  void OnAwake() override;
  void OnBuild() override;
  void SetState(STATE state);
  STATE State() const { return state_; }
  void OnOkStep1();
  void OnSkip();
  void OnNext();
  void OnNo();
  // Next is interactable only while no field is empty; the entry check then
  // decides.
  void OnCheckEmpty(const std::string& text) override;
  // Only "BtnYes" of the confirmation asks the confirm check; every other
  // click closes.
  bool OnClickOverride(engine::GameObject* tapped) override;
  void OnBack() override;

  engine::Text* HeaderEmail() const { return headerEmail.get(); }
  engine::Text* HeaderPassword() const { return headerPassword.get(); }
  engine::Text* HeaderRetypePassword() const { return headerRetypePassword.get(); }
  const ButtonCache& BtnNext() const { return btnNext; }

  void VisitRefs(engine::RefVisitor& v) override {
    InputPopup::VisitRefs(v);
    v(giftText, saveText, packText, descriptionBase, descriptionText, inputTitleText, headerEmail, headerPassword,
      headerRetypePassword, confirmBase, confirmTitleText, emailText, confirmMessage0Text, confirmMessage1Text);
    for (ButtonCache* b : {&btnNext, &step1Ok, &skip, &yes, &no}) Ext::Quarn3D::UI::VisitCacheRefs(v, *b);
  }

  engine::Ref<engine::Text> giftText, saveText, packText;
  engine::Ref<engine::GameObject> descriptionBase;
  engine::Ref<engine::Text> descriptionText;
  ButtonCache step1Ok, skip;
  engine::Ref<engine::Text> inputTitleText, headerEmail, headerPassword, headerRetypePassword;
  ButtonCache btnNext;
  engine::Ref<engine::GameObject> confirmBase;
  engine::Ref<engine::Text> confirmTitleText, emailText, confirmMessage0Text, confirmMessage1Text;
  ButtonCache yes, no;

 private:
  Params* SignUpParams() const { return dynamic_cast<Params*>(GetParam()); }
  STATE state_ = STATE::Step2;
};

// Registers "Custom/Popup_Sign_Up".
void RegisterSignUpTemplate();

}  // namespace gn
