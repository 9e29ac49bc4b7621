#pragma once
// The account-kind choice of the information screen, for a login or a
// sign-up: e-mail membership and each social kind that is switched on, one
// toggle per kind. It answers once with whether OK closed it and the last kind
// turned on (e-mail membership when none was); the opener acts on it.

#include <cstdint>
#include <functional>
#include <string>

#include "app/ui/input_popup.h"

namespace gn {

class InfoLoginPopup : public engine::ComponentOf<InfoLoginPopup, TogglePopup> {
 public:
  enum class ACCOUNT_LOGIN_TYPE : int32_t { Regular = 0, RegularGoogle = 1, RegularFacebook = 2, RegularApple = 3 };
  enum class ACCOUNT_POPUP : int32_t { Toggle = 0 };
  struct Params : Popup::Params {
    std::string regularText;
    ACCOUNT_LOGIN_TYPE type = ACCOUNT_LOGIN_TYPE::Regular;
  };

  void OnAwake() override;
  // Toggle 0 on; the kinds whose sign-in is switched off hidden (Apple also
  // off an iPhone).
  void OnBuild() override;
  // A toggle turned on keeps its kind and raises Toggle with it.
  void OnToggle(int32_t index, bool isOn);
  void OnCancel() { OnX(); }
  ACCOUNT_LOGIN_TYPE Type() const { return type; }
  void VisitRefs(engine::RefVisitor& v) override {
    TogglePopup::VisitRefs(v);
    v(regularText);
  }

  engine::Ref<engine::Text> regularText;
  ACCOUNT_LOGIN_TYPE type = ACCOUNT_LOGIN_TYPE::Regular;
};

class InfoLoginAssist {
 public:
  using Type = InfoLoginPopup::ACCOUNT_LOGIN_TYPE;
  using CompleteCallback = std::function<void(bool isOk, Type accountType)>;
  static constexpr const char* kPopupName = "Custom/Popup_SelectAccount";
  static constexpr int32_t kPopupRecord = 46;

  // One message line for a sign-up, two for a login. A second Open while it
  // runs answers the earlier caller (false, its kind) and starts again at
  // e-mail membership.
  static void Open(CompleteCallback callback, bool isSign);
  static void Close();
  static bool IsOpened();
  // Whether the device is an iPhone (never on the desktop).
  static constexpr bool kIsIPhone = false;
};

// Registers "Custom/Popup_SelectAccount".
void RegisterInfoLoginTemplate();

}  // namespace gn
