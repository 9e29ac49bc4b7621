/*
 * Keeps one loaded league week in a single shared state object and turns the server's rows into a
 * fixed-size list of ranking slots. A successful rank fetch runs Open, which clears the old list,
 * stores the class data, converts and lays out the rows, and ties the player's own slot to the
 * account before listeners are told. The finished week takes the same layout path but comes back
 * as its own Reward object, leaving the loaded rows alone. The getters read the shared state
 * directly, so their answers change with the next Open, and gift givers are looked up in the
 * loaded rows.
 */
#include "features/league/league_control.h"

#include <algorithm>

#include "app/shell/time_control.h"
#include "client/command/platform.h"
#include "client/network_handler.h"
#include "client/response_code.h"
#include "features/account/player/user_control.h"
#include "features/card/card_control.h"
#include "features/league/npc_control.h"
#include "foundation/broadcast_keys.h"
#include "foundation/debug_x.h"
#include "foundation/time_extension.h"
#include "services/tracking/tracking_business_control.h"
#include "services/tracking/tracking_control.h"
#include "app/ui/view_control.h"

namespace gn {
namespace {

// Close resets just opened and rankingList. The other fields keep their last values, so the class,
// the end time and the own ranking stay readable after the week is closed.
struct LeagueState {
  bool opened = false;
  // Borrowed, never freed here. It is null when the class has no row, so the getters that read
  // through it check it first.
  const LeagueWeeklyInfoControl::Data* infoData = nullptr;
  LeagueWeeklyClass leagueClass{};
  std::vector<int32_t> lastLeagueAverage;
  DateTime endTime = DateTime::MinValue;
  int64_t endAtMs = 0;
  LeagueControl::Slots rankingList;
  // Shares ownership with its slot, so the row survives the clearing of rankingList.
  std::shared_ptr<const Ranking> myRanking;
};
LeagueState& S() {
  static LeagueState state;
  return state;
}

// A copy of the player's own account fields.
std::shared_ptr<const User> Account() {
  // The copy is a snapshot of the User part: later account changes do not reach a row that was
  // given it. Without a player the result is null, and Open then leaves the row with the server's
  // data.
  const auto& me = UserControl::Me();
  if (!me) return nullptr;
  return std::make_shared<User>(static_cast<const User&>(*me));
}

}  // namespace

// The score is summed from the records, so Record has to be set before Score. The source is
// dereferenced and must not be null.
std::shared_ptr<Ranking> LeagueControl::MakeWeeklyRanking(std::shared_ptr<const LeagueWeeklyInfo::Ranking> source) {
  auto row = std::make_shared<Ranking>(source);
  row->Record = std::make_shared<const RankingRecord>(source);
  row->Score = row->Record->TotalScore();
  row->UpdatedAt = std::make_shared<const RankingTime>(source);
  row->IsArena = source->isArenaMember;
  return row;
}

// These rows arrive with a ready total, so the score is copied and no Record is built.
std::shared_ptr<Ranking> LeagueControl::MakeRewardRanking(std::shared_ptr<const LeagueWeeklyReward::Ranking> source) {
  auto row = std::make_shared<Ranking>(source);
  row->UpdatedAt = std::make_shared<const RankingTime>(source);
  row->Score = source->totalScore;
  return row;
}

// Writes into the rows it is given: each kept row gets its slot index as Rank. The direction comes
// from Promote(), which reads the shared state, so Open must store infoData before calling this.
LeagueControl::Slots LeagueControl::LayOut(std::vector<std::shared_ptr<Ranking>> rows) {
  // The sort dereferences both sides, so nulls have to go first; they then do not count toward the
  // limit either.
  std::erase(rows, nullptr);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& l, const auto& r) { return Ranking::Compare(*l, *r) < 0; });
  // A negative MaxCount would turn into a huge size in the cast to size_t; clamped to 0 it gives
  // an empty list.
  const int32_t maxCount = std::max(MaxCount, 0);
  if (static_cast<int32_t>(rows.size()) > maxCount) {
    Ext::DebugX::LogWarning("LeagueControl: " + std::to_string(rows.size()) + " rows for " + std::to_string(maxCount) +
                       " slots; the best are kept");
    // The rows are already sorted best first, so cutting the tail drops the lowest: 25 rows for 20
    // slots lose the last 5.
    rows.resize(static_cast<size_t>(maxCount));
  }
  const int16_t promote = Promote();
  const int32_t n = static_cast<int32_t>(rows.size());
  Slots slots(static_cast<size_t>(maxCount));
  for (int32_t i = 0; i < n; ++i) {
    // With 7 rows and 20 slots, a promoting class fills slots 0 to 6; otherwise the first index is
    // 20 - 7 + 0 = 13 and the last is 19. The cut above keeps n within maxCount, so the index
    // cannot go negative.
    const int32_t slot = promote >= 1 ? i : maxCount - n + i;
    rows[static_cast<size_t>(i)]->Rank = slot;
    slots[static_cast<size_t>(slot)] = std::move(rows[static_cast<size_t>(i)]);
  }
  // Gives each empty slot a row with its Rank, so SetupNpc receives a list without null entries.
  for (int32_t i = 0; i < maxCount; ++i) {
    auto& slot = slots[static_cast<size_t>(i)];
    if (slot) continue;
    slot = std::make_shared<Ranking>();
    slot->Rank = i;
  }
  NpcControl::SetupNpc(slots, maxCount, NpcControl::TYPE::Weekly, promote);
  return slots;
}

