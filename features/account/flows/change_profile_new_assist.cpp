/*
 * Shows the profile pictures of one group, lets the player equip or buy one, and sends the choice
 * to the server when the list closes. Open collects the offered profiles, preloads their images
 * and opens the list; OnClickedProfile hides it behind a second popup and brings it back;
 * OnListClosed compares the selection with the starting profile and asks for the change. Indexes
 * from the popup are positions in State's profileDataList. Deferred callbacks carry the flow's
 * generation and check Live, as the state may belong to another flow by then.
 */
#include "features/account/flows/change_profile_new_assist.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>
#include <utility>

#include "app/shell/system_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/music_download.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "features/account/flows/change_profile_new_popup.h"
#include "features/account/player/profile.h"
#include "features/account/player/profile_change.h"
#include "features/account/player/profile_equipment_popup.h"
#include "features/account/player/user_control.h"
#include "features/card_book/card_pack_year_control.h"
#include "features/card_book/emblem.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/store/popup_store/profile_purchase_assist.h"
#include "features/store/popup_store/profile_purchase_popup.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"

namespace gn {
namespace {

// The popup text used when a profile has no usable event code of its own.
constexpr int32_t kEventPopupText = 21;

struct State {
  bool running = false;
  uint64_t generation = 0;
  ChangeProfileNewAssist::CompleteCallback callback;
  // The profile in use on opening; OnListClosed sends no request when the selection equals it.
  int32_t prevProfileCode = -1;
  std::vector<const ProfileControl::Data*> profileDataList;
  // The artist name of the item created last, by which createItemCallback sees where a new artist
  // begins.
  std::string lastArtistName;
  bool isCancelable = false;
};

State& S() {
  static State s;
  return s;
}

// Testing running alone would not do: a callback left over from a closed flow could then act on a
// newer one.
bool Live(uint64_t generation) { return S().running && S().generation == generation; }

// Ends the flow and answers it once; a further call finds running false and returns. The
// generation is carried over the reset and raised, and the callback runs last on an emptied state,
// so it may open the flow again. A groupCode of -1 tells the caller that no picture was changed.
void Complete(bool exit, int32_t groupCode) {
  State& s = S();
  if (!s.running) return;
  auto callback = std::move(s.callback);
  {
    const uint64_t next = s.generation + 1;
    s = State();
    s.generation = next;
  }
  if (callback) callback(exit, groupCode);
}

// An index without an entry gives null, which covers -1 for no selection and a list emptied by a
// reset.
const ProfileControl::Data* At(int32_t index) {
  const auto& list = S().profileDataList;
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)];
}

Profile* ItemProfile(engine::GameObject* item) {
  if (!item) return nullptr;
  engine::Transform* found = item->transform()->Find("Profile/Profile");
  return found ? found->gameObject()->GetComponent<Profile>() : nullptr;
}

std::string ArtistName(const ProfileControl::Data& profile) {
  return profile.artistData ? profile.artistData->Name() : std::string();
}

// The list may be gone by the time a second popup closes, so both the reference and its open state
// are tested first.
void ShowAgain(const engine::Ref<ChangeProfileNewPopup>& popup) {
  if (popup && popup->IsOpened()) popup->Show();
}

// Closes the list as if by its X button.
void CloseByX(ChangeProfileNewPopup* popup) {
  if (popup && popup->IsOpened()) popup->OnX();
}

