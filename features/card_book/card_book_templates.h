#pragma once
// The card book's screens, built in code: the scene "CardBookScene" with its
// view, and the popups "Custom/Popup_CardBook_All" and
// "Custom/Popup_CardBook_Detail".

namespace gn {

// Registers (or replaces) the scene's builder and the popup templates.
void RegisterCardBookTemplates();
// The scene's root "CardBookScene" with its view, as the scene load makes it.
void BuildCardBookSceneRoot();

}  // namespace gn
