/*
 * Holds the server's notices in one state object shared by the static methods and picks the next
 * text for the ticker. SetData refills the records, then has UpdateDisplayList derive two lists of
 * pointers into them, one per text language; whatever moves or drops records must rebuild or clear
 * those lists too. GetServerNotice walks the game language's list and stamps the record it picks
 * with the current time, and that stamp lets the next call move on to another notice. Open has to
 * come first: while closed, the setters do nothing and the getters answer empty, null or 0.
 */
#include "features/lobby/notice/server_notice_control.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/shell/time_control.h"
#include "app/shell/type_utility.h"
#include "data/locale_control.h"
#include "features/lobby/notice/server_notice.h"
#include "foundation/debug_x.h"

namespace gn {

namespace {

struct State {
  bool opened = false;
  int32_t version = 0;
  std::vector<ServerNoticeControl::Data> map;  // list order, one per code
  std::vector<const ServerNoticeControl::Data*> listKR;
  std::vector<const ServerNoticeControl::Data*> listEN;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

// term_ is read from data, since notice has been moved from by then. This relies on data being
// declared before term_ in the class.
ServerNoticeControl::Data::Data(SimpleNotice notice)
    : data(std::move(notice)), term_(TypeUtility::ToTerm(data)), lastShowTime_(DateTime::DateNone) {}

void ServerNoticeControl::Open() {
  Close();
  S().opened = true;
}

void ServerNoticeControl::Close() {
  if (!S().opened) return;
  // Records, both pointer lists and the version go in one assignment, so no list outlives the
  // records it points into.
  S() = State{};
}

bool ServerNoticeControl::IsOpened() { return S().opened; }
int32_t ServerNoticeControl::ServerNoticeVersion() { return S().version; }

void ServerNoticeControl::SetServerNoticeVersion(int32_t version) {
  if (S().opened && S().version != version) S().version = version;
}

void ServerNoticeControl::SetData(const std::vector<SimpleNotice>& list) {
  State& s = S();
  if (!s.opened) return;
  s.listKR.clear();
  s.listEN.clear();
  s.map.clear();
  s.map.reserve(list.size());
  for (const SimpleNotice& notice : list) {
    bool replaced = false;
    for (Data& held : s.map) {
      if (held.Code() != notice.code) continue;
      Ext::DebugX::LogWarning("ServerNoticeControl.SetData: the notice {0} is listed twice; the later one is kept",
                              notice.code);
      // The later record takes over the earlier one's place: codes 5, 7, 5 leave the second 5
      // ahead of 7.
      held = Data(notice);
      replaced = true;
      break;
    }
    if (!replaced) s.map.emplace_back(notice);
  }
  UpdateDisplayList();
}

void ServerNoticeControl::UpdateDisplayList() {
  State& s = S();
  if (!s.opened) return;
  s.listKR.clear();
  s.listEN.clear();
  for (const Data& notice : s.map) {
    // One try per notice, so a record that throws is logged and the rest are still listed.
    try {
      if (!notice.CommentKR().empty() && notice.IsEnable()) s.listKR.push_back(&notice);
      if (!notice.CommentEN().empty() && notice.IsEnable()) s.listEN.push_back(&notice);
    } catch (const std::exception& e) {
      Ext::DebugX::LogWarning("ServerNoticeControl.UpdateDisplayList: {0}", e.what());
    }
  }
}

namespace {

// Whether the notice may run now: its window holds now and its interval has
// passed since its last showing.
bool IsDue(const ServerNoticeControl::Data& notice, DateTime now) {
  if (!notice.DisplayTerm().Contains(now)) return false;
  try {
    // The comparison is strict. Shown at 12:00:00 with interval 1, a notice is not due at 12:01:00
    // but is at 12:01:01; with interval 0 it still cannot run twice at one instant.
    return notice.LastShowTime().AddMinutes(notice.IntervalTime()) < now;
  } catch (const std::exception&) {
    return false;  // an interval that leaves the date range never comes due
  }
}

}  // namespace

std::string ServerNoticeControl::GetServerNotice() {
  State& s = S();
  if (!s.opened) return {};
  const DateTime now = TimeControl::CurrentTime();
  // The game language is read only when some notice is due: reading it
  // costs more than the walk, and most frames have nothing to run.
  const auto due = [now](const Data* notice) { return IsDue(*notice, now); };
  if (std::none_of(s.listKR.begin(), s.listKR.end(), due) && std::none_of(s.listEN.begin(), s.listEN.end(), due))
    return {};
  const bool korean = LocaleControl::LanguageBuiltInType() == Language::koKR;
  for (const Data* shown : korean ? s.listKR : s.listEN) {
    if (!IsDue(*shown, now)) continue;
    Data& notice = const_cast<Data&>(*shown);  // the store owns every Data it lists
    // Both lists point at the same record, so a showing in one language starts the interval for
    // the other as well.
    notice.SetLastShowTime(now);
    return korean ? notice.CommentKR() : notice.CommentEN();
  }
  // Reached when the due notice is in the other language's list alone.
  return {};
}

const std::vector<ServerNoticeControl::Data>& ServerNoticeControl::Map() { return S().map; }

const ServerNoticeControl::Data* ServerNoticeControl::Find(int64_t code) {
  for (const Data& notice : S().map)
    if (notice.Code() == code) return &notice;
  return nullptr;
}

const std::vector<const ServerNoticeControl::Data*>& ServerNoticeControl::ServerNoticeListKR() { return S().listKR; }
const std::vector<const ServerNoticeControl::Data*>& ServerNoticeControl::ServerNoticeListEN() { return S().listEN; }

void ServerNoticeControl::StartServerNotice() { ServerNotice::SwitchNotice(true); }
void ServerNoticeControl::StopServerNotice() { ServerNotice::SwitchNotice(false); }

}  // namespace gn
