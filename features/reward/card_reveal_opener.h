#pragma once
// Joins reward delivery's card reveals to the card-get popup: each reveal
// opens "Custom/Popup_Card_Get" with the reveal's cards as large-card data in
// the order given, the reveal texts and sounds, and answers the equip choice
// when the popup closes.

#include <memory>

#include "features/card_book/card_get_popup.h"
#include "features/reward/provide_control.h"

namespace gn {

// The popup's parameters for one reveal.
std::shared_ptr<CardGetPopup::Params> MakeCardGetParams(const ProvideControl::CardReveal& reveal);

// Installs the opener with `ProvideControl::SetCardRevealOpener`; start-up
// calls it once.
void InstallCardRevealOpener();

}  // namespace gn