void LeagueControl::Open(const LeagueWeeklyInfo& info) {
  Close();
  LeagueState& s = S();
  s.opened = true;
  const int32_t leagueClass = static_cast<int32_t>(info.leagueClass);
  s.infoData = LeagueWeeklyInfoControl::Find(static_cast<int16_t>(leagueClass));
  if (!s.infoData) Ext::DebugX::LogWarning("LeagueControl: no class row for the class " + std::to_string(leagueClass));
  s.leagueClass = info.leagueClass;
  s.lastLeagueAverage = info.lastWeekAverage;
  s.endAtMs = info.endAt;
  s.endTime = TimeExtension::MsToDateTime(info.endAt);

  std::vector<std::shared_ptr<Ranking>> rows;
  rows.reserve(info.ranking.size());
  // Stays empty unless the week holds the player's row, so an own row whose card id is 0 still
  // counts as found.
  std::optional<LeaderCard> myCard;
  for (const auto& source : info.ranking) {
    if (!source) continue;
    // This check and the next one only log; the row is still converted and laid out.
    if (source->score1 < 0 || source->score2 < 0 || source->score3 < 0 || source->score4 < 0 || source->score5 < 0)
      Ext::DebugX::LogWarning("LeagueControl: a negative score in the row of " + std::to_string(source->objectID));
    if (source->leaderCard.cardID != 0 && !CardControl::FindShared(source->leaderCard.cardID))
      Ext::DebugX::LogWarning("LeagueControl: the row of " + std::to_string(source->objectID) +
                         " names an unknown leader card " + std::to_string(source->leaderCard.cardID));
    auto row = MakeWeeklyRanking(source);
    if (row->IsMe()) myCard = source->leaderCard;
    rows.push_back(std::move(row));
  }
  s.rankingList = LayOut(std::move(rows));
  // The own row is taken from the laid-out slots, so myRanking is the same object as the list
  // entry and carries its final Rank. When no slot is the player's, myRanking keeps its earlier
  // value.
  for (const auto& slot : s.rankingList) {
    if (!slot->IsMe() || !myCard) continue;
    s.myRanking = slot;
    // The account takes the week's leader card, so every screen that draws
    // the player from the account shows it; the own row is then drawn from
    // the account (its current nickname and picture with that card).
    UserControl::SetLeaderCard(*myCard);
    if (auto account = Account()) slot->UpdateUser(std::move(account));
  }
}

