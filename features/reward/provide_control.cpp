#include "features/reward/provide_control.h"

#include <memory>

#include "app/ui/view_control.h"
#include "features/card/card_item.h"
#include "foundation/debug_x.h"

namespace gn {
namespace {
struct ProvideState {
  std::vector<ProvideControl::Grant> grants;
  std::vector<ProvideControl::Param> queue;
  bool opened = false;
};
ProvideState& S() {
  static ProvideState state;
  return state;
}
}  // namespace

void ProvideControl::Clear() {
  S().grants.clear();
  S().queue.clear();
}
void ProvideControl::Open() {
  S() = ProvideState{};
  S().opened = true;
}
void ProvideControl::Close() { S() = ProvideState{}; }
bool ProvideControl::IsOpened() { return S().opened; }

void ProvideControl::AddRewards(const std::vector<std::any>& list, const std::string& tag, int32_t storeType) {
  for (const std::any& item : list) S().grants.push_back({tag, storeType, item});
}

void ProvideControl::Open(Param p, std::function<void(bool)> callback, const std::string& /*tag*/) {
  S().queue.push_back(p);
  auto params = std::make_shared<Popup::Params>();
  params->icon = std::move(p.icon);
  params->title = std::move(p.title);
  params->message = std::move(p.message);
  params->btnOkText = std::move(p.okText);
  ViewControl::OpenPopup(ViewControl::kNotice1Btn, std::move(params),
                         [cb = std::move(callback)](Popup*, Popup::Result&) {
                           if (!S().queue.empty()) S().queue.erase(S().queue.begin());
                           if (cb) cb(true);
                         });
}

const std::vector<ProvideControl::Grant>& ProvideControl::Grants() { return S().grants; }
int32_t ProvideControl::QueuedCount() { return static_cast<int32_t>(S().queue.size()); }

std::vector<InventoryControl::CardPtr> ProvideControl::CollectCards(const RecentProvide& grant) {
  std::vector<InventoryControl::CardPtr> out;
  std::string error;
  const std::optional<std::vector<Card>> cards = grant.ContextCards(&error);
  if (!error.empty()) Ext::DebugX::LogWarning("ProvideControl.CollectCards: " + error);
  if (!cards) return out;
  out.reserve(cards->size());
  for (const Card& record : *cards) {
    auto card = std::make_shared<InventoryControl::CardItem>(record);
    card->isNew = true;
    out.push_back(std::move(card));
  }
  return out;
}

}  // namespace gn
