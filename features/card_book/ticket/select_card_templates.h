#pragma once
// The templates of the card selection's popups, built in code: the card list
// of one group ("Custom/Popup_SelectCard_Artist") and the confirmation that
// shows one card large ("Custom/Popup_SelectCard_Detail").

namespace gn {

// Registers (or replaces) both templates.
void RegisterSelectCardTemplates();

}  // namespace gn
