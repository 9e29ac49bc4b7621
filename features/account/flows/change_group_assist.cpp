#include "features/account/flows/change_group_assist.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "app/shell/network_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/music_download.h"
#include "data/locale_control.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "features/account/flows/change_profile_new_assist.h"
#include "features/account/player/profile.h"
#include "features/account/player/profile_control.h"
#include "features/account/player/profile_view_template.h"
#include "features/account/player/user_control.h"
#include "features/select_music/change_group/change_group_popup.h"
#include "features/select_music/change_group/change_group_templates.h"
#include "features/settings/help/popup_help_control.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

using GroupPtr = InventoryControl::GroupPtr;

// One chooser: the group chooser, or a member-group chooser over it.
struct Chooser {
  ChangeGroupAssist::Rows rows;
  bool isCancellable = false;
  std::shared_ptr<Chooser> parent;  // the group chooser of a member chooser
  engine::Ref<ChangeGroupPopup> popup;
};

struct State {
  bool running = false;
  uint64_t generation = 0;
  ChangeGroupAssist::CompleteCallback callback;
  int32_t prevProfileCode = -1;
  int32_t selectGroupCode = -1;
  std::vector<std::shared_ptr<Chooser>> choosers;
};

State& S() {
  static State s;
  return s;
}

bool Live(uint64_t generation) { return S().running && S().generation == generation; }

// Ends the flow: its choosers closed without their callbacks, then the
// callback once.
void Complete(bool isOk, int32_t code) {
  State& s = S();
  if (!s.running) return;
  auto callback = std::move(s.callback);
  auto choosers = std::move(s.choosers);
  {
    const uint64_t next = s.generation + 1;
    s = State();
    s.generation = next;
  }
  for (auto& chooser : choosers)
    if (chooser->popup && chooser->popup->IsOpened()) chooser->popup->Abort();
  if (callback) callback(isOk, code);
}

void CompleteNow() {
  const int32_t now = UserControl::ProfileCode();
  Complete(S().prevProfileCode != now, now);
}

const GroupPtr* RowAt(const Chooser& chooser, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= chooser.rows.rows.size()) return nullptr;
  return &chooser.rows.rows[static_cast<size_t>(index)];
}

bool IsNew(const Chooser& chooser, const InventoryControl::GroupItem& row) {
  auto found = chooser.rows.profileTypes.find(row.GroupCode());
  return found != chooser.rows.profileTypes.end() && found->second == 1;
}

// The row's profile view at "Profile/Profile"; a row of the chooser's plain
// item (an emblem and a name) gets one in their place.
Profile* RowProfile(engine::GameObject* item) {
  if (!item) return nullptr;
  if (engine::Transform* found = item->transform()->Find("Profile/Profile"))
    return found->gameObject()->GetComponent<Profile>();
  for (const char* name : {"Emblem", "Name", "Selected"})
    if (engine::Transform* part = item->transform()->Find(name)) part->gameObject()->SetActive(false);
  namespace ui = engine::ui;
  engine::GameObject* holder = ui::MakeChild(*item, "Profile", ui::Place::Fill());
  float side = 100;
  if (auto* rt = dynamic_cast<engine::RectTransform*>(item->transform()))
    side = std::max(40.0f, std::min(rt->sizeDelta().x, rt->sizeDelta().y) - 44);
  Profile* view = BuildProfileView(*holder, "Profile", {side, side}, {0, 12}, true);
  view->UpdateTier(1);
  return view;
}

void OpenSelectGroup(uint64_t generation, const std::string& icon, const std::string& title,
                     const ChangeGroupAssist::GroupList& groupList, std::shared_ptr<Chooser> parent,
                     bool isCancellable);

void AfterProfileChoice(uint64_t generation, const std::shared_ptr<Chooser>& clicked, bool exit, int32_t groupCode) {
  if (!Live(generation)) return;
  if (groupCode != -1) {
    S().selectGroupCode = groupCode;
    const std::shared_ptr<Chooser>& group = clicked->parent ? clicked->parent : clicked;
    if (group->popup) group->popup->SetSelectedIndex(ChangeGroupAssist::GetMajorGroupIndex(group->rows.rows, groupCode));
    if (clicked->popup && !clicked->popup->BtnXVisible()) clicked->popup->SetBtnXVisible(true);
  }
  if (!clicked->popup) return;
  if (exit)
    clicked->popup->Close();
  else
    clicked->popup->Show();
}

