#pragma once
// The group emblems in their order, built once the entry scene's logo has
// played: the groups' emblems (when the group table is open) sorted by their
// index and renumbered 0, 1, 2 ... The title's emblem band reads the list.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/cancellable_signal.h"

namespace gn {

class EmblemInfo {
 public:
  EmblemInfo(std::string id, int32_t code, int32_t index, std::string emblemImageUrl);

  std::string id;
  int32_t code = -1;
  int32_t index = -1;
  std::string emblemImageUrl;
  bool isValid() const { return !id.empty() && !emblemImageUrl.empty() && code != -1 && index != -1; }

  // Marks the list unloaded and starts the frame task that builds it; the
  // signal cancels the task.
  static void BuildEmblemsRuntime(std::shared_ptr<Ext::Async::CancellableSignal> signal);
  static bool IsLoaded();
  static const std::vector<EmblemInfo>& OrderList();
};

}  // namespace gn
