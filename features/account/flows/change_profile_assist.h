#pragma once
// The older profile flow: the player picks an artist whose portrait becomes
// the profile picture (the artist's code kept as the profile code). Nothing
// in the game opens it now.
//
// How to open it: ChangeProfileAssist::Open(code, isCancellable,
// [](bool isOk, int32_t code) { ... }); isOk with the artist's code after a
// change the server took, else false with the starting code.

#include <cstdint>
#include <functional>
#include <vector>

namespace gn {

class ArtistControlData;

class ChangeProfileAssist {
 public:
  using CompleteCallback = std::function<void(bool isOk, int32_t code)>;
  // The callback runs once on every path, a refused change included. A
  // second Open while one runs first answers the earlier caller (false, its
  // starting code).
  static void Open(int32_t code, bool isCancellable, CompleteCallback callback);
  static void Close();
  static bool IsOpened();
  // The artists with a profile portrait, in table order.
  static std::vector<const ArtistControlData*> OfferedArtists();
};

}  // namespace gn
