#pragma once
// The league's filler players. A group with fewer real players than slots is
// shown full: every empty slot gets a filler whose identity (nickname and
// profile picture) comes from the NPC table and is kept for the week in the
// player's preferences, and whose score, song records and leader card are
// drawn anew at every layout from its neighbour in the ranking. Fillers sit
// below the real players when the class promotes (top-aligned) and above them
// otherwise. Every draw goes through the engine's random source.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"
#include "features/account/player/profile_control.h"
#include "features/result/rankings/ranking.h"

namespace gn {

class NpcControlData : public TableData<NpcData> {
 public:
  using TableData::TableData;
  std::string Nickname() const;
  const ProfileControl::Data* Profile() const;
};

class NpcControl : public TableControl<NpcControl, NpcData, NpcControlData> {
 public:
  enum class TYPE : int32_t { Weekly = 0 };
  using Slots = std::vector<std::shared_ptr<Ranking>>;

  static constexpr int32_t NO_SETTING_GROUP = 9999;
  static constexpr std::array<float, 5> RatioList = {1.2f, 1.1f, 1.0f, 0.9f, 0.8f};
  // Draws per pick before a table that cannot satisfy it is given up on.
  static constexpr int32_t kMaxDraws = 64;

  // "npc_create_{kind}": 1 (or absent) draws new identities at the next layout.
  static void SetBuilding(TYPE type, bool isBuilding);
  static bool GetBuilding(TYPE type);
  // "npc_code_{kind}_{index}": the identity of filler `index`, 0 when absent.
  static void SetNpc(TYPE type, int32_t index, int16_t value);
  static int16_t GetNpc(TYPE type, int32_t index);

  // Gives every slot without a person a filler.
  static void SetupNpc(Slots& slots, int32_t maxCount, TYPE type, int16_t promote);

  // The steps, each one draw sequence of the layout.
  static void InitNpc(int32_t maxCount, TYPE type);
  static int32_t CalcScore(const Ranking* ranking, int16_t promote);
  static std::vector<RecordInfo> GetRecord(int32_t count, int32_t maxCount, int32_t totalScore);
  // The weights of m records, two decimals, halves to even.
  static std::vector<float> AllocateRatio(int32_t m);
  // A song that is shown, not of the unused group and of no group already in
  // the list; none when no draw finds one.
  static std::optional<int16_t> GetMusicCode(const std::vector<RecordInfo>& list);
  static std::optional<LeaderCard> GetCard(const InventoryControl::CardPtr& cardItem,
                                           const std::vector<RecordInfo>& recordList);
  // A draw in [lo, hi); lo when the range is empty.
  static int32_t Draw(int32_t lo, int32_t hi);
};

}  // namespace gn