void OnChooserClosed(uint64_t generation, const std::shared_ptr<Chooser>& chooser, const Popup::Result& result) {
  if (!Live(generation)) return;
  auto& list = S().choosers;
  list.erase(std::remove(list.begin(), list.end(), chooser), list.end());
  if (chooser->parent) {
    ChangeGroupPopup* group = chooser->parent->popup.get();
    if (!group || !group->IsOpened()) return;
    if (result.isX) return group->Show();
    group->SetIsOK(true);
    group->Close();
    return;
  }
  if (!NetworkControl::IsTapjoyTutorialFinish())
    TrackingControl::TrackEvent("08_connecting", "8_SelectProfile", 1);
  CompleteNow();
}

void OpenSelectGroup(uint64_t generation, const std::string& icon, const std::string& title,
                     const ChangeGroupAssist::GroupList& groupList, std::shared_ptr<Chooser> parent,
                     bool isCancellable) {
  auto chooser = std::make_shared<Chooser>();
  chooser->isCancellable = isCancellable;
  chooser->parent = parent;
  auto p = std::make_shared<ChangeGroupPopup::Params>();
  p->icon = icon;
  p->title = title;
  p->useBlind = parent != nullptr;
  if (!parent) {
    p->useBtnX = isCancellable;
    p->backBtnLock = !isCancellable;
  }
  p->selectedIndex = -1;
  chooser->rows = ChangeGroupAssist::BuildRows(groupList);

  S().selectGroupCode = -1;
  if (const int32_t code = UserControl::ProfileCode(); code != -1) {
    if (const ProfileControl::Data* profile = ProfileControl::Find(code)) {
      S().selectGroupCode = profile->GroupCode();
      p->selectedIndex = ChangeGroupAssist::GetMajorGroupIndex(chooser->rows.rows, S().selectGroupCode);
    } else {
      UserControl::SetProfileCode(-1);
    }
  }
  p->itemCount = static_cast<int32_t>(chooser->rows.rows.size());
  std::weak_ptr<Chooser> weak = chooser;
  p->createItemCallback = [generation, weak](ChangeGroupPopup*, int32_t index, engine::GameObject* item) {
    auto self = weak.lock();
    const GroupPtr* row = self ? RowAt(*self, index) : nullptr;
    if (!Live(generation) || !row) return;
    Profile* view = RowProfile(item);
    if (!view) return;
    view->UpdateFace((*row)->GroupEmblemPath());
    view->UpdateProfileName((*row)->ProfileGroupName());
    view->ShowTier((*row)->GroupCode() == S().selectGroupCode);
    view->UpdateMajor((*row)->IsSubGroup());
    view->UpdateNew(IsNew(*self, **row));
  };
  auto mark = [generation, weak](bool on) {
    return [generation, weak, on](ChangeGroupPopup*, int32_t index, engine::GameObject* item) {
      auto self = weak.lock();
      const GroupPtr* row = self ? RowAt(*self, index) : nullptr;
      if (!Live(generation) || !row || !item) return;
      engine::Transform* found = item->transform()->Find("Profile/Profile");
      Profile* view = found ? found->gameObject()->GetComponent<Profile>() : nullptr;
      if (!view) return;
      view->ShowTier(on);
      view->UpdateNew(IsNew(*self, **row));
    };
  };
  p->selectItemCallback = mark(true);
  p->deselectItemCallback = mark(false);
  p->groupClickedCallback = [generation, weak](ChangeGroupPopup* popup, int32_t index, int32_t) {
    auto self = weak.lock();
    const GroupPtr* row = self ? RowAt(*self, index) : nullptr;
    if (!Live(generation) || !row || !popup) return;
    const GroupPtr picked = *row;
    if (!picked->IsSubGroup()) {
      popup->Hide();
      ChangeProfileNewAssist::Open(picked->GroupCode(), self->isCancellable,
                                   [generation, self](bool exit, int32_t groupCode) {
                                     AfterProfileChoice(generation, self, exit, groupCode);
                                   });
      return;
    }
    OpenSelectGroup(generation, std::string(), picked->ProfileGroupName(), *picked->SubGroupList, self,
                    self->isCancellable);
  };
  if (!parent) {
    p->helpBtn = PopupHelpControl::FindCode(ChangeGroupAssist::kHelpCode);
    if (p->helpBtn)
      p->helpClickedCallback = [generation](ChangeGroupPopup* popup) {
        if (!Live(generation) || !popup) return;
        engine::Ref<ChangeGroupPopup> ref(popup);
        popup->Hide();
        ViewControl::OpenHelpPopup(ChangeGroupAssist::kHelpCode, [generation, ref] {
          if (Live(generation) && ref && ref->IsOpened()) ref->Show();
        });
      };
  }

  std::vector<const WWWFile::DownloadPath*> paths;
  for (const GroupPtr& row : chooser->rows.rows)
    if (auto path = row->GroupEmblemPath()) paths.push_back(path.get());
  S().choosers.push_back(chooser);
  LoadingIndicator::Active();
  MusicDownload::PreloadTexture(paths, [generation, chooser, p] {
    LoadingIndicator::Complete();
    if (!Live(generation)) return;
    auto onClose = [generation, chooser](Popup*, Popup::Result& result) { OnChooserClosed(generation, chooser, result); };
    if (chooser->parent && chooser->parent->popup) chooser->parent->popup->Hide();
    Popup* opened = ViewControl::OpenPopup(chooser->parent ? kSelectSubGroupPopup : kChangeGroupPopup, p, onClose);
    chooser->popup = dynamic_cast<ChangeGroupPopup*>(opened);
  });
}

}  // namespace

