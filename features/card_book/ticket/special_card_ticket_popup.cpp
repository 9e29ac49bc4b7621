/*
 * Fills the popup's held-count line, emblem and group name from its parameters after the base
 * popup's own build step, and leaves all three alone when the parameters are of another type.
 */
#include "features/card_book/ticket/special_card_ticket_popup.h"

#include "data/locale_control.h"
#include "engine/ui/text.h"
#include "features/account/player/profile.h"
#include "foundation/format.h"

namespace gn {

void SpecialCardTicketPopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  if (engine::Text* text = ticketCount.get()) text->SetText(Format(LocaleControl::GetString(kTextHeld), p->ticketCount));
  if (Profile* view = profile.get()) {
    view->UpdateFace(p->emblemImagePath);
    view->UpdateProfileName(p->groupName);
  }
}

}  // namespace gn
