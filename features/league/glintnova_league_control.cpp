/*
 * Requests the ranking, the week's music and the stage reward, and keeps the latest answers in one
 * static state that the accessors read. An answer is turned into its data object when it arrives,
 * and the callback runs after the state is updated. Ranking and music note the time left in the
 * league at that moment, which later decides whether they have expired. A reward can be requested
 * only once a ranking is held.
 */
#include "features/league/glintnova_league_control.h"

#include <utility>

#include "app/shell/time_control.h"
#include "client/command/i_command.h"
#include "client/network_handler.h"
#include "client/response_code.h"
#include "features/account/player/user_control.h"
#include "features/league/league_control.h"
#include "foundation/debug_x.h"

namespace gn {
namespace {

// Send finds its command here by name, so a name passed to Send must have a row in this table.
constexpr CommandRow kNovaLeagueRows[] = {
    {"getRank", "NovaLeague", "getRank", false, kPrefixToken, AnswerPattern::Parse},
    {"getWeekPlayMusic", "NovaLeague", "getWeekPlayMusic", false, kPrefixToken, AnswerPattern::Parse},
    {"changeMusic", "NovaLeague", "changeMusic", false, kPrefixToken, AnswerPattern::Parse},
    {"getVintreStageReword", "NovaLeague", "getVintreStageReword", false, kPrefixToken, AnswerPattern::Parse},
};

// The opened flag is separate from the data: after Open it is true while the ranking and the music
// are still absent.
struct NovaState {
  bool opened = false;
  std::optional<GlintnovaLeagueControl::RankData> rank;
  std::optional<GlintnovaLeagueControl::MusicData> music;
  std::shared_ptr<const GlintnovaLeagueControl::RewardData> reward;
};
NovaState& S() {
  static NovaState state;
  return state;
}

// Never negative: once the league has ended, the time left is zero.
TimeSpan Remaining() {
  const DateTime now = TimeControl::CurrentTime();
  const DateTime end = LeagueControl::EndTime();
  return now < end ? end - now : TimeSpan::Zero;
}

// Rank and score are copied into the row and narrowed to 32 bits; the row is also built from the
// shared info itself.
std::shared_ptr<Ranking> RowOf(const std::shared_ptr<const GlintnovaLeagueRank::RankInfo>& info) {
  auto row = std::make_shared<Ranking>(info);
  row->Rank = static_cast<int32_t>(info->rank);
  row->Score = static_cast<int32_t>(info->totalScore);
  return row;
}

template <class T, class F>
void Send(const char* row, F&& onAnswer) {
  ICommand::Send(FindRow(kNovaLeagueRows, row),
                 CommandAnswer::ParseTo<T>(std::forward<F>(onAnswer), CommandAnswer::Kind::Object, false),
                 ICommand::WithUser());
}

// For the failure paths only. A request that succeeded but brought no usable answer has no error
// code of its own, so it reports EXCEPT.
int32_t CodeOf(const Client::Handle& handle) {
  return handle->isSucceed() ? ResponseCode::EXCEPT : handle->code();
}

}  // namespace

// Data expires at the end of the league and also when the count of whole days left changes.
// Fetched with 2 days 5 hours left, it is still good at 2 days 1 hour, but expired at 1 day 23
// hours.
bool GlintnovaLeagueControl::IsExpiredAt(TimeSpan remainingThen, DateTime now, DateTime end) {
  if (now >= end) return true;
  return (end - now).Days() != remainingThen.Days();
}

// The answer is moved into the model first, and everything after reads it from there. The time
// left is noted now, for IsExpired to compare with later.
GlintnovaLeagueControl::RankData::RankData(GlintnovaLeagueRank answer) : model(std::move(answer)) {
  RemainingTime = Remaining();
  Rank = model.rank;
  Rate = model.rate;
  TotalScore = model.totalScore;
  const int64_t me = UserControl::ObjectID();
  // An empty ranking gets one row made from the player's own data, with rank -1, so there is a row
  // to show and SlotMe points at it.
  if (model.rankList.empty()) {
    auto own = std::make_shared<GlintnovaLeagueRank::RankInfo>();
    own->rank = -1;
    own->profileCode = UserControl::ProfileCode();
    own->objectID = me;
    own->nickname = UserControl::Nickname();
    model.rankList.push_back(std::move(own));
    SlotMe = 0;
  } else {
    for (size_t i = 0; i < model.rankList.size(); ++i)
      if (model.rankList[i] && model.rankList[i]->objectID == me) {
        SlotMe = static_cast<int32_t>(i);
        break;
      }
    // A negative SlotMe is a valid state: the shown rows then get the player's row added at the
    // end.
    if (SlotMe < 0) Ext::DebugX::LogWarning("GlintnovaLeagueControl: the ranking holds no row of the player");
  }
  // A null entry still gets a blank row, so that an index, SlotMe included, means the same place
  // in both lists.
  for (const auto& info : model.rankList) RankingList.push_back(info ? RowOf(info) : std::make_shared<Ranking>());
}

// Null for an index out of range, a negative SlotMe included, and also for an entry that is itself
// null.
std::shared_ptr<const GlintnovaLeagueRank::RankInfo> GlintnovaLeagueControl::RankData::GetRankInfo(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(model.rankList.size())) return nullptr;
  return model.rankList[static_cast<size_t>(index)];
}