void LeagueControl::Close() {
  LeagueState& s = S();
  s.opened = false;
  s.rankingList.clear();
}

bool LeagueControl::IsOpened() { return S().opened; }

void LeagueControl::GetRank(std::function<void(int32_t)> callback) {
  LeagueWeekly::getRank([callback](const LeagueWeekly::Handle& handle, const std::optional<LeagueWeeklyInfo>& info) {
    // A successful answer without data has no error code of its own, so it is reported as EXCEPT.
    if (!handle->isSucceed() || !info) {
      if (callback) callback(handle->isSucceed() ? ResponseCode::EXCEPT : handle->code());
      return;
    }
    // The week is loaded before the keys are announced, so a listener that reads this class sees
    // the new week.
    Open(*info);
    StringArrayTunnel::Notify(BroadcastKey::kAccountUserLeague, nullptr);
    StringArrayTunnel::Notify(BroadcastKey::kAccountUserEmblem, nullptr);
    if (callback) callback(ResponseCode::OK);
  });
}

// The model is dereferenced throughout and must not be null.
LeagueControl::Reward::Reward(std::shared_ptr<const LeagueWeeklyReward> reward) : model(std::move(reward)) {
  // The grants to deliver are the answer's non-null ones.
  ProvideList.reserve(model->reward.size());
  for (const auto& grant : model->reward)
    if (grant) ProvideList.push_back(*grant);
  if (ProvideList.size() != model->reward.size())
    Ext::DebugX::LogWarning("LeagueControl: the week's result holds " +
                            std::to_string(model->reward.size() - ProvideList.size()) + " null grants, skipped");
  if (model->ranking.empty()) Ext::DebugX::LogWarning("LeagueControl: the week's result names no ranking rows");
  std::vector<std::shared_ptr<Ranking>> rows;
  rows.reserve(model->ranking.size());
  for (const auto& source : model->ranking)
    if (source) rows.push_back(MakeRewardRanking(source));
  RankingList = LayOut(std::move(rows));
  for (const auto& slot : RankingList)
    if (slot->IsMe()) MyRanking = slot;
}

void LeagueControl::GetWeeklyReward(std::function<void(int32_t, std::shared_ptr<const Reward>)> callback) {
  LeagueWeekly::getWeeklyReward(
      [callback](const LeagueWeekly::Handle& handle, const std::optional<LeagueWeeklyReward>& result) {
        if (!handle->isSucceed() || !result) {
          if (callback) callback(handle->isSucceed() ? ResponseCode::EXCEPT : handle->code(), nullptr);
          return;
        }
        // The answer is only a reference inside this callback, so it is copied for the Reward to
        // own. Tracking then sends the Reward's grant list, which has the nulls removed.
        auto reward = std::make_shared<const Reward>(std::make_shared<const LeagueWeeklyReward>(*result));
        NpcControl::SetBuilding(NpcControl::TYPE::Weekly, true);
        TrackingBusinessControl::SendProvideList(reward->ProvideList, "normal", "rewardLeague");
        TrackingBusinessControl::SendLeagueResult(result->leagueClass, result->updateClass);
        if (callback) callback(ResponseCode::OK, std::move(reward));
      });
}

