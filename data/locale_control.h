#pragma once
// The locale texts: every shown text is a text code looked up in the locale
// table in the chosen language. The package's built-in texts open the locale,
// language and configuration tables before the master data is downloaded,
// and the built-in locale rows stay as the fallback for codes the downloaded
// table lacks.

#include <cstdint>
#include <memory>
#include <string>

#include "client/model/language.h"
#include "engine/device/device_info.h"

namespace gn {

struct LanguageData;

// The part of a popup text.
enum class LocaleType : int32_t { Icon = 0, Title = 1, Button = 2, Message = 3 };

class LanguageConvert {
 public:
  // Traditional Chinese reads language 2; every other device language 1.
  static Language ConvertLanguage(engine::SystemLanguage deviceLanguage) {
    return deviceLanguage == engine::SystemLanguage::ChineseTraditional ? Language::esES : Language::enUS;
  }
};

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
  // The language table's row of the chosen language; none when it has none.
  static std::shared_ptr<gn::LanguageData> LanguageData();

  // The text of a code in the chosen language.
  static std::string GetString(int32_t code32);
  static std::string GetString(int32_t code32, const std::string& /*tempStr*/) { return GetString(code32); }
  // Language 2 reads the "esES" column, every other language "enUS"; a code
  // missing from the table gives the built-in text.
  static std::string GetStringWantlang(int32_t code32, Language language);
  // The text in the device's language (LanguageConvert), not the chosen one.
  static std::string GetString_DeviceLanguage(int32_t code32);
  static std::string GetString_BuiltIn(int32_t code32);
  // The built-in text: "esES" for 2, "enUS" for 1, empty for any other.
  static std::string GetString_BuiltIn(int32_t code32, Language language);
  // The text of a code written as decimal digits; empty for anything else.
  static std::string TryParseString(const std::string& codeStr);
  // A part of a popup text (LocalePopupControl); empty when the popup control
  // is closed, the popup code is missing or the part has no such index.
  static std::string GetString(int32_t popupCode, LocaleType type, int32_t index);

  // Opens the tables from the three CSV texts (as the built-in files hold
  // them); false when one of them does not convert.
  static bool OpenFromTexts(const std::string& localeCsv, const std::string& languageCsv, const std::string& configCsv);
};

}  // namespace gn
