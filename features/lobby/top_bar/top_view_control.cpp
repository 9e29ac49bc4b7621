/*
 * Ties the lobby's top bar to the rest of the game. Open subscribes one component to the
 * player-state and screen-lock broadcasts and to the popup listener, and Close undoes this from
 * the same table and key range, so an entry added there is both registered and removed. Broadcasts
 * end in a refresh that reads the current value from the player or league control and hands it to
 * the view, while button presses come back through OnViewEvent. The view may be absent: the
 * methods test for it, and shown_ then stands in for its visibility.
 */
#include "features/lobby/top_bar/top_view_control.h"

#include "app/shell/scene.h"
#include "app/shell/scene_control.h"
#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/asset/media_download.h"
#include "engine/core/game_object.h"
#include "features/account/player/user_control.h"
#include "data/locale_control.h"
#include "features/league/league_control.h"
#include "features/league/league_weekly_info_control.h"
#include "features/result/result_scene.h"
#include "features/settings/info_assist.h"
#include "features/store/store_assist.h"
#include "features/store/store_popup.h"
#include "native/audio/sound_fx.h"
#include "native/video/video_control.h"
#include "services/tracking/tracking_control.h"

namespace gn {

namespace {

namespace K = BroadcastKey;

// A scene opts in to the bar through its capabilities; without a current scene the answer is no.
bool HasTopView() {
  Scene* scene = SceneControl::SceneInstance();
  return scene && scene->Capabilities().count("topView") != 0;
}

// Holds a function that builds the receiver, not the receiver itself, because the control is not
// known when the constant table is made.
struct RefreshRow {
  std::string_view key;
  StringArrayTunnel::Receiver (*receiver)(TopViewControl*);
};

// Each method gives its own instance with the same plain signature, which lets pointers to
// different members sit in one table.
template <auto Method>
StringArrayTunnel::Receiver ReceiverOf(TopViewControl* control) {
  return StringArrayTunnel::Receiver::Of<Method>(control);
}

// The nine refreshes, in the order RefreshAll runs them, with their keys.
constexpr RefreshRow kRefreshes[] = {
    {K::kAccountUserProfile, &ReceiverOf<&TopViewControl::OnRefreshProfile>},
    {K::kAccountUserNickname, &ReceiverOf<&TopViewControl::OnRefreshNickname>},
    {K::kAccountUserLeague, &ReceiverOf<&TopViewControl::OnRefreshLeague>},
    {K::kAccountUserMembership, &ReceiverOf<&TopViewControl::OnRefreshMembership>},
    {K::kAccountUserDiamond, &ReceiverOf<&TopViewControl::OnRefreshDiamond>},
    {K::kAccountUserRhythmPoint, &ReceiverOf<&TopViewControl::OnRefreshRhythmPoint>},
    {K::kAccountUserHeadphone, &ReceiverOf<&TopViewControl::OnRefreshHeadphone>},
    {K::kAccountUserVintreCoin, &ReceiverOf<&TopViewControl::OnRefreshVintreCoin>},
    {K::kAccountUserRemainingTime, &ReceiverOf<&TopViewControl::OnRefreshRemainingTime>},
};

// The receivers of the keys 7771 to 7775, in key order.
IntBoolTunnel::Receiver LockReceiver(TopViewControl* control, int32_t key) {
  // Key 7771 gives 0 and 7775 gives 4, which lands in the default; a key outside the range would
  // land there too, so callers keep to the five.
  switch (key - TopViewControl::kFirstLockKey) {
    case 0: return IntBoolTunnel::Receiver::Of<&TopViewControl::ScreenLock_Popup>(control);
    case 1: return IntBoolTunnel::Receiver::Of<&TopViewControl::ScreenLock_Fade>(control);
    case 2: return IntBoolTunnel::Receiver::Of<&TopViewControl::ScreenLock_LoadingIndicator>(control);
    case 3: return IntBoolTunnel::Receiver::Of<&TopViewControl::ScreenLock_Wait>(control);
    default: return IntBoolTunnel::Receiver::Of<&TopViewControl::ScreenLock_SceneControl>(control);
  }
}

// The locale name of the player's league class; empty without its row.
std::string LeagueClassName() {
  const auto* info = LeagueWeeklyInfoControl::Find(static_cast<int16_t>(LeagueControl::LeagueClass()));
  return info && info->model ? LocaleControl::GetString(info->model->className) : std::string();
}

// A membership still has daily rewards to give.
bool IsRemainMembership() {
  // The first reward with something left ends the search; null entries are skipped, and a count of
  // zero answers false.
  for (int32_t i = 0; i < UserControl::GetMembershipRewardCount(); ++i)
    if (const MembershipReward* reward = UserControl::GetMembershipReward(i); reward && reward->HasRemainingReward())
      return true;
  return false;
}

// Where the counters send the player: the store's tab, with the analytics name.
struct StoreRow {
  TopView::EVENT event;
  std::string_view name;
  StorePopup::TYPE tab;
};
// An event without a row here opens no store tab.
constexpr StoreRow kStoreRows[] = {{TopView::EVENT::Headphone, "shopHeadphone", StorePopup::TYPE::Headphone},
                                   {TopView::EVENT::RhythmPoint, "shopRhythmPoint", StorePopup::TYPE::RhythmPoint},
                                   {TopView::EVENT::Diamond, "shopDiamond", StorePopup::TYPE::Diamond},
                                   {TopView::EVENT::Special, "shopSpecial", StorePopup::TYPE::Special}};

}  // namespace

// The bar is searched for only when the component is first added. A control that already exists is
// returned as it is, with whatever topView it has.
TopViewControl* TopViewControl::Instance() {
  engine::GameObject* game = engine::GameObject::Find("Game");
  if (!game) return nullptr;
  if (auto* control = game->GetComponent<TopViewControl>()) return control;
  auto* control = game->AddComponent<TopViewControl>();
  if (engine::Transform* bar = game->transform()->Find(TopView::kPath))
    control->topView = bar->gameObject()->GetComponent<TopView>();
  return control;
}

void TopViewControl::Open() {
  // Closing first keeps a second Open from registering the same receivers twice.
  Close();
  opened_ = true;
  if (TopView* view = topView.get()) view->OnEvent = [this](TopView::EVENT e) { OnViewEvent(e); };
  for (const RefreshRow& row : kRefreshes) StringArrayTunnel::Add(row.key, row.receiver(this));
  for (int32_t key = kFirstLockKey; key < kFirstLockKey + kLockKeyCount; ++key) IntBoolTunnel::Add(key, LockReceiver(this, key));
  // The returned number is kept because Close needs it to remove this listener.
  popupListener_ = Popup::AddPopupShowListener([this](bool show) { OnShowPopupEvent(show); });
  // These are static members of Popup, so they apply beyond this control, and Close leaves them
  // set.
  Popup::CloseSound = AssetControl::SOUND_CLOSE;
  Popup::CancelSound = AssetControl::SOUND_CANCEL;
  Popup::DecideSound = AssetControl::SOUND_DECIDE;
  Popup::SelectSound = AssetControl::SOUND_SELECT;
  // The UI's start-up settings, once per run (a soft restart opens again).
  static bool innerOpened = false;
  if (!innerOpened) {
    innerOpened = true;
    ViewControl::InnerOpen();
  }
}

void TopViewControl::Close() {
  // Makes a repeated Close harmless: Open and OnDestroy both call it without asking first.
  if (!opened_) return;
  opened_ = false;
  // The receivers are built anew instead of being stored, so key, method and control must be the
  // same as in Open for the removal to match.
  for (const RefreshRow& row : kRefreshes) StringArrayTunnel::Remove(row.key, row.receiver(this));
  for (int32_t key = kFirstLockKey; key < kFirstLockKey + kLockKeyCount; ++key)
    IntBoolTunnel::Remove(key, LockReceiver(this, key));
  if (popupListener_ >= 0) Popup::RemovePopupShowListener(popupListener_);
  popupListener_ = -1;
}

// Without this the tunnels would keep receivers that point to a destroyed component.
void TopViewControl::OnDestroy() { Close(); }

void TopViewControl::ShowBar(bool show) {
  // Recorded even without a view, so that IsTopViewShown still has an answer.
  shown_ = show;
  if (TopView* view = topView.get()) show ? view->Show() : view->Hide();
}

bool TopViewControl::IsTopViewShown() const { return topView ? topView->IsShown() : shown_; }

void TopViewControl::UpdateScene(SCENE_TYPE sceneType) {
  scene_ = sceneType;
  // Hidden first, so a scene whose case below does not call ShowBar ends without the bar.
  ShowBar(false);
  VideoControl* video = VideoControl::Instance();
  // A movie counts only with a player present and a focused index of 0 or more.
  const bool hasMovie = video && video->GetCurrentMediaPlayer() && video->Focused() >= 0;
  if (hasMovie) video->Pause();
  const auto open = [&] {
    if (video) video->OpenScene(static_cast<int32_t>(sceneType));
  };
  switch (sceneType) {
    case SCENE_TYPE::None:
    case SCENE_TYPE::Entry:
      break;
    case SCENE_TYPE::Title:
    case SCENE_TYPE::Help:
    case SCENE_TYPE::IngameLoading:
      open();
      break;
    case SCENE_TYPE::Lobby:
      open();
      // Tested again and not taken from hasMovie, which describes the state before open() ran.
      if (video && video->GetCurrentMediaPlayer() && video->Focused() >= 0) video->Play();
      // In the lobby the bar stays hidden until the resource download is complete.
      ShowBar(MediaDownload::IsResourceDownloadComplete());
      break;
    case SCENE_TYPE::Inventory:
    case SCENE_TYPE::CardBook:
    case SCENE_TYPE::Result:
      open();
      ShowBar(true);
      break;
    case SCENE_TYPE::SelectMusic:
    case SCENE_TYPE::SelectMusicNova:
      // No OpenScene here: a movie paused above simply stays paused.
      ShowBar(true);
      break;
    case SCENE_TYPE::Ingame:
      if (video) video->Close();
      break;
  }
}

void TopViewControl::HideSceneLayout() {
  // While the control is open, this comes back through ScreenLock_SceneControl and sets bit 16. It
  // is sent for scenes without the bar as well.
  IntBoolTunnel::Notify(SceneControl::SCREEN_LOCK, true);
  if (HasTopView()) ShowBar(false);
}

void TopViewControl::ShowSceneLayout() {
  IntBoolTunnel::Notify(SceneControl::SCREEN_LOCK, false);
  if (HasTopView()) ShowBar(true);
}

void TopViewControl::OnScreenLocked(int32_t evt, bool on) {
  const int32_t bit = evt - kFirstLockKey;
  // Key 7773 gives 2 and so the mask 4; 7770 gives -1 and must be turned away before the shift,
  // which is undefined for negative amounts.
  if (bit < 0 || bit >= kLockKeyCount) return;
  SetLock(1u << bit, on);
}

void TopViewControl::OnShowPopupEvent(bool show) {
  if (show) SceneControl::HideScene();
  else SceneControl::ShowScene();
}

void TopViewControl::OnRefreshAll() {
  // Calls the methods directly instead of broadcasting, so other listeners of these keys are not
  // disturbed and it works before Open too.
  for (const RefreshRow& row : kRefreshes) {
    const StringArrayTunnel::Receiver receiver = row.receiver(this);
    receiver(BroadcastArray{});
  }
}

void TopViewControl::OnRefreshProfile(const BroadcastArray&) {
  if (!topView) return;
  const int32_t code = UserControl::ProfileCode();
  // A negative code means no picture: the empty path makes the button show its empty face.
  topView->RefreshProfile(code < 0 ? std::string() : ViewControl::ToProfilePath(code));
}

void TopViewControl::OnRefreshNickname(const BroadcastArray&) {
  if (topView) topView->RefreshNickname(UserControl::Nickname());
}

void TopViewControl::OnRefreshLeague(const BroadcastArray&) {
  if (topView) topView->RefreshLeague(static_cast<int32_t>(LeagueControl::LeagueClass()), LeagueClassName());
}

void TopViewControl::OnRefreshMembership(const BroadcastArray&) {
  // Asks only whether there are membership rewards at all; whether one is still to be given
  // matters first in OnMembership.
  if (topView) topView->RefreshMembership(UserControl::GetMembershipRewardCount() > 0);
}

void TopViewControl::OnRefreshDiamond(const BroadcastArray&) {
  if (topView) topView->RefreshDiamond(UserControl::Diamond(), kDiamondCap);
}

void TopViewControl::OnRefreshRhythmPoint(const BroadcastArray&) {
  if (topView) topView->RefreshRhythmPoint(UserControl::RhythmPoint(), kRhythmPointCap);
}

void TopViewControl::OnRefreshHeadphone(const BroadcastArray&) {
  // The last argument decides whether the countdown group shows: with a maximum of 5, 4 headphones
  // show it and 5 hide it.
  if (topView)
    topView->RefreshHeadphone(UserControl::Headphone(), kHeadphoneCap,
                              UserControl::Headphone() < UserControl::MaxRechagableHeadphone());
}

void TopViewControl::OnRefreshVintreCoin(const BroadcastArray&) {
  if (topView) topView->RefreshVintreCoin(UserControl::VintreCoin(), kVintreCoinCap);
}

void TopViewControl::OnRefreshRemainingTime(const BroadcastArray&) {
  if (topView) topView->RefreshRemainingTime(UserControl::HeadphoneRemainingTimeMs());
}

void TopViewControl::Update() {
  // The countdown group shows exactly while the headphones are below the
  // regeneration maximum (the headphone refresh decides it).
  if (opened_ && topView && topView->IsShown() && topView->remainingTimeBase && topView->remainingTimeBase->activeSelf())
    OnRefreshRemainingTime();
}

void TopViewControl::OnMembership() {
  if (IsRemainMembership()) ViewControl::OpenMembershipPopup();
  else ViewControl::OpenLocalePopup(71, [](bool) {});
}

bool TopViewControl::QuitResuleScene() {
  // True means the press is used up. That holds in the result scene even when the instance is not
  // a ResultScene and no scene is opened.
  if (SceneControl::SceneId() != SCENE_TYPE::Result) return false;
  if (dynamic_cast<ResultScene*>(SceneControl::SceneInstance())) SceneControl::OpenScene(SCENE_TYPE::Lobby);
  return true;
}

void TopViewControl::OnViewEvent(TopView::EVENT e) {
  // Handled before the sound and the result-scene check, so a full refresh stays silent and never
  // changes the scene.
  if (e == TopView::EVENT::RefreshAll) {
    OnRefreshAll();
    return;
  }
  if (e == TopView::EVENT::Membership) {
    OnMembership();
    return;
  }
  SoundFx::Play(AssetControl::SOUND_SELECT);
  // In the result scene a press on the info or a counter only leads back to the lobby; nothing
  // else opens.
  if (QuitResuleScene()) return;
  if (e == TopView::EVENT::Info) {
    InfoAssist::Open(InfoPopup::TYPE::Player, {});
    return;
  }
  for (const StoreRow& row : kStoreRows) {
    if (row.event != e) continue;
    TrackingControl::TrackEvent("04_flow", row.name, "topIcon", {}, "quantity", 1);
    StoreAssist::Open(static_cast<int32_t>(row.tab));
    return;
  }
}

// The flag is ignored: the answer is the headphone count either way.
void TopViewControl::GetPlayItemCount(int32_t& count, bool /*isHeadphone*/) const { count = UserControl::Headphone(); }

void TopViewControl::PlayConsumeTicket(int32_t count, int32_t minus, std::function<void()> callback) {
  // Without a bar there is no animation to wait for, so the callback runs at once and the caller
  // can go on.
  if (topView) topView->PlayConsumeTicket(count, minus, std::move(callback));
  else if (callback) callback();
}

void TopViewControl::TouchLockEnable(bool enable) {
  if (topView) topView->SetTouchLockEnable(enable);
}

bool TopViewControl::IsTouchLockEnabled() const { return topView && topView->TouchLockEnable(); }

}  // namespace gn
