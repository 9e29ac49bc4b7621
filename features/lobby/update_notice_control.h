#pragma once
// The update notices the server holds, by code. Each opening asks the server
// for them again.

#include <cstdint>
#include <functional>
#include <map>

#include "client/model/notice_records.h"

namespace gn {

class UpdateNoticeControl {
 public:
  // Closes, marks opened and asks the server for the notices; `onDone` (may
  // be empty) is called once the answer has been handled, failed or not.
  static void Open(std::function<void()> onDone = {});
  // Drops the notices; an answer still on its way is then ignored.
  static void Close();
  static bool IsOpened();
  static const std::map<int16_t, UpdateNoticeInfo>& Map();
};

}  // namespace gn
