/*
 * Keeps one close callback per table id, so all tables can be closed without knowing their record
 * types.
 */
#include "data/asset/asset_storage.h"

#include <map>

namespace gn {
namespace {
std::map<const void*, std::function<void()>>& Registered() {
  static std::map<const void*, std::function<void()>> registered;
  return registered;
}
}  // namespace

void AssetStorages::Register(const void* id, std::function<void()> close) { Registered()[id] = std::move(close); }

void AssetStorages::DisposeAll() {
  // Moved out first, so a callback that registers again cannot disturb the loop.
  auto registered = std::move(Registered());
  Registered().clear();
  for (auto& [id, close] : registered) close();
}

int AssetStorages::OpenCount() { return static_cast<int>(Registered().size()); }

}  // namespace gn