int32_t ChangeGroupAssist::GetMajorGroupIndex(const GroupList& rows, int32_t groupCode) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const GroupPtr& row = rows[i];
    if (!row) continue;
    if (row->GroupCode() == groupCode) return static_cast<int32_t>(i);
    if (row->SubGroupList)
      for (const GroupPtr& sub : *row->SubGroupList)
        if (sub && sub->GroupCode() == groupCode) return static_cast<int32_t>(i);
  }
  return -1;
}

ChangeGroupAssist::Rows ChangeGroupAssist::BuildRows(const GroupList& groupList) {
  Rows out;
  for (const ProfileControl::Data& profile : ProfileControl::List()) {
    const int16_t code = profile.GroupCode();
    const int32_t at = GetMajorGroupIndex(groupList, code);
    if (at < 0) continue;
    const GroupPtr& row = groupList[static_cast<size_t>(at)];
    if (std::find(out.rows.begin(), out.rows.end(), row) == out.rows.end()) out.rows.push_back(row);
    auto found = out.profileTypes.find(code);
    if (found == out.profileTypes.end())
      out.profileTypes.emplace(code, profile.ProfileType());
    else if (profile.ProfileType() >= 1)
      found->second = profile.ProfileType();
  }
  auto indexOf = [](const GroupPtr& row) -> int32_t {
    const GroupControl::Data* group = row->Group();
    return group ? group->Index() : INT32_MAX;
  };
  std::stable_sort(out.rows.begin(), out.rows.end(),
                   [&](const GroupPtr& a, const GroupPtr& b) { return indexOf(a) < indexOf(b); });
  return out;
}

void ChangeGroupAssist::Open(bool isCancellable, CompleteCallback callback) {
  if (S().running) CompleteNow();
  if (!isCancellable) UserControl::SetProfileCode(-1);
  State& s = S();
  s.running = true;
  s.callback = std::move(callback);
  s.prevProfileCode = UserControl::ProfileCode();
  const uint64_t generation = ++s.generation;
  OpenSelectGroup(generation, LocaleControl::GetString(40501001), LocaleControl::GetString(40504004),
                  InventoryControl::DisplayGroupList(), nullptr, isCancellable);
}

void ChangeGroupAssist::Close() {
  State& s = S();
  auto choosers = std::move(s.choosers);
  {
    const uint64_t next = s.generation + 1;
    s = State();
    s.generation = next;
  }
  for (auto& chooser : choosers)
    if (chooser->popup && chooser->popup->IsOpened()) chooser->popup->Abort();
}

bool ChangeGroupAssist::IsOpened() { return S().running; }

}  // namespace gn
