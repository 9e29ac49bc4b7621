/*
 * Runs the mission popup as one flow kept in a single static record. Opening builds the popup's
 * parameters from MissionControl's list for the current tab; the callbacks in those parameters
 * then fill rows, switch tabs, claim rewards or refetch, and redraw from the stored lists. Claim
 * and refetch answers come later, so they carry the generation they started under and are dropped
 * once it has moved on. Ending the flow raises that number and gives the caller its result. The
 * new mark is kept apart from the flow and outlasts it.
 */
#include "features/mission/mission_assist.h"

#include <any>
#include <optional>
#include <vector>

#include "app/ui/loading_indicator.h"
#include "app/ui/toast.h"
#include "app/ui/view_control.h"
#include "client/response_code.h"
#include "data/asset/asset_control.h"
#include "data/locale_codes.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "features/card_book/card_book_control.h"
#include "features/mission/event/event_mission_control.h"
#include "features/mission/mission_control.h"
#include "features/mission/mission_popup.h"
#include "features/mission/mission_rows.h"
#include "features/reward/provide_control.h"
#include "native/audio/sound_fx.h"
#include "services/uri/uri_execute_control.h"

namespace gn {
namespace {
struct Marks {
  bool missionNew = false;
};
Marks& M() {
  static Marks marks;
  return marks;
}
}  // namespace

bool MissionAssist::IsNewMark() { return M().missionNew; }
void MissionAssist::SetIsNewMark(bool value) { M().missionNew = value; }

namespace {

using EventType = MissionControl::EVENT_TYPE;
constexpr int32_t kPopupMission = 33;
constexpr int32_t kPopupNotExists = 6058;
constexpr int32_t kNotExistsMission = -13002;

// The running flow: its caller, the tab shown and the popup.
struct Flow {
  bool running = false;
  std::function<void(bool)> completeCallback;
  EventType type = EventType::Daily;
  engine::Ref<MissionPopup> popup;
  uint64_t generation = 0;  // tells a stale answer from one of this opening
};

Flow& F() {
  static Flow flow;
  return flow;
}

std::string Text(int32_t code) { return LocaleControl::GetString(code); }
void PlaySelect() { SoundFx::Play(AssetControl::SOUND_SELECT); }

// Takes the caller's callback out and resets the flow before calling it, so the callback may open
// the popup again without its new flow being wiped. With nothing running it returns at once, so a
// second ending of the same flow does nothing. The generation survives the reset, raised by one: a
// request sent under 4 then finds 5 and is ignored.
void Complete(bool isOk) {
  Flow& f = F();
  if (!f.running) return;
  auto callback = std::move(f.completeCallback);
  const uint64_t next = f.generation + 1;
  f = Flow{};
  f.generation = next;
  if (callback) callback(isOk);
}

// Declared ahead because the functions form a ring: GetParams hands out OnReset, which needs
// OnRefresh, which calls GetParams.
std::shared_ptr<MissionPopup::Params> GetParams();
bool OnRefresh(MissionPopup* popup);

void OnReset(MissionPopup* popup) {
  const uint64_t generation = F().generation;
  MissionAssist::GetMissionList([popup, generation] {
    // The popup pointer is used only after this check, since the flow may have ended during the
    // request. A failed refetch gets here too and redraws the lists already stored.
    if (F().running && F().generation == generation) OnRefresh(popup);
  });
}

void AfterClaim(MissionPopup* popup) {
  if (popup) popup->Show();
  // Once enough missions are received for the all-clear, the lists are fetched anew; otherwise the
  // stored ones are re-sorted and redrawn without a request.
  if (MissionControl::IsCompleted(F().type)) return OnReset(popup);
  MissionAssist::SetIsNewMark(MissionControl::IsNew());
  MissionControl::Sort();
  OnRefresh(popup);
}

void Claim(MissionPopup* popup, const MissionControl::Data& mission) {
  LoadingIndicator::Active();
  const uint64_t generation = F().generation;
  // Only the progress id is read from the mission, before the request leaves. The answer must not
  // use the reference, because a new list may have replaced the entry by then.
  MissionControl::GetMissionReward(mission.info.progressId, [popup, generation](
                                                                int32_t code,
                                                                const std::optional<std::vector<RecentProvide>>& grants) {
    LoadingIndicator::Complete();
    if (!F().running || F().generation != generation) return;
    if (code == kNotExistsMission) {
      popup->Hide();
      ViewControl::OpenLocalePopup(kPopupNotExists, [popup](bool) {
        // The refetch waits until the notice is closed, so the popup is back before its rows are
        // replaced.
        popup->Show();
        OnReset(popup);
      });
      return;
    }
    // Other failures leave the popup shown, with its rows as drawn.
    if (code != ResponseCode::OK) return;
    // A claim whose answer names no grants shows no reward popup.
    if (!grants || grants->empty()) return AfterClaim(popup);
    LoadingIndicator::Active();
    // The grants are copied into a list the next callback owns, so they are still there when the
    // card book registration answers.
    std::vector<std::any> list(grants->begin(), grants->end());
    CardBookControl::RegistWithProvideList(
        *grants,
        [popup, list = std::move(list)](int32_t) {
          LoadingIndicator::Complete();
          ProvideControl::Clear();
          ProvideControl::AddRewards(list, "", -1);
          ProvideControl::Param param;
          param.icon = Text(30121001);
          param.title = Text(30122001);
          param.message = Text(15);
          param.okText = Text(30124001);
          popup->Hide();
          // The mission popup stays hidden while the rewards show; AfterClaim brings it back when
          // they end.
          ProvideControl::Open(param, [popup](bool) { AfterClaim(popup); }, "");
        },
        "", false);
  });
}

void OnClickedItem(MissionPopup* popup, int32_t index, MissionItem::STATUS status) {
  PlaySelect();
  const MissionControl::List* list = MissionControl::GetDisplayList(F().type);
  // The index dates from when the row was drawn and the list may have changed since, so it is
  // checked again.
  if (!list || index < 0 || static_cast<size_t>(index) >= list->size()) return;
  const MissionControl::Data& mission = (*list)[static_cast<size_t>(index)];
  if (status == MissionItem::STATUS::Receipt) return Claim(popup, mission);
  if (status != MissionItem::STATUS::Go) return;
  const MissionRows::GoAction go = MissionRows::GoMission(mission);
  switch (go.kind) {
    case MissionRows::GoAction::Kind::OpenUri:
      UriExecuteControl::OpenUri(go.uri, false);
      // Closing the popup is what ends the flow here, through the result callback given in Open.
      popup->Close();
      return;
    case MissionRows::GoAction::Kind::Notice:
      popup->Hide();
      ViewControl::OpenLocalePopup(go.popupCode, go.message, [popup](bool) { popup->Show(); });
      return;
    case MissionRows::GoAction::Kind::Nothing: return;
  }
}

// Fills one row from the entry at the same index of the current tab's list. A row without a
// MissionItem, or an index past the list, is left as it was.
void CreateItem(MissionPopup* popup, int32_t index, engine::GameObject* row) {
  MissionItem* item = row ? row->GetComponent<MissionItem>() : nullptr;
  const MissionControl::List* list = MissionControl::GetDisplayList(F().type);
  if (!item || !list || index < 0 || static_cast<size_t>(index) >= list->size()) return;
  const MissionControl::Data& mission = (*list)[static_cast<size_t>(index)];
  MissionItem::Params p;
  p.parent = popup;
  p.index = index;
  p.title = mission.assetData.Name();
  p.detail = MissionRows::DescribeCondition(mission);
  p.progress = mission.info.progress;
  p.max = static_cast<int32_t>(mission.assetData.CompleteCount());
  p.iconPath = mission.assetData.ItemIconPath();
  p.itemName = mission.assetData.ItemName();
  p.itemValue = mission.assetData.RewardQuantity();
  p.status = mission.info.status;
  p.clickedCallback = OnClickedItem;
  item->Refresh(p);
}

void OnClickedMenu(MissionPopup* popup, int32_t index) {
  const EventType previous = F().type;
  // The type is switched first because OnRefresh reads the tab from the flow, not from an
  // argument.
  F().type = static_cast<EventType>(index);
  if (index != static_cast<int32_t>(EventType::Event)) {
    PlaySelect();
    OnRefresh(popup);
    return;
  }
  const MissionControl::List* events = MissionControl::GetDisplayList(EventType::Event);
  if (!events || events->empty() || !OnRefresh(popup)) {
    // An event tab with nothing to show is undone: coming from Weekly, the type goes to Event and
    // back to Weekly, and the toast tells why.
    F().type = previous;
    popup->BackTouch();
    Toast::Active(Text(LocaleCodes::MISSION_ISNOT_EVENT), Toast::Touchable, Toast::ShowTime);
  }
}

std::shared_ptr<MissionPopup::Params> GetParams() {
  const MissionControl::List* list = MissionControl::GetDisplayList(F().type);
  // Null means there are no lists at all. An empty list still gives parameters, with an item count
  // of 0.
  if (!list) return nullptr;
  auto p = std::make_shared<MissionPopup::Params>();
  p->icon = LocalePopupControl::GetString(kPopupMission, LocaleType::Icon);
  p->title = LocalePopupControl::GetString(kPopupMission, LocaleType::Title);
  // The order must match the EventType values, since OnClickedMenu casts the clicked index
  // straight to that type.
  p->menuTitle = {Text(LocaleCodes::MISSION_MENU_DAILY), Text(LocaleCodes::MISSION_MENU_WEEKLY),
                  Text(LocaleCodes::MISSION_MENU_EVENT)};
  p->itemCount = static_cast<int32_t>(list->size());
  p->endTime = MissionControl::GetEndTime(F().type);
  p->remainString = Text(LocaleCodes::MISSION_REMAIN_TIME);
  p->createItemCallback = CreateItem;
  p->resetCallback = OnReset;
  p->clickedMenuCallback = OnClickedMenu;
  return p;
}

bool OnRefresh(MissionPopup* popup) {
  auto p = GetParams();
  if (!p) {
    Complete(false);
    return false;
  }
  popup->Refresh(std::move(p));
  return true;
}

}  // namespace

void MissionAssist::Open(std::function<void(bool)> callback) {
  // A second opening ends the earlier caller's flow first.
  if (F().running) {
    if (MissionPopup* open = F().popup.get()) open->Close();
    // Does nothing when closing the popup has already delivered its result; otherwise it ends the
    // earlier flow here, and a late result finds another generation.
    Complete(false);
  }
  Flow& f = F();
  f.running = true;
  f.completeCallback = std::move(callback);
  f.type = EventType::Daily;
  auto params = GetParams();
  if (!params) return Complete(false);
  // Taken before the popup opens, so its result callback can tell this opening from a later one.
  const uint64_t generation = f.generation;
  gn::Popup* pop = ViewControl::OpenPopup(
      MissionPopup::kResource, params,
      [generation](gn::Popup*, gn::Popup::Result& result) {
        if (F().generation == generation) Complete(result.isOk);
      },
      {}, true);
  // The popup is kept only if the flow did not end while it was being opened; otherwise a finished
  // flow would hold it.
  if (F().running && F().generation == generation) F().popup = dynamic_cast<MissionPopup*>(pop);
}

// Drops the flow without calling its callback and without closing the popup. The raised generation
// makes the popup's later result and pending answers stale.
void MissionAssist::Close() {
  const uint64_t next = F().generation + 1;
  F() = Flow{};
  F().generation = next;
}
bool MissionAssist::IsOpened() { return F().running; }
MissionPopup* MissionAssist::ShownPopup() { return F().popup.get(); }

void MissionAssist::GetMissionList(std::function<void()> callback) {
  LoadingIndicator::Active();
  MissionControl::GetMissionList([callback](int32_t code) {
    LoadingIndicator::Complete();
    // The mark is set before the callback runs, so the callback already sees the new value.
    if (code == ResponseCode::OK) SetIsNewMark(MissionControl::IsNew());
    if (callback) callback();
  });
}

}  // namespace gn
