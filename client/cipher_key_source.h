#pragma once
// Where the ciphers get their key text. On the phone the native system
// bridge keeps it under a fixed key id; here it is read from the same setting
// the bridge reads: the environment variable GLINTNOVA_CIPHER_KEY, else the
// line "GLINTNOVA_CIPHER_KEY=<text>" of "settings.conf" in the data folder.
// The system bridge's key accessor (LinkPortCS::CipherKey) reads the same
// setting through the native key provider and judges it with KeyProblem, so
// both always agree.
//
// The key text is never logged.

#include <cstddef>
#include <optional>
#include <string>

namespace gn {

class CipherKeySource {
 public:
  static constexpr int kKeyId = 3549345;
  static constexpr const char* kSettingName = "GLINTNOVA_CIPHER_KEY";
  static constexpr const char* kSettingsFile = "settings.conf";

  // The ciphers are AES-256: the key is exactly this many bytes of UTF-8.
  static constexpr size_t kKeySize = 32;

  // The key text, or the empty text when no setting holds one.
  static std::string CopyKeyText();

  // Why a key text cannot serve the ciphers (not set, or not 32 bytes), or
  // none when it can. The text names the setting, never the value.
  static std::optional<std::string> KeyProblem(const std::string& key);
  // KeyProblem of the key in force; the key text is wiped after the test.
  static std::optional<std::string> Problem();
};

}  // namespace gn
