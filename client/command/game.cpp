/*
 * Sends the server commands around a play and turns their answers into callback arguments and
 * client state. Each command method finds its row by name, packs its arguments behind the user
 * fields and gives Send a callback that handles the answer. The start answers store the play's id
 * in the client, and the completions send whichever id is held when they are built, so a start
 * must be answered before its completion is sent. Callbacks that decode an answer begin with empty
 * results and fill them only after a successful read, so a failed answer reaches the caller as
 * empty optionals and zeros.
 */
#include "client/command/game.h"

#include "client/command/account_tables.h"
#include "client/network_handler.h"
#include "features/lobby/notice/server_notice_control.h"
#include "features/mission/event/collect_event_control.h"
#include "play/session/game_control.h"

namespace gn {

namespace {

using P = AnswerPattern;
using Handle = Client::Handle;
using CommandAnswer::Kind;

// The first column is the key that Row looks up, and the next two name the service and method on
// the server. The keys must differ even where methods do not: Game and Arena both have a
// stageStart, told apart here by stageStart and arenaLeagueStart.
constexpr CommandRow kRows[] = {
    {"stageStart", "Game", "stageStart", false, kPrefixToken, P::Client},
    {"rehearsalStageStart", "Game", "rehearsalStageStart", false, kPrefixToken, P::Client},
    {"glintnovaLeagueStart", "NovaLeague", "vintreStageStart", false, kPrefixToken, P::Client},
    {"arenaLeagueStart", "Arena", "stageStart", false, kPrefixToken, P::Client},
    {"stageComplete", "Game", "stageComplete", true, kPrefixToken, P::Parse},
    {"rehearsalStageComplete", "Game", "rehearsalStageComplete", true, kPrefixToken, P::Parse},
    {"arenaStageComplete", "Arena", "stageComplete", true, kPrefixToken, P::Parse},
    {"glintnovaLeagueComplete", "NovaLeague", "vintreStageComplete", true, kPrefixToken, P::Parse},
    {"tutorialStepComplete", "Game", "tutorialStepComplete", false, kPrefixToken, P::Parse},
    {"getStageStatus", "Game", "getStageStatus", false, kPrefixToken, P::Refill},
    {"giveUpChallenge", "Game", "giveUpChallenge", false, kPrefixToken, P::Pass},
    {"provideRewardAgain", "Game", "provideRewardAgain", false, kPrefixToken, P::Parse},
    {"getFavorites", "Game", "getFavorites", true, kPrefixToken, P::Parse},
    {"setFavorites", "Game", "setFavorites", true, kPrefixToken, P::Pass},
    {"getMyRecords", "Game", "getMyRecords", false, kPrefixToken, P::Parse},
    {"getMyWorldRecords", "Game", "getMyWorldRecords", false, kPrefixToken, P::Parse},
};

// The name must equal a first column exactly. It is a plain string, so the compiler does not catch
// a misspelt one.
const CommandRow& Row(std::string_view name) { return FindRow(kRows, name); }

// Reads the version when the command is built and narrows it to 16 bits, so 40000 goes out as
// 40000 - 65536 = -25536.
ParamValue NoticeVersion16() { return ICommand::I16(ServerNoticeControl::ServerNoticeVersion()); }

// The start answer of the standard, rehearsal and arena starts.
Client::Callback StartAnswer(Game::StartCallback callback) {
  // The answer comes after the start method has returned, so the lambda must own the callback
  // rather than refer to it.
  return [callback = std::move(callback)](const Handle& h) {
    Game::Notices notices;
    int32_t version = 0;
    int32_t yearMonth = 0;
    rapidjson::Document doc;
    if (CommandAnswer::ResultDocument(h, doc, Kind::Object, true)) {
      Game::StageStartResponse start;
      StageStart stage;
      // The same result object is read into two types: start takes musicID and yearMonth, stage
      // takes version and simpleNotice. Both reads must succeed before anything is stored, so a
      // bad half leaves the client's play id and star notes as they were.
      if (CommandAnswer::ReadValue(h, doc, start, "result") && CommandAnswer::ReadValue(h, doc, stage, "result")) {
        // The id arrives as 64 bits but completions send 32, so only the low half is kept:
        // 6442450945 (0x180000001) becomes -2147483647.
        Client::SetSessionID(CSharp::WrapCast<int32_t>(start.musicID));
        // These modes have no star notes. Without the reset, the count from an earlier nova league
        // start would remain.
        Client::SetStarNoteCount(0);
        notices = std::move(stage.simpleNotice);
        version = stage.version;
        yearMonth = start.yearMonth;
      }
    }
    // Runs after the client state is set, so the callback can already read the new play id. The
    // check is needed because calling an empty std::function throws.
    if (callback) callback(h, notices, version, yearMonth);
  };
}

// Builds the values that all four completions have in common, then appends the mode's own values
// from rest. The order is the order on the wire. Score keeps 32 bits, while the judgement counts
// and combo are cut to 16, so a combo of 40000 is sent as -25536.
ParamArray ResultFields(int32_t score, int32_t miss, int32_t good, int32_t perfect, int32_t sPerfect, int32_t combo,
                        int64_t leaderCardObjectID, ParamArray rest) {
  // The play id is read here, at sending time. The card id is passed as a plain int64_t, so a
  // value such as 9000000000 is kept whole.
  ParamArray values{ICommand::I32(Client::sessionID()), ICommand::I32(score), ICommand::I16(miss),
                    ICommand::I16(good),   ICommand::I16(perfect),  ICommand::I16(sPerfect),
                    ICommand::I16(combo),  leaderCardObjectID};
  for (ParamValue& v : rest) values.push_back(std::move(v));
  return values;
}

}  // namespace

std::span<const CommandRow> Game::Table() { return kRows; }

Client::Callback Game::resultPlayComplete(StageCompleteDelegate callback) {
  return [callback = std::move(callback)](const Handle& h) {
    std::optional<Challenge> challenge;
    int64_t transactionID = 0;
    Grants grants;
    int32_t count = 0;
    // The mode is tested when the answer arrives, not when the command is sent, so changing the
    // mode in between changes the expected shape. In the nova league the challenge stays empty,
    // the transaction id stays 0 and the tickets are not touched.
    if (GameControl::IsGlintnovaLeague()) {
      grants = CommandAnswer::Read<std::vector<RecentProvide>>(h, Kind::Array, true);
    } else if (auto answer = CommandAnswer::Read<StageCompleteResponse>(h, Kind::Object, true)) {
      std::vector<RecentProvide> list;
      rapidjson::Document reward;
      std::string error;
      // The reward is held as raw text so that a missing member can be told from an empty list: no
      // text is a protocol error, while "[]" gives a grant list with no entries.
      if (answer->reward.empty()) {
        CommandAnswer::ProtocolError(h, "the member \"reward\" is missing");
      } else if (!Json::ParseDocument(answer->reward.text, reward, &error) || !reward.IsArray()) {
        CommandAnswer::ProtocolError(h, "the member \"reward\" is not an array");
      } else if (CommandAnswer::ReadValue(h, reward, list, "reward")) {
        // Results are taken over only once the whole reward list has been read. After any error
        // above, the caller gets no challenge, transaction id 0 and no grants, and the ticket
        // count is unchanged.
        challenge = answer->challenge;
        transactionID = answer->transactionID;
        grants = std::move(list);
        // Only a count of at least 1 replaces the stored one: with 8 held, an answer of 3 stores
        // 3, while 0 or -1 leaves 8.
        if (answer->ticketCount >= 1) CollectEventControl::SetTicketCount(answer->ticketCount);
      }
    }
    if (grants) {
      for (const RecentProvide& grant : *grants) {
        // A case-sensitive substring match, so "x.leagueGiftHeadPhone" counts and
        // "LEAGUEGIFTHEADPHONE" does not. The first match ends the search: quantities 2 and 5 give
        // 2, not 7.
        if (grant.tag.find("leagueGiftHeadPhone") != std::string::npos) {
          count = grant.quantity;
          break;
        }
      }
    }
    if (callback) callback(h, challenge, transactionID, grants, count);
  };
}

// The callback may be null; the answer still sets the play id that the completion needs.
Game::Handle Game::stageStart(StartCallback callback, int32_t musicCode, int32_t difficult) {
  return Send(Row("stageStart"), StartAnswer(std::move(callback)),
              WithUser({I16(musicCode), I16(difficult), NoticeVersion16()}));
}

Game::Handle Game::rehearsalStageStart(RehearsalStartCallback callback, int32_t musicCode, int32_t difficult) {
  // Adapts the three-argument callback by dropping yearMonth. inner must stay empty when there is
  // no callback: a lambda around an empty function would pass the check in StartAnswer and then
  // throw when called.
  StartCallback inner;
  if (callback)
    inner = [callback = std::move(callback)](const Handle& h, const Notices& notices, int32_t version, int32_t) {
      callback(h, notices, version);
    };
  return Send(Row("rehearsalStageStart"), StartAnswer(std::move(inner)),
              WithUser({I16(musicCode), I16(difficult), NoticeVersion16()}));
}

// Sends today with 32 bits where the other starts send a 16-bit music code, so 70000 arrives
// unchanged.
Game::Handle Game::glintnovaLeagueStart(Callback callback, int32_t today, int32_t difficult) {
  return Send(Row("glintnovaLeagueStart"),
              [callback = std::move(callback)](const Handle& h) {
                // One read fills both values. The id is already 32 bits wide and needs no
                // narrowing, and the star note count comes from the answer instead of being set to
                // 0. If the read fails, both keep their earlier values.
                if (auto start = CommandAnswer::Read<GlintnovaLeagueStartResponse>(h, Kind::Object, false)) {
                  Client::SetSessionID(start->musicID);
                  Client::SetStarNoteCount(start->vintreCoinAppear);
                }
                if (callback) callback(h);
              },
              WithUser({I32(today), I16(difficult), NoticeVersion16()}));
}

// Differs from stageStart only in its row; the parameters and the handling of the answer are the
// same.
Game::Handle Game::arenaLeagueStart(StartCallback callback, int32_t musicCode, int32_t difficult) {
  return Send(Row("arenaLeagueStart"), StartAnswer(std::move(callback)),
              WithUser({I16(musicCode), I16(difficult), NoticeVersion16()}));
}

namespace {

// The common body of the standard, rehearsal and arena completions; the row alone decides where
// the result goes. After the shared values come the mission flag, a 32-bit collect count and three
// 16-bit mission counts.
Handle StandardComplete(const CommandRow& row, Game::StageCompleteDelegate callback, int32_t score, int32_t miss,
                        int32_t good, int32_t perfect, int32_t sPerfect, int32_t combo, int64_t leaderCardObjectID,
                        bool missionVerify, int32_t collectCount, int32_t missionGood, int32_t missionPerfect,
                        int32_t missionSPerfect) {
  return ICommand::Send(
      row, Game::resultPlayComplete(std::move(callback)),
      ICommand::WithUser(ResultFields(score, miss, good, perfect, sPerfect, combo, leaderCardObjectID,
                                      {missionVerify, ICommand::I32(collectCount), ICommand::I16(missionGood),
                                       ICommand::I16(missionPerfect), ICommand::I16(missionSPerfect)})));
}

}  // namespace

// The counts are all int32_t and are forwarded by position, so two swapped arguments would still
// compile and reach the server in the wrong fields.
Game::Handle Game::stageComplete(StageCompleteDelegate callback, int32_t score, int32_t miss, int32_t good,
                                 int32_t perfect, int32_t sPerfect, int32_t combo, int64_t leaderCardObjectID,
                                 bool missionVerify, int32_t collectCount, int32_t missionGood, int32_t missionPerfect,
                                 int32_t missionSPerfect) {
  return StandardComplete(Row("stageComplete"), std::move(callback), score, miss, good, perfect, sPerfect, combo,
                          leaderCardObjectID, missionVerify, collectCount, missionGood, missionPerfect,
                          missionSPerfect);
}

Game::Handle Game::rehearsalStageComplete(StageCompleteDelegate callback, int32_t score, int32_t miss, int32_t good,
                                          int32_t perfect, int32_t sPerfect, int32_t combo,
                                          int64_t leaderCardObjectID, bool missionVerify, int32_t collectCount,
                                          int32_t missionGood, int32_t missionPerfect, int32_t missionSPerfect) {
  return StandardComplete(Row("rehearsalStageComplete"), std::move(callback), score, miss, good, perfect, sPerfect,
                          combo, leaderCardObjectID, missionVerify, collectCount, missionGood, missionPerfect,
                          missionSPerfect);
}

Game::Handle Game::arenaStageComplete(StageCompleteDelegate callback, int32_t score, int32_t miss, int32_t good,
                                      int32_t perfect, int32_t sPerfect, int32_t combo, int64_t leaderCardObjectID,
                                      bool missionVerify, int32_t collectCount, int32_t missionGood,
                                      int32_t missionPerfect, int32_t missionSPerfect) {
  return StandardComplete(Row("arenaStageComplete"), std::move(callback), score, miss, good, perfect, sPerfect, combo,
                          leaderCardObjectID, missionVerify, collectCount, missionGood, missionPerfect,
                          missionSPerfect);
}

Game::Handle Game::glintnovaLeagueComplete(StageCompleteDelegate callback, int32_t score, int32_t miss, int32_t good,
                                           int32_t perfect, int32_t sPerfect, int32_t combo,
                                           int64_t leaderCardObjectID, int32_t starMiss, int32_t starGood,
                                           int32_t starPerfect, int32_t starSPerfect, int32_t missionGood,
                                           int32_t missionPerfect, int32_t missionSPerfect) {
  // The tail differs from the other modes: four star counts and three mission counts, with no
  // mission flag or collect count. The answer is read as a bare grant list only if the nova league
  // is still the current mode when it arrives.
  return Send(Row("glintnovaLeagueComplete"), resultPlayComplete(std::move(callback)),
              WithUser(ResultFields(score, miss, good, perfect, sPerfect, combo, leaderCardObjectID,
                                    {I16(starMiss), I16(starGood), I16(starPerfect), I16(starSPerfect),
                                     I16(missionGood), I16(missionPerfect), I16(missionSPerfect)})));
}

Game::Handle Game::tutorialStepComplete(GrantsCallback callback, int32_t step) {
  return Send(Row("tutorialStepComplete"),
              [callback = std::move(callback)](const Handle& h) {
                // An empty optional means the answer could not be read; an empty list means it was
                // read and held no grants.
                auto grants = CommandAnswer::Read<std::vector<RecentProvide>>(h, Kind::Array, true);
                if (callback) callback(h, grants);
              },
              WithUser({I16(step)}));
}

Game::Handle Game::getStageStatus(
    std::function<void(const Handle&, const std::optional<Challenge>&, int32_t)> callback) {
  return Send(Row("getStageStatus"),
              [callback = std::move(callback)](const Handle& h) {
                std::optional<Challenge> challenge;
                int32_t yearMonth = 0;
                if (auto status = CommandAnswer::Read<StageStatusResponse>(h, Kind::Object, false)) {
                  // The table is refilled before the callback runs, so the callback can already
                  // look records up. A failed read skips this and leaves the old rows in place.
                  AccountTables::Records().Open(std::move(status->musicList));
                  challenge = status->challenge;
                  yearMonth = status->yearMonth;
                }
                if (callback) callback(h, challenge, yearMonth);
              },
              WithUser());
}

Game::Handle Game::giveUpChallenge(Callback callback) {
  return Send(Row("giveUpChallenge"), CommandAnswer::PassOn(std::move(callback)), WithUser());
}

// The transaction id is the one a completion's callback received. It keeps all 64 bits, as
// 9000000000 would not fit in 32. Unlike a completion, this hands over the grants without a gift
// count.
Game::Handle Game::provideRewardAgain(GrantsCallback callback, int64_t transactionID) {
  return Send(Row("provideRewardAgain"),
              [callback = std::move(callback)](const Handle& h) {
                auto grants = CommandAnswer::Read<std::vector<RecentProvide>>(h, Kind::Array, true);
                if (callback) callback(h, grants);
              },
              WithUser({I64(transactionID)}));
}

Game::Handle Game::getFavorites(std::function<void(const Handle&, const std::optional<FavoriteInfo>&)> callback) {
  return Send(Row("getFavorites"),
              [callback = std::move(callback)](const Handle& h) {
                auto info = CommandAnswer::Read<FavoriteInfo>(h, Kind::Object, true);
                if (callback) callback(h, info);
              },
              WithUser());
}

Game::Handle Game::setFavorites(Callback callback, const std::vector<int16_t>& musicAdd,
                                const std::vector<int16_t>& musicRemove, const std::vector<int16_t>& groupAdd,
                                const std::vector<int16_t>& groupRemove) {
  // Each list travels as one string holding a JSON array: {1, 2} becomes "[1,2]" and an empty list
  // "[]". Four values therefore follow the user fields even when nothing changes.
  return Send(Row("setFavorites"), CommandAnswer::PassOn(std::move(callback)),
              WithUser({List(musicAdd), List(musicRemove), List(groupAdd), List(groupRemove)}));
}

Game::Handle Game::getMyRecords(
    std::function<void(const Handle&, const std::optional<std::vector<MyRecord>>&)> callback, int32_t musicCode,
    std::string year) {
  return Send(Row("getMyRecords"),
              [callback = std::move(callback)](const Handle& h) {
                // Stays empty on a failed read, so the caller can tell a failure from a player
                // without records.
                std::optional<std::vector<MyRecord>> list;
                if (auto answer = CommandAnswer::Read<GetMyRecordsResponse>(h, Kind::Object, false))
                  list = std::move(answer->myRecordList);
                if (callback) callback(h, list);
              },
              WithUser({I16(musicCode), Text(std::move(year))}));
}

Game::Handle Game::getMyWorldRecords(
    std::function<void(const Handle&, const std::optional<std::vector<MyRecord>>&, int32_t, int32_t)> callback,
    int32_t musicCode, int32_t worldRecordCode) {
  return Send(Row("getMyWorldRecords"),
              [callback = std::move(callback)](const Handle& h) {
                std::optional<std::vector<MyRecord>> list;
                // Both are 0 after a failure too, so the caller must look at the list to tell that
                // from a real 0.
                int32_t rank = 0, playCount = 0;
                if (auto answer = CommandAnswer::Read<GetMyWorldRecordsResponse>(h, Kind::Object, false)) {
                  list = std::move(answer->myRecordList);
                  rank = answer->rank;
                  playCount = answer->musicPlayCount;
                }
                if (callback) callback(h, list, rank, playCount);
              },
              WithUser({I16(musicCode), I16(worldRecordCode)}));
}

}  // namespace gn