void OpenEventPicture(uint64_t generation, const engine::Ref<ChangeProfileNewPopup>& popup,
                      const ProfileControl::Data& profile) {
  int32_t eventCode = 0;
  const std::string& text = profile.EventCode();
  // The whole text must be a number: "35" gives 35, while "35a" parses as 35 with a rest and is
  // put back to 0. An empty text gives 0 too.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), eventCode);
  if (ec != std::errc() || end != text.data() + text.size()) eventCode = 0;
  const int32_t popupCode = eventCode < 1 ? kEventPopupText : eventCode;
  std::string packName;
  if (eventCode < 1) {
    // The event type doubles as the key of the card pack. The pack's name is itself a number in
    // text form, a key for LocaleControl; if it does not parse, packName stays empty.
    if (const CardPackYearControl::Data* pack = CardPackYearControl::Find(profile.EventType())) {
      int32_t nameCode = 0;
      const std::string& name = pack->model->name;
      auto [e2, ec2] = std::from_chars(name.data(), name.data() + name.size(), nameCode);
      if (ec2 == std::errc() && e2 == name.data() + name.size()) packName = LocaleControl::GetString(nameCode);
    } else {
      Ext::DebugX::LogError("CardPackYear 데이터가 없습니다. profileData code > " + std::to_string(profile.Code()));
    }
  }
  auto p = std::make_shared<ProfilePurchaseNonePopup::Params>();
  // Without a record the texts stay unset, and the popup still opens with the artist's name and
  // the picture.
  if (const LocalePopupControl::Data* record = LocalePopupControl::Find(popupCode)) {
    p->icon = record->Icon();
    p->title = record->Title();
    // The pack's name fills the first line; without the pack the line reads
    // with an empty name rather than its bare pattern.
    p->message = eventCode < 1 ? Format(record->GetMessage(0), packName) : record->GetMessage(0);
    p->btnOkText = record->GetButton(0);
  }
  p->artistName = ArtistName(profile);
  p->profilePath = profile.ProfileImagePath();
  if (popup) popup->Hide();
  ViewControl::OpenPopup(ProfilePurchaseNonePopup::kResource, p, [generation, popup](Popup*, Popup::Result&) {
    if (Live(generation)) ShowAgain(popup);
  });
}

// Sorts a click on an item: a locked one leads to a refusal, a purchase or the event picture, an
// unlocked one to the equip question. The list is hidden and not closed for the second popup,
// because closing it would run OnListClosed and end the flow.
void OnClickedProfile(uint64_t generation, ChangeProfileNewPopup* list, int32_t index, engine::GameObject* item) {
  const ProfileControl::Data* profile = At(index);
  if (!Live(generation) || !list || !profile) return;
  engine::Ref<ChangeProfileNewPopup> popup(list);
  Profile* view = ItemProfile(item);
  // The lock is read from the item's view and not from IsLocked, so the UpdateLocking(false) after
  // a purchase is what sends the next click on that item to the equip popup.
  if (view && view->IsLocking()) {
    if (!S().isCancelable) {
      popup->Hide();
      ViewControl::OpenCannotBuyProfilePopup([generation, popup] {
        if (Live(generation)) ShowAgain(popup);
      });
    } else if (profile->EventType() == 0 && profile->WithinPeriod()) {
      // An unowned profile was offered because its period was running when the list opened. If the
      // period ends while the list is up and the profile has no event type, no branch matches and
      // the click does nothing.
      popup->Hide();
      // The purchase ends later, so the item is kept as a Ref; ItemProfile accepts null should it
      // be gone by then.
      engine::Ref<engine::GameObject> itemRef(item);
      ProfilePurchaseAssist::Open(profile->Code(), [generation, popup, index, itemRef](bool success, bool leave) {
        if (!Live(generation)) return;
        ShowAgain(popup);
        if (success && popup) {
          // The bought profile becomes the selection at once. Leaving the list, now or later, then
          // sends it to the server through OnListClosed, provided its code differs from the
          // starting one.
          popup->SetSelectedIndex(index, false);
          if (Profile* bought = ItemProfile(itemRef.get())) {
            bought->UpdateLocking(false);
            bought->UpdateTier(static_cast<int>(ChangeProfileNewAssist::tier_sprite::normal));
          }
        }
        if (leave) CloseByX(popup.get());
      });
    } else if (profile->EventType() > 0) {
      OpenEventPicture(generation, popup, *profile);
    }
    return;
  }
  auto p = std::make_shared<ProfileEquipmentPopup::Params>();
  p->title = LocaleControl::GetString(40504004);
  p->message = LocaleControl::GetString(40504003);
  p->btnOkText = LocaleControl::GetString(50304001);
  p->artistName = ArtistName(*profile);
  p->profilePath = profile->ProfileImagePath();
  popup->Hide();
  ViewControl::OpenPopup(ProfileEquipmentPopup::kResource, p, [generation, popup, index](Popup*, Popup::Result& r) {
    if (!Live(generation)) return;
    ShowAgain(popup);
    if (!r.isOk || !popup) return;
    if (popup->selectedIndex() == index) return Complete(true, -1);
    // The selection has to be set before the X, because OnListClosed reads selectedIndex when the
    // list closes; in the other order it would act on the old choice.
    popup->SetSelectedIndex(index, false);
    CloseByX(popup.get());
  });
}

