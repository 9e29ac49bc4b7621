#include "features/card_book/emblem_info.h"

#include <algorithm>

#include "foundation/coroutine_task_manager.h"
#include "features/select_music/group_control.h"

namespace gn {
namespace {
struct EmblemState {
  bool loaded = false;
  std::vector<EmblemInfo> list;
};
EmblemState& S() {
  static EmblemState state;
  return state;
}

engine::Task Build(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  co_await engine::NextFrame{};
  if (Ext::Async::CancellableSignal::IsCanceled(signal)) co_return;
  std::vector<EmblemInfo> list;
  for (const auto& group : GroupControl::List()) {
    const auto& row = *group.model;
    if (!row.emblemIndex || !group.EmblemImagePath) continue;
    EmblemInfo info(row.emblemBuiltInResId, row.code, *row.emblemIndex, group.EmblemImagePath->UnsafeAccess_Url());
    if (info.isValid()) list.push_back(std::move(info));
  }
  std::stable_sort(list.begin(), list.end(), [](const EmblemInfo& a, const EmblemInfo& b) { return a.index < b.index; });
  for (size_t i = 0; i < list.size(); ++i) list[i].index = static_cast<int32_t>(i);
  co_await engine::NextFrame{};
  if (Ext::Async::CancellableSignal::IsCanceled(signal)) co_return;
  S().list = std::move(list);
  S().loaded = true;
}
}  // namespace

EmblemInfo::EmblemInfo(std::string id_, int32_t code_, int32_t index_, std::string url)
    : id(std::move(id_)), code(code_), index(index_), emblemImageUrl(std::move(url)) {}

void EmblemInfo::BuildEmblemsRuntime(std::shared_ptr<Ext::Async::CancellableSignal> signal) {
  S().loaded = false;
  CoroutineTaskManager::AddTask(Build(std::move(signal)));
}
bool EmblemInfo::IsLoaded() { return S().loaded; }
const std::vector<EmblemInfo>& EmblemInfo::OrderList() { return S().list; }

}  // namespace gn
