#pragma once
// The group picker's screens, built in code: "Custom/Popup_ChangeGroup" (a
// grid of group items three a row with a help button) and
// "Custom/Popup_SelectSubGroup" (a member chooser opened over it, one column),
// the inventory's
// toggle chooser "Custom/Popup_Inventory_SelectSubGroup" and the nova
// league's song change "Custom/Popup_Change_Music".

namespace gn {

inline constexpr const char* kChangeGroupPopup = "Custom/Popup_ChangeGroup";
inline constexpr const char* kSelectSubGroupPopup = "Custom/Popup_SelectSubGroup";
inline constexpr const char* kInventorySelectSubGroupPopup = "Custom/Popup_Inventory_SelectSubGroup";

void RegisterChangeGroupTemplates();

}  // namespace gn
