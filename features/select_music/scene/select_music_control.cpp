/*
 * Keeps one shared list of rows for the music selection and answers searches over it. Open drops
 * the old list, makes an empty one and fills it from the catalogue, either flat or as folders. For
 * folders, ExtractMusics picks the songs, FillFolder sums them up in the header, and song rows
 * follow only where the folder is open. The collectors add to the list that Open made and do
 * nothing without one. The searches read the same list and give -1 when it is closed or nothing
 * matches.
 */
#include "features/select_music/scene/select_music_control.h"

#include <algorithm>
#include <string>

#include "app/shell/time_control.h"
#include "data/asset/asset_control.h"
#include "features/account/player/user_control.h"
#include "features/card/group_item.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

// Open sets both members and Close clears both, so rows holds a list exactly while opened is true
// between calls.
struct State {
  bool opened = false;
  std::optional<SelectMusicControl::Rows> rows;
};
State& S() {
  static State s;
  return s;
}

using Slot = SelectMusicControl::Slot;
using SlotPtr = SelectMusicControl::SlotPtr;
using CATEGORY = SelectMusicControl::CATEGORY;
using TYPE = SelectMusicControl::TYPE;

// A song row shares ownership of its header, while a header keeps no pointer to its songs, so no
// ownership cycle arises. The song itself is only borrowed from the catalogue.
SlotPtr SongRow(CATEGORY category, const MusicControl::Data* song, SlotPtr parent) {
  auto slot = std::make_shared<Slot>();
  slot->Category = category;
  slot->Type = TYPE::Music;
  auto data = std::make_unique<SelectMusicControl::MusicData>();
  data->Parent = std::move(parent);
  data->Music = song;
  slot->Data = std::move(data);
  return slot;
}

// The totals are filled in for closed folders too, so a header can show them without its song
// rows. A song counts for at most three stars: four songs give a StarMax of 12.
void FillFolder(SelectMusicControl::FoldableData& d, int32_t tag, bool open, const SelectMusicControl::Songs& songs,
                int32_t stars) {
  d.FolderTag = tag;
  d.IsOpened = open;
  d.SubSlotCount = songs.Count();
  d.StarCurrent = stars;
  d.StarMax = 3 * songs.Count();
}

void AppendSongs(CATEGORY category, const SelectMusicControl::Songs& songs, const SlotPtr& header) {
  for (int32_t i = 0; i < songs.Count(); ++i) S().rows->Add(SongRow(category, songs[i], header));
}

}  // namespace

const MusicControl::Data* SelectMusicControl::Slot::Music() const {
  if (Type != TYPE::Music) return nullptr;
  auto* d = dynamic_cast<const MusicData*>(Data.get());
  return d ? d->Music : nullptr;
}

// The locked folder's header holds plain FoldableData and has no group entry, so it yields null
// here.
InventoryControl::GroupPtr SelectMusicControl::Slot::GroupItem() const {
  if (Category != CATEGORY::Team || Type != TYPE::Header) return nullptr;
  auto* d = dynamic_cast<const FoldableGroupData*>(Data.get());
  return d ? d->GroupItem : nullptr;
}

// The cast accepts FoldableGroupData as well as FoldableData, so both kinds of folder header pass;
// a song row's MusicData gives null.
const SelectMusicControl::FoldableData* SelectMusicControl::Slot::Foldable() const {
  return dynamic_cast<const FoldableData*>(Data.get());
}

// Appends to the caller's list without clearing it. Headers and songs without an image path add
// nothing.
void SelectMusicControl::Slot::ExtractPath(std::vector<std::shared_ptr<WWWFile::DownloadPath>>& pathList) const {
  if (const MusicControl::Data* song = Music(); song && song->AlbumImagePath()) pathList.push_back(song->AlbumImagePath());
}

void SelectMusicControl::Open(OPTION option, int32_t difficult, std::optional<std::span<const int32_t>> openFolders) {
  // Closing first makes a second Open start from an empty list instead of adding to the old rows.
  Close();
  State& s = S();
  s.opened = true;
  // A folder is made only for at least one song, so as long as no song falls into two folders
  // there are never more headers than songs. Nine songs thus reserve 18 rows; an empty catalogue
  // still reserves one.
  s.rows.emplace(std::max<int32_t>(1, 2 * static_cast<int32_t>(MusicControl::DisplayList().size())));
  switch (option) {
    case OPTION::Group:
      CollectSorted_Team(difficult, openFolders);
      CollectSorted_Locked(difficult, openFolders);
      break;
    case OPTION::Music:
      CollectDefault(difficult);
      break;
  }
}

void SelectMusicControl::Close() {
  State& s = S();
  if (!s.opened) return;
  s.opened = false;
  s.rows.reset();
}

