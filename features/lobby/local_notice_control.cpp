/*
 * Keeps a queue of short notices for the lobby in one shared state, filled only between Open and
 * Close. AddLocalNotice appends at the end, DeleteLocalNotice drops the oldest, and the getters
 * pair each text with a title looked up at the time of reading.
 */
#include "features/lobby/local_notice_control.h"

#include <utility>

#include "data/locale_control.h"
#include "features/lobby/notice/local_notice.h"
#include "features/settings/setting.h"

namespace gn {

namespace {

struct State {
  bool opened = false;
  std::vector<LocalNoticeControl::Notice> notices;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

// Starts with an empty queue, so opening again drops the notices still waiting.
void LocalNoticeControl::Open() { S() = State{true, {}}; }
void LocalNoticeControl::Close() { S() = State{}; }
bool LocalNoticeControl::IsOpened() { return S().opened; }

void LocalNoticeControl::AddLocalNotice(int32_t type, std::string text) {
  if (!S().opened) return;
  // Runs before the setting is read, so it takes place even when the notice is then dropped.
  LocalNotice::SwitchNotice();
  if (!Setting::LocalNotice()) return;
  S().notices.push_back({type, std::move(text)});
}

void LocalNoticeControl::DeleteLocalNotice() {
  if (S().opened && !S().notices.empty()) S().notices.erase(S().notices.begin());
}

bool LocalNoticeControl::IsLocalNotice() { return !S().notices.empty(); }

int32_t LocalNoticeControl::GetLocalNoticeCount() { return static_cast<int32_t>(S().notices.size()); }

std::vector<LocalNoticeControl::Notcie> LocalNoticeControl::GetNotice() {
  std::vector<Notcie> out;
  // Gives the three oldest at most; with five waiting, the last two follow after deletions.
  for (int32_t i = 0; i < GetLocalNoticeCount() && i < 3; ++i) out.push_back(GetLocalNotice(i));
  return out;
}

LocalNoticeControl::Notcie LocalNoticeControl::GetLocalNotice(int32_t index) {
  if (index < 0 || index >= GetLocalNoticeCount()) return {};
  const Notice& notice = S().notices[static_cast<size_t>(index)];
  return {TitleOf(notice.type), notice.text};
}

std::string LocalNoticeControl::TitleOf(int32_t type) {
  switch (static_cast<TitleType>(type)) {
    case TitleType::DayMission: return LocaleControl::GetString(70005107);
    case TitleType::WeeklyMission: return LocaleControl::GetString(70005108);
    case TitleType::EventMission: return LocaleControl::GetString(70005109);
  }
  // An unknown type gives an empty title; the notice keeps its text.
  return {};
}

const std::vector<LocalNoticeControl::Notice>& LocalNoticeControl::Notices() { return S().notices; }

}  // namespace gn
