/*
 * Runs one opening of the event list as a chain of asynchronous steps around a single static
 * state. An opening records its caller, rebuilds the display list, loads the banner pictures,
 * opens the popup and binds the strip's events; the popup's result then ends the flow. Loading and
 * popup results arrive later, so their callbacks carry the generation they began with and drop out
 * once the state has moved on. A tapped row finds its event by its index in the display list, so
 * rows and list must come from the same listing.
 */
#include "features/mission/event/event_management_assist.h"

#include <any>
#include <memory>
#include <string>

#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/music_download.h"
#include "data/locale_control.h"
#include "features/mission/event/collect_event_assist.h"
#include "features/mission/event/collect_event_control.h"
#include "features/mission/event/event_management_control.h"
#include "features/mission/event/event_mission_assist.h"
#include "features/mission/event/event_mission_control.h"
#include "features/mission/mission_assist.h"
#include "foundation/time_extension.h"
#include "native/audio/sound_fx.h"

namespace gn {

namespace {

// running covers the whole opening, loading included, while popup is filled only once the list has
// opened; running with an empty popup is a normal state.
struct Flow {
  bool running = false;
  std::function<void(bool)> completeCallback;
  engine::Ref<MissionEventPopup> popup;
  uint64_t generation = 0;  // tells a stale answer from one of this opening
};

Flow& F() {
  static Flow flow;
  return flow;
}

bool Current(uint64_t generation) { return F().running && F().generation == generation; }
void PlaySelect() { SoundFx::Play(AssetControl::SOUND_SELECT); }

// Resets the state before calling back, so the callback may open the list again without its new
// flow being wiped. The reset alone would put the generation back to 0, hence the saved value: an
// opening with generation 3 leaves 4 behind, and answers still carrying 3 fail Current. A second
// completion finds running false and returns.
void Complete(bool isOk) {
  Flow& f = F();
  if (!f.running) return;
  auto callback = std::move(f.completeCallback);
  const uint64_t next = f.generation + 1;
  f = Flow{};
  f.generation = next;
  if (callback) callback(isOk);
}

// The pointer form of any_cast gives null for another payload type instead of throwing, and only
// an exact int32_t matches. Listed turns the -1 into null.
int32_t IndexOf(const std::any& payload) {
  const int32_t* index = std::any_cast<int32_t>(&payload);
  return index ? *index : -1;
}

// The listed event of a row, null past the list's end.
const EventManagementControl::Data* Listed(int32_t index) {
  const auto& list = EventManagementControl::DisplayList();
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)];
}

void OnItem(MissionEventPopup* popup, int32_t index) {
  PlaySelect();
  const EventManagementControl::Data* event = Listed(index);
  if (event == nullptr || popup == nullptr) return;
  engine::Ref<MissionEventPopup> ref(popup);
  if (event->EventType() == EventManagementType::COLLECT) {
    // A collect event can stop while its row is still on screen; the tap then only renews the
    // rows.
    if (!CollectEventControl::IsEvent()) return popup->RefreshRows();
    popup->Hide();
    CollectEventAssist::Open(
        [ref](bool isOk) {
          MissionEventPopup* p = ref.get();
          if (!p) return;
          p->Show();
          // Runs once the list is back, after a new mission list when missions changed, so that
          // the marks are read from current data. IsOpened is asked after the refresh so that X
          // goes only to a list still open.
          const auto after = [ref, isOk] {
            MissionEventPopup* shown = ref.get();
            if (!shown) return;
            shown->RefreshRows();
            if (!isOk && shown->IsOpened()) shown->OnX();
          };
          if (EventMissionAssist::IsChanged())
            EventMissionAssist::GetEventMissionList(after);
          else
            after();
        },
        {});
    return;
  }
  if (event->EventType() != EventManagementType::MISSION) return;
  // Copied now because the display list may be rebuilt before the pictures are loaded; the
  // callback must not keep the event pointer.
  const int16_t code = event->EventCode();
  std::vector<const WWWFile::DownloadPath*> pictures;
  MusicDownload::AddPathSafe(&pictures, event->EventHeadPath().get());
  MusicDownload::AddPathSafe(&pictures, event->EventTailPath().get());
  LoadingIndicator::Active();
  MusicDownload::PreloadTexture(pictures, [ref, code] {
    // Ended before the popup is looked at, so the indicator goes away even when the list is gone
    // by then.
    LoadingIndicator::Complete();
    MissionEventPopup* p = ref.get();
    if (!p) return;
    p->Hide();
    EventMissionAssist::Open(
        code,
        [ref](bool isOk) {
          MissionEventPopup* shown = ref.get();
          if (!shown) return;
          shown->Show();
          if (!isOk && shown->IsOpened()) shown->OnX();
        },
        {});
  });
}

void OnDetail(MissionEventPopup* popup, int32_t index) {
  PlaySelect();
  const EventManagementControl::Data* event = Listed(index);
  if (event == nullptr || popup == nullptr) return;
  engine::Ref<MissionEventPopup> ref(popup);
  popup->Hide();
  // The list comes back whatever the help popup's result, since the flag is ignored.
  ViewControl::OpenLocalePopup(EventManagementAssist::kPopupMissionEventDesc, event->HelpDesc(), [ref](bool) {
    if (MissionEventPopup* p = ref.get()) p->Show();
  });
}

