/*
 * Holds one process-wide folder path, which Create replaces and Destroy empties.
 */
#include "native/sound_fx.h"

namespace gn {
namespace {
std::string& FolderState() {
  static std::string folder;
  return folder;
}
}  // namespace

void SoundFx::Create(std::string_view baseFolder) {
  std::string folder(baseFolder);
  // "a/b" becomes "a/b/" and an empty folder becomes "/"; empty is tested first because back()
  // needs a character.
  if (folder.empty() || folder.back() != '/') folder += '/';
  FolderState() = std::move(folder);
}

void SoundFx::Destroy() { FolderState().clear(); }
const std::string& SoundFx::Folder() { return FolderState(); }

}  // namespace gn
