#pragma once
// The artist groups, as far as the popups and widgets use them: a group's
// record by code, with its emblem picture and its analytics name.

#include <cstdint>
#include <memory>

#include "data/asset/records/catalogue_records.h"

namespace gn {

class GroupControl {
 public:
  // None when the table is closed or holds no such code.
  static std::shared_ptr<const GroupData> Find(int16_t code);
  // The emblem picture's address; empty for an unknown group.
  static std::string EmblemImagePath(int16_t code);
};

}  // namespace gn
