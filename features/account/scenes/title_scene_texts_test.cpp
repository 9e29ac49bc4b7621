// The popup facade's text hooks for the title scene's tests: popup text
// `popup` names the message 5301 and the buttons 5302 and 5303, and every
// text code shows as "#<code>". Kept apart from the record types, whose
// headers the facade's widget data cannot share a file with.

#include <cstdint>
#include <optional>
#include <string>

#include "app/ui/view_control.h"

namespace gn::titletest {

void UsePopupTexts(int32_t popup) {
  ViewControl::LocaleText = [](int32_t code) { return "#" + std::to_string(code); };
  ViewControl::FindPopupText = [popup](int32_t code) -> std::optional<PopupTextRecord> {
    if (code != popup) return std::nullopt;
    return PopupTextRecord{0, 0, {5301}, {5302, 5303}};
  };
}

void ClearPopupTexts() {
  ViewControl::LocaleText = nullptr;
  ViewControl::FindPopupText = nullptr;
}

}  // namespace gn::titletest
