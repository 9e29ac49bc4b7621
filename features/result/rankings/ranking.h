#pragma once
// One ranking row as the ranking screens show it: who (a Person), where (the
// rank, 0 first), how much (the score), the songs behind the score and when.
// `Ranking` serves the leagues and the per-song rankings, `ArenaRanking` the
// arena; they differ in the card they show, in the number of songs (five and
// eight) and in their tie-breaks. The source records are shared with whoever
// parsed them and read live. Every missing part reads as its default.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "client/model/record_interfaces.h"
#include "features/card/inventory_control.h"
#include "foundation/date_time.h"

namespace gn {

class ArtistControlData;

class Person {
 public:
  using CardPtr = InventoryControl::CardPtr;
  using PathList = InventoryControl::PathList;

  Person() = default;
  explicit Person(std::shared_ptr<const IUser> data) { SetData(std::move(data)); }

  // Keep the card slot unless the user names a leader card the card
  // catalogue knows.
  void SetData(std::shared_ptr<const IUser> user);
  void ArenaSetData(std::shared_ptr<const IUser> user);

  int64_t ObjectID() const { return Data ? Data->GetObjectID() : -1; }
  std::string Name() const { return Data ? Data->GetNickname() : std::string(); }
  int16_t SpecialUserCode() const { return Data ? Data->GetSpecialUserCode() : int16_t{0}; }
  int32_t ProfileCode() const { return Data ? Data->GetProfileCode().value_or(-1) : -1; }
  int16_t EmblemGroupCode() const { return CardItem ? CardItem->GroupCode() : int16_t{-1}; }
  int16_t ArenaEmblemGroupCode() const { return ArenaCardItem ? ArenaCardItem->GroupCode() : int16_t{-1}; }
  // The profile picture, the emblem and the leader card's small pictures,
  // each when there is one.
  void ExtractPath(PathList& paths) const;

  std::shared_ptr<const IUser> Data;
  CardPtr CardItem;
  CardPtr ArenaCardItem;
};

struct RecordInfo {
  int16_t MusicID = -1;  // -1: an empty slot
  int32_t Score = 0;
  RecordInfo() = default;
  RecordInfo(int16_t id, int32_t score) : MusicID(id), Score(score) {}
};
using ArenaRecordInfo = RecordInfo;

// The songs of a row, best score first.
template <class Raw>
class BasicRankingRecord {
 public:
  // Every slot, empty ones too, by higher score, then songs before empty
  // slots, then smaller music code.
  explicit BasicRankingRecord(std::shared_ptr<const Raw> raw);
  // A ready list, kept as given.
  explicit BasicRankingRecord(std::vector<RecordInfo> list) : list_(std::move(list)) {}

  const std::shared_ptr<const Raw>& GetRaw() const { return raw_; }
  const std::vector<RecordInfo>& List() const { return list_; }
  std::optional<RecordInfo> TopRecord() const {
    return list_.empty() ? std::nullopt : std::optional<RecordInfo>(list_.front());
  }
  // Over every slot, empty ones included.
  int32_t TotalScore() const;

 private:
  std::shared_ptr<const Raw> raw_;
  std::vector<RecordInfo> list_;
};
using RankingRecord = BasicRankingRecord<IRecord>;
using ArenaRankingRecord = BasicRankingRecord<IArenaRecord>;

class RankingTime {
 public:
  explicit RankingTime(std::shared_ptr<const IUpdatedAt> raw) : raw_(std::move(raw)) {}
  const std::shared_ptr<const IUpdatedAt>& Raw() const { return raw_; }
  int64_t UpdatedTimeMs() const { return raw_ ? raw_->GetUpdatedAt() : -1; }
  DateTime UpdatedTime() const;

 private:
  std::shared_ptr<const IUpdatedAt> raw_;
};

// What both row types share; `Arena` picks the card slot and the record kind.
template <bool Arena>
class BasicRanking {
 public:
  using RecordType = std::conditional_t<Arena, ArenaRankingRecord, RankingRecord>;

  BasicRanking() = default;
  explicit BasicRanking(std::shared_ptr<const IUser> user) { UpdateUser(std::move(user)); }

  // Makes the person on first use; rank, score, records and time stay.
  void UpdateUser(std::shared_ptr<const IUser> user) {
    if (!User) User = std::make_shared<Person>();
    if constexpr (Arena) {
      User->ArenaSetData(std::move(user));
    } else {
      User->SetData(std::move(user));
    }
  }

  // Logged in, the same object id and exactly the same nickname.
  bool IsMe() const;
  std::string Name() const { return User ? User->Name() : std::string(); }
  int16_t SpecialUserCode() const { return User ? User->SpecialUserCode() : int16_t{0}; }
  int32_t ProfileCode() const { return User ? User->ProfileCode() : -1; }
  Person::CardPtr CardItem() const {
    if (!User) return nullptr;
    return Arena ? User->ArenaCardItem : User->CardItem;
  }
  int16_t GetEmblemGroupCode() const {
    if (!User) return -1;
    return Arena ? User->ArenaEmblemGroupCode() : User->EmblemGroupCode();
  }
  std::optional<RecordInfo> TopRecord() const { return Record ? Record->TopRecord() : std::nullopt; }
  const std::vector<RecordInfo>* RecordList() const { return Record ? &Record->List() : nullptr; }
  int32_t GetRecordScore(int32_t index) const {
    const auto* list = RecordList();
    return list && index >= 0 && index < static_cast<int32_t>(list->size()) ? (*list)[index].Score : -1;
  }
  int16_t GetRecordMusic(int32_t index) const {
    const auto* list = RecordList();
    return list && index >= 0 && index < static_cast<int32_t>(list->size()) ? (*list)[index].MusicID : int16_t{-1};
  }
  int64_t TimeMs() const { return UpdatedAt ? UpdatedAt->UpdatedTimeMs() : -1; }
  DateTime UpdatedTime() const { return UpdatedAt ? UpdatedAt->UpdatedTime() : DateTime::DateNone; }
  void ExtractPath(Person::PathList& paths) const {
    if (User) User->ExtractPath(paths);
  }

  std::shared_ptr<Person> User;
  int32_t Rank = 0;
  int32_t Score = 0;
  std::shared_ptr<const RecordType> Record;
  std::shared_ptr<const RankingTime> UpdatedAt;
};

class Ranking : public BasicRanking<false> {
 public:
  using BasicRanking::BasicRanking;
  int64_t UpdatedTimeMs() const { return TimeMs(); }
  // Higher score, then the later update, then the larger object id.
  static int32_t Compare(const Ranking& l, const Ranking& r);

  bool IsArena = false;
};

class ArenaRanking : public BasicRanking<true> {
 public:
  using BasicRanking::BasicRanking;
  int64_t FirstPlayTimeMs() const { return TimeMs(); }
  // Higher score, then the earlier first play, then the smaller sort id.
  static int32_t Compare(const ArenaRanking& l, const ArenaRanking& r);

  int64_t SortId = 0;
  int32_t ListIndex = 0;
};

// One card's share of a play's score.
class CardScore {
 public:
  CardScore(int32_t score, std::shared_ptr<const ArtistControlData> artistData, InventoryControl::CardPtr cardItem)
      : Score(score), ArtistData(std::move(artistData)), CardItem(std::move(cardItem)) {}
  int32_t OrderIndex() const;

  int32_t Score = 0;
  std::shared_ptr<const ArtistControlData> ArtistData;
  InventoryControl::CardPtr CardItem;
};

}  // namespace gn
