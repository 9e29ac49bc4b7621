// Rows of the "Game" class.
#include <ctime>

#include "devserver/command_rows.h"
#include "devserver/json_text.h"
#include "devserver/player_state.h"

namespace gn::devserver {

namespace {

// The year and month (YYYYMM) of the server's wall clock, nine hours ahead of UTC.
int32_t YearMonthNow(const CommandCall& call) {
  const std::time_t seconds = static_cast<std::time_t>(call.state.Now() / 1000 + 9 * 3600);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  return (parts.tm_year + 1900) * 100 + parts.tm_mon + 1;
}

CommandAnswer GetStageStatus(const CommandCall& call) {
  call.ExpectCount(2);
  PlayerRow row = call.User();
  JsonText j;
  auto& w = j.w();
  w.StartObject();
  j.Key("musicList");
  w.StartArray();
  for (const RecordRow& r : call.state.Records(row.objectId)) {
    w.StartObject();
    j.Key("musicID");
    w.Int(r.musicId);
    j.Key("highscore");
    w.Int(r.highscore);
    j.Key("updatedAt");
    w.Int64(r.updatedAt);
    w.EndObject();
  }
  w.EndArray();
  j.Key("challenge");
  w.Null();
  j.Key("yearMonth");
  w.Int(YearMonthNow(call));
  w.EndObject();
  CommandAnswer answer;
  answer.resultJson = j.Text();
  return answer;
}

// The stand-in keeps no challenge for its players (the stage status answers
// none), so giving up has nothing to clear: every checked player gets 1000.
CommandAnswer GiveUpChallenge(const CommandCall& call) {
  call.ExpectCount(2);
  call.User();
  return CommandAnswer{};
}

}  // namespace

void AddGameCommands(CommandTable& table) {
  table.Add("Game", "getStageStatus", GetStageStatus);
  table.Add("Game", "giveUpChallenge", GiveUpChallenge);
}

}  // namespace gn::devserver
