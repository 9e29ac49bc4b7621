/*
 * Runs one profile picture purchase at a time, as a chain of popups around a single server
 * request. Open shows the confirmation, RequestProfilePurchase checks the balance and sends the
 * request, and the answer leads to OpenCompletePopup or OpenResultPopup. The whole flow lives in
 * one static State. Every later step carries the generation it started with and checks it through
 * Live, so a popup or answer from an ended flow does nothing. Flows end in Complete, which calls
 * back, or in Close, which does not.
 */
#include "features/store/popup_store/profile_purchase_assist.h"

#include <memory>
#include <string>
#include <utility>

#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "client/command/account.h"
#include "client/response_code.h"
#include "data/locale_control.h"
#include "features/account/player/profile_control.h"
#include "features/account/player/user_control.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/store/popup_store/profile_purchase_popup.h"
#include "features/store/store_assist.h"
#include "foundation/debug_x.h"

namespace gn {
namespace {

constexpr int32_t kStoreTabDiamond = 2;
constexpr int32_t kStoreTabRhythmPoint = 3;

struct State {
  bool running = false;
  // Goes up at the start and at the end of a flow, so a number held by an old step never matches a
  // later flow.
  uint64_t generation = 0;
  ProfilePurchaseAssist::CompleteCallback callback;
};

State& S() {
  static State s;
  return s;
}

// A step of the flow that started as `generation` still runs.
bool Live(uint64_t generation) { return S().running && S().generation == generation; }

// The state is reset before the callback runs, so the callback may open a new flow at once.
// Nothing may touch the state after that call, as it could already belong to the new flow.
void Complete(bool success, bool exit) {
  State& s = S();
  if (!s.running) return;
  auto callback = std::move(s.callback);
  // A moved-from std::function has no specified content, so it is emptied explicitly.
  s.callback = nullptr;
  s.running = false;
  ++s.generation;
  if (callback) callback(success, exit);
}

// Completes when the flow of `generation` is still the running one.
auto Finish(uint64_t generation, bool success = false, bool exit = false) {
  return [generation, success, exit] {
    if (Live(generation)) Complete(success, exit);
  };
}

// Shared by the local balance check and by a refusal from the server. OK opens no popup and does
// not end the flow, so callers come here only with a failure.
void OpenResultPopup(uint64_t generation, int32_t code) {
  if (code == ResponseCode::OK) return;
  if (code == ResponseCode::NOT_AVAILABLE_PRODUCT) {
    ViewControl::OpenItemUpdatePopup(Finish(generation));
    return;
  }
  if (code == ResponseCode::NOT_ENOUGH_RHYTHM_POINT || code == ResponseCode::NOT_ENOUGH_DIAMOND) {
    const int32_t tab = code == ResponseCode::NOT_ENOUGH_RHYTHM_POINT ? kStoreTabRhythmPoint : kStoreTabDiamond;
    auto answer = [generation, tab](Popup::Result& result) {
      if (!Live(generation)) return;
      if (!result.isOk) return Complete(false, false);
      // Once the store is done the flow ends as not bought, even if the player has topped up
      // there; the purchase is not tried again.
      StoreAssist::Open(tab, Finish(generation), {}, PaymentCategory::MAX);
    };
    if (code == ResponseCode::NOT_ENOUGH_RHYTHM_POINT)
      ViewControl::OpenRhythmPointShortagePopup2(std::move(answer));
    else
      ViewControl::OpenDiamondShortagePopup2(std::move(answer));
    return;
  }
  ViewControl::OpenBuyFailedByExceptPopup(Finish(generation));
}

void OpenCompletePopup(uint64_t generation, const ProfileControl::Data& profile) {
  auto p = std::make_shared<ProfilePurchaseCompletePopup::Params>();
  p->icon = LocaleControl::GetString(60201001);
  p->title = LocaleControl::GetString(60202001);
  p->btnOkText = LocaleControl::GetString(60304001);
  p->profilePath = profile.ProfileImagePath();
  ViewControl::OpenPopup(ProfilePurchaseCompletePopup::kResource, p, [generation](Popup*, Popup::Result& result) {
    if (!Live(generation)) return;
    // The picture is already bought at this point, so success is true either way and only exit
    // depends on how the popup was closed. The caller is answered after the following notice.
    const bool exit = !result.isOk;
    ViewControl::OpenSucceedBuyProfilePopup(Finish(generation, true, exit));
  });
}

// Takes the code and looks the row up again, so no pointer into the table is held while the
// confirmation is open.
void RequestProfilePurchase(uint64_t generation, int32_t code) {
  const ProfileControl::Data* profile = ProfileControl::Find(code);
  if (!profile) return Complete(false, false);
  // Every payment type other than 3 is paid in diamonds: a picture of type 2 is checked against
  // the diamond balance.
  const bool rhythmPoint = profile->PaymentType() == ProfilePurchaseAssist::kPaymentRhythmPoint;
  const int32_t balance = rhythmPoint ? UserControl::RhythmPoint() : UserControl::Diamond();
  // A balance equal to the price is enough: 500 diamonds buy a picture at 500, while 499 leads to
  // the shortage popup without a request.
  if (balance < profile->Price())
    return OpenResultPopup(generation, rhythmPoint ? ResponseCode::NOT_ENOUGH_RHYTHM_POINT
                                                   : ResponseCode::NOT_ENOUGH_DIAMOND);
  LoadingIndicator::Active();
  Account::buyProfileImage(
      [generation, code, rhythmPoint](const Account::Handle& handle) {
        // Comes before the generation check, otherwise a flow dropped during the request would
        // leave the indicator on.
        LoadingIndicator::Complete();
        if (!Live(generation)) return;
        if (!handle->isSucceed()) return OpenResultPopup(generation, handle->code());
        const ProfileControl::Data* bought = ProfileControl::Find(code);
        if (!bought) return Complete(false, false);
        // Ownership and balance change locally only after the server has accepted, so a refusal
        // leaves both as they were. The amount is the price in the local table.
        UserControl::AddOwnProfile(code);
        if (rhythmPoint)
          UserControl::DecreaseRhythmPoint(bought->Price());
        else
          UserControl::DecreaseDiamond(bought->Price());
        OpenCompletePopup(generation, *bought);
      },
      code);
}

}  // namespace

void ProfilePurchaseAssist::Open(int32_t profileCode, CompleteCallback callback) {
  // The earlier caller is answered while its callback is still in the state, before the new one
  // overwrites it.
  if (S().running) Complete(false, false);
  State& s = S();
  s.running = true;
  s.callback = std::move(callback);
  // If the first flow got 1, a second Open raises the number to 2 in Complete and to 3 here, so
  // steps still holding 1 are ignored.
  const uint64_t generation = ++s.generation;

  const ProfileControl::Data* profile = ProfileControl::Find(profileCode);
  // An unknown code is answered before Open returns, without any popup.
  if (!profile) {
    Ext::DebugX::LogWarning("ProfilePurchaseAssist: no profile " + std::to_string(profileCode));
    return Complete(false, false);
  }
  auto p = std::make_shared<ProfilePurchasePopup::Params>();
  p->icon = LocaleControl::GetString(60201001);
  p->title = LocaleControl::GetString(60202001);
  p->message = LocaleControl::GetString(62703001);
  p->btnOkText = LocaleControl::GetString(61404001);
  // A missing group or artist leaves its name empty; the confirmation still opens.
  if (const GroupControl::Data* group = GroupControl::Find(profile->GroupCode())) p->groupName = group->Name();
  if (const ArtistControl::Data* artist = ArtistControl::Find(profile->ArtistCode())) p->artistName = artist->Name();
  p->paymentType = profile->PaymentType();
  p->price = profile->Price();
  p->profilePath = profile->ProfileImagePath();
  ViewControl::OpenPopup(ProfilePurchasePopup::kResource, p, [generation, profileCode](Popup*, Popup::Result& result) {
    if (!Live(generation)) return;
    if (!result.isOk) return Complete(false, false);
    RequestProfilePurchase(generation, profileCode);
  });
}

// Raising the generation silences popups still on screen and a request still under way; neither is
// closed or cancelled here.
void ProfilePurchaseAssist::Close() {
  State& s = S();
  s.running = false;
  s.callback = nullptr;
  ++s.generation;
}

bool ProfilePurchaseAssist::IsOpened() { return S().running; }

}  // namespace gn