void Bind(MissionEventPopup* popup) {
  using E = MissionEventItem::EVENT;
  MissionEventSlotView* strip = popup->slotView.get();
  if (!strip) return;
  // Earlier handlers go first, so binding a strip again does not make one tap act twice.
  strip->RemoveEvent(E::Item);
  strip->RemoveEvent(E::Detail);
  strip->RemoveEvent(E::Refresh);
  strip->BindEvent(E::Item, [popup](int32_t, const std::any& payload) { OnItem(popup, IndexOf(payload)); });
  strip->BindEvent(E::Detail, [popup](int32_t, const std::any& payload) { OnDetail(popup, IndexOf(payload)); });
  strip->BindEvent(E::Refresh, [popup] { popup->RefreshRows(); });
}

void Start() {
  Flow& f = F();
  const uint64_t generation = f.generation;
  // The banner loop below reads this list, well before the popup asks for its rows.
  EventManagementControl::UpdateDisplayList();
  auto params = std::make_shared<MissionEventPopup::Params>();
  params->icon = LocaleControl::GetString(EventManagementAssist::kPopupMissionEvent, LocaleType::Icon, 0);
  params->title = LocaleControl::GetString(EventManagementAssist::kPopupMissionEvent, LocaleType::Title, 0);
  params->callbackGetParams = [] { return EventManagementAssist::Rows(); };
  std::vector<const WWWFile::DownloadPath*> pictures;
  for (const EventManagementControl::Data* event : EventManagementControl::DisplayList())
    MusicDownload::AddPathSafe(&pictures, event->EventMainPath().get());
  LoadingIndicator::Active();
  MusicDownload::PreloadTexture(pictures, [generation, params] {
    // An opening replaced during loading still ends its own indicator, then stops without opening
    // a popup.
    LoadingIndicator::Complete();
    if (!Current(generation)) return;
    gn::Popup* pop = ViewControl::OpenPopup(
        MissionEventPopup::kResource, params,
        [generation](gn::Popup*, gn::Popup::Result& result) {
          if (Current(generation)) Complete(result.isOk);
        },
        {}, true);
    if (!Current(generation)) return;  // the list was empty and closed at once
    auto* popup = dynamic_cast<MissionEventPopup*>(pop);
    if (!popup) return Complete(false);
    F().popup = popup;
    Bind(popup);
  });
}

}  // namespace

// Rebuilds the display list first, so that row i here and entry i of DisplayList are the same
// event; OnItem and OnDetail depend on that.
std::vector<MissionEventItem::Param> EventManagementAssist::Rows() {
  EventManagementControl::UpdateDisplayList();
  std::vector<MissionEventItem::Param> rows;
  for (const EventManagementControl::Data* event : EventManagementControl::DisplayList()) {
    MissionEventItem::Param p;
    p.title = event->EventName();
    p.bannerPath = event->EventMainPath();
    p.remainedFormat = LocaleControl::GetString(40405001);
    p.endFormat = LocaleControl::GetString(40405002);
    p.endFormatWithoutHour = LocaleControl::GetString(40405006);
    // An event without an end has no count-down (DateNone).
    p.endTime = event->EndAt() != 0 ? TimeExtension::MsToDateTime(event->EndAt()) : DateTime::DateNone;
    if (event->EventType() == EventManagementType::COLLECT)
      p.isNew = CollectEventControl::GetPremiumBoxOpenAvailable();
    else if (event->EventType() == EventManagementType::MISSION)
      p.isNew = EventMissionControl::IsNew(event->EventCode(), 0);
    rows.push_back(std::move(p));
  }
  return rows;
}

void EventManagementAssist::Open(std::function<void(bool)> callback, bool /*notice*/) {
  if (F().running) {
    // Read before Complete, which empties the reference. Closing comes after completion, so the
    // old popup's result carries a stale generation and cannot complete the new caller.
    MissionEventPopup* earlier = F().popup.get();
    Complete(false);
    if (earlier) earlier->Close();
  }
  Flow& f = F();
  f.running = true;
  f.completeCallback = std::move(callback);
  Start();
}

void EventManagementAssist::Open(std::function<void()> callback, bool notice) {
  Open(std::function<void(bool)>([callback = std::move(callback)](bool) {
         // The wrapper itself is never empty, so the test in Complete cannot catch an empty
         // callback; it is tested here.
         if (callback) callback();
       }),
       notice);
}

void EventManagementAssist::RefreshPopup() {
  if (MissionEventPopup* p = F().popup.get()) p->RefreshRows();
}

// Drops the flow without calling back. The raised generation makes a pending load or popup result
// stale.
void EventManagementAssist::Close() {
  const uint64_t next = F().generation + 1;
  F() = Flow{};
  F().generation = next;
}

// True from Open on, while ShownPopup stays null until the pictures are loaded and the popup is
// open.
bool EventManagementAssist::IsOpened() { return F().running; }
MissionEventPopup* EventManagementAssist::ShownPopup() { return F().popup.get(); }

}  // namespace gn
