#include "app/ui/view_control.h"

#include <random>
#include <utility>

#include "engine/device/preferences.h"

namespace gn {
namespace {
struct TipState {
  std::vector<int32_t> order;
  bool made = false;
  size_t index = 0;
};
TipState& Tips() {
  static TipState state;
  return state;
}
constexpr const char* kTipTermKey = "tip_Term";
}  // namespace

std::function<bool()> ViewControl::IsNovaLeaguePlay;
std::function<std::string(int32_t)> ViewControl::LocaleText;

Popup* ViewControl::OpenPopup(std::string_view popName, std::shared_ptr<Popup::Params> p,
                              Popup::OnResultCallback resultCallback, Popup::OnLoadedCallback loadedCallback) {
  Popup* pop = Popup::Load(popName, p && p->foremost);
  if (!pop) {
    Popup::Result cleared;
    if (resultCallback) resultCallback(nullptr, cleared);
    return nullptr;
  }
  pop->Open(std::move(p), std::move(resultCallback), std::move(loadedCallback));
  return pop;
}

std::vector<int32_t> ViewControl::GenerateLoadingTip(int32_t count) {
  if (count < 1) return {};
  std::vector<int32_t> order(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
  static std::mt19937 random{std::random_device{}()};
  for (size_t i = 0; i < order.size(); ++i) {
    std::uniform_int_distribution<size_t> pick(i, order.size() - 1);
    std::swap(order[i], order[pick(random)]);
  }
  return order;
}

int32_t ViewControl::NextLoadingTipCode() {
  auto& t = Tips();
  const bool nova = IsNovaLeaguePlay && IsNovaLeaguePlay();
  const int32_t count = nova ? LoadingTipNovaCount : LoadingTipCount;
  if (!t.made || t.order.size() != static_cast<size_t>(count) || t.index >= t.order.size()) {
    t.order = GenerateLoadingTip(count);
    t.made = true;
    t.index = 0;
  }
  if (t.order.empty()) return 0;
  return (nova ? LoadingTipNovaBase : LoadingTipBase) + t.order[t.index++];
}

std::string ViewControl::GetLoadingTip() {
  const int32_t code = NextLoadingTipCode();
  if (code == 0) return {};
  return LocaleText ? LocaleText(code) : std::to_string(code);
}

float ViewControl::LoadingTipTerm() { return engine::Preferences::GetFloat(kTipTermKey, 5.0f); }

void ViewControl::SetLoadingTipTerm(float seconds) {
  engine::Preferences::SetFloat(kTipTermKey, seconds);
  engine::Preferences::Save();
}

}  // namespace gn
