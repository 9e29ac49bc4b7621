#pragma once
// A player record for tests that open the player state without wanting the
// language change it sends when the record's language differs from the
// display language.
#include "client/model/account_records.h"
#include "data/locale_control.h"

namespace gn::test {

inline Player PlayerInDisplayLanguage() {
  Player player;
  player.language = static_cast<Language>(LocaleControl::LanguageCode());
  return player;
}

}  // namespace gn::test
