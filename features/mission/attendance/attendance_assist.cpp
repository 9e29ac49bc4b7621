/*
 * Runs two reward flows, the monthly attendance calendar and the seven-day comeback strip, each
 * with its own static state and completion callback. The monthly flow fetches the attendance,
 * preloads the pictures and opens the calendar, whose handlers come back here to take the day's
 * reward, hand out the consecutive bonus and notice a change of date. The comeback flow fetches
 * and takes in one call, shows the strip, then the rewards, and starts another round if the date
 * has moved on. Both queue their rewards in ProvideControl, clearing it first. Late callbacks
 * reach the calendar through an engine::Ref tested for null.
 */
#include "features/mission/attendance/attendance_assist.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "app/shell/network_control.h"
#include "app/shell/system_control.h"
#include "app/shell/time_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "client/client.h"
#include "client/response_code.h"
#include "data/asset/asset_control.h"
#include "data/asset/music_download.h"
#include "data/locale_control.h"
#include "features/card_book/card_book_control.h"
#include "features/mission/attendance/attendance_popup.h"
#include "features/mission/attendance/attendance_reward_popup.h"
#include "features/mission/attendance/comeback_attendance_popup.h"
#include "features/mission/attendance/attendance_system_control.h"
#include "features/reward/provide_control.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"
#include "native/audio/sound_fx.h"
#include "services/tracking/tracking_control.h"