// exit tells the caller whether the list was left by its X, which is also how equipping leaves it.
// With a starting code of 5, closing on 5 or on nothing answers (exit, -1) without a request;
// closing on 8 requests 8, and the answer 1000 then gives (exit, group code of 8).
void OnListClosed(uint64_t generation, ChangeProfileNewPopup* popup, const Popup::Result& result) {
  if (!Live(generation)) return;
  const bool exit = result.isX;
  const ProfileControl::Data* chosen = popup ? At(popup->selectedIndex()) : nullptr;
  if (!chosen || chosen->Code() == S().prevProfileCode) {
    S().profileDataList.clear();
    return Complete(exit, -1);
  }
  // Code and group are copied out now, so the answer's callback does not depend on the profile
  // pointer.
  const int32_t code = chosen->Code();
  const int32_t group = chosen->GroupCode();
  LoadingIndicator::Active();
  ProfileChange::ChangeProfileImage(code, [generation, exit, group](int32_t answer) {
    LoadingIndicator::Complete();
    if (!Live(generation)) return;
    if (answer == 1000) return Complete(exit, group);
    // The change was refused: the game starts again from its title.
    S().running = false;
    // The caller gets no answer on this path, and with running off the callbacks still pending
    // fail Live.
    S().callback = nullptr;
    SystemControl::Reset();
  });
}

}  // namespace

// Ownership outweighs the rest: an owned profile is open even if it comes from an event or a sale.
// One that is neither is open without being owned.
bool ChangeProfileNewAssist::IsLocked(const ProfileControl::Data& profile) {
  return (profile.EventType() > 0 || profile.SaleItem() == 1) && !UserControl::IsOwnProfile(profile.Code());
}

// "1999-03-01" becomes "1999.03.01."; an empty text becomes a single dot.
std::string ChangeProfileNewAssist::BirthdayText(const std::string& birthday) {
  std::string out = birthday;
  std::replace(out.begin(), out.end(), '-', '.');
  return out + ".";
}

std::vector<const ProfileControl::Data*> ChangeProfileNewAssist::OfferedProfiles(int32_t groupCode) {
  // Owned profiles stay in the list after their period has ended; the others have to be within it.
  std::vector<const ProfileControl::Data*> out;
  for (const ProfileControl::Data& profile : ProfileControl::List())
    if (profile.GroupCode() == groupCode && (UserControl::IsOwnProfile(profile.Code()) || profile.WithinPeriod()))
      out.push_back(&profile);
  // Stable, so profiles with an equal Index keep their table order. This order fixes the popup's
  // indexes and decides where the artist changes from one item to the next.
  std::stable_sort(out.begin(), out.end(),
                   [](const ProfileControl::Data* a, const ProfileControl::Data* b) { return a->Index < b->Index; });
  return out;
}

