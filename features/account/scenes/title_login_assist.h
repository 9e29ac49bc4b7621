#pragma once
// The title's login choice: the popup "Custom/Popup_Title_Login" with five
// toggles (member, Google, guest, Facebook, Apple), the Google, Facebook and
// Apple ones hidden when their configuration switch is off (Apple also off
// the iPhone), and the assist that opens it and answers the chosen kind, or
// None when the popup is cancelled.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/popup.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace gn {

class TitleLoginPopup : public engine::ComponentOf<TitleLoginPopup, Popup> {
 public:
  enum class LOGIN_INDEX : int32_t { Membership = 0, Google = 1, Guest = 2, Facebook = 3, Apple = 4, None = 5 };
  enum class EVENT : int32_t { Toggle = 0, Help = 1 };
  static constexpr std::string_view kResource = "Custom/Popup_Title_Login";

  struct Params : Popup::Params {
    LOGIN_INDEX index = LOGIN_INDEX::None;
    std::string membershipLogin;
    std::string guestLogin;
    bool isAppleLoginHelp = false;
  };

  void OnBuild() override;
  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(toggles, membershipLoginText, guestLoginText, appleLoginHelp);
  }
  void OnToggle(int32_t position, bool isOn);
  // Sets the shown kinds side by side, centred in their row.
  void PlaceShownToggles();

  std::vector<engine::Ref<engine::Toggle>> toggles;
  std::vector<engine::Ref<engine::Text>> membershipLoginText;
  std::vector<engine::Ref<engine::Text>> guestLoginText;
  engine::Ref<engine::GameObject> appleLoginHelp;
  std::function<void(LOGIN_INDEX)> onToggle;
};

class TitleLoginAssist {
 public:
  using LOGIN_INDEX = TitleLoginPopup::LOGIN_INDEX;
  using CompleteCallback = std::function<void(LOGIN_INDEX)>;
  static void Open(CompleteCallback callback, LOGIN_INDEX toggleIndex);
  static void Close();
  static bool IsOpened();
};

void RegisterTitleLoginTemplate();

}  // namespace gn
