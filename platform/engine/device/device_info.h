#pragma once
// Facts about the device: model, name, kind, operating system, platform name,
// system language and a unique identifier. On the desktop the identifier is a
// random 128-bit hex text kept in the file "device_id" of the data folder, so
// it is stable for one data folder and differs between folders. Main thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class DeviceType : int32_t { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };

enum class SystemLanguage : int32_t {
  Unknown = 0,
  English,
  Japanese,
  Korean,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Spanish,
  French,
  German,
  Italian,
  Portuguese,
  Russian,
  Thai,
  Vietnamese,
  Indonesian,
};

class DeviceInfo {
 public:
  static const std::string& DeviceModel();       // the machine's product name, else "PC"
  static const std::string& DeviceName();        // the host name
  static DeviceType Type();                      // Desktop
  static const char* TypeName(DeviceType type);  // "Desktop" ...
  static const std::string& OperatingSystem();   // system name and release, "Linux 6.1.0"
  static const char* PlatformName();             // "Linux"
  static const std::string& UniqueIdentifier();

  // From $LANGUAGE, $LC_ALL, $LC_MESSAGES, $LANG, the first one set; "C" and
  // "POSIX" count as English. Tests and scripted runs may override it.
  static SystemLanguage Language();
  static void SetLanguage(SystemLanguage language);
  static void UseEnvironmentLanguage();
  // The language of a locale name such as "zh_TW.UTF-8" or "ja".
  static SystemLanguage LanguageOfLocale(std::string_view locale);
};

}  // namespace engine
