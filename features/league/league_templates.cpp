/*
 * Gathers the separate popup registrations of the leagues into one call; a new group of league
 * popups is added to this list.
 */
#include "features/league/league_templates.h"

#include "features/league/headphone_popups.h"
#include "features/league/league_result_popups.h"
#include "features/league/league_reward_info_popup.h"
#include "features/league/nova/nova_league_popups.h"

namespace gn {

void RegisterLeagueTemplates() {
  RegisterLeagueResultPopupTemplates();
  RegisterHeadphonePopupTemplates();
  RegisterNovaLeagueTemplates();
  RegisterLeagueRewardInfoTemplate();
}

}  // namespace gn
