#include "features/select_music/group_control.h"

#include "data/storage/storage.h"

namespace gn {

std::shared_ptr<const GroupData> GroupControl::Find(int16_t code) {
  using Table = Storage<int16_t, GroupData>;
  if (!Table::IsOpened()) return nullptr;
  return Table::Find(code);
}

std::string GroupControl::EmblemImagePath(int16_t code) {
  const auto group = Find(code);
  return group ? group->emblemImage : std::string();
}

}  // namespace gn