void LeagueControl::TakeLeagueGiftAll(std::function<void(int32_t, std::vector<LeagueTakeHeadphone>)> callback) {
  LeagueWeekly::takeLeagueGiftAll(
      [callback](const LeagueWeekly::Handle& handle,
                 const std::optional<std::vector<std::shared_ptr<GiveSendHeadphone>>>& list) {
        std::vector<LeagueTakeHeadphone> gifts;
        if (!handle->isSucceed()) {
          if (callback) callback(handle->code(), std::move(gifts));
          return;
        }
        // Nothing to take is still a success; returning here leaves the account and tracking
        // untouched.
        if (!list || list->empty()) {
          if (callback) callback(ResponseCode::OK, std::move(gifts));
          return;
        }
        for (const auto& gift : *list) {
          if (!gift) continue;
          LeagueTakeHeadphone shown;
          if (const auto row = GetRanking(gift->senderID)) {
            shown.Nickname = row->Name();
            shown.ProfilePath = ViewControl::ToProfilePath(row->ProfileCode());
            shown.Quantity = gift->quantity;
          } else {
            Ext::DebugX::LogWarning("LeagueControl: a gift from " + std::to_string(gift->senderID) +
                                    ", who is not in the week");
          }
          gifts.push_back(std::move(shown));
        }
        // Counts the whole list, not the shown gifts: three entries with one null add 3 headphones
        // and show 2.
        const int32_t count = static_cast<int32_t>(list->size());
        UserControl::SetFreeHeadphone(UserControl::FreeHeadphone() + count);
        TrackingControl::TrackEvent("01_economy", "07_earnHeadphone", "normal", {}, "quantity", count,
                                    "FREE_leagueFallAstern", count);
        if (callback) callback(ResponseCode::OK, std::move(gifts));
      });
}

// The comparison is inclusive: the week is already over at its exact end time.
bool LeagueControl::IsReward(DateTime now) { return now >= S().endTime; }

std::shared_ptr<const Ranking> LeagueControl::Find(int32_t rank) {
  const LeagueState& s = S();
  if (!s.opened || rank < 0 || rank >= static_cast<int32_t>(s.rankingList.size())) return nullptr;
  return s.rankingList[static_cast<size_t>(rank)];
}

std::shared_ptr<const Ranking> LeagueControl::GetRanking(int64_t objectID) {
  const LeagueState& s = S();
  if (!s.opened || objectID == -1) return nullptr;
  for (const auto& slot : s.rankingList)
    if (slot->User && slot->User->ObjectID() == objectID) return slot;
  return nullptr;
}

// The class value is the index into the list; any value outside it gives 0, as does any class
// before a week is loaded.
int32_t LeagueControl::GetLastLeagueAverage(int32_t leagueClass) {
  const auto& list = S().lastLeagueAverage;
  return leagueClass >= 0 && leagueClass < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(leagueClass)]
                                                                             : 0;
}

LeagueWeeklyClass LeagueControl::LeagueClass() { return S().leagueClass; }
// Replaces just the stored class; infoData and the values read through it stay with the last Open.
void LeagueControl::SetLeagueClass(LeagueWeeklyClass value) { S().leagueClass = value; }
const LeagueWeeklyInfoControl::Data* LeagueControl::infoData() { return S().infoData; }
const std::vector<int32_t>& LeagueControl::LastLeagueAverage() { return S().lastLeagueAverage; }
DateTime LeagueControl::EndTime() { return S().endTime; }
int64_t LeagueControl::EndTimeMs() { return S().endAtMs; }

int16_t LeagueControl::Promote() {
  // A forced 5 makes even a class whose own value is 0 fill from slot 0. A forced value below 1
  // leaves the choice to the class row.
  if (ForcedPromote >= 1) return ForcedPromote;
  return S().infoData ? S().infoData->Promote() : int16_t{0};
}
int16_t LeagueControl::Degrade() { return S().infoData ? S().infoData->Degrade() : int16_t{0}; }
std::string LeagueControl::ClassName() { return S().infoData ? S().infoData->ClassName() : std::string(); }
engine::Color32 LeagueControl::ClassColor() {
  return S().infoData ? S().infoData->ClassColor() : engine::Color32(0, 0, 0, 0);
}
std::string LeagueControl::TipImageUrl() { return S().infoData ? S().infoData->TipImageUrl() : std::string(); }
const LeagueControl::Slots& LeagueControl::RankingList() { return S().rankingList; }
std::shared_ptr<const Ranking> LeagueControl::MyRanking() { return S().myRanking; }

}  // namespace gn