std::shared_ptr<const Ranking> GlintnovaLeagueControl::RankData::GetRanking(int32_t index) const {
  // The own row is taken from GetMyRanking and not from the list, because only there does it get
  // the current leader card.
  if (index == SlotMe) return GetMyRanking();
  if (index < 0 || index >= static_cast<int32_t>(RankingList.size())) return nullptr;
  return RankingList[static_cast<size_t>(index)];
}

// Builds a new row on each call, so a leader card changed in the weekly league shows without
// fetching this ranking again.
std::shared_ptr<const Ranking> GlintnovaLeagueControl::RankData::GetMyRanking() const {
  // A copy of the own row: the other rows are never changed. Without a row
  // of the player it is made from the player's data with the answer's rank.
  auto own = std::make_shared<GlintnovaLeagueRank::RankInfo>();
  if (auto found = GetRankInfo(SlotMe)) {
    *own = *found;
  } else {
    if (!UserControl::IsOpened()) return nullptr;
    own->rank = model.rank;
    own->totalScore = model.totalScore;
    own->objectID = UserControl::ObjectID();
    own->nickname = UserControl::Nickname();
    own->profileCode = UserControl::ProfileCode();
  }
  // The card of the weekly league replaces the one in the answer. Without a weekly row or a card,
  // the answer's own card stays.
  if (const auto weekly = LeagueControl::MyRanking())
    if (const auto card = weekly->CardItem()) {
      own->leaderCard.cardID = card->CardID();
      own->leaderCard.grade = card->Grade();
      own->leaderCard.level = static_cast<int16_t>(card->Level());
    }
  return RowOf(own);
}

// With 50 rows and the player not among them this is 51, and index 50 is the player's row; with
// the player among them it stays 50.
int32_t GlintnovaLeagueControl::RankData::ShownCount() const {
  return static_cast<int32_t>(RankingList.size()) + (SlotMe < 0 ? 1 : 0);
}

bool GlintnovaLeagueControl::RankData::IsMeShownAt(int32_t index) const {
  return SlotMe >= 0 ? index == SlotMe : index == static_cast<int32_t>(RankingList.size());
}

// Callers that walk from 0 to ShownCount should use this and not GetRanking, which returns null
// for the added row.
std::shared_ptr<const Ranking> GlintnovaLeagueControl::RankData::ShownRow(int32_t index) const {
  return IsMeShownAt(index) ? GetMyRanking() : GetRanking(index);
}

bool GlintnovaLeagueControl::RankData::IsExpired() const {
  return IsExpiredAt(RemainingTime, TimeControl::CurrentTime(), LeagueControl::EndTime());
}

GlintnovaLeagueControl::MusicData::MusicData(GlintnovaLeagueMusic answer) : model(std::move(answer)) {
  RemainingTime = Remaining();
  // One entry for each entry of musicList, in the same order, so that one index serves both lists.
  for (const auto& info : model.musicList) MusicDataArray.push_back(MusicControl::GetData(static_cast<int16_t>(info.music)));
}

const GlintnovaLeagueMusic::MusicInfo* GlintnovaLeagueControl::MusicData::TodayMusicInfo() const {
  // Days count from 1: day 3 is index 2. A day of 0 or one past the list gives null.
  const int32_t i = model.curday - 1;
  return i >= 0 && i < static_cast<int32_t>(model.musicList.size()) ? &model.musicList[static_cast<size_t>(i)] : nullptr;
}

const MusicControl::Data* GlintnovaLeagueControl::MusicData::TodayMusicData() const {
  const int32_t i = model.curday - 1;
  return i >= 0 && i < static_cast<int32_t>(MusicDataArray.size()) ? MusicDataArray[static_cast<size_t>(i)] : nullptr;
}

int32_t GlintnovaLeagueControl::MusicData::PlayCount() const {
  const auto* today = TodayMusicInfo();
  return today ? today->count : 0;
}

// Replaces one day's entry and its looked-up music together, so the two lists keep matching. A day
// outside the list is ignored.
void GlintnovaLeagueControl::MusicData::ChangeMusic(const GlintnovaChangeMusic& changed) {
  if (changed.day < 1 || changed.day > static_cast<int32_t>(model.musicList.size())) return;
  auto& entry = model.musicList[static_cast<size_t>(changed.day - 1)];
  entry.music = changed.music;
  entry.score = changed.score;
  entry.count = changed.count;
  entry.changeCount = changed.changeCount;
  MusicDataArray[static_cast<size_t>(changed.day - 1)] = MusicControl::GetData(static_cast<int16_t>(changed.music));
}

