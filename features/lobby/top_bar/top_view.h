#pragma once
// The top bar's view: profile picture, nickname, league class, the four
// currency counters, the countdown to the next headphone, the membership
// button and a touch lock over the whole bar. Each refresh redraws one
// element (nothing while the bar is hidden, but the membership button); the
// counters show the smaller of the value and their cap, comma-grouped.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/ui/wait.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animation;
class GameObject;
class Text;
}  // namespace engine

namespace gn {

class Profile;

class TopView : public engine::ComponentOf<TopView> {
 public:
  enum class EVENT : int32_t {
    Info = 0,
    Diamond = 1,
    RhythmPoint = 2,
    Headphone = 3,
    Special = 4,
    RefreshAll = 5,
    Membership = 6,
    RecieveFreeArenaCoin = 7,
    HeadphoneSwitch = 8,
    VintreCoinSwitch = 9,
  };
  static constexpr int32_t ANIM_COUNT = 0;
  static constexpr int32_t ANIM_MINUS = 1;
  static constexpr const char* kPath = "ForegroundSystemCanvas/Layout/TopView";
  static constexpr float kConsumeWaitSeconds = 100000000;  // held until the clip has played

  // Builds the bar at kPath under `game` (its canvas and layout included).
  static TopView* Build(engine::GameObject& game);
  // "9,999,999": the smaller of the value and the cap, comma-grouped.
  static std::string CappedText(int64_t value, int64_t cap);
  // The whole minutes and the seconds left, "{0:D2}:{1:D2}" (65 min: "65:00").
  static std::string RemainingText(int64_t millisecondsLeft);

  // The handler of the bar's events (the control's); raised by the buttons
  // and by Refresh.
  std::function<void(EVENT)> OnEvent;

  void Show();
  void Hide();
  bool IsShown() const;
  void Refresh();

  void RefreshNickname(std::string_view nickname);
  void RefreshLeague(int32_t index, std::string_view name);
  void RefreshProfile(std::string_view path);
  void RefreshMembership(bool isEnabled);
  void RefreshDiamond(int64_t value, int64_t maxValue);
  void RefreshRhythmPoint(int64_t value, int64_t maxValue);
  void RefreshHeadphone(int64_t value, int64_t maxValue, bool isRemaining);
  void RefreshVintreCoin(int64_t value, int64_t maxValue);
  // Redraws the countdown only when its shown second changes.
  void RefreshRemainingTime(int64_t millisecondsLeft);
  int32_t RemainingTimeFormatCount() const { return remainingFormats_; }

  // Shows one play's headphone cost: the count clip, then "-{minus}" and
  // the capped count minus the cost, then the minus clip; the screen is
  // touch-locked throughout and `callback` runs once at the end.
  void PlayConsumeTicket(int32_t count, int32_t minus, std::function<void()> callback);

  bool TouchLockEnable() const;
  void SetTouchLockEnable(bool enable);

  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override {
    v(nickNameInfo, className, diamond, rhythmPoint, vintreCoin, headphone, headphoneAnim, minusBase, minusText,
      remainingTimeBase, remainingTime, btnMembership, touchLock, profileLabel, profileFace);
  }

  engine::Ref<engine::Text> nickNameInfo;
  engine::Ref<engine::Text> className;
  engine::Ref<engine::Text> diamond;
  engine::Ref<engine::Text> rhythmPoint;
  engine::Ref<engine::Text> vintreCoin;  // optional
  engine::Ref<engine::Text> headphone;
  engine::Ref<engine::Animation> headphoneAnim;
  engine::Ref<engine::GameObject> minusBase;  // optional
  engine::Ref<engine::Text> minusText;
  engine::Ref<engine::GameObject> remainingTimeBase;
  engine::Ref<engine::Text> remainingTime;
  engine::Ref<engine::GameObject> btnMembership;  // optional
  engine::Ref<engine::GameObject> touchLock;
  engine::Ref<engine::Text> profileLabel;
  // The player's picture on the profile button (the empty face without one).
  engine::Ref<Profile> profileFace;

  int32_t leagueIndex = -1;
  std::string pathProfile;

 private:
  void Raise(EVENT e) {
    if (OnEvent) OnEvent(e);
  }
  static void SetText(engine::Ref<engine::Text>& text, std::string_view value);
  bool PlayClip(int32_t clip);
  int64_t shownSecond_ = -1;
  int32_t remainingFormats_ = 0;
  Wait::Handle consumeWait_;
};

}  // namespace gn
