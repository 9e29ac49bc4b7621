#pragma once
// The group picker's screens, built in code: "Custom/Popup_ChangeGroup" (a
// grid of group items three a row with a help button) and
// "Custom/Popup_SelectSubGroup" (a member chooser opened over it, one column).

namespace gn {

inline constexpr const char* kChangeGroupPopup = "Custom/Popup_ChangeGroup";
inline constexpr const char* kSelectSubGroupPopup = "Custom/Popup_SelectSubGroup";

void RegisterChangeGroupTemplates();

}  // namespace gn
