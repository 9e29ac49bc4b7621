// Rows of the "Promotion" class.
#include "devserver/command_rows.h"
#include "devserver/post_box_commands.h"

namespace gn::devserver {

namespace {

// The update notices whose window has not ended; the client picks its
// language and the shown window itself.
CommandAnswer GetNoticePopupData(const CommandCall& call) {
  call.ExpectCount(0);
  CommandAnswer answer;
  answer.resultJson = CurrentUpdateNotices(call.state);
  return answer;
}

}  // namespace

void AddPromotionCommands(CommandTable& table) { table.Add("Promotion", "getNoticePopupData", GetNoticePopupData); }

}  // namespace gn::devserver