namespace gn {

namespace {

constexpr const char* kDailyTag = "attendanceReward";
constexpr const char* kConsecutiveTag = "attendanceConsecutiveReward";
// The answer code that TakeReward handles apart from other failures: it shows a notice, completes
// the flow with true and closes the calendar instead of going to the error popup.
constexpr int32_t kHadReward = -12009;

// The locale text of a code, through the view layer's text source.
std::string Text(int32_t code) { return ViewControl::Text(code); }

bool SameDate(DateTime a, DateTime b) {
  return a.Year() == b.Year() && a.Month() == b.Month() && a.Day() == b.Day();
}
bool SameMonth(DateTime a, DateTime b) { return a.Year() == b.Year() && a.Month() == b.Month(); }

// A one-button notice of the flow; `then` runs when it closes.
void Notice(int32_t icon, int32_t title, int32_t message, int32_t ok, std::function<void()> then) {
  auto p = std::make_shared<Popup::Params>();
  p->icon = Text(icon);
  p->title = Text(title);
  p->message = Text(message);
  p->btnOkText = Text(ok);
  p->useBtnX = false;
  ViewControl::OpenNoticePopup(std::move(p), [then = std::move(then)](bool) {
    if (then) then();
  });
}

ProvideControl::Param RewardParam(int32_t icon, int32_t title, int32_t ok) {
  ProvideControl::Param param;
  param.type = ProvideControl::TYPE::All;
  param.icon = Text(icon);
  param.title = Text(title);
  param.message = Text(15);
  param.btnOkText = Text(ok);
  return param;
}

bool FindProvide(const std::string& tag) { return ProvideControl::FindProvide(tag) != nullptr; }

// The wrapped grants of one tag; all of them for the empty tag.
AttendanceSystemControl::ProvideDataList Tagged(const AttendanceSystemControl::ProvideDataList& list,
                                                const std::string& tag) {
  // The matching grants are copied, so the caller's list stays as it was. An unknown tag gives an
  // empty list.
  AttendanceSystemControl::ProvideDataList out;
  for (const ProvideControl::Data& d : list)
    if (tag.empty() || d.Tag() == tag) out.push_back(d);
  return out;
}

// ---- the monthly flow

struct DailyState {
  bool open = false;
  std::function<void(bool)> completeCallback;
  int64_t run = 0;  // the answer of a run that a later Open replaced is dropped
};
DailyState& Daily() {
  static DailyState state;
  return state;
}

// The callback is moved out and the slot cleared before the call, so a second Complete does
// nothing and a callback that opens the flow again does not have its new callback wiped. The
// explicit nullptr is needed because a moved-from std::function has no specified content.
void Complete(bool flag) {
  auto callback = std::move(Daily().completeCallback);
  Daily().completeCallback = nullptr;
  if (callback) callback(flag);
}

// Failed calls end at the error popup and a soft restart; the caller is
// completed first so that no chain waits.
void ErrorPopup() {
  Notice(31051001, 31052001, 31053001, 31054001, [] {
    Complete(false);
    SystemControl::Reset();
  });
}

// Fills one calendar cell for a day of the month. A day without an item leaves the cell at its
// defaults; an item without a Data row sets only the taken flag.
void FillCell(AttendancePopup::CellParams& p, int32_t day) {
  const AttendanceSystemControl::AttendanceItem* item = AttendanceSystemControl::Find(day);
  if (item == nullptr) return;
  p.isReward = item->IsTakeReward;
  if (item->Data == nullptr) return;
  p.state = AttendancePopup::STATE::Disable;
  p.mask = AttendancePopup::MASK::None;
  p.iconType = static_cast<int16_t>(item->Data->HeaderIconType);
  p.hasIcon = true;
  p.iconDownloadPath = item->Data->HeaderIconPath;
  p.iconQuantity = item->Data->HeaderQuantity;
}

void FillMarker(AttendancePopup::MarkerParams& m, int32_t index) {
  const auto& list = AttendanceConsecutiveControl::DisplayList();
  // An index outside the month's milestones leaves the marker at its defaults.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
  const AttendanceConsecutiveControl::Data* row = list[static_cast<size_t>(index)];
  m.day = row->Consecutive();
  m.iconType = row->Item.IconType.value_or(0);
  m.iconDownloadPath = row->Item.IconPath();
  m.iconQuantity = row->Item.Quantity.value_or(0);
}

// Every picture the calendar shows: the month's milestone icons and each
// day's header icon (days without a row add nothing).
std::vector<const WWWFile::DownloadPath*> CalendarPictures(DateTime now) {
  std::vector<const WWWFile::DownloadPath*> paths;
  for (const AttendanceConsecutiveControl::Data* row : AttendanceConsecutiveControl::DisplayList())
    if (row != nullptr) MusicDownload::AddPathSafe(&paths, row->Item.IconPath().get());
  for (int32_t day = 1; day <= DateTime::DaysInMonth(now.Year(), now.Month()); ++day) {
    const AttendanceSystemControl::AttendanceItem* item = AttendanceSystemControl::Find(day);
    if (item != nullptr && item->Data != nullptr) MusicDownload::AddPathSafe(&paths, item->Data->HeaderIconPath.get());
  }
  return paths;
}

void OpenCalendarNow(bool isChanged);

// The calendar opens once all its pictures are in the texture cache (one
// wait under the loading indicator), so that every icon is in place.
void OpenCalendar(bool isChanged) {
  LoadingIndicator::Active();
  // The preload can outlast this opening, so the run number is kept to recognise a calendar that
  // is no longer wanted.
  const int64_t run = Daily().run;
  MusicDownload::PreloadTexture(CalendarPictures(TimeControl::CurrentTime()), [isChanged, run] {
    // The indicator is released before the run is compared; a dropped run would otherwise leave it
    // active.
    LoadingIndicator::Complete();
    if (Daily().run == run) OpenCalendarNow(isChanged);
  });
}

// Title texts and the month are fixed when the popup opens, while the time, the counts, the
// markers and the cells are given as functions, so the popup reads the current data whenever it
// calls them.
void OpenCalendarNow(bool isChanged) {
  const DateTime now = TimeControl::CurrentTime();
  auto p = std::make_shared<AttendancePopup::Params>();
  p->icon = Text(31011001);
  p->title = Text(31012001);
  p->btnOkText = Text(31014001);
  p->useBtnX = false;
  p->consecutiveBonusText = Text(31012002);
  p->infoText = Text(31013002);
  p->monthValue = now.Month();
  p->monthText = AttendanceSystemControl::GetMonthText(now.Month());
  p->brithdayText = AttendanceAssist::BirthDayMessage(now);
  p->onClickedItemHandler = &AttendanceAssist::OnClickedItem;
  p->onAutoReceive = &AttendanceAssist::OnAutoReceive;
  p->noticeDayChanged = &AttendanceAssist::NoticeDayChanged;
  p->noticeMonthChanged = &AttendanceAssist::NoticeMonthChanged;
  p->timeFunc = [] { return TimeControl::CurrentTime(); };
  p->consecutiveCount = [] { return AttendanceSystemControl::ConsecutiveCount(); };
  p->lastConsecutive = [] { return AttendanceConsecutiveControl::LastConsecutive(); };
  p->markerCount = [] { return static_cast<int32_t>(AttendanceConsecutiveControl::DisplayList().size()); };
  p->consecutiveFunc = &FillMarker;
  p->calendarFunc = &FillCell;
  // Closing the calendar is what normally completes the flow. The flag is false for a forced
  // reopening on the same day and true when the attendance was fetched first.
  ViewControl::OpenPopup(AttendancePopup::kName, std::move(p),
                         [isChanged](Popup*, Popup::Result&) { Complete(isChanged); });
}

// Takes today's reward in a chain of callbacks: the attendance call, the reward popup for the
// daily grants, a notice, a fresh fetch of the attendance, and then the receive animation on cell
// `index`. The consecutive bonus stays queued meanwhile and is handed out by OnAutoReceive.
void TakeReward(AttendancePopup& popup, int32_t index) {
  engine::Ref<AttendancePopup> ref(&popup);
  LoadingIndicator::Active();
  AttendanceSystemControl::CheckAttendance(
      [ref, index](int32_t code, const AttendanceSystemControl::ProvideDataList& list) {
        LoadingIndicator::Complete();
        if (code == kHadReward) {
          Notice(31011001, 31012001, 31033012, 31034002, [ref] {
            // The flow completes with true before the popup closes. The popup's own close handler
            // then finds no callback left and cannot report a second result.
            Complete(true);
            if (AttendancePopup* p = ref.get()) p->Close();
          });
          return;
        }
        if (code != ResponseCode::OK) return ErrorPopup();
        // Touches stay locked through the rest of the chain; OnAutoReceive lifts the lock.
        if (AttendancePopup* p = ref.get()) p->TouchLock(true);
        // FindProvide and OnAutoReceive later search this queue by tag, so grants left from an
        // earlier reward must go, or an old consecutive bonus could be handed out again.
        ProvideControl::Clear();
        ProvideControl::AddRewards(Tagged(list, kDailyTag), kDailyTag, 0);
        ProvideControl::AddRewards(Tagged(list, kConsecutiveTag), kConsecutiveTag, 0);
        ProvideControl::Open(
            RewardParam(31011001, 31012001, 31014001),
            [ref, index](bool) {
              if (!NetworkControl::IsTapjoyTutorialFinish())
                TrackingControl::TrackEvent("08_connecting", "12_AttendanceReward_1", 1);
              Notice(31011001, 31012001, 31023001, 31014001, [ref, index] {
                // Fetches again so that the cells show the day as taken when the calendar next
                // reads them.
                LoadingIndicator::Active();
                AttendanceSystemControl::GetAttendanceInfo([ref, index](int32_t info) {
                  LoadingIndicator::Complete();
                  if (info != ResponseCode::OK) return ErrorPopup();
                  // The second argument tells the popup whether a consecutive bonus is still
                  // queued.
                  if (AttendancePopup* p = ref.get()) p->PlayReceive(index, FindProvide(kConsecutiveTag));
                });
              });
            },
            kDailyTag);
      },
      kDailyTag);
}

// The reward preview of a gift-box or birthday day: its slots, and on a
// birthday the artist's view; `then` runs when it closes.
void OpenRewardPreview(const AttendanceControl::Data& row, bool taken, std::function<void()> then) {
  auto p = std::make_shared<AttendanceRewardPopup::Params>();
  p->icon = Text(31011001);
  p->title = Text(31012001);
  p->btnOkText = Text(31014001);
  p->message = Text(31023003);
  p->useBtnX = false;
  p->type = row.HeaderIconType;
  p->itemCount = static_cast<int32_t>(row.Item.size());
  // The number of items beyond the first: 3 items give 2, and an empty row gives 0 instead of -1.
  p->plusCount = std::max(p->itemCount - 1, 0);
  if (row.HeaderIconType == IconType::BIRTH_DAY) {
    p->celebrationTxt = Text(31063002);
    p->birthdayIconPath = row.HeaderIconPath;
    p->dayTxt = AttendanceAssist::BirthDayTxtFormat(row.monthAndDay);
    p->nameTxt = row.birthdayName;
    p->rewardNameTxt = Text(31063003);
  }
  // The slots are filled when the preview builds: it keeps its own copy of the items.
  p->calendarFunc = [items = row.Item, taken](AttendancePopup::CellParams& c, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return;
    const PackageItem& item = items[static_cast<size_t>(index)];
    c.isReward = taken;
    c.state = AttendancePopup::STATE::Reward;
    c.mask = AttendancePopup::MASK::None;
    c.iconType = item.IconType.value_or(0);
    c.hasIcon = true;
    c.iconDownloadPath = item.IconPath();
    c.iconQuantity = item.Quantity.value_or(0);
  };
  ViewControl::OpenPopup(AttendanceRewardPopup::kName, std::move(p),
                         [then = std::move(then)](Popup*, Popup::Result&) {
                           if (then) then();
                         });
}

// Decides what a touch does. On these days the preview opens first; on other days today's reward
// is taken directly and a touch on a different day has no effect.
bool IsPreviewed(const AttendanceControl::Data& row) {
  return row.HeaderIconType == IconType::GIFT_BOX || row.HeaderIconType == IconType::BIRTH_DAY;
}

}  // namespace

// Opens the calendar on the first call of a calendar day. A later call on the same day answers
// false at once, unless `forceUpdate` is set, which shows the calendar again from the data already
// held, without a fetch.
void AttendanceAssist::Open(bool forceUpdate, std::function<void(bool)> callback) {
  DailyState& s = Daily();
  if (s.completeCallback) Complete(false);  // an earlier caller is not left waiting
  s.open = true;
  s.completeCallback = std::move(callback);
  // A new number for each opening: a fetch or preload started under run 4 finds 5 here and is
  // dropped.
  const int64_t run = ++s.run;
  const DateTime now = TimeControl::CurrentTime();
  // Must be worked out before the next line overwrites the last open time, or every opening would
  // look like a repeat.
  const bool same = SameDate(now, AttendanceSystemControl::LastOpenTime());
  AttendanceSystemControl::SetLastOpenTime(now);
  if (same) {
    if (forceUpdate) return OpenCalendar(false);
    return Complete(false);
  }
  AttendanceControl::Update();
  AttendanceConsecutiveControl::UpdateDisplayList();
  LoadingIndicator::Active();
  AttendanceSystemControl::GetAttendanceInfo([run](int32_t code) {
    LoadingIndicator::Complete();
    if (Daily().run != run) return;
    if (code != ResponseCode::OK) return ErrorPopup();
    // With the reward already taken the caller gets true and no calendar is shown.
    if (AttendanceSystemControl::IsTakeReward()) return Complete(true);
    OpenCalendar(true);
  });
}

void AttendanceAssist::Close() {
  if (!Daily().open) return;
  Complete(false);
  // The count goes on through the reset. If run 3 is closed, 4 is stored and the next Open uses 5,
  // so a late answer of run 3 matches neither. Starting again from 0 would let old numbers come
  // back.
  const int64_t run = Daily().run + 1;
  Daily() = DailyState{};
  Daily().run = run;
}

bool AttendanceAssist::IsOpened() { return Daily().open; }

// The 7th of March reads "3월 7일" for language code 0 and "3月 7日" for every other code.
std::string AttendanceAssist::BirthDayTxtFormat(DateTime date) {
  return LocaleControl::LanguageCode() == 0 ? Format("{0}월 {1}일", date.Month(), date.Day())
                                            : Format("{0}月 {1}日", date.Month(), date.Day());
}

std::string AttendanceAssist::BirthDayMessage(DateTime now) {
  const AttendanceControl::Data* row = AttendanceControl::Find(now.Day());
  // An empty text when the day has no row or its row names nobody.
  if (row == nullptr || row->birthdayName.empty()) return {};
  return Format("{0} {1} {2}", BirthDayTxtFormat(now), row->birthdayName, Text(31063002));
}

void AttendanceAssist::OnClickedItem(AttendancePopup& popup, int32_t /*index*/, int32_t day) {
  SoundFx::Play(AssetControl::SOUND_SELECT);
  // The day check comes first and leaves a change of month to the second one. Either of them hides
  // the calendar and shows its own notice, so the touch itself is dropped.
  if (NoticeDayChanged(popup) || NoticeMonthChanged(popup)) return;
  const AttendanceSystemControl::AttendanceItem* item = AttendanceSystemControl::Find(day);
  if (item == nullptr || item->Data == nullptr) return;
  const AttendanceControl::Data& row = *item->Data;
  engine::Ref<AttendancePopup> ref(&popup);
  // Kept now because the reward may be taken only after the preview has closed.
  const int32_t index = popup.SelectedIndex();
  // Comparing the day number is enough, since the checks above have returned if the month differs
  // from that of the last opening.
  if (row.Days() == TimeControl::CurrentTime().Day()) {
    if (item->IsTakeReward || index < 0) return;  // taken already: only its preview, below
    popup.Hide();
    if (IsPreviewed(row))
      return OpenRewardPreview(row, item->IsTakeReward, [ref, index] {
        // If the calendar is gone by the time the preview closes, the reward is not taken.
        if (AttendancePopup* p = ref.get()) TakeReward(*p, index);
      });
    return TakeReward(popup, index);
  }
  // Any day but today can only be looked at, and the calendar comes back when the preview closes.
  if (!IsPreviewed(row)) return;
  popup.Hide();
  OpenRewardPreview(row, item->IsTakeReward, [ref] {
    if (AttendancePopup* p = ref.get()) p->Show();
  });
}

// Second half of the reward chain. Without a consecutive bonus it only unlocks touches; with one
// it registers the grants in the card book, opens the reward popup for that tag and, after a
// notice, unlocks and shows the calendar again.
void AttendanceAssist::OnAutoReceive(AttendancePopup& popup) {
  if (!FindProvide(kConsecutiveTag)) return popup.TouchLock(false);
  engine::Ref<AttendancePopup> ref(&popup);
  popup.Hide();
  std::vector<RecentProvide> grants;
  for (const ProvideControl::Grant& g : ProvideControl::Grants())
    if (g.tag == kConsecutiveTag && g.data.Account) grants.push_back(*g.data.Account);
  LoadingIndicator::Active();
  CardBookControl::RegistWithProvideList(
      grants,
      [ref](int32_t code) {
        LoadingIndicator::Complete();
        if (code != ResponseCode::OK) return ErrorPopup();
        ProvideControl::Open(
            RewardParam(31011001, 31012001, 31014001),
            [ref](bool) {
              Notice(31011001, 31012001, 31023001, 31014001, [ref] {
                if (AttendancePopup* p = ref.get()) {
                  // Unlocked at the very end of the chain, so no second touch gets in while the
                  // bonus is being handed out.
                  p->TouchLock(false);
                  p->Show();
                }
              });
            },
            kConsecutiveTag);
      },
      "", false);
}

// Handles a new day within the same month and returns true when it has taken over the screen. A
// different month returns false after resetting the scroll position, and is left to
// NoticeMonthChanged. From the 30th to the 31st it shows the notice; from the 31st to the 1st it
// does not.
bool AttendanceAssist::NoticeDayChanged(AttendancePopup& popup) {
  const DateTime now = TimeControl::CurrentTime();
  const DateTime last = AttendanceSystemControl::LastOpenTime();
  if (!SameMonth(now, last)) {
    popup.ResetScrollPos();
    return false;
  }
  if (now.Day() == last.Day()) return false;
  engine::Ref<AttendancePopup> ref(&popup);
  popup.Hide();
  Notice(31011001, 31012001, 31033002, 31034001, [ref] {
    // The time is read again when the notice closes, as it may have stayed open past another
    // midnight.
    const DateTime at = TimeControl::CurrentTime();
    AttendanceSystemControl::SetLastOpenTime(at);
    if (AttendancePopup* p = ref.get()) {
      p->Refresh(at.Month(), AttendanceSystemControl::GetMonthText(at.Month()), BirthDayMessage(at), true);
      p->Show();
    }
  });
  return true;
}

// Unlike a new day, a new month needs new rows and milestones, so both tables are updated and the
// attendance fetched before the calendar is refreshed.
bool AttendanceAssist::NoticeMonthChanged(AttendancePopup& popup) {
  if (SameMonth(TimeControl::CurrentTime(), AttendanceSystemControl::LastOpenTime())) return false;
  engine::Ref<AttendancePopup> ref(&popup);
  popup.Hide();
  Notice(31011001, 31012001, 31033001, 31034001, [ref] {
    AttendanceControl::Update();
    AttendanceConsecutiveControl::UpdateDisplayList();
    LoadingIndicator::Active();
    AttendanceSystemControl::GetAttendanceInfo([ref](int32_t code) {
      LoadingIndicator::Complete();
      if (code != ResponseCode::OK) return ErrorPopup();
      const DateTime now = TimeControl::CurrentTime();
      // Stamped only after a successful fetch, so after a failure the month still counts as
      // changed.
      AttendanceSystemControl::SetLastOpenTime(now);
      if (AttendancePopup* p = ref.get()) {
        p->Refresh(now.Month(), AttendanceSystemControl::GetMonthText(now.Month()), BirthDayMessage(now), true);
        p->Show();
      }
    });
  });
  return true;
}

// ---- the comeback flow

namespace {

struct ComebackState {
  bool open = false;
  std::function<void()> completeCallback;
  // Lets the strip's close handler tell a touch, after which the reward popup carries the flow on,
  // from a close that has to end it.
  bool stripTaken = false;  // today's day was touched on the strip last opened
};
ComebackState& Comeback() {
  static ComebackState state;
  return state;
}

// The usual end of the comeback flow: it lowers the client's comeback flag, drops the fetched item
// and calls back once. As in Complete, the callback slot is emptied before the call.
void CompleteComeback() {
  Client::SetIsComebackAttendance(false);
  AttendanceSystemControl::SetComebackItem(std::nullopt);
  auto callback = std::move(Comeback().completeCallback);
  Comeback().completeCallback = nullptr;
  if (callback) callback();
}

void RunComeback();

// The strip of the seven days with today's day `day` to touch; the back key
// is locked, and OK counts as today's touch.
void OpenStrip(int32_t day) {
  auto p = std::make_shared<ComebackAttendancePopup::Params>();
  p->icon = Text(36011001);
  p->title = Text(36012001);
  p->message = Format(Text(36013001), day, ComebackAttendancePopup::kDays);
  p->btnOkText = Text(36024001);
  p->backBtnLock = true;
  p->useBtnX = false;
  p->comebackIndex = day;
  // Called by slot index from 0, while days count from 1. It returns false for a slot without a
  // package, and reads the comeback item at the time of the call.
  p->itemListener = [day](ComebackItemView& view, int32_t index) {
    const auto& item = AttendanceSystemControl::ComebackItem();
    if (!item) return false;
    const PackageItem* package = item->GetPackageItem(static_cast<size_t>(index));
    if (package == nullptr) return false;
    ComebackItemView::Params& param = view.GetParam();
    param.day = Format(Text(36013101), index + 1);
    param.name = Format(Text(package->LocaleName),
                        Ext::String::StringExtension::ToCommaSeparatedStringI(package->Quantity.value_or(0)));
    param.iconType = package->IconType.value_or(0);
    param.iconPath = package->IconPath();
    param.iconQuantity = package->Quantity.value_or(0);
    // A list shorter than the strip counts its missing days as not taken.
    const bool taken = static_cast<size_t>(index) < item->RewardList.size() && item->RewardList[static_cast<size_t>(index)];
    // Today wins over taken. With day 3, index 2 is marked Today even if already recorded as
    // taken, index 0 gets Check if taken, and index 4 gets None if not.
    param.mask = day == index + 1 ? ComebackItemView::MASK::Today
                 : taken          ? ComebackItemView::MASK::Check
                                  : ComebackItemView::MASK::None;
    return true;
  };
  p->onClickedItemHandler = [](engine::GameObject*) { ComebackAttendanceAssist::OnClickComeBackItem(); };
  // Cleared before the popup opens, since a touch from an earlier round would keep a failed strip
  // from ending the flow.
  Comeback().stripTaken = false;
  // A strip that closes without today's touch (its resource missing) ends the flow.
  ViewControl::OpenPopup(ComebackAttendancePopup::kName, std::move(p), [](Popup*, Popup::Result&) {
    if (!Comeback().stripTaken) CompleteComeback();
  });
}

// One round of the flow. The call both fetches and takes the day's reward, so the strip that
// follows only presents what has been granted. A failed call, an empty answer or an unreadable day
// completes the flow without a strip.
void RunComeback() {
  LoadingIndicator::Active();
  AttendanceSystemControl::ComebackAttendanceGetAndTake([](int32_t code) {
    LoadingIndicator::Complete();
    const auto& item = AttendanceSystemControl::ComebackItem();
    if (code != ResponseCode::OK || !item) return CompleteComeback();
    // OnClickComeBackItem compares this with the clock later to see whether a new day has begun.
    AttendanceSystemControl::SetComebackLastOpenTime(TimeControl::CurrentTime());
    const std::vector<RecentProvide> grants = AttendanceSystemControl::Grants(item->ProvideList);
    const std::optional<int32_t> day =
        grants.empty() ? std::nullopt : ComebackAttendanceAssist::DayOfTag(grants.front().tag);
    if (!day) {
      Ext::DebugX::LogWarning("ComebackAttendanceAssist: no comeback day in the answer");
      return CompleteComeback();
    }
    OpenStrip(*day);
  });
}

}  // namespace

// Reads the day between the first and second dash, or up to the end when there is only one dash.
// "a-3-b" gives 3 and "a-07" gives 7; "a", "a--3", "a-x" and "a-8" give nothing.
std::optional<int32_t> ComebackAttendanceAssist::DayOfTag(const std::string& tag) {
  const size_t dash = tag.find('-');
  if (dash == std::string::npos) return std::nullopt;
  const size_t end = tag.find('-', dash + 1);
  // For "a-3-b" the dashes are at 1 and 3, so the length is 3 - 1 - 1 = 1 and the field is "3".
  const std::string field = tag.substr(dash + 1, end == std::string::npos ? std::string::npos : end - dash - 1);
  // Two characters at most also keeps the sum below from overflowing.
  if (field.empty() || field.size() > 2) return std::nullopt;
  int32_t day = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    day = day * 10 + (c - '0');
  }
  if (day < 1 || day > 7) return std::nullopt;
  return day;
}

