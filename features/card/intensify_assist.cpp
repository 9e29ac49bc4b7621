#include "features/card/intensify_assist.h"

#include <utility>

#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "client/response_code.h"
#include "features/account/player/user_control.h"
#include "features/card/card_intensify_control.h"

namespace gn {
namespace {

struct IntensifyAssistState {
  bool opened = false;
  IntensifyAssist::CompleteCallback callback;
  // Bumped at every Open and Close, so that an answer of an earlier run
  // does nothing.
  int64_t run = 0;
};

IntensifyAssistState& S() {
  static IntensifyAssistState state;
  return state;
}

void Finish(IntensifyAssist::RESULT result) {
  S().opened = false;
  ++S().run;
  if (auto done = std::exchange(S().callback, nullptr)) done(result);
}

}  // namespace

bool IntensifyAssist::IsOpened() { return S().opened; }

void IntensifyAssist::Close() {
  if (S().opened) Finish(RESULT::None);
}

void IntensifyAssist::Open(Request request, CompleteCallback callback) {
  Close();
  S().opened = true;
  S().callback = std::move(callback);
  const int64_t run = ++S().run;
  LoadingIndicator::Complete();
  if (!request.target || request.materials.empty()) return Finish(RESULT::None);
  // The shortage is found before anything is sent.
  if (UserControl::RhythmPoint() < request.price) {
    ViewControl::OpenRhythmPointShortagePopup([run] {
      if (S().run == run) Finish(RESULT::NotEnough);
    });
    return;
  }
  // The materials' prices before the event discount, as the server checks
  // them.
  std::vector<int32_t> prices;
  for (const CardPtr& material : request.materials) {
    const CardIntensifyControl::Item* item =
        material && !material->IsMaterialCard()
            ? CardIntensifyControl::Find(request.target->IntensifyCode(), material->IntensifyCode())
            : nullptr;
    prices.push_back(item ? item->Price : CardIntensifyControl::MaterialIntensifyPrice());
  }
  const CardPtr target = request.target;
  LoadingIndicator::Active();
  InventoryControl::Intensify(
      target, request.materials, prices, request.probabilityRate, request.priceRate,
      [run, target](int32_t result, const std::vector<int32_t>&) {
        LoadingIndicator::Complete();
        if (S().run != run) return;
        if (result == ResponseCode::NOT_ENOUGH_RHYTHM_POINT) {
          ViewControl::OpenRhythmPointShortagePopup([run] {
            if (S().run == run) Finish(RESULT::None);
          });
          return;
        }
        if (result == ResponseCode::MISS_MATCH_INTENSIFY_PRICE) return Finish(RESULT::MissMatchPrice);
        if (result != ResponseCode::OK) return Finish(RESULT::None);
        // After a success the consumed materials are gone however the flow ends.
        Finish(target->IsMaxLevel() ? RESULT::MaxLevel : RESULT::Refresh);
      });
}

}  // namespace gn
