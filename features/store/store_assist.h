#pragma once
// The store's assist, as far as the shell uses it: whether a store popup is
// open, and the store music played again after the app comes back.

namespace gn {

class StoreAssist {
 public:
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
