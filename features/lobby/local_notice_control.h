#pragma once
// The queue of in-game notices: a completed daily, weekly or event mission
// each queue one line (title by kind, the mission's name), which the banner
// of `LocalNotice` shows up to three at a time. The queue is opened at login
// and follows the notice setting: with it off nothing new is queued.

#include <cstdint>
#include <string>
#include <vector>

namespace gn {

class LocalNoticeControl {
 public:
  enum class TitleType : int32_t { DayMission = 0, WeeklyMission = 1, EventMission = 2 };

  // One queued notice: its kind (any value; only the three above have a
  // title) and the mission's name.
  struct Notice {
    int32_t type = 0;
    std::string text;
  };
  // One line ready to show.
  struct Notcie {
    std::string title;
    std::string content;
  };

  static void Open();
  static void Close();
  static bool IsOpened();
  // When open: the banner follows the setting first, then the notice is
  // appended while the setting is on.
  static void AddLocalNotice(int32_t type, std::string text);
  static void DeleteLocalNotice();
  static bool IsLocalNotice();
  static int32_t GetLocalNoticeCount();
  // The oldest notices, at most three.
  static std::vector<Notcie> GetNotice();
  static Notcie GetLocalNotice(int32_t index);
  // The title text of a kind; empty for a kind without one.
  static std::string TitleOf(int32_t type);
  static const std::vector<Notice>& Notices();
};

}  // namespace gn
