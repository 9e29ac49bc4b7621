/*
 * Carries favourites both ways between the server and the song and group catalogues. A fetch
 * resets the catalogue entries and then writes the server's answer onto them, while a local change
 * sets the entry's flag and stores an updated pending map in LoginControl. Sending works from a
 * snapshot of those maps, and the answer removes only what the snapshot still matches.
 */
#include "features/select_music/favorite_control.h"

#include <map>
#include <utility>

#include "features/account/login/login_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/catalogue/music_control.h"

namespace gn {
namespace {

constexpr int32_t kCodeOk = 1000;
// Stands in when the request gives no failure code of its own: no handle, or success without a
// record.
constexpr int32_t kCodeNoAnswer = -1000;

using Pending = std::map<int16_t, bool>;

// Positions go back to -1, which marks an entry as unlisted, and counts to 0. A catalogue that is
// not open is skipped.
void ClearCatalogues() {
  if (MusicControl::IsOpened())
    for (const auto& song : MusicControl::List()) {
      song.SetIsFavorite(false);
      song.SetIndexMyOftenPlay(-1);
      song.SetIndexWorldOftenPlay(-1);
      song.SetIndexWorldFavorateCount(-1);
      song.SetPlayCount(0);
    }
  if (GroupControl::IsOpened())
    for (const auto& group : GroupControl::List()) {
      group.SetIsFavorite(false);
      group.SetOrderIndexMyOftenPlay(-1);
      group.SetPlayCount(0);
    }
}

// Each listed song of the catalogue gets the entry's count through `set`;
// codes the catalogue lacks are passed over.
template <class Control, class Info, class Setter>
void ApplyCounts(const std::vector<Info>& list, Setter set) {
  for (const Info& entry : list)
    if (const auto* data = Control::Find(entry.code)) set(*data, entry.count);
}

// The server's lists, in the order the music list's sorts rely on: the
// marks, the play counts (a group's count is the sum over its songs), then
// the popularity positions of songs and groups.
void Apply(const FavoriteInfo& info) {
  // Only ever sets flags to true, so it relies on ClearCatalogues having dropped the old ones.
  for (int16_t code : info.favoriteMusics)
    if (const auto* song = MusicControl::GetData(code)) song->SetIsFavorite(true);
  for (int16_t code : info.favoriteGroups)
    if (const auto* group = GroupControl::Find(code)) group->SetIsFavorite(true);
  ApplyCounts<MusicControl>(info.playCount, [](const MusicControlData& s, int32_t n) { s.SetPlayCount(n); });
  // Adds onto the group's present count, so the songs' counts must be set first and the groups'
  // must start at 0. Songs of one group with 3 and 1 plays give it 4; a second pass without
  // clearing would make it 8.
  if (MusicControl::IsOpened())
    for (const auto& song : MusicControl::List())
      if (song.PlayCount() > 0)
        if (const auto* group = GroupControl::Find(song.GroupCode()))
          group->SetPlayCount(group->PlayCount() + song.PlayCount());
  // The index fields receive the entry's count itself, not its place in the list: a song listed
  // with 3 plays gets 3.
  ApplyCounts<MusicControl>(info.oftenPlayMusics,
                            [](const MusicControlData& s, int32_t n) { s.SetIndexMyOftenPlay(n); });
  ApplyCounts<MusicControl>(info.worldOftenPlayCount,
                            [](const MusicControlData& s, int32_t n) { s.SetIndexWorldOftenPlay(n); });
  ApplyCounts<MusicControl>(info.worldFavoriteCount,
                            [](const MusicControlData& s, int32_t n) { s.SetIndexWorldFavorateCount(n); });
  ApplyCounts<GroupControl>(info.oftenPlayGroups,
                            [](const GroupControlData& g, int32_t n) { g.SetOrderIndexMyOftenPlay(n); });
}

void Split(const Pending& map, std::vector<int16_t>& added, std::vector<int16_t>& removed) {
  for (const auto& [code, on] : map) (on ? added : removed).push_back(code);
}

// Drops what was sent, each entry only while it still holds the flag it was
// sent with: a toggle made while the request travelled stays pending.
Pending Forget(Pending now, const Pending& sent) {
  // With {1201: on, 1202: on} sent and {1201: on, 1202: off, 1203: on} now pending, 1201 is
  // dropped while 1202 and 1203 stay for the next send.
  for (const auto& [code, on] : sent)
    if (auto it = now.find(code); it != now.end() && it->second == on) now.erase(it);
  return now;
}

template <class Control>
bool Toggle(int16_t code, void (*store)(const Pending&), Pending pending) {
  const auto* entry = Control::Find(code);
  if (!entry) return false;
  const bool on = !entry->IsFavorite();
  entry->SetIsFavorite(on);
  // The map is a copy, so the change lasts only through store. Switching on and off again leaves
  // the code in the map as off, and it is sent as a removal.
  pending[code] = on;
  store(pending);
  return on;
}

template <class Control>
void SetFlag(int16_t code, bool on, void (*store)(const Pending&), Pending pending) {
  const auto* entry = Control::Find(code);
  if (!entry) return;
  entry->SetIsFavorite(on);
  pending[code] = on;
  store(pending);
}

template <class Control>
int32_t CountFavorites() {
  int32_t count = 0;
  if (Control::IsOpened())
    for (const auto& entry : Control::List()) count += entry.IsFavorite() ? 1 : 0;
  return count;
}

}  // namespace

void FavoriteControl::GetFavoriteDatas(Code callback) {
  // Cleared before the request leaves, so the catalogues show no favourites while it travels.
  ClearCatalogues();
  Game::getFavorites([callback = std::move(callback)](const Game::Handle& h, const std::optional<FavoriteInfo>& info) {
    const bool ok = h && h->isSucceed() && info;
    if (ok) Apply(*info);
    // A failed request passes on its own code; a success without a record must not be reported as
    // kCodeOk.
    if (callback) callback(ok ? kCodeOk : (h && !h->isSucceed() ? h->code() : kCodeNoAnswer));
  });
}

void FavoriteControl::CheckToSendFavoriteDatas(std::function<void(bool)> done) {
  // Copies, kept by the callback below to be compared with the lists as they stand when the answer
  // comes.
  const Pending songs = LoginControl::MusicFavoriteList();
  const Pending groups = LoginControl::GroupFavoriteList();
  if (songs.empty() && groups.empty()) {
    // Here done runs before this function returns; otherwise it runs when the request is answered.
    if (done) done(true);
    return;
  }
  std::vector<int16_t> musicAdd, musicRemove, groupAdd, groupRemove;
  Split(songs, musicAdd, musicRemove);
  Split(groups, groupAdd, groupRemove);
  SetFavoriteDatas(
      [songs, groups, done = std::move(done)](const Game::Handle& h) {
        const bool ok = h && h->isSucceed();
        if (ok) {
          // The list is read again at this point, since toggles may have changed it meanwhile. On
          // failure both lists are left alone, so the next send carries the old changes with the
          // newer ones.
          LoginControl::SetMusicFavoriteList(Forget(LoginControl::MusicFavoriteList(), songs));
          LoginControl::SetGroupFavoriteList(Forget(LoginControl::GroupFavoriteList(), groups));
        }
        if (done) done(ok);
      },
      musicAdd, groupAdd, musicRemove, groupRemove);
}

// All four lists have the same type, so the compiler would not notice two of them swapped.
Game::Handle FavoriteControl::SetFavoriteDatas(Game::Callback callback, const std::vector<int16_t>& musicAdd,
                                               const std::vector<int16_t>& groupAdd,
                                               const std::vector<int16_t>& musicRemove,
                                               const std::vector<int16_t>& groupRemove) {
  // The command's parameters are named otherwise; the server reads the four
  // lists by position: songs added, groups added, songs removed, groups removed.
  return Game::setFavorites(std::move(callback), musicAdd, groupAdd, musicRemove, groupRemove);
}

bool FavoriteControl::ToggleMusic(int16_t code) {
  return Toggle<MusicControl>(code, &LoginControl::SetMusicFavoriteList, LoginControl::MusicFavoriteList());
}

bool FavoriteControl::ToggleGroup(int16_t code) {
  return Toggle<GroupControl>(code, &LoginControl::SetGroupFavoriteList, LoginControl::GroupFavoriteList());
}

void FavoriteControl::SetMusicFavorite(int16_t code, bool on) {
  SetFlag<MusicControl>(code, on, &LoginControl::SetMusicFavoriteList, LoginControl::MusicFavoriteList());
}

void FavoriteControl::SetGroupFavorite(int16_t code, bool on) {
  SetFlag<GroupControl>(code, on, &LoginControl::SetGroupFavoriteList, LoginControl::GroupFavoriteList());
}

int32_t FavoriteControl::MusicFavoriteCount() { return CountFavorites<MusicControl>(); }
int32_t FavoriteControl::GroupFavoriteCount() { return CountFavorites<GroupControl>(); }

}  // namespace gn
