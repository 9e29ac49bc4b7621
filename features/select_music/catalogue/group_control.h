#pragma once
// The groups, by code in table order. Opening it registers each group's
// emblem (kept under the group's code) for the bulk media download. Opened
// after the major groups. Rebuilt at each master-data opening.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/download_path.h"
#include "features/select_music/catalogue/artist_control.h"
#include "foundation/term.h"

namespace gn {

class GroupControlData : public TableData<GroupData> {
 public:
  // Solo artist 0, group 1, as the music filters use it.
  enum class GROUP_TYPE : int16_t { SOLO = 0, GROUP = 1 };

  // Built after the artists: the member slots are filled from them.
  explicit GroupControlData(std::shared_ptr<GroupData> record);
  std::shared_ptr<WWWFile::DownloadPath> EmblemImagePath;

  std::string Name() const;
  std::string CardGroupName() const;
  std::string ProfileGroupName() const;
  int16_t MemberCount() const { return model->memberCount; }
  int16_t MajorGroupCode() const { return model->majorGroupCode.value_or(0); }
  std::optional<GROUP_TYPE> GroupType() const;
  int16_t OrderIndexAlphabet() const { return model->index; }
  int16_t OrderIndexDebutDate() const { return model->index2; }
  // The natural order of groups: alphabetical for a stored group order of 0,
  // by debut date for every other value.
  int16_t Index() const;
  // The display window with the start 5 s later and the end 5 s earlier.
  Term DisplayTerm() const;
  // One slot per member: the code of the artist whose Index is i sits in
  // slot i (codes, so that a reopened artist catalogue leaves nothing
  // dangling); slots without an artist hold 0.
  const std::vector<int16_t>& ArtistList() const { return artistList_; }
  // The distinct positions of the members, in the order first met in the
  // artist catalogue.
  const std::vector<PositionType>& Summary() const { return summary_; }
  int32_t SummaryCount() const { return static_cast<int32_t>(summary_.size()); }
  // Whether some slot holds an artist.
  bool HasMembers() const;
  // The Index of the artist of that code in the artist catalogue, -1 when it
  // is not there (the artist's group is not looked at).
  static int32_t GetArtistIndex(int16_t artistCode);

  // The player's marks and counts, set by the music selection.
  bool IsFavorite() const { return isFavorite_; }
  void SetIsFavorite(bool value) const { isFavorite_ = value; }
  int32_t PlayCount() const { return playCount_; }
  void SetPlayCount(int32_t value) const { playCount_ = value; }
  // The group's count from the server's group play list; -1 when not listed.
  int32_t OrderIndexMyOftenPlay() const { return orderIndexMyOftenPlay_; }
  void SetOrderIndexMyOftenPlay(int32_t value) const { orderIndexMyOftenPlay_ = value; }
  std::array<std::shared_ptr<WWWFile::DownloadPath>, 1> DownloadPaths() const { return {EmblemImagePath}; }

 private:
  std::vector<int16_t> artistList_;
  std::vector<PositionType> summary_;
  mutable bool isFavorite_ = false;
  mutable int32_t playCount_ = 0;
  mutable int32_t orderIndexMyOftenPlay_ = -1;
};

class GroupControl : public TableControl<GroupControl, GroupData, GroupControlData> {
 public:
  using GROUP_TYPE = GroupControlData::GROUP_TYPE;
  // The code of the first group in table order; 0 when closed or empty.
  static int16_t GetFirstGroupCode();
  // Opens the table, then renews the emblem list from it under the version of
  // the group table's file; the renewal stops once the catalogue closes.
  static void Open();
  static void Close();
  // Whether the renewal of this opening has called back. Nothing waits on it:
  // a renewal that cannot write the list never does.
  static bool IsDone();
};

}  // namespace gn
