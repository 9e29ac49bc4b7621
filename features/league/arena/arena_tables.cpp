/*
 * Resolves the text and icon codes of a row through the locale and resource controls at each call,
 * and turns its millisecond times into dates. The static lookups scan the rows in table order, so
 * that order decides which row wins when several match. The lookups that depend on time read the
 * clock once and compare each row with that same moment.
 */
#include "features/league/arena/arena_tables.h"

#include "app/shell/time_control.h"
#include "data/extra_resource_control.h"
#include "data/locale_control.h"
#include "foundation/time_extension.h"

namespace gn {

namespace {
// The minimum date goes through the comparisons below like any other: an arena without a start
// counts as begun and is never the next one, and an arena without an end is never running.
DateTime DateOf(const std::optional<int64_t>& ms) {
  return ms ? TimeExtension::MsToDateTime(*ms) : DateTime::MinValue;
}
}  // namespace

std::string ArenaInfoControlData::ArenaLocale() const { return LocaleControl::GetString(model->arenaLocale); }
std::shared_ptr<WWWFile::DownloadPath> ArenaInfoControlData::ArenaIcon() const {
  return ExtraResourceControl::FindPath(model->arenaIcon);
}
std::shared_ptr<WWWFile::DownloadPath> ArenaInfoControlData::entryFeeIcon1() const {
  return ExtraResourceControl::FindPath(model->entryFeeIcon1);
}
std::shared_ptr<WWWFile::DownloadPath> ArenaInfoControlData::entryFeeIcon2() const {
  return ExtraResourceControl::FindPath(model->entryFeeIcon2);
}
std::shared_ptr<WWWFile::DownloadPath> ArenaInfoControlData::EntryRewardIcon1() const {
  return ExtraResourceControl::FindPath(model->entryRewardIcon1);
}
std::shared_ptr<WWWFile::DownloadPath> ArenaInfoControlData::EntryRewardIcon2() const {
  return ExtraResourceControl::FindPath(model->entryRewardIcon2);
}
std::string ArenaInfoControlData::HelpLocale(int32_t n) const {
  const int32_t codes[] = {model->helpLocale1, model->helpLocale2, model->helpLocale3,
                           model->helpLocale4, model->helpLocale5, model->helpLocale6};
  return n >= 1 && n <= 6 ? LocaleControl::GetString(codes[n - 1]) : std::string();
}
DateTime ArenaInfoControlData::ArenaStartTime() const { return DateOf(model->arenaStartTime); }
DateTime ArenaInfoControlData::ArenaEndTime() const { return DateOf(model->arenaEndTime); }

// The end is exclusive: an arena from 10:00 to 12:00 is found at 10:00 but no longer at 12:00.
const ArenaInfoControl::Data* ArenaInfoControl::FindArenaDataOpen(std::optional<LeagueWeeklyClass> entryLeague) {
  if (!IsOpened() || !entryLeague) return nullptr;
  const DateTime now = TimeControl::CurrentTime();
  for (const Data& row : List())
    if (row.EntryLeagueClass() == *entryLeague && row.ArenaStartTime() <= now && row.ArenaEndTime() > now) return &row;
  return nullptr;
}

const ArenaInfoControl::Data* ArenaInfoControl::FindArenaData(std::optional<LeagueWeeklyClass> league) {
  if (!IsOpened() || !league) return nullptr;
  const Data* last = nullptr;
  for (const Data& row : List())
    if (row.EntryLeagueClass() == *league) last = &row;
  return last;
}

DateTime ArenaInfoControl::FindNextArenaTime(int32_t league) {
  // The maximum date is both the starting value of the search and the answer for none, so callers
  // must test for it before showing a time.
  DateTime next = DateTime::MaxValue;
  if (!IsOpened()) return next;
  const DateTime now = TimeControl::CurrentTime();
  for (const Data& row : List()) {
    if (row.EntryLeague() != league) continue;
    const DateTime start = row.ArenaStartTime();
    // An arena that starts exactly now is not next; FindArenaDataOpen already finds it.
    if (start > now && start < next) next = start;
  }
  return next;
}

std::string ArenaRewardControlData::RankingLocale() const { return LocaleControl::GetString(model->rankingLocale); }

int32_t ArenaRewardControl::TotalCount() { return IsOpened() ? static_cast<int32_t>(List().size()) : 0; }

const ArenaRewardControl::Data* ArenaRewardControl::FindDetailInfo(int32_t rank) {
  if (!IsOpened()) return nullptr;
  // The lower bound of a closed range is not checked, so the rows must stand in ascending order.
  // With upper bounds 1, 2, 3 and 10 and an open row from 10, place 3 gets the row ending at 10,
  // and place 10 gets the open one, whose missing upper bound reads as -1.
  for (const Data& row : List())
    if (row.GradeMax() > rank || (row.GradeMax() == -1 && row.GradeMin() <= rank)) return &row;
  return nullptr;
}

}  // namespace gn
