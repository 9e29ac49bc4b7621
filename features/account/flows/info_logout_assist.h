#pragma once
// The logout confirmation of the information screen: the picture row of the
// account kind in use and the confirmation's two buttons. It talks to no
// server; the information screen acts on its answer.

#include <cstdint>
#include <functional>
#include <string>

#include "app/ui/popup.h"

namespace gn {

class InfoLogoutPopup : public engine::ComponentOf<InfoLogoutPopup, Popup> {
 public:
  enum class ACCOUNT_LOGOUT_TYPE : int32_t { Regular = 0, RegularGoogle = 1, RegularFacebook = 2, RegularApple = 3 };
  struct Params : Popup::Params {
    std::string regularText;
    ACCOUNT_LOGOUT_TYPE type = ACCOUNT_LOGOUT_TYPE::Regular;
  };
  void OnBuild() override;
  // Shows exactly the row of the kind; nothing without parameters.
  void Refresh(const Params* p);
  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(regular, regularGoogle, regularFacebook, regularApple, regularText);
  }

  engine::Ref<engine::GameObject> regular, regularGoogle, regularFacebook, regularApple;
  engine::Ref<engine::Text> regularText;
};

class InfoLogoutAssist {
 public:
  using CompleteCallback = std::function<void(bool isOk, InfoLogoutPopup::ACCOUNT_LOGOUT_TYPE type)>;
  static constexpr const char* kPopupName = "Custom/Popup_LogoutImg_2Btn";
  static constexpr int32_t kPopupRecord = 41;
  // A second Open while it runs answers the earlier caller not OK.
  static void Open(CompleteCallback callback);
  static void Close();
  // The kind of the stored account, in the order membership, Google,
  // Facebook, Apple; a guest is `Regular`.
  static InfoLogoutPopup::ACCOUNT_LOGOUT_TYPE StoredType();
};

// Registers "Custom/Popup_LogoutImg_2Btn".
void RegisterInfoLogoutTemplate();

}  // namespace gn
