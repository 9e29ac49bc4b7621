#pragma once
// The popup templates of the account screens: the text-entry popups
// "System/Popup_Input_1Btn" and "System/Popup_Input_2Btn", the three-line
// confirmation "System/Popup_Confirm_2Btn" and the title's login choice
// "Custom/Popup_Title_Login".

namespace gn {

void RegisterAccountTemplates();

}  // namespace gn
