/*
 * Opens the full help the first time a topic is asked for; later calls, or help being off, go
 * straight to the callback.
 */
#include "features/settings/help_assist.h"

#include <memory>
#include <string>

#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "engine/device/preferences.h"

namespace gn {

std::string_view HelpControl::StateName(STATE state) {
  switch (state) {
    case STATE::League: return "League";
    case STATE::Store: return "Store";
    case STATE::NovaLeague: return "NovaLeague";
  }
  // Reached only by a value outside the enum, which then shares League's preference key.
  return "League";
}

void HelpAssist::Open(HelpControl::STATE state, std::function<void()> callback) {
  const std::string key = "help_full_" + std::string(HelpControl::StateName(state));
  if (!HelpControl::IsEnableHelp() || engine::Preferences::GetString(key) == "true") {
    if (callback) callback();
    return;
  }
  // Stored before opening, so the topic counts as shown even if no popup appears.
  engine::Preferences::SetString(key, "true");
  // The popup calls back at once when its template is missing.
  ViewControl::OpenPopup(kPopup, std::make_shared<Popup::Params>(), [callback](Popup*, Popup::Result&) {
    if (callback) callback();
  });
}

}  // namespace gn
