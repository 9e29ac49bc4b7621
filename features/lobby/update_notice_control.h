#pragma once
// The update notices the server holds, by code in fetch order, and the ones
// to show now: those of the game language whose window contains the server
// time, by their index. Each opening asks the server for them again and
// registers their pictures for the bulk media download.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "client/model/notice_records.h"
#include "data/cdn/download_path.h"
#include "foundation/term.h"

namespace gn {

class UpdateNoticeControl {
 public:
  // The per-user day stamp that hides the automatic popup for the rest of the server day.
  static constexpr const char* DAYCHECK_KEY = "Close_AutoPopupNotice";
  static constexpr const char* SHOW_COUNT_KEY = "update_notice_show_count";

  class Data {
   public:
    explicit Data(UpdateNoticeInfo info);
    UpdateNoticeInfo model;
    // The page picture, kept in the update-notice folder under the code.
    std::shared_ptr<WWWFile::DownloadPath> ImagePath;
    int16_t Code() const { return model.code; }
    // Shown from 5 s after the start until 5 s before the end.
    Term DisplayTerm() const;
    bool IsDisplayed(DateTime now) const;
  };

  // Seconds between the popup's automatic page turns: 300 or the configuration's.
  static int32_t RefreshTime();

  // Closes, marks opened and asks the server for the notices; `onDone` (may
  // be empty) is called once the answer has been handled, failed or not.
  static void Open(std::function<void()> onDone = {});
  // Drops the notices; an answer still on its way is then ignored.
  static void Close();
  static bool IsOpened();
  // None while closed or for a missing code.
  static const Data* Find(int16_t code);
  static const std::vector<const Data*>& DisplayList();
  static void UpdateDisplayList();
  // Open, with at least one notice to show.
  static bool IsValid();
  // Whether the player hid the automatic popup earlier this server day.
  static bool SameTodayCheck();
  static void TodayCheckSave();
  // How many times the automatic popup was shown (per user).
  static int32_t ShowCount();
  static void SetShowCount(int32_t count);
};

}  // namespace gn
