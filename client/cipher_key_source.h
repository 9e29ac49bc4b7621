#pragma once
// Where the ciphers get their key text. On the phone the native system
// bridge keeps it under a fixed key id; here it is read from the same setting
// the bridge reads: the environment variable GLINTNOVA_CIPHER_KEY, else the
// line "GLINTNOVA_CIPHER_KEY=<text>" of "settings.conf" in the data folder.
// This is the one place to change when the bridge is wired in.
//
// The key text is never logged.

#include <string>

namespace gn {

class CipherKeySource {
 public:
  static constexpr int kKeyId = 3549345;
  static constexpr const char* kSettingName = "GLINTNOVA_CIPHER_KEY";
  static constexpr const char* kSettingsFile = "settings.conf";

  // The key text, or the empty text when no setting holds one.
  static std::string CopyKeyText();
};

}  // namespace gn
