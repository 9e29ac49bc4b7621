#pragma once
// The song catalogue, by code in table order. A song's entry holds its
// record and the download paths of its files, made on first use. Opening the
// catalogue registers each song's album picture and preview for the bulk
// media download and counts the songs that are shown. Rebuilt at each
// master-data opening.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"
#include "features/select_music/catalogue/music_sort.h"
#include "foundation/date_time.h"

namespace gn {

class MusicControlData {
 public:
  using PathPtr = std::shared_ptr<WWWFile::DownloadPath>;

  explicit MusicControlData(std::shared_ptr<const MusicData> model);
  const MusicData& model() const { return *model_; }
  int16_t Code() const { return model_->code; }

  // None when the record names no file.
  const PathPtr& ImagePath() const;
  const PathPtr& SoundDownloadPath() const;
  const PathPtr& SoundPreviewDownloadPath() const;
  const PathPtr& QsvDownloadPathEasy() const;
  const PathPtr& QsvDownloadPathNormal() const;
  const PathPtr& QsvDownloadPathHard() const;
  const PathPtr& AlbumImagePath() const;
  // Queued for the bulk download: the album picture, then the preview.
  std::array<PathPtr, 2> DownloadPaths() const { return {AlbumImagePath(), SoundPreviewDownloadPath()}; }

  int16_t GroupCode() const { return model_->group; }
  int16_t Index() const { return model_->index; }
  int16_t IndexDifficulty() const { return model_->index2; }
  // The position in the alphabetical order of the song names.
  int16_t IndexAlphabet() const { return state_->indexAlphabet; }
  void SetIndexAlphabet(int16_t value) const { state_->indexAlphabet = value; }
  // Milliseconds since the Unix epoch, 0 when the record has none.
  int64_t ReleaseDate() const { return model_->releaseDate.value_or(0); }
  // The song types, the record's text split at every comma.
  std::vector<std::string> MusicType() const;
  // The first song type read as a number; none when the text is empty or the
  // first piece is no number.
  std::optional<int32_t> MusicTypeNumber() const { return musicTypeNumber_; }
  // The group type of the song's group (0 solo artist, 1 group) as it was
  // when the song was wrapped; none without a group or a group type.
  std::optional<int16_t> GroupType() const { return groupType_; }
  bool IsHidden() const { return model_->isHidden; }
  // Locked until the song, or the song it links to, is cleared.
  bool IsLocked() const { return model_->isLocked; }
  // The linked song's entry in the open catalogue; none without a link or
  // when the catalogue lacks it.
  const MusicControlData* Link() const;
  const std::string& Composer() const { return model_->composer; }
  // The composer text split at commas; one empty composer for an empty text.
  const std::vector<std::string>& Composers() const;
  bool IsCollaborationComposed() const { return Composers().size() > 1; }
  bool IsSoloComposed() const { return Composers().size() == 1; }
  // Some composer that is not empty equals the name exactly.
  bool IsContainsComposer(std::string_view name) const;

