#pragma once
// The popup facade, as far as it stands now: opening a popup by template name
// with a result handler, and the loading tips of the loading screens.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"

namespace gn {

class ViewControl {
 public:
  // Loads the popup and opens it. When it cannot be loaded, the callback is
  // called at once with a fresh, cleared Result and no popup; answers null.
  static Popup* OpenPopup(std::string_view popName, std::shared_ptr<Popup::Params> p,
                          Popup::OnResultCallback resultCallback = {}, Popup::OnLoadedCallback loadedCallback = {});

  static constexpr int32_t LoadingTipCount = 16;
  static constexpr int32_t LoadingTipNovaCount = 4;
  static constexpr int32_t LoadingTipBase = 170103001;
  static constexpr int32_t LoadingTipNovaBase = 171103017;

  // The text of the next tip: each tip once per shuffled round.
  static std::string GetLoadingTip();
  // The locale code of the next tip (0 when there is none).
  static int32_t NextLoadingTipCode();
  // 0 .. count - 1 shuffled; empty for a count below 1.
  static std::vector<int32_t> GenerateLoadingTip(int32_t count);
  // Seconds a tip stays (preference "tip_Term", default 5); saved at once.
  static float LoadingTipTerm();
  static void SetLoadingTipTerm(float seconds);

  // Whether a nova-league play runs (its four tips); none: never.
  static std::function<bool()> IsNovaLeaguePlay;
  // The text of a locale code; none: the code written out.
  static std::function<std::string(int32_t)> LocaleText;
};

}  // namespace gn
