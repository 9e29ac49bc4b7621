/*
 * Runs one mission popup at a time from a single static Flow. Open fetches the missions if none
 * are stored, Start copies them and preloads the pictures, and the popup then calls back into
 * CreateItem, CreateGroup and CreateMenu to fill its rows, heads and tabs from the Flow. Every
 * ending goes through Complete, which answers the callers, or through Close, which does not; both
 * replace the Flow and raise its generation. Asynchronous answers carry the generation they
 * started under and are dropped when Current no longer accepts it.
 */
#include "features/mission/event/event_mission_assist.h"

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/loading_indicator.h"
#include "app/ui/raw_image_texture_target.h"
#include "data/cdn/urls_control.h"
#include "app/ui/view_control.h"
#include "client/response_code.h"
#include "data/asset/asset_control.h"
#include "data/asset/music_download.h"
#include "data/locale_control.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/card_book/card_book_control.h"
#include "features/mission/event/event_management_assist.h"
#include "features/mission/event/event_management_control.h"
#include "features/mission/event/event_mission_control.h"
#include "features/mission/event/mission_event_detail_popup.h"
#include "features/mission/mission_control.h"
#include "features/mission/mission_popup.h"
#include "features/reward/provide_control.h"
#include "foundation/broadcast_keys.h"
#include "foundation/time_extension.h"
#include "native/audio/sound_fx.h"

