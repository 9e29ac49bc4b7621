#pragma once
// The templates of the card selection's popups, built in code: the card list
// of one group ("Custom/Popup_SelectCard_Artist") and the confirmation that
// shows one card large ("Custom/Popup_SelectCard_Detail"), and the artist or
// group ticket confirmation ("Custom/Popup_Ticket").

namespace gn {

// Registers (or replaces) the three templates.
void RegisterSelectCardTemplates();

}  // namespace gn