void ComebackAttendanceAssist::OnClickComeBackItem() {
  // Set before anything else, so that the strip's close handler leaves the completion to the
  // reward popup.
  Comeback().stripTaken = true;
  SoundFx::Play(AssetControl::SOUND_SELECT);
  const auto& item = AttendanceSystemControl::ComebackItem();
  ProvideControl::Clear();
  // The empty tag takes every grant of the answer, and the same empty tag opens them below.
  if (item) ProvideControl::AddRewards(Tagged(item->ProvideList, ""), "", 0);
  ProvideControl::Open(
      RewardParam(36011001, 36012001, 36024001),
      [](bool) {
        // A new calendar day since the strip opened: fetch that day's reward.
        if (!SameDate(AttendanceSystemControl::ComebackLastOpenTime(), TimeControl::CurrentTime()) &&
            TimeControl::CurrentTime() > AttendanceSystemControl::ComebackLastOpenTime()) {
          // For a strip opened at 23:58 and rewards closed at 00:03, the old item is dropped and a
          // new round begins. The caller's callback stays stored and is called when the last round
          // ends.
          AttendanceSystemControl::SetComebackItem(std::nullopt);
          return RunComeback();
        }
        CompleteComeback();
      },
      "");
}

void ComebackAttendanceAssist::Open(std::function<void()> callback) {
  ComebackState& s = Comeback();
  if (s.completeCallback) {
    // The earlier caller is released before the new callback is stored, and its slot is emptied
    // first so that it cannot be called twice.
    auto earlier = std::move(s.completeCallback);
    s.completeCallback = nullptr;
    earlier();
  }
  s.open = true;
  s.completeCallback = std::move(callback);
  RunComeback();
}

void ComebackAttendanceAssist::Close() {
  if (!Comeback().open) return;
  // Taken out before the state is reset, which would destroy it, and called last, when the flow
  // already counts as closed.
  auto callback = std::move(Comeback().completeCallback);
  Comeback() = ComebackState{};
  if (callback) callback();
}

}  // namespace gn