void ChangeProfileNewAssist::Open(int32_t groupCode, bool isCancelable, CompleteCallback callback) {
  // Done first, since Complete resets the very state that the lines below fill.
  if (S().running) Complete(false, -1);
  State& s = S();
  s.running = true;
  s.callback = std::move(callback);
  s.prevProfileCode = UserControl::ProfileCode();
  s.lastArtistName.clear();
  s.isCancelable = isCancelable;
  const uint64_t generation = ++s.generation;

  auto p = std::make_shared<ChangeProfileNewPopup::Params>();
  p->title = LocaleControl::GetString(40504004);
  p->btnOkText = LocaleControl::GetString(40504001);
  p->btnCancelText = LocaleControl::GetString(40504002);
  p->useBtnX = isCancelable;
  p->backBtnLock = !isCancelable;
  p->isCancellable = isCancelable;
  p->selectedIndex = -1;
  s.profileDataList = OfferedProfiles(groupCode);
  // Without a match selectedIndex stays -1, as when the current picture belongs to another group.
  for (size_t i = 0; i < s.profileDataList.size(); ++i)
    if (s.profileDataList[i]->Code() == s.prevProfileCode) p->selectedIndex = static_cast<int32_t>(i);
  p->itemCount = static_cast<int32_t>(s.profileDataList.size());

  // The result says whether the item continues the artist before it. Names A, A, B give false,
  // true, false, which relies on items being created in index order. An empty name on the first
  // item equals the cleared lastArtistName and gives true.
  p->createItemCallback = [generation](ChangeProfileNewPopup*, int32_t index, engine::GameObject* item) {
    const ProfileControl::Data* profile = At(index);
    if (!Live(generation) || !profile) return true;
    if (Profile* view = ItemProfile(item)) {
      view->UpdateFace(profile->ProfileImagePath());
      view->UpdateLocking(IsLocked(*profile));
      view->UpdateNew(profile->ProfileType() == 1);
      view->UpdateTier(static_cast<int>(tier_sprite::normal));
    }
    const std::string name = ArtistName(*profile);
    if (name == S().lastArtistName) return true;
    S().lastArtistName = name;
    return false;
  };
  p->createArtistCallback = [generation](ChangeProfileNewPopup*, int32_t index, engine::GameObject* header) {
    const ProfileControl::Data* profile = At(index);
    if (!Live(generation) || !profile || !header) return;
    auto* each = header->GetComponent<EachArtist>();
    if (!each) return;
    each->UpdateArtistName(ArtistName(*profile));
    if (profile->artistData) each->UpdateGroupDate(BirthdayText(profile->artistData->Birthday()));
  };
  // Makes both the select and the deselect callback, which differ just in the sprite they hand to
  // UpdateTier.
  auto frame = [generation](tier_sprite sprite) {
    return [generation, sprite](ChangeProfileNewPopup*, int32_t index, engine::GameObject* item) {
      const ProfileControl::Data* profile = At(index);
      Profile* view = ItemProfile(item);
      if (!Live(generation) || !profile || !view) return;
      view->UpdateTier(static_cast<int>(sprite));
      view->UpdateNew(profile->ProfileType() == 1);
    };
  };
  p->selectItemCallback = frame(tier_sprite::select);
  p->deselectItemCallback = frame(tier_sprite::normal);
  p->profileClickedCallback = [generation](ChangeProfileNewPopup* popup, int32_t index, engine::GameObject* item) {
    OnClickedProfile(generation, popup, index, item);
  };

  std::vector<const WWWFile::DownloadPath*> paths;
  for (const ProfileControl::Data* profile : s.profileDataList)
    if (profile->ProfileImagePath()) paths.push_back(profile->ProfileImagePath().get());
  LoadingIndicator::Active();
  // p is captured so that the parameters live until the images are there. If the flow was closed
  // during the preload, the indicator still goes off but no list opens.
  MusicDownload::PreloadTexture(paths, [generation, p] {
    LoadingIndicator::Complete();
    if (!Live(generation)) return;
    ViewControl::OpenPopup(ChangeProfileNewPopup::kResource, p, [generation](Popup* popup, Popup::Result& result) {
      // A popup of another type turns into null here, which OnListClosed treats as nothing chosen.
      OnListClosed(generation, dynamic_cast<ChangeProfileNewPopup*>(popup), result);
    });
  });
}

// Ends the flow without calling the callback. The raised generation makes a pending preload,
// purchase or server answer fail Live, so it cannot touch a flow opened later.
void ChangeProfileNewAssist::Close() {
  State& s = S();
  {
    const uint64_t next = s.generation + 1;
    s = State();
    s.generation = next;
  }
}

bool ChangeProfileNewAssist::IsOpened() { return S().running; }

}  // namespace gn