bool SelectMusicControl::IsOpened() { return S().opened; }

// The pointer leads into the shared state, so it must not be kept across a later Open or Close.
const SelectMusicControl::Rows* SelectMusicControl::DisplayList() { return S().rows ? &*S().rows : nullptr; }

void SelectMusicControl::CollectDefault(int32_t) {
  if (!S().rows) return;
  for (const MusicControl::Data* song : MusicControl::DisplayList()) S().rows->Add(SongRow(CATEGORY::Default, song, nullptr));
}

void SelectMusicControl::CollectSorted(int32_t difficult, std::optional<std::span<const int32_t>> openFolders) {
  CollectSorted_Team(difficult, openFolders);
  CollectSorted_Locked(difficult, openFolders);
}

void SelectMusicControl::CollectSorted_Team(int32_t difficult, std::optional<std::span<const int32_t>> openFolders) {
  if (!S().rows) return;
  InventoryControl::UpdateDisplayGroupList(false);
  for (const InventoryControl::GroupPtr& entry : InventoryControl::DisplayGroupList()) {
    if (!entry) continue;
    const Songs songs = ExtractMusics(CATEGORY::Team, entry.get(), difficult);
    // A group with nothing cleared at this difficulty gets no header; its songs turn up in the
    // locked folder instead.
    if (songs.Count() == 0) continue;
    const int32_t tag = GroupCodeToFolderTag(entry->GroupCode());
    bool open = false;
    // A gathered entry opens when the tag of any of its sub-groups is listed. With sub-groups 3
    // and 4, listing 100004 opens the folder whose own tag is 100003.
    if (entry->IsSubGroup()) {
      for (const InventoryControl::GroupPtr& sub : *entry->SubGroupList)
        if (sub && IsContains(openFolders, GroupCodeToFolderTag(sub->GroupCode()))) {
          open = true;
          break;
        }
    } else {
      open = IsContains(openFolders, tag);
    }
    auto header = std::make_shared<Slot>();
    header->Category = CATEGORY::Team;
    header->Type = TYPE::Header;
    auto data = std::make_unique<FoldableGroupData>();
    FillFolder(*data, tag, open, songs, GetStarCountByDifficult(songs, difficult));
    data->GroupItem = entry;
    header->Data = std::move(data);
    S().rows->Add(header);
    if (open) AppendSongs(CATEGORY::Team, songs, header);
  }
}

void SelectMusicControl::CollectSorted_Locked(int32_t difficult, std::optional<std::span<const int32_t>> openFolders) {
  if (!S().rows) return;
  const Songs songs = ExtractMusics(CATEGORY::Locked, nullptr, difficult);
  if (songs.Count() == 0) return;
  const bool open = IsContains(openFolders, FOLDER_TAG_LOCKED);
  auto header = std::make_shared<Slot>();
  header->Category = CATEGORY::Locked;
  header->Type = TYPE::Header;
  auto data = std::make_unique<FoldableData>();
  // The star count is set to 0 without looking at the records, so six locked songs read 0 of 18.
  FillFolder(*data, FOLDER_TAG_LOCKED, open, songs, 0);
  header->Data = std::move(data);
  S().rows->Add(header);
  if (open) AppendSongs(CATEGORY::Locked, songs, header);
}

// Team takes cleared songs of one entry, Locked takes uncleared songs of any group. A cleared song
// whose group has no displayed entry therefore appears in neither kind of folder.
SelectMusicControl::Songs SelectMusicControl::ExtractMusics(CATEGORY category,
                                                            const InventoryControl::GroupItem* groupItem,
                                                            int32_t difficult) {
  Songs out(32);
  if (category == CATEGORY::Default) return out;
  // The membership test below dereferences groupItem, so Team needs a real entry. Locked never
  // gets that far and may pass null.
  if (category == CATEGORY::Team && (!groupItem || !groupItem->Group())) return out;
  for (const MusicControl::Data* song : MusicControl::DisplayList()) {
    if (!song) continue;
    const bool cleared = GameControl::IsCleared(song, difficult);
    if (category == CATEGORY::Locked) {
      if (!cleared) out.Add(song);
      continue;
    }
    if (!cleared) continue;
    const bool member = groupItem->IsSubGroup() ? groupItem->FindSubGroupItem(song->GroupCode()) != nullptr
                                                : song->GroupCode() == groupItem->GroupCode();
    if (member) out.Add(song);
  }
  return out;
}

bool SelectMusicControl::IsContains(std::optional<std::span<const int32_t>> arr, int32_t folderTag) {
  // -1 stands for no folder and matches nothing, even if the list itself contains -1.
  if (!arr || arr->empty() || folderTag == -1) return false;
  return std::find(arr->begin(), arr->end(), folderTag) != arr->end();
}