  // The player's marks and the server's popularity positions (-1 when the
  // song is not in that list).
  bool IsFavorite() const { return state_->isFavorite; }
  void SetIsFavorite(bool value) const { state_->isFavorite = value; }
  int32_t IndexMyOftenPlay() const { return state_->indexMyOftenPlay; }
  void SetIndexMyOftenPlay(int32_t value) const { state_->indexMyOftenPlay = value; }
  int32_t IndexWorldOftenPlay() const { return state_->indexWorldOftenPlay; }
  void SetIndexWorldOftenPlay(int32_t value) const { state_->indexWorldOftenPlay = value; }
  int32_t IndexWorldFavorateCount() const { return state_->indexWorldFavorateCount; }
  void SetIndexWorldFavorateCount(int32_t value) const { state_->indexWorldFavorateCount = value; }
  // The player's plays of the song as the server last counted them.
  int32_t PlayCount() const { return state_->playCount; }
  void SetPlayCount(int32_t value) const { state_->playCount = value; }
  // Whether the player's record of the song reaches this month's goal.
  bool IsAchievement() const;
  // The day's release-anniversary and birthday state. Every getter first
  // brings it up to date: it is worked out again when the calendar date of
  // the server clock has changed since; before the clock's first
  // synchronisation no song has a bonus.
  void CheckAnniversary() const;
  bool IsReleaseBonus() const;
  bool IsBirthdayBonus() const;
  bool IsAnniversary() const { return IsReleaseBonus() || IsBirthdayBonus(); }
  double ReleaseBonusValue() const;
  double BirthdayBonusValue() const;
  double AnniversaryBonusValue() const { return ReleaseBonusValue() + BirthdayBonusValue(); }
  // The codes of the artists whose birthday window holds, in the order of
  // the song's artist list.
  const std::vector<int16_t>& BirthdayArtists() const;
  // The release anniversary whose window last held; the minimum date until one has.
  DateTime AnniversaryReleaseDate() const { return state_->anniversaryReleaseDate; }
  // The window of that anniversary, the release bonus days either side, as
  // the locale text of anniversary periods writes it; it does not bring the
  // state up to date.
  std::string AnniversaryPeriod() const;

  std::string DisplayGroupName() const;
  std::string MusicName() const;
  // Whether the image, the song and the three charts are installed with
  // their versions (a file the record does not name needs nothing).
  bool IsInstalledAll() const;
  // The picture and the song, then the difficulty's chart (0 easy, 1 normal,
  // 2 hard); any other value needs only the picture and the song. The side
  // files are read on every call.
  bool IsInstalled(int32_t difficult) const;

 private:
  std::shared_ptr<const MusicData> model_;
  struct State {
    int16_t indexAlphabet = 0;
    bool isFavorite = false;
    int32_t indexMyOftenPlay = -1;
    int32_t indexWorldOftenPlay = -1;
    int32_t indexWorldFavorateCount = -1;
    int32_t playCount = 0;
    DateTime anniversaryUpdateTime;
    bool isReleaseBonus = false;
    bool isBirthdayBonus = false;
    double releaseBonusValue = 0;
    double birthdayBonusValue = 0;
    DateTime anniversaryReleaseDate;
    std::vector<int16_t> birthdayArtists;
    bool warnedArtistCode = false;
    std::optional<std::vector<std::string>> composers;
  };
  std::shared_ptr<State> state_;
  std::optional<int32_t> musicTypeNumber_;
  std::optional<int16_t> groupType_;
  struct Paths;
  mutable std::shared_ptr<Paths> paths_;
  Paths& P() const;
};

class MusicControl : public TableControl<MusicControl, MusicData, MusicControlData> {
 public:
  static void Open();
  static void Close();
  static const Data* GetData(int16_t code) { return Find(code); }
  // The songs that are not hidden.
  static int32_t MusicCount();

  // The songs the music list shows, in display order; emptied on Close, so
  // it never points into a dropped catalogue.
  static const std::vector<const Data*>& DisplayList();
  // Every song, hidden ones too, in the alphabetical order of the names in
  // the language chosen now, each given its position as IndexAlphabet; the
  // display list holds them so until the next UpdateDisplayList. Names are
  // compared letter by letter ignoring the case of ASCII letters (other
  // characters by code point), then a lower-case letter before its capital,
  // so the order is case-sensitive but keeps "apple" and "Apple" together.
  static void SortAlphabetCache();
  // Every song that is not hidden, in table order, then SortDisplayList.
  static void UpdateDisplayList();
  // Sorts and narrows the display list by the player's stored choices.
  static void SortDisplayList();
  // The same with the choices given.
  static void SortDisplayList(const MusicSortOptions& options);
  static int32_t CompareReleaseDate(const Data& l, const Data& r, int32_t favoriteAddValue) {
    return MusicSort::CompareReleaseDate(l, r, favoriteAddValue);
  }
};

}  // namespace gn
