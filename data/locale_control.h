#pragma once
// The locale texts: every shown text is a text code looked up in the locale
// table in the chosen language. The package's built-in texts open the locale,
// language and configuration tables before the master data is downloaded,
// and the built-in locale rows stay as the fallback for codes the downloaded
// table lacks.

#include <cstdint>
#include <string>

#include "client/model/language.h"

namespace gn {

class LocaleControl {
 public:
  // Opens the three tables from the built-in texts "Data/locale_builtin",
  // "Data/language_builtin" and "Data/game_config_builtin". A missing or
  // unreadable text opens its table empty and logs a warning.
  static void Open();
  // Marks the control closed; the tables and the built-in rows stay.
  static void Close();
  static bool IsOpened();

  // The stored language (preference "language"), else the build language.
  static int16_t LanguageCode();
  static void SetLanguageCode(int16_t code);
  static void SetLanguageCode(Language language) { SetLanguageCode(static_cast<int16_t>(language)); }
  static Language LanguageBuiltInType();

  // The text of a code in the chosen language.
  static std::string GetString(int32_t code32);
  static std::string GetString(int32_t code32, const std::string& /*tempStr*/) { return GetString(code32); }
  // Language 2 reads the "esES" column, every other language "enUS"; a code
  // missing from the table gives the built-in text.
  static std::string GetStringWantlang(int32_t code32, Language language);
  static std::string GetString_BuiltIn(int32_t code32);
  // The built-in text: "esES" for 2, "enUS" for 1, empty for any other.
  static std::string GetString_BuiltIn(int32_t code32, Language language);
  // The text of a code written as decimal digits; empty for anything else.
  static std::string TryParseString(const std::string& codeStr);

  // Opens the tables from the three CSV texts (as the built-in files hold
  // them); false when one of them does not convert.
  static bool OpenFromTexts(const std::string& localeCsv, const std::string& languageCsv, const std::string& configCsv);
};

}  // namespace gn
