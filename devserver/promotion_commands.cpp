// Rows of the "Promotion" class.
#include "devserver/command_rows.h"

namespace gn::devserver {

namespace {

// []: the update notices in force; this server holds none.
CommandAnswer GetNoticePopupData(const CommandCall& call) {
  call.ExpectCount(0);
  CommandAnswer answer;
  answer.resultJson = "[]";
  return answer;
}

}  // namespace

void AddPromotionCommands(CommandTable& table) { table.Add("Promotion", "getNoticePopupData", GetNoticePopupData); }

}  // namespace gn::devserver
