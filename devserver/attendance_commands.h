#pragma once
// The attendance rows of the stand-in server ("Attendance" class) and the
// comeback attendance that a login starts. Days are calendar days of the
// server's wall time (UTC+9), computed from the server clock; every take is
// written in one transaction with its grants and balances.

#include <cstdint>

namespace gn::devserver {

class CardModule;
class CommandTable;
struct CommandAnswer;
struct CommandCall;

void AddAttendanceCommands(CommandTable& table, CardModule& cards);

// At a login: a player whose previous login lies the setting's days back or
// more starts a comeback attendance; while one runs with today's reward
// untaken, the answer pushes "comebackAttendanceAvailable".
void AttendanceAtLogin(const CommandCall& call, int64_t owner, CommandAnswer& answer);

}  // namespace gn::devserver
