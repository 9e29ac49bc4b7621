/*
 * Sends the arena and attendance commands and turns their answers into typed results. Each method
 * looks up its row in a constant table by the row's first name, puts the user prefix before its
 * own parameters with WithUser, and passes Send a handler that reads the answer and calls the
 * caller back. Most handlers come ready-made from ParseTo; the others are written out where the
 * callback needs a different shape.
 */
#include "client/command/arena.h"

#include "client/network_handler.h"

namespace gn {

namespace {

using P = AnswerPattern;
using Handle = Client::Handle;
using CommandAnswer::Kind;

// The first name is the key for FindRow and the third is the command's name on the server. They
// can differ, as with getRank and getArenaRank, so a lookup must use the first.
constexpr CommandRow kArenaRows[] = {
    {"enterArena", "Arena", "enterArena", false, kPrefixToken, P::None},
    {"getRank", "Arena", "getArenaRank", false, kPrefixToken, P::Parse},
    {"getArenaReward", "Arena", "getArenaReward", false, kPrefixToken, P::Parse},
    {"getDailyMic", "Arena", "getDailyMic", true, kPrefixToken, P::Parse},
    {"getArenaData", "Arena", "getArenaData", true, kPrefixToken, P::Parse},
};

constexpr CommandRow kAttendanceRows[] = {
    {"getAttendanceInfo", "Attendance", "getAttendanceInfo", false, kPrefixToken, P::Parse},
    {"checkAttendance", "Attendance", "checkAttendance", false, kPrefixToken, P::Parse},
    {"comebackAttendanceGetAndTake", "Attendance", "comebackAttendanceGetAndTake", false, kPrefixToken, P::Parse},
};

}  // namespace

// The span points into a constant array with static lifetime, so callers may keep it.
std::span<const CommandRow> Arena::Table() { return kArenaRows; }
std::span<const CommandRow> Attendance::Table() { return kAttendanceRows; }

Arena::Handle Arena::enterArena(
    std::function<void(const Handle&, const std::optional<std::vector<RecentProvide>>&)> callback, int32_t code) {
  // The row's pattern is None: the result is not read, and the callback gets no grants even on
  // success. Callers have to judge the outcome by the handle. The code passes through I16, so it
  // should fit in 16 bits.
  return Send(FindRow(kArenaRows, "enterArena"),
              [callback = std::move(callback)](const Handle& h) {
                if (callback) callback(h, std::nullopt);
              },
              WithUser({I16(code)}));
}

Arena::Handle Arena::getRank(std::function<void(const Handle&, const std::optional<ArenaWeeklyInfo>&)> callback) {
  return Send(FindRow(kArenaRows, "getRank"), CommandAnswer::ParseTo<ArenaWeeklyInfo>(std::move(callback), Kind::Object, false),
              WithUser());
}

Arena::Handle Arena::getArenaReward(
    std::function<void(const Handle&, const std::optional<ArenaLeagueReward>&)> callback) {
  return Send(FindRow(kArenaRows, "getArenaReward"),
              CommandAnswer::ParseTo<ArenaLeagueReward>(std::move(callback), Kind::Object, false), WithUser());
}

Arena::Handle Arena::getDailyMic(std::function<void(const Handle&, const std::optional<DailyMic>&)> callback) {
  return Send(FindRow(kArenaRows, "getDailyMic"), CommandAnswer::ParseTo<DailyMic>(std::move(callback), Kind::Object, false),
              WithUser());
}

Arena::Handle Arena::getArenaData(std::function<void(const Handle&, const ArenaBasicInfo&)> callback) {
  // The callback takes a plain ArenaBasicInfo and not an optional, so ParseTo is not used here. An
  // answer that cannot be read becomes a default-constructed value, and only the handle tells it
  // apart from real data.
  return Send(FindRow(kArenaRows, "getArenaData"),
              [callback = std::move(callback)](const Handle& h) {
                auto info = CommandAnswer::Read<ArenaBasicInfo>(h, Kind::Object, true);
                if (callback) callback(h, info.value_or(ArenaBasicInfo{}));
              },
              WithUser());
}

Attendance::Handle Attendance::getAttendanceInfo(
    std::function<void(const Handle&, const std::optional<AttendanceInfo>&)> callback) {
  return Send(FindRow(kAttendanceRows, "getAttendanceInfo"),
              CommandAnswer::ParseTo<AttendanceInfo>(std::move(callback), Kind::Object, false), WithUser());
}

Attendance::Handle Attendance::checkAttendance(
    std::function<void(const Handle&, const std::optional<std::vector<RecentProvide>>&)> callback) {
  // The result is itself the list of grants, hence Kind::Array where the neighbouring calls expect
  // an object.
  return Send(FindRow(kAttendanceRows, "checkAttendance"),
              CommandAnswer::ParseTo<std::vector<RecentProvide>>(std::move(callback), Kind::Array, true), WithUser());
}

Attendance::Handle Attendance::comebackAttendanceGetAndTake(
    std::function<void(const Handle&, const std::optional<ComebackStatus>&,
                       const std::optional<std::vector<RecentProvide>>&)>
        callback) {
  return Send(FindRow(kAttendanceRows, "comebackAttendanceGetAndTake"),
              [callback = std::move(callback)](const Handle& h) {
                // One response object is split into the two arguments of the callback. Both stay
                // empty when it cannot be read, and the callback still runs, so a caller is told
                // about a failure too.
                std::optional<ComebackStatus> status;
                std::optional<std::vector<RecentProvide>> take;
                if (auto answer = CommandAnswer::Read<ComebackResponse>(h, Kind::Object, true)) {
                  status = std::move(answer->status);
                  take = std::move(answer->take);
                }
                if (callback) callback(h, status, take);
              },
              WithUser());
}

}  // namespace gn
