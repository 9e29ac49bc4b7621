/*
 * Both lookups go through Find, so a closed table and an unknown code reach the caller alike, as
 * null or an empty path.
 */
#include "features/account/profile_control.h"

#include "data/storage/storage.h"

namespace gn {

std::shared_ptr<const ProfileData> ProfileControl::Find(int32_t code) {
  using Table = Storage<int32_t, ProfileData>;
  if (!Table::IsOpened()) return nullptr;
  return Table::Find(code);
}

std::string ProfileControl::ProfileImagePath(int32_t code) {
  const auto profile = Find(code);
  return profile ? profile->profileImage : std::string();
}

}  // namespace gn