bool GlintnovaLeagueControl::MusicData::IsExpired() const {
  return IsExpiredAt(RemainingTime, TimeControl::CurrentTime(), LeagueControl::EndTime());
}

GlintnovaLeagueControl::RewardData::RewardData(GlintnovaLeagueReward answer) : model(std::move(answer)) {
  // An answer without a reward leaves the list as it was constructed.
  if (model.reward) RewardList = *model.reward;
}

void GlintnovaLeagueControl::GetRank(std::function<void(int32_t)> callback) {
  Send<GlintnovaLeagueRank>("getRank", [callback](const Client::Handle& handle,
                                                  const std::optional<GlintnovaLeagueRank>& answer) {
    // On failure the earlier ranking stays in place and the callback gets only the code.
    if (!handle->isSucceed() || !answer) {
      if (callback) callback(CodeOf(handle));
      return;
    }
    // The new object replaces the old one in place, so a reference taken from Rank before must not
    // be used afterwards.
    S().rank.emplace(*answer);
    S().opened = true;
    if (callback) callback(ResponseCode::OK);
  });
}

void GlintnovaLeagueControl::GetMusic(std::function<void(int32_t)> callback) {
  // Unlike the ranking, the old music is dropped before sending: Music returns null until the
  // answer arrives, and stays null if the request fails.
  S().music.reset();
  Send<GlintnovaLeagueMusic>("getWeekPlayMusic", [callback](const Client::Handle& handle,
                                                            const std::optional<GlintnovaLeagueMusic>& answer) {
    if (!handle->isSucceed() || !answer) {
      if (callback) callback(CodeOf(handle));
      return;
    }
    S().music.emplace(*answer);
    S().opened = true;
    if (callback) callback(ResponseCode::OK);
  });
}

void GlintnovaLeagueControl::ChangeMusic(std::function<void(int32_t, std::optional<GlintnovaChangeMusic>)> callback) {
  Send<GlintnovaChangeMusic>("changeMusic", [callback](const Client::Handle& handle,
                                                       const std::optional<GlintnovaChangeMusic>& answer) {
    if (!handle->isSucceed() || !answer) {
      if (callback) callback(CodeOf(handle), std::nullopt);
      return;
    }
    // The change goes into the held music before the callback runs, so a screen that redraws there
    // reads the new entry.
    ChangeMusic(*answer);
    if (callback) callback(ResponseCode::OK, answer);
  });
}

void GlintnovaLeagueControl::ChangeMusic(const GlintnovaChangeMusic& changed) {
  // The music may have been dropped by GetMusic or Close while the request was under way; the
  // change is then not kept, though the callback still gets it.
  if (S().music) S().music->ChangeMusic(changed);
}

void GlintnovaLeagueControl::GetReward(std::function<void(int32_t, std::shared_ptr<const RewardData>)> callback) {
  // Without a ranking nothing is sent, and the callback runs at once, before this call returns.
  if (!S().rank) {
    if (callback) callback(ResponseCode::EXCEPT, nullptr);
    return;
  }
  Send<GlintnovaLeagueReward>("getVintreStageReword", [callback](const Client::Handle& handle,
                                                                 const std::optional<GlintnovaLeagueReward>& answer) {
    if (!handle->isSucceed() || !answer) {
      if (callback) callback(CodeOf(handle), nullptr);
      return;
    }
    if (S().rank) S().rank->SetIsReceivedReward(false);
    S().reward = std::make_shared<const RewardData>(*answer);
    // The result is shared, so a caller may keep it after a later answer has replaced the stored
    // one.
    if (callback) callback(ResponseCode::OK, S().reward);
  });
}

const GlintnovaLeagueControl::RankData& GlintnovaLeagueControl::Rank() {
  // Callers get a default-constructed ranking instead of null, so they need no check before
  // reading it.
  static const RankData kNone;
  return S().rank ? *S().rank : kNone;
}
const GlintnovaLeagueControl::MusicData* GlintnovaLeagueControl::Music() { return S().music ? &*S().music : nullptr; }
std::shared_ptr<const GlintnovaLeagueControl::RewardData> GlintnovaLeagueControl::Reward() { return S().reward; }
// No ranking counts as expired, so this one test tells a caller whether to fetch.
bool GlintnovaLeagueControl::IsExpired() { return !S().rank || S().rank->IsExpired(); }
bool GlintnovaLeagueControl::IsReceivedReward() { return S().rank && S().rank->IsReceivedReward(); }
bool GlintnovaLeagueControl::IsOpened() { return S().opened; }
// Starts from a closed state: a ranking and music held before are dropped, and the next ones come
// from GetRank and GetMusic.
void GlintnovaLeagueControl::Open() {
  Close();
  S().opened = true;
}
void GlintnovaLeagueControl::Close() {
  S().opened = false;
  S().rank.reset();
  S().music.reset();
}

}  // namespace gn
