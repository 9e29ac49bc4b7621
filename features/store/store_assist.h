#pragma once
// The store's assist, as far as the shell and the lobby use it: whether a
// store popup is open, the store music played again after the app comes back,
// and opening the store on a tab. Until the store screen exists there is
// nothing to show: opening completes at once.

#include <cstdint>
#include <functional>

namespace gn {

class StoreAssist {
 public:
  // The store on a tab (Recommend 0, Diamond 2, ...); `callback` (may be
  // empty) when it closes.
  static void Open(int32_t tab, std::function<void()> callback = {});
  // The assist while the store is open, else null.
  static StoreAssist* Instance();
  static bool IsViewingStore();
  // The store popup opens (true) and closes (false).
  static void SetViewingStore(bool viewing);
  // Plays the store's background music again when music is on (looped,
  // volume 0.7, streamed).
  void ResetAudio();
};

}  // namespace gn
