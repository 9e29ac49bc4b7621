#pragma once
// The server notices of the ticker: the store of the last notice list with
// its version, the two display lists (Korean and the other languages) and the
// pick of the next text to run. The lists arrive with the mail box's notice
// pull and the play's stage start; the login opens the store.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/model/notice_records.h"
#include "foundation/date_time.h"
#include "foundation/term.h"

namespace gn {

class ServerNoticeControl {
 public:
  // One stored notice and when it ran last (the earliest date when never, so
  // a new notice is due at once).
  class Data {
   public:
    explicit Data(SimpleNotice notice);
    SimpleNotice data;
    int16_t Code() const { return data.code; }
    const std::string& CommentKR() const { return data.commentKR; }
    const std::string& CommentEN() const { return data.commentEN; }
    int16_t IntervalTime() const { return data.intervalTime; }
    bool IsEnable() const { return data.isEnable; }
    // The record's window with no client offsets; absent ends are open.
    const Term& DisplayTerm() const { return term_; }
    DateTime LastShowTime() const { return lastShowTime_; }
    void SetLastShowTime(DateTime time) { lastShowTime_ = time; }

   private:
    Term term_;
    DateTime lastShowTime_;
  };

  // Closes, then marks the store open (empty, version 0).
  static void Open();
  static void Close();
  static bool IsOpened();
  static int32_t ServerNoticeVersion();
  // Stores the version while open.
  static void SetServerNoticeVersion(int32_t version);
  // While open, replaces the notices by the list (a code given twice keeps
  // the later record) and rebuilds the display lists.
  static void SetData(const std::vector<SimpleNotice>& list);
  static void UpdateDisplayList();
  // The next text to run now, or the empty text: the first notice of the
  // game language's list whose window holds the server time and whose last
  // showing plus its interval lies before it. Marks that notice shown.
  static std::string GetServerNotice();

  // Every notice in list order.
  static const std::vector<Data>& Map();
  static const Data* Find(int64_t code);
  static const std::vector<const Data*>& ServerNoticeListKR();
  static const std::vector<const Data*>& ServerNoticeListEN();

  // Switch the ticker view on or off.
  static void StartServerNotice();
  static void StopServerNotice();
};

}  // namespace gn
