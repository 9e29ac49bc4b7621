#pragma once
// The profile pictures, as far as the widgets use them: a picture's record by
// code and its address.

#include <cstdint>
#include <memory>
#include <string>

#include "data/asset/records/catalogue_records.h"

namespace gn {

class ProfileControl {
 public:
  // None when the table is closed or holds no such code.
  static std::shared_ptr<const ProfileData> Find(int32_t code);
  // The picture's address; empty for an unknown code.
  static std::string ProfileImagePath(int32_t code);
};

}  // namespace gn
