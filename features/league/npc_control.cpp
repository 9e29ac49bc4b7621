/*
 * Fills the empty places of a ranking with generated players derived from its real rows. SetupNpc
 * leads: InitNpc draws the identities once and saves them in the user's prefs, then a walk over
 * the slots gives each empty one a score based on the row before it, records that split that
 * score, and a leader card matching the first record's song. The walk runs from the top when
 * promote is at least 1, with falling scores, and from the end otherwise, with rising ones. A
 * saved building flag keeps the same identities across calls until it is set again.
 */
#include "features/league/npc_control.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/locale_control.h"
#include "engine/core/random.h"
#include "features/account/player/user_control.h"
#include "features/card/card_control.h"
#include "features/card/card_item.h"
#include "features/select_music/catalogue/music_control.h"
#include "foundation/csharp_math.h"

namespace gn {
namespace {

const char* KindName(NpcControl::TYPE) { return "weekly"; }

std::string CreateKey(NpcControl::TYPE type) { return std::string("npc_create_") + KindName(type); }
// Index 0 gives "npc_code_weekly_0". These texts are saved keys, so changing them loses the
// identities already stored.
std::string CodeKey(NpcControl::TYPE type, int32_t index) {
  return std::string("npc_code_") + KindName(type) + "_" + std::to_string(index);
}

// A single-precision product truncated toward zero, held inside int32.
int32_t Truncated(float product) {
  // A double holds each float and both int32 limits exactly, so the comparisons are exact. Casting
  // a value outside the int32 range would be undefined, hence the limits come first.
  const double p = static_cast<double>(product);
  if (p <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (p >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(p);
}

// A row without a user counts as empty, just like a null slot.
bool HasPerson(const std::shared_ptr<Ranking>& row) { return row && row->User; }

// One music or group of the list already holds the entry.
bool IsContainsMusic(const std::vector<RecordInfo>& list, const MusicControl::Data& music) {
  for (const RecordInfo& record : list) {
    // Codes are compared before the lookup, so a repeat is caught even if the recorded song has no
    // data.
    if (record.MusicID == music.Code()) return true;
    if (const auto* other = MusicControl::GetData(record.MusicID); other && other->GroupCode() == music.GroupCode())
      return true;
  }
  return false;
}

}  // namespace

std::string NpcControlData::Nickname() const { return LocaleControl::GetString(model->nickname); }
const ProfileControl::Data* NpcControlData::Profile() const { return ProfileControl::Find(model->profileCode); }

// The upper bound is exclusive, as index draws such as Draw(0, n) require. An empty or reversed
// range gives lo without drawing.
int32_t NpcControl::Draw(int32_t lo, int32_t hi) { return hi > lo ? engine::Random::Range(lo, hi) : lo; }

void NpcControl::SetBuilding(TYPE type, bool isBuilding) {
  UserControl::Prefs::SetInt(CreateKey(type), isBuilding ? 1 : 0, false);
}
// The default of 1 makes a user with nothing saved count as still to be built.
bool NpcControl::GetBuilding(TYPE type) { return UserControl::Prefs::GetInt(CreateKey(type), 1) == 1; }
void NpcControl::SetNpc(TYPE type, int32_t index, int16_t value) {
  UserControl::Prefs::SetInt(CodeKey(type, index), value, false);
}
int16_t NpcControl::GetNpc(TYPE type, int32_t index) {
  return static_cast<int16_t>(UserControl::Prefs::GetInt(CodeKey(type, index), 0));
}

void NpcControl::InitNpc(int32_t maxCount, TYPE type) {
  // With an empty table the flag stays set, so a later call can still build once the table has
  // entries.
  if (!GetBuilding(type) || Count() == 0) return;
  std::vector<int16_t> chosen;
  chosen.reserve(static_cast<size_t>(std::max(maxCount, 0)));
  for (int32_t index = 0; index < maxCount; ++index) {
    // A table with too few codes below its count repeats an identity rather
    // than drawing for ever.
    std::optional<int16_t> pick;
    std::optional<int16_t> known;
    for (int32_t attempt = 0; attempt < kMaxDraws && !pick; ++attempt) {
      // The drawn number is used as a code, not as a list position; codes missing below the count
      // are skipped and drawn again.
      const auto k = static_cast<int16_t>(Draw(0, Count()));
      if (!Find(k)) continue;
      known = k;
      if (std::find(chosen.begin(), chosen.end(), k) == chosen.end()) pick = k;
    }
    // With three codes and a count of five, the last two places find no unused code and repeat the
    // last valid one drawn. If no draw hit a code at all, the first table entry is taken.
    if (!pick) pick = known ? *known : List().front().Code();
    chosen.push_back(*pick);
    SetNpc(type, index, *pick);
  }
  // Cleared after all codes are saved, so an interrupted build starts over.
  SetBuilding(type, false);
}

void NpcControl::SetupNpc(Slots& slots, int32_t maxCount, TYPE type, int16_t promote) {
  InitNpc(maxCount, type);
  const bool topAligned = promote >= 1;
  const int32_t n = static_cast<int32_t>(slots.size());
  const Ranking* lastRank = nullptr;
  InventoryControl::CardPtr tempCard;
  // Leaves lastRank at the real row furthest along the walk, where the fillers take over. The card
  // is the last one found and may come from another row, since a real row can lack one.
  for (int32_t k = 0; k < n; ++k) {
    const auto& row = slots[static_cast<size_t>(topAligned ? k : n - 1 - k)];
    if (!HasPerson(row)) continue;
    lastRank = row.get();
    if (auto card = row->CardItem()) tempCard = std::move(card);
  }

  int32_t count = 0;
  int32_t recordSlots = 0;
  if (lastRank && lastRank->RecordList()) {
    recordSlots = static_cast<int32_t>(lastRank->RecordList()->size());
    for (const RecordInfo& record : *lastRank->RecordList())
      if (record.MusicID != -1) ++count;
  }

  // Counts fillers, not slots, so the first filler on the walk gets saved identity 0 wherever it
  // stands.
  int32_t npcIndex = 0;
  for (int32_t k = 0; k < n; ++k) {
    auto& row = slots[static_cast<size_t>(topAligned ? k : n - 1 - k)];
    if (!row) row = std::make_shared<Ranking>();
    if (HasPerson(row)) continue;
    // With no real row to start from, a filler has nothing to derive from.
    const int32_t score = lastRank ? CalcScore(lastRank, promote) : 0;
    std::vector<RecordInfo> records = GetRecord(count, recordSlots, score);
    // Needs the finished records, because the card is chosen from the first record's song group.
    const std::optional<LeaderCard> card = GetCard(tempCard, records);
    auto user = std::make_shared<User>();
    user->objectID = -1;
    // If the saved code is no longer in the table, the place is still filled, without a nickname
    // or profile.
    if (const Data* identity = Find(GetNpc(type, npcIndex))) {
      user->nickname = identity->Nickname();
      if (const auto* profile = identity->Profile()) user->profileCode = profile->Code();
    }
    if (card) user->leaderCard = *card;
    user->specialUserCode = 0;
    row->UpdateUser(std::move(user));
    row->Record = records.empty() ? nullptr : std::make_shared<const RankingRecord>(std::move(records));
    row->Score = score;
    // The next filler builds on this score, so the scores keep moving one way. The song count and
    // card still come from the real rows.
    lastRank = row.get();
    ++npcIndex;
  }
}

// With a score of 1000, promotion draws from 950 to 999 and the other case from 1001 to 1049.
// Small scores still rise: 10 gives a lower bound of 11 and an upper one of 10, and Draw then
// returns 11.
int32_t NpcControl::CalcScore(const Ranking* ranking, int16_t promote) {
  const int32_t s = ranking ? ranking->Score : 0;
  if (promote >= 1) {
    const int32_t lo = std::max(Truncated(static_cast<float>(s) * 0.95f), 0);
    return Draw(lo, s);
  }
  const int32_t hi = std::max(Truncated(static_cast<float>(s) * 1.05f), 0);
  // Adding one to the largest int32 would overflow.
  const int32_t lo = s == std::numeric_limits<int32_t>::max() ? s : s + 1;
  return Draw(lo, hi);
}

std::vector<float> NpcControl::AllocateRatio(int32_t m) {
  m = std::clamp(m, 0, static_cast<int32_t>(RatioList.size()));
  float total = 0.0f;
  for (int32_t i = 0; i < m; ++i) total += RatioList[static_cast<size_t>(i)];
  std::vector<float> ratios;
  ratios.reserve(static_cast<size_t>(m));
  for (int32_t i = 0; i < m; ++i) {
    const float ratio = RatioList[static_cast<size_t>(i)] / total;
    // Rounding to two digits can move the sum off 1: three equal weights would give 0.33 each,
    // 0.99 together. GetRecord makes up what is missing.
    ratios.push_back(static_cast<float>(CSharp::Round(static_cast<double>(ratio), 2)));
  }
  return ratios;
}

std::vector<RecordInfo> NpcControl::GetRecord(int32_t count, int32_t maxCount, int32_t totalScore) {
  if (count < 1 || totalScore < 1) return {};
  // One song fewer to one more than the real row played, held between 1 and the slots: count 3
  // with five slots gives 2 to 4. The inner maximum keeps the clamp's bounds in order when there
  // are no slots, a case the next line returns on.
  const int32_t m = std::clamp(Draw(count - 1, count + 2), 1, std::max(maxCount, 1));
  if (m < 1 || maxCount < 1) return {};
  const std::vector<float> ratios = AllocateRatio(m);
  std::vector<RecordInfo> list;
  list.reserve(static_cast<size_t>(maxCount));
  int32_t sum = 0;
  bool musicLeft = true;
  for (int32_t i = 0; i < maxCount; ++i) {
    std::optional<int16_t> music;
    if (i < m && musicLeft) {
      music = GetMusicCode(list);
      musicLeft = music.has_value();  // no song fits: the filler's records end here
    }
    if (!music) {
      // Unused places are padded with -1, so the list has maxCount entries.
      list.emplace_back(int16_t{-1}, 0);
      continue;
    }
    const int32_t score = Truncated(ratios[static_cast<size_t>(i)] * static_cast<float>(totalScore));
    list.emplace_back(*music, score);
    sum += score;
  }
  // Truncation, rounding and songs that could not be found may leave points over; the first record
  // takes them. A total of 1000 at 0.33 three times gives 990, so the first rises from 330 to 340.
  if (sum < totalScore) list.front().Score += totalScore - sum;
  return list;
}

std::optional<int16_t> NpcControl::GetMusicCode(const std::vector<RecordInfo>& list) {
  const auto& songs = MusicControl::List();
  const int32_t n = static_cast<int32_t>(songs.size());
  if (n == 0) return std::nullopt;
  // Draws again on an unsuitable song, up to a fixed number of times, so a catalogue with nothing
  // left ends in no value rather than an endless loop.
  for (int32_t attempt = 0; attempt < kMaxDraws; ++attempt) {
    const int16_t code = songs[static_cast<size_t>(Draw(0, n))].Code();
    const auto* music = MusicControl::GetData(code);
    if (!music || music->IsHidden() || music->GroupCode() == NO_SETTING_GROUP) continue;
    if (IsContainsMusic(list, *music)) continue;
    return code;
  }
  return std::nullopt;
}

std::optional<LeaderCard> NpcControl::GetCard(const InventoryControl::CardPtr& cardItem,
                                              const std::vector<RecordInfo>& recordList) {
  if (recordList.empty() || recordList.front().MusicID == -1 || !cardItem) return std::nullopt;
  const auto* music = MusicControl::GetData(recordList.front().MusicID);
  if (!music) return std::nullopt;
  const auto cards = CardControl::FindToCardList(music->GroupCode());
  if (!cards || cards->empty()) return std::nullopt;
  const auto& card = (*cards)[static_cast<size_t>(Draw(0, static_cast<int32_t>(cards->size())))];
  // The upper bound is exclusive, hence the added one: a real R card of level 7 gives levels 1 to
  // 7.
  const int32_t level = cardItem->IsRCard() ? Draw(1, cardItem->Level() + 1) : Draw(1, InventoryControl::MaxCardLevel());
  LeaderCard leader;
  leader.cardID = card->Code();
  leader.grade = cardItem->Grade();
  leader.level = static_cast<int16_t>(level);
  return leader;
}

}  // namespace gn
