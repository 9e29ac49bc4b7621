// The anniversary state of one song (the day's release and birthday bonuses).

#include "app/shell/time_control.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/anniversary.h"
#include "features/select_music/catalogue/music_control.h"
#include "foundation/debug_x.h"
#include "foundation/json/json.h"
#include "foundation/time_extension.h"
#include "play/session/game_control.h"

namespace gn {

// Brings the song's cached state of the day up to date; the five getters after it call it first.
// The work runs again only when the calendar date of CurrentTime() differs from the stored one, so
// 23:59 and 00:01 give two calculations and a whole day of reads just one.
void MusicControlData::CheckAnniversary() const {
  State& s = *state_;
  const DateTime now = TimeControl::CurrentTime();
  const DateTime none;
  if (now == none) {  // not synchronised yet: no bonus, worked out once the clock is
    s.anniversaryUpdateTime = none;
    s.isReleaseBonus = s.isBirthdayBonus = false;
    s.releaseBonusValue = s.birthdayBonusValue = 0;
    s.birthdayArtists.clear();
    return;
  }
  if (s.anniversaryUpdateTime > none && s.anniversaryUpdateTime.Date() == now.Date()) return;
  // Stamped before the early returns below, so a song without artists or with an unreadable artist
  // list also counts as done for today.
  s.anniversaryUpdateTime = now;
  s.isReleaseBonus = s.isBirthdayBonus = false;
  s.releaseBonusValue = s.birthdayBonusValue = 0;
  s.birthdayArtists.clear();

  const DateTime release = TimeExtension::MsToDateTime(ReleaseDate());
  if (const auto matched = Anniversary::Match(now, release, GameControl::ReleaseBonusDays)) {
    s.isReleaseBonus = true;
    // Kept for AnniversaryPeriod(): a release on 2 January 2020, seen on 2 January 2025 with 3
    // bonus days, yields the period 30 December to 5 January.
    s.anniversaryReleaseDate = *matched;
    s.releaseBonusValue = GameControl::ReleaseBonusValue;
  }

  if (model_->artistCode.empty()) return;
  std::vector<int16_t> codes;
  if (!Json::TryRead(model_->artistCode, codes)) {
    if (!s.warnedArtistCode)
      Ext::DebugX::LogWarning("MusicControl: song {0} names its artists in no JSON array of codes", Code());
    s.warnedArtistCode = true;
    return;
  }
  for (const int16_t code : codes) {
    const ArtistControl::Data* artist = ArtistControl::Find(code);
    if (!artist) continue;
    const auto birthday = Anniversary::ParseDay(artist->Birthday());
    if (!birthday) continue;
    if (artist->BirthdayAnniversaryDate(now, *birthday) > none) {
      s.isBirthdayBonus = true;
      s.birthdayArtists.push_back(code);
      // One share per matching entry: three birthdays at 0.5 add up to 1.5.
      s.birthdayBonusValue += GameControl::BirthdayBonusValue;
    }
  }
}

bool MusicControlData::IsReleaseBonus() const {
  CheckAnniversary();
  return state_->isReleaseBonus;
}
bool MusicControlData::IsBirthdayBonus() const {
  CheckAnniversary();
  return state_->isBirthdayBonus;
}
double MusicControlData::ReleaseBonusValue() const {
  CheckAnniversary();
  return state_->releaseBonusValue;
}
double MusicControlData::BirthdayBonusValue() const {
  CheckAnniversary();
  return state_->birthdayBonusValue;
}
// A reference into the cached state: the first check on a later day clears and refills the vector,
// so copy it to keep it.
const std::vector<int16_t>& MusicControlData::BirthdayArtists() const {
  CheckAnniversary();
  return state_->birthdayArtists;
}

// Makes no check of its own but reads the date left by the last match; ask IsReleaseBonus() first,
// as MakeParams() does.
std::string MusicControlData::AnniversaryPeriod() const {
  return Anniversary::Period(state_->anniversaryReleaseDate, GameControl::ReleaseBonusDays);
}

}  // namespace gn
