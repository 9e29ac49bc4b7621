#include "play/view/ingame_paused.h"

#include "client/model/language.h"
#include "data/locale_control.h"

namespace gn {

void IngamePaused::Rebuild() {
  // As the menu was made: the "kr" text for the built-in language esES (2).
  textObj = LocaleControl::LanguageBuiltInType() == Language::esES ? LANGUAGE_koKR : LANGUAGE_default;
  EndObj = PauseObj = PopupPause = false;
}

void IngamePaused::SetActive(ACTIVE type) {
  activeType_ = type;
  switch (type) {
    case ACTIVE::ACTIVATES:
      PauseObj = true;
      EndObj = false;
      PopupPause = true;
      break;
    case ACTIVE::DEACTIVATES:
      PauseObj = true;
      EndObj = false;
      PopupPause = false;
      break;
    case ACTIVE::LOBBYPOPUP:
      PauseObj = false;
      EndObj = true;
      break;
    default:
      break;
  }
}

}  // namespace gn
