#pragma once
// The player's favourite songs and groups. The server keeps them; the song
// and group catalogues show them as each entry's favourite flag. A toggle
// changes the flag at once and is kept as a pending change in the per-user
// maps of LoginControl (code to the new flag, so only a code's last change
// counts); the pending changes go to the server in one request when the
// music selection closes, and are forgotten once the server has taken them.

#include <cstdint>
#include <functional>
#include <vector>

#include "client/command/game.h"

namespace gn {

class FavoriteControl {
 public:
  using Code = std::function<void(int32_t)>;

  // Clears every favourite flag, play count and popularity position of the
  // catalogues, fetches the server's favourites and statistics and sets them
  // on the songs and groups it lists; then
  // calls back the request's result code, on failure too (the flags stay
  // cleared then). Pending changes are not shown until the server has them.
  static void GetFavoriteDatas(Code callback);
  // Sends the pending changes when there are any; calls back whether
  // nothing is left to send (true also when nothing was pending).
  static void CheckToSendFavoriteDatas(std::function<void(bool)> done = {});
  // One request with the four lists, in the order the server reads them.
  static Game::Handle SetFavoriteDatas(Game::Callback callback, const std::vector<int16_t>& musicAdd,
                                       const std::vector<int16_t>& groupAdd, const std::vector<int16_t>& musicRemove,
                                       const std::vector<int16_t>& groupRemove);
  // Flips the favourite flag of a song or group of the open catalogue and
  // records the change; answers the new flag. A code the catalogue lacks
  // changes nothing and answers false.
  static bool ToggleMusic(int16_t code);
  static bool ToggleGroup(int16_t code);
  // Sets the favourite flag of a song or group and records the change, also
  // when the flag was already so. A code the catalogue lacks changes nothing.
  static void SetMusicFavorite(int16_t code, bool on);
  static void SetGroupFavorite(int16_t code, bool on);
  // The songs and the groups of the catalogues marked favourite.
  static int32_t MusicFavoriteCount();
  static int32_t GroupFavoriteCount();
};

}  // namespace gn
