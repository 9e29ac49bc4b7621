/*
 * Looks a setting up in the environment, then scans settings.conf line by line.
 */
#include "foundation/local_settings.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

#include "engine/device/folders.h"

namespace gn {
namespace {
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}
}  // namespace

std::string ReadLocalSetting(const char* name) {
  // A variable that is set but empty counts as absent, so the file is still searched.
  if (const char* env = std::getenv(name); env != nullptr && *env != '\0') return env;
  std::ifstream in(engine::Folders::DataPath() + "/settings.conf");
  std::string line, found;
  const std::string_view key(name);
  while (std::getline(in, line)) {
    std::string_view rest = Trim(line);
    if (!rest.starts_with(key)) continue;
    rest = Trim(rest.substr(key.size()));
    // Rejects longer names with the same beginning: for key PORT, the line PORT_B=1 leaves "_B=1".
    if (rest.empty() || rest.front() != '=') continue;
    found = std::string(Trim(rest.substr(1)));
  }
  return found;
}

}  // namespace gn
