#pragma once
// The top bar's control, a component on the persistent object "Game": it
// tracks the screen locks announced on the keys 7771 to 7775, decides per
// scene whether the bar shows and which background movie opens, plays or
// closes, hides and shows the bar with the scene's layout, redraws the bar on
// the player-state broadcasts and answers the bar's buttons.

#include <array>
#include <cstdint>
#include <functional>

#include "app/shell/scene_type.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "foundation/broadcast_keys.h"
#include "features/lobby/top_bar/top_view.h"

namespace gn {

class TopViewControl : public engine::ComponentOf<TopViewControl> {
 public:
  static constexpr uint32_t FLAG_SCREEN_LOCK_POPU = 1;
  static constexpr uint32_t FLAG_SCREEN_LOCK_FADE = 2;
  static constexpr uint32_t FLAG_SCREEN_LOCK_LOAD = 4;
  static constexpr uint32_t FLAG_SCREEN_LOCK_WAIT = 8;
  static constexpr uint32_t FLAG_SCREEN_LOCK_SCEN = 16;
  // The event key of each lock bit, first key 7771 for bit 1.
  static constexpr int32_t kFirstLockKey = 7771;
  static constexpr int32_t kLockKeyCount = 5;

  static constexpr int64_t kDiamondCap = 9999999;
  static constexpr int64_t kRhythmPointCap = 999999999;
  static constexpr int64_t kHeadphoneCap = 99999;
  static constexpr int64_t kVintreCoinCap = 9999999;

  // The control on "Game" (added there, with the bar found at its path,
  // when missing); null without "Game".
  static TopViewControl* Instance();

  void Open();
  void Close();
  bool IsOpened() const { return opened_; }
  // The bar's visibility and the background movie for a newly opened scene.
  void UpdateScene(SCENE_TYPE sceneType);
  SCENE_TYPE CurrentScene() const { return scene_; }
  // Announce 7775 and hide (show) the bar of the scenes with "topView".
  void HideSceneLayout();
  void ShowSceneLayout();
  bool IsTopViewShown() const;

  uint32_t ScreenLockFlags() const { return screenLockFlags_; }
  bool IsScreenLocked() const { return screenLockFlags_ != 0; }
  void ScreenLock_Popup(bool on) { SetLock(FLAG_SCREEN_LOCK_POPU, on); }
  void ScreenLock_Fade(bool on) { SetLock(FLAG_SCREEN_LOCK_FADE, on); }
  void ScreenLock_LoadingIndicator(bool on) { SetLock(FLAG_SCREEN_LOCK_LOAD, on); }
  void ScreenLock_Wait(bool on) { SetLock(FLAG_SCREEN_LOCK_WAIT, on); }
  void ScreenLock_SceneControl(bool on) { SetLock(FLAG_SCREEN_LOCK_SCEN, on); }
  // Keys 7771 to 7775 set or clear their bit; any other key changes nothing.
  void OnScreenLocked(int32_t evt, bool on);

  // A popup wants the scene hidden (true) or gives that up (false): the
  // scene switcher's counted hide and show.
  void OnShowPopupEvent(bool show);

  // Every element of the bar, in order.
  void OnRefreshAll();
  void OnRefreshProfile(const BroadcastArray& = {});
  void OnRefreshNickname(const BroadcastArray& = {});
  void OnRefreshLeague(const BroadcastArray& = {});
  void OnRefreshMembership(const BroadcastArray& = {});
  void OnRefreshDiamond(const BroadcastArray& = {});
  void OnRefreshRhythmPoint(const BroadcastArray& = {});
  void OnRefreshHeadphone(const BroadcastArray& = {});
  void OnRefreshVintreCoin(const BroadcastArray& = {});
  void OnRefreshRemainingTime(const BroadcastArray& = {});

  void OnMembership();
  // In the result scene: leaves it for the lobby and answers true.
  bool QuitResuleScene();
  // The bar's buttons (each but the membership after the select sound).
  void OnViewEvent(TopView::EVENT e);

  void GetPlayItemCount(int32_t& count, bool isHeadphone) const;
  void PlayConsumeTicket(int32_t count, int32_t minus, std::function<void()> callback);
  void TouchLockEnable(bool enable);
  bool IsTouchLockEnabled() const;

  TopView* View() const { return topView.get(); }
  // Keeps the countdown current while the bar shows it (it redraws only
  // when its shown second changes).
  void Update() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(topView); }

  engine::Ref<TopView> topView;

 private:
  void SetLock(uint32_t bit, bool on) { screenLockFlags_ = on ? screenLockFlags_ | bit : screenLockFlags_ & ~bit; }
  void ShowBar(bool show);
  bool opened_ = false;
  bool shown_ = true;  // without a view: what the bar would show
  uint32_t screenLockFlags_ = 0;
  int64_t popupListener_ = -1;
  SCENE_TYPE scene_ = SCENE_TYPE::None;
};

}  // namespace gn
