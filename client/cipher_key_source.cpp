#include "client/cipher_key_source.h"

#include <openssl/crypto.h>

#include <cstdlib>
#include <fstream>
#include <string_view>

#include "engine/device/folders.h"

namespace gn {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

std::string ReadSettingsFile(const std::string& folder) {
  std::ifstream in(folder + "/" + CipherKeySource::kSettingsFile);
  std::string line;
  std::string found;
  const std::string_view name = CipherKeySource::kSettingName;
  while (std::getline(in, line)) {
    std::string_view rest = Trim(line);
    if (rest.empty() || rest.front() == '#' || !rest.starts_with(name)) continue;
    rest = Trim(rest.substr(name.size()));
    if (rest.empty() || rest.front() != '=') continue;
    found = std::string(Trim(rest.substr(1)));
  }
  return found;
}

}  // namespace

std::string CipherKeySource::CopyKeyText() {
  if (const char* env = std::getenv(kSettingName); env != nullptr && *env != '\0') return env;
  return ReadSettingsFile(engine::Folders::DataPath());
}

std::optional<std::string> CipherKeySource::KeyProblem(const std::string& key) {
  if (key.empty())
    return std::string("The cipher key is not set: set ") + kSettingName + " (environment, or " + kSettingsFile +
           " in the data folder) to a 32-byte key";
  if (key.size() != kKeySize)
    return std::string("The cipher key must be exactly 32 bytes: check ") + kSettingName + " (environment, or " +
           kSettingsFile + " in the data folder)";
  return std::nullopt;
}

std::optional<std::string> CipherKeySource::Problem() {
  std::string key = CopyKeyText();
  std::optional<std::string> problem = KeyProblem(key);
  OPENSSL_cleanse(key.data(), key.size());
  return problem;
}

}  // namespace gn
