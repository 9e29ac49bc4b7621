/*
 * Parses a class row's colour once, when the row is built, and looks its texts up by locale key on
 * each call. A colour that cannot be parsed leaves the row usable with its default colour.
 */
#include "features/league/league_weekly_info_control.h"

#include <stdexcept>

#include "app/ui/kit/quarn_extension.h"
#include "data/locale_control.h"
#include "foundation/debug_x.h"

namespace gn {

LeagueWeeklyInfoControlData::LeagueWeeklyInfoControlData(std::shared_ptr<LeagueWeeklyInfoData> record)
    : TableData(std::move(record)) {
  // Reads through model, since record has already been moved from here.
  try {
    classColor_ = QuarnExtension::ToColor32(std::string_view(model->classColor));
  } catch (const std::exception&) {
    Ext::DebugX::LogWarning("LeagueWeeklyInfoData " + std::to_string(model->code) + ": the class colour \"" +
                       model->classColor + "\" is no RRGGBBAA number");
  }
}

std::string LeagueWeeklyInfoControlData::ClassName() const { return LocaleControl::GetString(model->className); }
std::string LeagueWeeklyInfoControlData::BonusReward() const { return LocaleControl::GetString(model->rateLocale); }
std::string LeagueWeeklyInfoControlData::BonusText() const { return LocaleControl::GetString(model->bonusLocale); }

}  // namespace gn
