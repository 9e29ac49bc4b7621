// Rows of the "Platform" class the boot asks: the server time, the client's
// address and the region.
#include <chrono>
#include <string>

#include "devserver/command_rows.h"

namespace gn::devserver {

void AddPlatformCommands(CommandTable& table) {
  table.Add("Platform", "getTimestamp", [](const CommandCall&) {
    CommandAnswer answer;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    answer.resultJson = std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    return answer;
  });
  table.Add("Platform", "getClientIP", [](const CommandCall&) {
    CommandAnswer answer;
    answer.resultJson = "\"127.0.0.1\"";
    return answer;
  });
  table.Add("Platform", "getRegion", [](const CommandCall&) {
    CommandAnswer answer;
    answer.resultJson = R"({"region":"KR","isStreaming":true})";
    return answer;
  });
}

}  // namespace gn::devserver
