// Rows of the "Platform" class: the calls that need no login.
#include <cstdint>
#include <string>
#include <string_view>

#include "devserver/cdn.h"
#include "devserver/command_rows.h"
#include "devserver/json_text.h"
#include "devserver/player_state.h"
#include "devserver/sql.h"

namespace gn::devserver {

namespace {

// The asset version of an empty list, when the content has no asset list.
constexpr int32_t kEmptyListVersion = 1;

CommandAnswer GetTimestamp(const CommandCall& call) {
  call.ExpectCount(0);
  CommandAnswer answer;
  answer.resultJson = std::to_string(call.state.Now());
  return answer;
}

// The client's address as this server sees it (the game's loopback runs).
CommandAnswer GetClientIP(const CommandCall& call) {
  call.ExpectCount(0);
  CommandAnswer answer;
  answer.resultJson = "\"127.0.0.1\"";
  return answer;
}

// The region, and whether the client streams its songs (so that it deletes
// a song's files once it leaves its play): the "streaming" entry of the
// server's settings, off unless it reads "1".
CommandAnswer GetRegion(const CommandCall& call) {
  call.ExpectCount(0);
  sqlite3* db = call.state.db();
  sql::Exec(db, "CREATE TABLE IF NOT EXISTS server_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
  auto stmt = sql::Prepare(db, "SELECT value FROM server_meta WHERE key = 'streaming'");
  const bool streaming = sqlite3_step(stmt.get()) == SQLITE_ROW &&
                         std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0))) == "1";
  CommandAnswer answer;
  answer.resultJson = std::string(R"({"region":"KR","isStreaming":)") + (streaming ? "true" : "false") + "}";
  return answer;
}

// [the client's asset version]: the list of the server's tables, as the
// content's asset list holds it; no list (null) when the client's version is
// the list's own, so that the client reads the list it keeps.
CommandAnswer CheckAssetBundle(const CommandCall& call) {
  call.ExpectCount(1);
  const int64_t version = call.Int(0);
  if (version < INT32_MIN || version > INT32_MAX) throw CommandError(kCodeExcept, "version out of range");
  CommandAnswer answer;
  std::optional<std::string> list = call.content ? call.content->AssetListJson() : std::nullopt;
  if (list && call.content->AssetListVersion() == version) return answer;  // result null
  answer.resultJson = list ? *list : R"({"version":)" + std::to_string(kEmptyListVersion) + R"(,"context":{}})";
  return answer;
}

}  // namespace

void AddPlatformCommands(CommandTable& table) {
  table.Add("Platform", "getTimestamp", GetTimestamp);
  table.Add("Platform", "getClientIP", GetClientIP);
  table.Add("Platform", "getRegion", GetRegion);
  table.Add("Platform", "checkAssetBundle", CheckAssetBundle);
}

}  // namespace gn::devserver