namespace gn {

namespace {

constexpr int32_t kPopupMissionEventDetail = 64;
constexpr int32_t kPopupNotExists = 6058;
constexpr int32_t kNotExistsMission = -13002;
constexpr int32_t kTextAllTab = 40405000;
constexpr int32_t kTextRemained = 40405001;

using DetailPopup = MissionEventDetailPopup;
using Result = UriExecuteControl::URI_RESULT;

// State of the one opening. Ending it assigns a fresh Flow, so whatever is added here is reset
// with it, apart from the generation, which is carried over by hand.
struct Flow {
  bool running = false;
  uint64_t generation = 0;  // tells a stale answer from one of this opening
  EventMissionAssist::CompleteCallback completeCallback;
  EventMissionAssist::CloseCallback closecallback;
  bool openUri = false;  // a mission's link took over the link's answer
  int16_t eventCode = 0;
  // Copies of the stored lists: a fetch replaces the stored ones.
  EventMissionControl::List missionListAll, missionList;
  // Selects the list behind the rows: 0 reads missionListAll, a higher value reads missionList,
  // which stays empty for the closing tab.
  int32_t groupCode = 0;
  int32_t groupSize = 0;
  // Group of the row built last, by which CreateItem notices a new group. It is -1 before a build
  // so that the first row begins a group too.
  int32_t lastGroupCode = -1;
  // Empty until the popup has been opened, so it is null while the list or the pictures are still
  // loading.
  engine::Ref<DetailPopup> popup;
  // The group heads' picture loads, held while their heads show.
  std::vector<std::shared_ptr<RawImageTextureTarget>> groupPictures;
};

// Kept apart from Flow so that ending or replacing a flow leaves the mark as it was.
struct Marks {
  bool changed = false;
};

Flow& F() {
  static Flow flow;
  return flow;
}

Marks& M() {
  static Marks marks;
  return marks;
}

// Example: a request leaves under generation 4, then the popup closes and the generation becomes
// 5. The late answer still holds 4 and is ignored, even if another opening is running by then.
bool Current(uint64_t generation) { return F().running && F().generation == generation; }
std::string Text(int32_t code) { return LocaleControl::GetString(code); }
void PlaySelect() { SoundFx::Play(AssetControl::SOUND_SELECT); }

// Ends the flow: the caller hears the OK flag, the link Cancel unless a
// mission's link answers it instead.
void Complete(bool isOk) {
  Flow& f = F();
  if (!f.running) return;
  // Both callbacks are moved out and the flow is reset before either is called. A callback may
  // then open the popup again without its new flow being wiped, and a second Complete for the same
  // opening finds nothing running.
  auto callback = std::move(f.completeCallback);
  auto closecallback = f.openUri ? EventMissionAssist::CloseCallback{} : std::move(f.closecallback);
  // Starting again from 0 would let an answer from an old opening match a new one.
  const uint64_t next = f.generation + 1;
  f = Flow{};
  f.generation = next;
  if (callback) callback(isOk);
  if (closecallback) closecallback(Result::Cancel);
}

// Counts runs of equal neighbours, not distinct codes: 1, 1, 2, 2, 3 gives 3, but 1, 2, 1 gives 3
// as well. The list therefore has to be ordered by group. An empty list gives 0.
int32_t CountGroups(const EventMissionControl::List& list) {
  int32_t runs = 0;
  int32_t last = -1;
  for (const auto& mission : list) {
    if (mission.assetData.GroupCode() != last) ++runs;
    last = mission.assetData.GroupCode();
  }
  return runs;
}

// The row indexes the popup passes to the callbacks refer to this list, so the group code has to
// be set before the popup builds its rows.
const EventMissionControl::List& Shown() { return F().groupCode > 0 ? F().missionList : F().missionListAll; }

// A missing child or a child without a Text is skipped, so a template may leave out a label.
void SetText(engine::GameObject* root, const char* path, const std::string& text) {
  if (!root) return;
  if (engine::Transform* t = root->transform()->Find(path))
    if (auto* label = t->gameObject()->GetComponent<engine::Text>()) label->SetText(text);
}

void SetActive(engine::GameObject* root, const char* path, bool active) {
  if (!root) return;
  if (engine::Transform* t = root->transform()->Find(path)) t->gameObject()->SetActive(active);
}

void OnReset(DetailPopup* popup);

// Claims in three steps: ask for the reward, register the grants with the card book, then show the
// reward window. The popup is hidden while a window is up and is shown and reloaded afterwards.
// Each step checks the generation and the Ref again, since the popup may have been closed in
// between.
void Claim(DetailPopup* popup, const EventMissionControl::Data& mission) {
  LoadingIndicator::Active();
  const uint64_t generation = F().generation;
  engine::Ref<DetailPopup> ref(popup);
  MissionControl::GetMissionReward(
      mission.info.progressId,
      [ref, generation](int32_t code, const std::optional<std::vector<RecentProvide>>& grants) {
        // Released before any return, because a stale or failed answer would otherwise leave the
        // indicator on.
        LoadingIndicator::Complete();
        DetailPopup* p = ref.get();
        if (!Current(generation) || !p) return;
        // The mission is gone on the server, so the list shown is out of date: after the notice it
        // is fetched again.
        if (code == kNotExistsMission) {
          p->Hide();
          ViewControl::OpenLocalePopup(kPopupNotExists, [ref](bool) {
            if (DetailPopup* shown = ref.get()) {
              shown->Show();
              OnReset(shown);
            }
          });
          return;
        }
        // Other failures leave the popup and its rows as they are.
        if (code != ResponseCode::OK) return;
        // An answer without grants goes on as an empty list.
        std::vector<RecentProvide> list = grants.value_or(std::vector<RecentProvide>{});
        LoadingIndicator::Active();
        CardBookControl::RegistWithProvideList(
            list,
            [ref, generation, list](int32_t) {
              // Pairs with the second Active above. The code of the registration is not looked at,
              // so the reward is shown whatever it was.
              LoadingIndicator::Complete();
              DetailPopup* shown = ref.get();
              if (!Current(generation) || !shown) return;
              // Cleared first, so that rewards of an earlier claim are not mixed with the ones
              // added next.
              ProvideControl::Clear();
              ProvideControl::AddRewards(std::vector<std::any>(list.begin(), list.end()), "", -1);
              ProvideControl::Param param;
              param.icon = Text(30121001);
              param.title = Text(30122001);
              param.message = Text(15);
              param.okText = Text(30124001);
              shown->Hide();
              ProvideControl::Open(
                  param,
                  [ref](bool) {
                    if (DetailPopup* back = ref.get()) {
                      back->Show();
                      OnReset(back);
                    }
                  },
                  "");
            },
            "", false);
      });
}

void OnClickedItem(DetailPopup* popup, int32_t index, MissionItem::STATUS status) {
  PlaySelect();
  const EventMissionControl::List& list = Shown();
  if (!popup || index < 0 || static_cast<size_t>(index) >= list.size()) return;
  // A copy, because following the link can end the flow and clear the list while the address is
  // still in use.
  const EventMissionControl::Data mission = list[static_cast<size_t>(index)];
  switch (status) {
    case MissionItem::STATUS::Receipt: return Claim(popup, mission);
    case MissionItem::STATUS::Go: {
      const std::string& uri = mission.assetData.Uri();
      if (uri.empty()) return;
      // The link answers the caller that opened this popup by link.
      Flow& f = F();
      // The link's callback is taken out of the flow and openUri is set before OpenUri runs.
      // Whatever ends the flow from here on then finds no callback to answer with Cancel, and the
      // mission's link gives the one answer.
      auto closecallback = std::move(f.closecallback);
      f.closecallback = {};
      f.openUri = true;
      UriExecuteControl::OpenUri(uri, false, std::move(closecallback));
      // The flow is looked up again, since OpenUri may have ended it or opened another popup. The
      // popup is closed only if it is still the one of the running flow.
      if (DetailPopup* p = F().popup.get(); p && p == popup) p->OnX();
      return;
    }
    case MissionItem::STATUS::Complete: return;
  }
}

// Fills one row and tells the popup how to place it. For groups 1, 1, 2 the answers are Group,
// Normal, Group: a last row that begins a group answers Group, not End. This relies on rows being
// asked for in list order after lastGroupCode was set back to -1.
DetailPopup::RET_CREATE_ITEM CreateItem(DetailPopup* popup, int32_t index, engine::GameObject* object) {
  const EventMissionControl::List& list = Shown();
  if (!object || index < 0 || static_cast<size_t>(index) >= list.size()) return DetailPopup::RET_CREATE_ITEM::Normal;
  const EventMissionControl::Data& mission = list[static_cast<size_t>(index)];
  if (auto* item = object->GetComponent<MissionItem>()) {
    MissionItem::Params p;
    p.index = index;
    p.title = mission.assetData.Title();
    p.detail = mission.assetData.Desc();
    p.progress = mission.info.progress;
    p.max = static_cast<int32_t>(mission.assetData.CompleteCount());
    p.iconPath = mission.assetData.ItemIconPath();
    p.itemName = mission.assetData.ItemName();
    p.itemValue = mission.assetData.RewardQuantity();
    p.status = mission.info.status;
    engine::Ref<DetailPopup> ref(popup);
    // The click goes through the Ref, so a row whose popup is gone passes null and OnClickedItem
    // returns.
    p.clickedCallback = [ref](MissionPopup*, int32_t i, MissionItem::STATUS s) { OnClickedItem(ref.get(), i, s); };
    item->Refresh(p);
  }
  object->SetActive(true);
  Flow& f = F();
  if (mission.assetData.GroupCode() != f.lastGroupCode) {
    f.lastGroupCode = mission.assetData.GroupCode();
    return DetailPopup::RET_CREATE_ITEM::Group;
  }
  return static_cast<size_t>(index) + 1 == list.size() ? DetailPopup::RET_CREATE_ITEM::End : DetailPopup::RET_CREATE_ITEM::Normal;
}

// The index is that of a mission row, not of a group; the row's event and group codes lead to the
// head row.
void CreateGroup(DetailPopup*, int32_t index, engine::GameObject* group) {
  const EventMissionControl::List& list = Shown();
  if (!group || index < 0 || static_cast<size_t>(index) >= list.size()) return;
  const auto& mission = list[static_cast<size_t>(index)];
  const auto* head = EventMissionDataControl::FindGroupData(mission.assetData.EventCode(), mission.assetData.GroupCode());
  if (head) {
    engine::Transform* t = group->transform()->Find("BGImage");
    auto* image = t ? t->gameObject()->GetComponent<engine::RawImage>() : nullptr;
    if (image && head->BackgroundPath()) {
      auto target = std::make_shared<RawImageTextureTarget>(image);
      F().groupPictures.push_back(target);
      URLsControl::SetCdnTexture(target, head->BackgroundPath().get(), nullptr, {}, true, true, {});
    }
    SetText(group, "Title", head->TabTitle());
    SetText(group, "Detail", head->MissionDesc());
  } else {
    // Blanked so that the object does not keep texts it carried before.
    SetText(group, "Title", "");
    SetText(group, "Detail", "");
  }
  group->SetActive(true);
}

// The tab index doubles as the group code, with 0 for all missions. The closing tab has the index
// after the last group and takes its title from a head row of that code, if there is one.
void CreateMenu(DetailPopup*, int32_t index, engine::GameObject* tab) {
  if (!tab) return;
  const Flow& f = F();
  std::string title;
  bool isNew = false;
  if (index == 0) {
    title = Text(kTextAllTab);
    isNew = EventMissionControl::IsNew(f.eventCode, 0);
  } else {
    // A tab without a head row reads an empty title.
    if (const auto* head = EventMissionDataControl::FindGroupData(f.eventCode, static_cast<int16_t>(index)))
      title = head->TabTitle();
    isNew = EventMissionControl::IsNew(f.eventCode, static_cast<int16_t>(index));
  }
  SetText(tab, "Box/Text", title);
  SetText(tab, "BoxOn/Text", title);
  SetActive(tab, "LineL", index == 0);
  SetActive(tab, "Badge", isNew);
  const bool on = index == f.groupCode;
  // Set without notifying, so that building the tabs does not count as a click on one.
  if (auto* toggle = tab->GetComponent<engine::Toggle>()) toggle->SetIsOnWithoutNotify(on);
  SetActive(tab, "BoxOn/Text", on);
}

// The list goes back to the top only when the tab really changed; a click on the tab already shown
// keeps the scroll position.
void OnClickedMenu(DetailPopup* popup, int32_t index) {
  const int32_t before = F().groupCode;
  EventMissionAssist::RefreshItems(popup, index, false);
  if (before != F().groupCode && popup) popup->JumpToTop();
}

void OnClickedDetail(DetailPopup* popup) {
  PlaySelect();
  const auto* event = EventManagementControl::FindMission(F().eventCode);
  if (!popup) return;
  engine::Ref<DetailPopup> ref(popup);
  popup->Hide();
  // An event no longer in the registry opens the description with an empty text.
  ViewControl::OpenLocalePopup(EventManagementAssist::kPopupMissionEventDesc, event ? event->HelpDesc() : std::string(),
                               [ref](bool) {
                                 if (DetailPopup* p = ref.get()) p->Show();
                               });
}

// Reloads the missions and rebuilds the popup on the tab that was selected. If the fetch leaves no
// stored list, the copy from before stays in use.
void OnReset(DetailPopup* popup) {
  const uint64_t generation = F().generation;
  engine::Ref<DetailPopup> ref(popup);
  EventMissionAssist::GetEventMissionList([ref, generation] {
    DetailPopup* p = ref.get();
    if (!Current(generation) || !p) return;
    if (const auto* list = EventMissionControl::GetDisplayList(F().eventCode)) F().missionListAll = *list;
    F().groupSize = CountGroups(F().missionListAll);
    p->RefreshTabs();
    // Forced, because the group code is unchanged and RefreshItems would otherwise return without
    // rebuilding the rows.
    EventMissionAssist::RefreshItems(p, F().groupCode, true);
  });
}

void Start() {
  Flow& f = F();
  const uint64_t generation = f.generation;
  const EventManagementControl::Data* event = EventManagementControl::FindMission(f.eventCode);
  const EventMissionControl::List* list = EventMissionControl::GetDisplayList(f.eventCode);
  // Reached with a stored list that is empty as well as after a fetch that brought nothing; both
  // answer false.
  if (!event || !list || list->empty()) return Complete(false);
  f.missionListAll = *list;
  f.groupSize = CountGroups(f.missionListAll);
  f.lastGroupCode = -1;
  f.groupCode = 0;

  auto params = std::make_shared<DetailPopup::Params>();
  params->icon = LocaleControl::GetString(kPopupMissionEventDetail, LocaleType::Icon, 0);
  params->title = LocaleControl::GetString(kPopupMissionEventDetail, LocaleType::Title, 0);
  // Makes the back button close with OK, while the X closes with false.
  params->backBtnIsOk = true;
  params->groupSize = f.groupSize;
  params->itemSize = static_cast<int32_t>(f.missionListAll.size());
  params->headerPath = event->EventHeadPath();
  params->footerPath = event->EventTailPath();
  params->footerBgPath = event->EventTailBgPath();
  params->remainedFormat = Text(kTextRemained);
  // An event without an end has no count-down and never closes for it.
  params->endTime = event->EndAt() != 0 ? TimeExtension::MsToDateTime(event->EndAt()) : DateTime::DateNone;
  params->createItemCallback = CreateItem;
  params->createGroupCallback = CreateGroup;
  params->createMenuCallback = CreateMenu;
  params->clickedMenuCallback = OnClickedMenu;
  params->clickedDetailCallback = OnClickedDetail;

  // Borrowed pointers: the event entry and the mission rows own the paths.
  std::vector<const WWWFile::DownloadPath*> pictures;
  MusicDownload::AddPathSafe(&pictures, event->EventHeadPath().get());
  MusicDownload::AddPathSafe(&pictures, event->EventTailPath().get());
  for (const auto& mission : f.missionListAll) MusicDownload::AddPathSafe(&pictures, mission.assetData.BackgroundPath().get());
  LoadingIndicator::Active();
  MusicDownload::PreloadTexture(pictures, [generation, params] {
    LoadingIndicator::Complete();
    if (!Current(generation)) return;
    gn::Popup* pop = ViewControl::OpenPopup(
        DetailPopup::kResource, params,
        [generation](gn::Popup*, gn::Popup::Result& result) {
          // When a second opening closes this popup, its flow has already been answered and the
          // generation has moved on, so the late close result stops here.
          if (!Current(generation)) return;
          // Sent before Complete, so listeners still find the flow opened.
          StringArrayTunnel::Notify(BroadcastKey::kEventRefresh, nullptr);
          Complete(result.isOk);
        },
        [](gn::Popup* loaded) {
          if (auto* p = dynamic_cast<DetailPopup*>(loaded)) {
            // The old handler is removed first, so a popup that already has one does not refresh
            // the event list twice.
            p->RemoveEvent(DetailPopup::EVENT::Close);
            p->BindEvent(DetailPopup::EVENT::Close, [] { EventManagementAssist::RefreshPopup(); });
          }
        },
        true);
    if (!Current(generation)) return;  // closed at once
    if (auto* popup = dynamic_cast<DetailPopup*>(pop))
      F().popup = popup;
    else
      Complete(false);
  });
}

}  // namespace

void EventMissionAssist::Open(int16_t eventCode, CompleteCallback callback, CloseCallback closecallback) {
  if (F().running) {
    // Taken before Complete, which empties the flow along with its popup reference. Closing comes
    // last, when the close callback can no longer answer the earlier caller a second time.
    DetailPopup* earlier = F().popup.get();
    Complete(false);
    if (earlier) earlier->Close();
  }
  Flow& f = F();
  f.running = true;
  f.completeCallback = std::move(callback);
  f.closecallback = std::move(closecallback);
  f.eventCode = eventCode;
  // A stored list is used without a fetch, even if it is empty; Start then sorts that out.
  if (EventMissionControl::GetDisplayList(eventCode)) return Start();
  const uint64_t generation = f.generation;
  GetEventMissionList([generation] {
    if (Current(generation)) Start();
  });
}

void EventMissionAssist::GetEventMissionList(std::function<void()> callback) {
  // Cleared before the request and not on the answer, so a change marked while the fetch is under
  // way is kept.
  M().changed = false;
  LoadingIndicator::Active();
  EventMissionControl::GetEventMissionList([callback = std::move(callback)](int32_t) {
    // The indicator is released before the callback, which may start one of its own.
    LoadingIndicator::Complete();
    if (callback) callback();
  });
}

// The popup itself is not closed here; if it closes later, its callback finds an old generation
// and answers nobody.
void EventMissionAssist::Close() {
  const uint64_t next = F().generation + 1;
  F() = Flow{};
  F().generation = next;
}

bool EventMissionAssist::IsChanged() { return M().changed; }
void EventMissionAssist::SetIsChanged(bool value) { M().changed = value; }
bool EventMissionAssist::IsOpened() { return F().running; }
MissionEventDetailPopup* EventMissionAssist::ShownPopup() { return F().popup.get(); }
int32_t EventMissionAssist::GroupCode() { return F().groupCode; }
int32_t EventMissionAssist::GroupSize() { return F().groupSize; }

// Rebuilds the rows for one tab. The group code, the group's list and lastGroupCode are set before
// the popup is told, because it calls CreateItem and CreateGroup, which read them.
bool EventMissionAssist::RefreshItems(MissionEventDetailPopup* popup, int32_t groupCode, bool force) {
  Flow& f = F();
  if (!force && groupCode == f.groupCode) return false;
  f.missionList.clear();
  f.groupPictures.clear();
  f.groupCode = groupCode;
  f.lastGroupCode = -1;
  DetailPopup::PathPtr footer;
  if (groupCode >= 1 && groupCode <= f.groupSize) {
    bool inRun = false;
    // Takes the first run of the group and stops behind it: for 1, 1, 2, 2, 3 and group 2 the
    // first two rows are skipped, two are copied, and the 3 ends the loop.
    for (const auto& mission : f.missionListAll) {
      if (mission.assetData.GroupCode() == groupCode) {
        inRun = true;
        f.missionList.push_back(mission);
      } else if (inRun) {
        break;
      }
    }
    // A group without a head row has no footer.
    if (const auto* head = EventMissionDataControl::FindGroupData(f.eventCode, static_cast<int16_t>(groupCode)))
      footer = head->BackgroundPath();
  }
  const int32_t count = groupCode < 1 ? static_cast<int32_t>(f.missionListAll.size())
                                      : static_cast<int32_t>(f.missionList.size());
  // With three groups, tab 4 passes 0 rows and no footer, tab 0 passes all rows and no footer, and
  // tabs 1 to 3 pass their own rows with the head's background, if it has one.
  if (popup) popup->RefreshItems(groupCode, groupCode > f.groupSize ? 0 : count, footer);
  return true;
}

}  // namespace gn
