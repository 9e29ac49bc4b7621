#pragma once
// The music and effect folders as the players keep them: forward slashes and
// one trailing "/"; an empty folder stays empty.

#include <string>

namespace gn {

inline std::string NormalizeAudioFolder(std::string folder) {
  if (folder.empty()) return folder;
  for (char& c : folder)
    if (c == '\\') c = '/';
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace gn