// A song without a record adds nothing to the sum, though it still counts towards the folder's
// StarMax.
int16_t SelectMusicControl::GetStarCountByDifficult(const Songs& musics, int32_t difficult) {
  int32_t sum = 0;
  for (int32_t i = 0; i < musics.Count(); ++i)
    if (musics[i])
      if (auto record = GameControl::GetRecord(musics[i]->Code()))
        sum += GameControl::GetRecordStarCountByDifficult(record.get(), difficult);
  return static_cast<int16_t>(sum);
}

int16_t SelectMusicControl::GetStarCount(const Songs& musics) {
  int32_t sum = 0;
  for (int32_t i = 0; i < musics.Count(); ++i)
    if (musics[i])
      if (auto record = GameControl::GetRecord(musics[i]->Code())) sum += GameControl::GetRecordStarCount(record.get());
  return static_cast<int16_t>(sum);
}

// Looks at up to count rows from start, cut to the list's bounds. A header must pass two tests,
// its type bit and the bit for its open or closed state, so SEARCH_TYP_HEADER alone finds no
// header.
int32_t SelectMusicControl::SearchIndex(int32_t start, int32_t count, int32_t searchFlags) {
  const Rows* rows = DisplayList();
  if (!rows) return -1;
  const int32_t end = std::min(start + count, rows->Count());
  for (int32_t i = std::max(0, start); i < end; ++i) {
    const Slot* slot = (*rows)[i].get();
    if (!slot) continue;
    if (slot->Type == TYPE::Header && !(searchFlags & SEARCH_TYP_HEADER)) continue;
    if (slot->Type == TYPE::Music && !(searchFlags & SEARCH_TYP_MUSIC)) continue;
    // A song row has no folder state: it passes the folder tests.
    if (const FoldableData* folder = slot->Foldable()) {
      if (folder->IsOpened && !(searchFlags & SEARCH_OPENED)) continue;
      if (!folder->IsOpened && !(searchFlags & SEARCH_CLOSED)) continue;
    }
    return i;
  }
  return -1;
}

// Finds closed folders as well as open ones.
int32_t SelectMusicControl::FindHeaderIndex(int32_t folderTag) {
  const Rows* rows = DisplayList();
  if (!rows) return -1;
  for (int32_t i = 0; i < rows->Count(); ++i) {
    const Slot* slot = (*rows)[i].get();
    if (!slot || slot->Type != TYPE::Header) continue;
    if (const FoldableData* folder = slot->Foldable(); folder && folder->FolderTag == folderTag) return i;
  }
  return -1;
}

// Only songs that have a row are found: a song inside a closed folder gives -1 although the
// catalogue has it.
int32_t SelectMusicControl::FindMusicIndex(int16_t musicCode) {
  const Rows* rows = DisplayList();
  if (!rows) return -1;
  for (int32_t i = 0; i < rows->Count(); ++i)
    if (const MusicControl::Data* song = (*rows)[i] ? (*rows)[i]->Music() : nullptr; song && song->Code() == musicCode)
      return i;
  return -1;
}

int32_t SelectMusicControl::ToFolderTag(const MusicControl::Data* musicData) {
  if (!musicData) return -1;
  // A sub-group's song resolves to the gathered entry, so its tag is that of the folder showing
  // it. Without an entry the answer is -1, even while the mission song is selected.
  const InventoryControl::GroupPtr entry = InventoryControl::GetMajorGroupItem(musicData->GroupCode());
  if (!entry) return -1;
  const int32_t difficult = static_cast<int32_t>(GameControl::SelectedDifficult());
  // No mission (-1) never matches, not even with no song selected (-1).
  const int16_t missionSong = GameControl::UnlockMission::GetMusicCode(difficult);
  // The comparison is on the selected song, not on musicData: while the mission song is selected,
  // any song with a group entry gets the locked tag.
  if (missionSong != -1 && GameControl::SelectedMusicCode() == missionSong) return FOLDER_TAG_LOCKED;
  return GroupCodeToFolderTag(entry->GroupCode());
}

bool SelectMusicControl::RehearsalCautionSameTodayCheck() {
  // While the list is closed the check answers true without reading the stored stamp.
  if (!IsOpened()) return true;
  return UserControl::SameDayCheck(REHEARSAL_CAUTION_DAYCHECK_KEY);
}

void SelectMusicControl::RehearsalCautionTodayCheckSave() {
  UserControl::SaveDayCheck(REHEARSAL_CAUTION_DAYCHECK_KEY);
}

}  // namespace gn
