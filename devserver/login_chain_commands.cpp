// Rows of the calls the client makes after a login, each answered from the
// player's rows: a new player owns no cards, card-book entries, bought
// items, purchase-event counts or missions; the weekly league places every
// player in the lowest class for the current week; the nova league has no
// rank for a player who has not played it. Also the terms acceptance and the
// tutorial's step with its card pack.
#include <cstdint>

#include "devserver/card_module.h"
#include "devserver/command_rows.h"
#include "devserver/json_text.h"
#include "devserver/player_state.h"

namespace gn::devserver {

namespace {

constexpr int64_t kWeekMs = 7LL * 24 * 3600 * 1000;
constexpr int64_t kServerZoneMs = 9LL * 3600 * 1000;

CommandAnswer Answer(std::string json) {
  CommandAnswer answer;
  answer.resultJson = std::move(json);
  return answer;
}

// The user prefix alone; the answer is the empty list of what the player owns.
CommandAnswer EmptyList(const CommandCall& call) {
  call.ExpectCount(2);
  call.User();
  return Answer("[]");
}

CommandAnswer CardBookList(const CommandCall& call) {
  call.ExpectCount(3);
  call.User();
  if (!call.state.Find(call.Int(2))) throw CommandError(kCodeNotExistUser);
  return Answer("[]");
}

// The end of the league week: the next Monday 00:00 of the server's wall clock.
int64_t WeekEndMs(int64_t nowMs) {
  const int64_t wall = nowMs + kServerZoneMs;
  const int64_t days = wall / (kWeekMs / 7);
  const int64_t weekday = (days + 3) % 7;  // 1970-01-01 was a Thursday; 0 is Monday
  return (days - weekday) * (kWeekMs / 7) + kWeekMs - kServerZoneMs;
}

CommandAnswer LeagueRank(const CommandCall& call) {
  call.ExpectCount(2);
  PlayerRow row = call.User();
  JsonText j;
  auto& w = j.w();
  w.StartObject();
  j.Key("leagueClass");
  w.Int(0);
  j.Key("lastWeekAverage");
  w.StartArray();
  w.EndArray();
  j.Key("endAt");
  w.Int64(WeekEndMs(call.state.Now()));
  j.Key("ranking");
  w.StartArray();
  w.StartObject();
  j.Key("objectID");
  w.Int64(row.objectId);
  j.Key("nickname");
  j.String(row.nickname);
  w.EndObject();
  w.EndArray();
  w.EndObject();
  return Answer(j.Text());
}

CommandAnswer NovaRank(const CommandCall& call) {
  call.ExpectCount(2);
  call.User();
  return Answer(R"({"rank":-1,"rate":0,"totalScore":0})");
}

// [user, token, loginState]: no card-pack point entries.
CommandAnswer CardPackPoint(const CommandCall& call) {
  call.ExpectCount(3);
  call.User();
  call.Flag(2);
  return Answer("[]");
}

// [user, token, agreedAt]: the terms acceptance time in Unix seconds.
CommandAnswer StoreUserAgreedAt(const CommandCall& call) {
  call.ExpectCount(3);
  PlayerRow row = call.User();
  const int64_t agreedAt = call.Int(2);
  if (agreedAt <= 0) throw CommandError(kCodeExcept, "no acceptance time");
  call.state.SetAgreedAt(row.objectId, agreedAt);
  return CommandAnswer{};
}

// [user, token, step]: the tutorial's step; the step grants nothing here.
// The tutorial's step; the report of step 1 also grants the tutorial's card
// pack, once per player (a repeated report grants nothing).
CommandAnswer TutorialStepComplete(const CommandCall& call, CardModule& cards) {
  call.ExpectCount(3);
  PlayerRow row = call.User();
  const int64_t step = call.Int(2);
  if (step < 0 || step > 1) throw CommandError(kCodeExcept, "unknown tutorial step");
  call.state.SetTutorialStep(row.objectId, static_cast<int32_t>(step));
  if (step == 1)
    if (const auto grant = cards.GrantTutorialCardPack(row.objectId)) return Answer("[" + *grant + "]");
  return Answer("[]");
}

}  // namespace

void AddLoginChainCommands(CommandTable& table) {
  table.Add("CardBook", "getList", CardBookList);
  table.Add("LeagueWeekly", "getRank", LeagueRank);
  table.Add("NovaLeague", "getRank", NovaRank);
  table.Add("Store", "getPurchaseEvent", EmptyList);
  table.Add("Store", "getBuyCount", EmptyList);
  table.Add("Store", "getConsumableItemCount", EmptyList);
  table.Add("Store", "getStoreCardPackPoint", CardPackPoint);
  table.Add("Mission", "getEventMissionList", EmptyList);
  table.Add("Mission", "getMissionList", EmptyList);
  table.Add("KelmaCmd", "storeUserAgreedAt", StoreUserAgreedAt);
}

void AddTutorialCommands(CommandTable& table, CardModule& cards) {
  table.Add("Game", "tutorialStepComplete", [&cards](const CommandCall& call) { return TutorialStepComplete(call, cards); });
}

}  // namespace gn::devserver
