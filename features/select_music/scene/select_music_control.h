#pragma once
// The rows of the music list. By music: one row per song of the catalogue's
// display list. By group: a folder header per displayed group entry that has
// songs cleared at the difficulty, followed by its songs while the folder is
// open, and last the locked folder of every song not yet cleared. The list is
// rebuilt whole by every Open; it holds no selection and no scroll position.
// Also the conversions between groups, songs and folder tags, the searches
// over the rows, and the once-a-day flag of the rehearsal caution. Main
// thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "data/cdn/download_path.h"
#include "features/card/inventory_control.h"
#include "features/select_music/catalogue/music_control.h"
#include "foundation/fast_array.h"

namespace gn {

class SelectMusicControl {
 public:
  static constexpr const char* CLASSNAME = "SelectMusicControl";
  static constexpr int32_t FOLDERTAG_TEAM_BASE = 100000;
  static constexpr int32_t FOLDERTAG_TEAM_END = 199999;
  static constexpr int32_t FOLDER_TAG_LOCKED = 200000;
  static constexpr int32_t SEARCH_TYP_HEADER = 1;
  static constexpr int32_t SEARCH_TYP_MUSIC = 2;
  static constexpr int32_t SEARCH_TYP_TAIL = 4;
  static constexpr int32_t SEARCH_TYP_REWARD = 8;
  static constexpr int32_t SEARCH_TYP_OBJECT = 11;
  static constexpr int32_t SEARCH_TYP_ALL = 11;
  static constexpr int32_t SEARCH_CAT_TEAM = 16;
  static constexpr int32_t SEARCH_CAT_DAYS = 32;
  static constexpr int32_t SEARCH_CAT_LOCK = 64;
  static constexpr int32_t SEARCH_CAT_CHAPTER = 128;
  static constexpr int32_t SEARCH_CAT_ALL = 128;
  static constexpr int32_t SEARCH_OPENED = 256;
  static constexpr int32_t SEARCH_CLOSED = 512;
  static constexpr int32_t SEARCH_OPENCLOSE = 768;
  static constexpr const char* REHEARSAL_CAUTION_DAYCHECK_KEY = "Close_AutoPopupRehearsal_Caution";
  static constexpr const char* REHEARSAL_CONFIG_DAYCHECK_KEY = "Close_AutoPopupRehearsal_Config";

  enum class OPTION : int32_t { Music = 0, Group = 1 };
  enum class CATEGORY : int32_t { Default = 0, Team = 1, Locked = 2 };
  enum class TYPE : int32_t { Header = 0, Music = 1 };

  struct Slot;
  using SlotPtr = std::shared_ptr<Slot>;
  using Songs = Ext::Collection::AntiGC::FastArray<const MusicControl::Data*>;
  using Rows = Ext::Collection::AntiGC::FastArray<SlotPtr>;

  struct Data {
    virtual ~Data() = default;
    // The header a song row hangs under; none for headers and flat rows.
    SlotPtr Parent;
  };
  struct MusicData : Data {
    const MusicControl::Data* Music = nullptr;
  };
  struct FoldableData : Data {
    int32_t FolderTag = -1;
    bool IsOpened = false;
    int32_t SubSlotCount = 0;
    int32_t StarCurrent = 0;
    int32_t StarMax = 0;
  };
  struct FoldableGroupData : FoldableData {
    InventoryControl::GroupPtr GroupItem;
  };

  struct Slot {
    CATEGORY Category = CATEGORY::Default;
    TYPE Type = TYPE::Header;
    std::unique_ptr<SelectMusicControl::Data> Data;

    // The song of a song row; none otherwise.
    const MusicControl::Data* Music() const;
    // The group entry of a group folder's header; none otherwise.
    InventoryControl::GroupPtr GroupItem() const;
    // The folder state of a header; none for a song row.
    const FoldableData* Foldable() const;
    void ExtractPath(std::vector<std::shared_ptr<WWWFile::DownloadPath>>& pathList) const;
  };

  static void Open(OPTION option, int32_t difficult, std::optional<std::span<const int32_t>> openFolders);
  static void Close();
  static bool IsOpened();
  // None while closed.
  static const Rows* DisplayList();

  static void CollectDefault(int32_t difficult);
  static void CollectSorted(int32_t difficult, std::optional<std::span<const int32_t>> openFolders);
  static void CollectSorted_Team(int32_t difficult, std::optional<std::span<const int32_t>> openFolders);
  static void CollectSorted_Locked(int32_t difficult, std::optional<std::span<const int32_t>> openFolders);
  static Songs ExtractMusics(CATEGORY category, const InventoryControl::GroupItem* groupItem, int32_t difficult);

  static int32_t GroupCodeToFolderTag(int16_t teamCode) { return teamCode + FOLDERTAG_TEAM_BASE; }
  static int16_t FolderTagToGroupCode(int32_t folderTag) {
    return static_cast<int16_t>(static_cast<uint32_t>(folderTag - FOLDERTAG_TEAM_BASE) & 0xFFFFu);
  }
  static bool FolderTagIsTeam(int32_t folderTag) {
    return folderTag >= FOLDERTAG_TEAM_BASE && folderTag <= FOLDERTAG_TEAM_END;
  }
  static bool FolderTagIsLocked(int32_t folderTag) { return folderTag == FOLDER_TAG_LOCKED; }
  static bool IsContains(std::optional<std::span<const int32_t>> arr, int32_t folderTag);

  static int16_t GetStarCountByDifficult(const Songs& musics, int32_t difficult);
  static int16_t GetStarCount(const Songs& musics);

  static int32_t SearchIndex(int32_t start, int32_t count, int32_t searchFlags);
  static int32_t FindFirstOpenedHeaderIndex(int32_t start, int32_t count) {
    return SearchIndex(start, count, SEARCH_TYP_HEADER + SEARCH_CAT_ALL + SEARCH_OPENED);
  }
  static int32_t FindHeaderIndex(int32_t folderTag);
  static int32_t FindMusicIndex(int16_t musicCode);
  static int32_t ToFolderTag(const MusicControl::Data* musicData);

  static bool RehearsalCautionSameTodayCheck();
  static void RehearsalCautionTodayCheckSave();
};

}  // namespace gn
