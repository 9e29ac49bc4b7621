/*
 * Connects the game's load and show calls to the current rewarded-video provider, and the
 * provider's events to one waiting callback for each. load and show store their callback and then
 * call the provider; the event handlers take it out again, at once or through a single deferred
 * slot that Update empties. Callbacks, placement, region and log live in static state that
 * outlasts the component, while the reward mark and the error text belong to the component. A
 * provider must have received the handlers through initialize, which load and show ensure by
 * comparing its address.
 */
#include "services/ad/vamp_control.h"

#include <memory>
#include <utility>

#include "app/ui/view_control.h"
#include "data/locale_control.h"
#include "engine/core/game_object.h"
#include "engine/device/network.h"
#include "engine/device/preferences.h"
#include "engine/services/offerwall.h"
#include "engine/services/rewarded_video.h"
#include "features/account/player/user_control.h"
#include "foundation/local_settings.h"
#include "services/ad/ad_control.h"

namespace gn {
namespace {

struct VampState {
  std::string placementId;
  VAMPControl::Region saveRegion = VAMPControl::Region::Japan;
  bool isCallbackInUpdate = false;
  std::function<void(bool)> loadCallback;
  std::function<void(VAMPControl::Result)> rewardCallback;
  // The one deferred slot, shared by load and show answers.
  std::function<void()> callbackExecutor;
  std::string loadInfo;
  // The provider the handlers listen to (not owned; compared only).
  const engine::RewardedVideo* listened = nullptr;
};
VampState& S() {
  static VampState state;
  return state;
}

// Looks the component up without making it, so that merely reading the error text does not create
// the object.
VAMPControl* Existing() {
  engine::GameObject* object = engine::GameObject::Find(VAMPControl::kObjectName);
  return object ? object->GetComponent<VAMPControl>() : nullptr;
}

// Before the first frame at once; from then on kept for the next frame,
// replacing an answer kept before.
void Defer(std::function<void()> action) {
  if (!S().isCallbackInUpdate) return action();
  S().callbackExecutor = std::move(action);
}

void AnswerLoad(bool loaded) {
  // The slot is emptied before the call, so a callback that starts another load keeps its new
  // entry, and a second answer to the same load finds nothing to call.
  if (S().loadCallback) std::exchange(S().loadCallback, nullptr)(loaded);
}

void AnswerShow(VAMPControl::Result result) {
  if (S().rewardCallback) std::exchange(S().rewardCallback, nullptr)(result);
}

}  // namespace

// The service's callbacks.
struct VampHandlers {
  static engine::RewardedVideoEvents Make() {
    engine::RewardedVideoEvents e;
    // Goes past Defer, so a successful load neither waits for a frame nor replaces an answer kept
    // in the slot.
    e.received = [](std::string_view, std::string_view) { AnswerLoad(true); };
    e.loadFailed = [](std::string_view error, std::string_view) {
      VAMPControl::Instance()->errorMessage_ = "LoadFailed:" + std::string(error);
      // Without a waiting load nothing is deferred; otherwise a stray failure could push a kept
      // show result out of the slot.
      if (S().loadCallback) Defer([] { AnswerLoad(false); });
    };
    e.showFailed = [](std::string_view error, std::string_view placement) {
      VAMPControl::Instance()->errorMessage_ = "ShowFailed:" + std::string(error) + " " + std::string(placement);
      if (S().rewardCallback) Defer([] { AnswerShow(VAMPControl::Result::FAIL); });
    };
    // Only marks the reward. The show result is given when the video closes, so a video closed
    // before completion ends as FAIL.
    e.completed = [](std::string_view, std::string_view) { VAMPControl::Instance()->isReward_ = true; };
    e.closed = [](std::string_view, std::string_view, bool) {
      if (!S().rewardCallback) return;
      Defer([] {
        // Read when the action runs, not when the close arrives: a completion reported after the
        // close but before the next frame still counts as SUCCESS.
        const bool watched = VAMPControl::Instance()->isReward_;
        AnswerShow(watched ? VAMPControl::Result::SUCCESS : VAMPControl::Result::FAIL);
      });
    };
    // Leaves a text for GetErrorMessage but answers neither waiting callback.
    e.expired = [](std::string_view placement) {
      VAMPControl::Instance()->errorMessage_ = "Expired:" + std::string(placement);
    };
    // Each event adds one line, such as "LoadStart p n" for placement p and network n.
    e.loadStart = [](std::string_view placement, std::string_view network) {
      S().loadInfo.append("LoadStart ").append(placement).append(" ").append(network).append("\n");
    };
    e.loadResult = [](std::string_view placement, bool success, std::string_view network, std::string_view message) {
      S().loadInfo.append("LoadResult ").append(placement).append(" ").append(success ? "Succeeded" : "Failed");
      S().loadInfo.append(" ").append(network).append(" ").append(message).append("\n");
    };
    e.opened = [](std::string_view, std::string_view) {};
    return e;
  }
};

void VAMPControl::InstallProvider() {
  const std::string setting = ReadLocalSetting(kProviderSetting);
  // rfind with position 0 is a prefix test: "test:expire" passes, while "tester" and an empty
  // setting remove both scripted services.
  if (setting != "test" && setting.rfind("test:", 0) != 0) {
    engine::Offerwall::Install(nullptr);
    return engine::RewardedVideo::Install(nullptr);
  }
  engine::Offerwall::Install(std::make_unique<engine::ScriptedOfferwall>());
  auto scripted = std::make_unique<engine::ScriptedRewardedVideo>();
  // "test:" has five characters, so "test" and "test:" keep the provider's default outcome and
  // "test:load_fail" passes on "load_fail".
  if (setting.size() > 5) scripted->outcome = engine::ScriptedRewardedVideo::ParseOutcome(setting.substr(5));
  engine::RewardedVideo::Install(std::move(scripted));
}

// Reuses the named object if it exists and adds the component only where it is missing. A newly
// made object is marked to survive scene loads, since callbacks may arrive after a change of
// scene.
VAMPControl* VAMPControl::Instance() {
  if (engine::GameObject* object = engine::GameObject::Find(kObjectName)) {
    if (auto* control = object->GetComponent<VAMPControl>()) return control;
    return object->AddComponent<VAMPControl>();
  }
  engine::GameObject* object = engine::GameObject::Create(kObjectName);
  engine::Object::DontDestroyOnLoad(object);
  return object->AddComponent<VAMPControl>();
}

void VAMPControl::initialize(Region region, bool isAgeLimit) {
  VAMPControl* self = Instance();
  engine::RewardedVideo& video = engine::RewardedVideo::Current();
  // The handlers are set before Initialize, so events raised during it already reach them.
  // Recording the address lets load and show notice when another provider has been installed.
  video.SetListener(VampHandlers::Make());
  S().listened = &video;
  self->IsOpened = true;
  S().saveRegion = region;
  S().placementId = GetPlacementId(region, isAgeLimit);
  video.SetTestMode(false);
  video.SetDebugMode(false);
  video.Initialize(S().placementId);
  if (!isAgeLimit) video.SetChildDirected(true);
}

std::string VAMPControl::GetPlacementId(Region region, bool isAgeLimit) {
  // Only Taiwan has placements of its own; Japan and Test share the JP settings. isAgeLimit true
  // picks the normal id, false the child one.
  if (region == Region::Taiwan) return ReadLocalSetting(isAgeLimit ? kPlacementSettingTW : kPlacementSettingTWChild);
  return ReadLocalSetting(isAgeLimit ? kPlacementSettingJP : kPlacementSettingJPChild);
}

void VAMPControl::load(std::function<void(bool)> callback) {
  // A provider installed after the title's initialisation (or none made
  // yet) hears the game's listener first, so that the load is answered.
  if (S().listened != &engine::RewardedVideo::Current()) initialize(S().saveRegion, UserControl::IsAgeLimit());
  VAMPControl* self = Instance();
  // Everything up to Load must be in place first, because the provider may answer within that
  // call. Only one load is tracked: a second call replaces a callback that is still waiting.
  S().loadCallback = std::move(callback);
  self->isReward_ = false;
  self->errorMessage_.clear();
  engine::RewardedVideo::Current().Load();
  S().loadInfo.clear();
}

void VAMPControl::show(std::function<void(Result)> callback) {
  if (S().listened != &engine::RewardedVideo::Current()) initialize(S().saveRegion, UserControl::IsAgeLimit());
  S().rewardCallback = std::move(callback);
  // Clears the mark of an earlier video, which would otherwise make this one count as watched even
  // if it is closed early.
  Instance()->isReward_ = false;
  engine::RewardedVideo::Current().Show();
}

// True from show until the result is handed over, including the frame a deferred result waits.
// Inside the result callback it is already false, and a show without a callback never counts as
// playing.
bool VAMPControl::isPlaying() { return static_cast<bool>(S().rewardCallback); }

bool VAMPControl::isPlay() {
  return ADControl::IsEnabled(ADType::Reward) &&
         engine::Network::Reachability() != engine::NetworkReachability::NotReachable;
}

std::string VAMPControl::GetErrorMessage() {
  const VAMPControl* self = Existing();
  return self ? self->errorMessage_ : std::string();
}

const std::string& VAMPControl::LoadInfo() { return S().loadInfo; }

void VAMPControl::PopupError(std::function<void()> callback) {
  auto p = std::make_shared<Popup::Params>();
  p->icon = LocaleControl::GetString(21700222);
  p->title = LocaleControl::GetString(21700218);
  p->message = LocaleControl::GetString(21700219);
  p->btnOkText = LocaleControl::GetString(21700221);
  // finish is copied, and the copies share this one function. Whichever runs first empties it, so
  // the callback runs at most once even if the popup reports a close and the fallback below runs
  // too.
  auto once = std::make_shared<std::function<void()>>(std::move(callback));
  auto finish = [once](bool) {
    if (*once) std::exchange(*once, nullptr)();
  };
  // If the popup does not open, nobody could close it, so the caller is released at once.
  if (!ViewControl::OpenNoticePopup(p, finish)) finish(false);
}

void VAMPControl::ChangeRotationScreen(int32_t, std::function<void()> done) {
  if (done) done();
}

// Counts as true until something else is stored, as the default is 1; any stored value other than
// 1 reads as false.
bool VAMPControl::IsTavrinAd() { return engine::Preferences::GetInt("TAVRIN_AD_CHECK", 1) == 1; }
void VAMPControl::SetIsTavrinAd(bool value) { engine::Preferences::SetInt("TAVRIN_AD_CHECK", value ? 1 : 0); }

const std::string& VAMPControl::PlacementId() { return S().placementId; }
VAMPControl::Region VAMPControl::SaveRegion() { return S().saveRegion; }
bool VAMPControl::IsCallbackInUpdate() { return S().isCallbackInUpdate; }

// Reserves room so that log lines are appended without reallocating. It is no limit: a longer log
// still grows.
void VAMPControl::Awake() { S().loadInfo.reserve(kLoadInfoCapacity); }

void VAMPControl::Update() {
  // Set before the kept action runs, so a failure or close that arises inside it waits for the
  // next frame. Emptying the slot first keeps such a new entry from being wiped.
  S().isCallbackInUpdate = true;
  if (S().callbackExecutor) std::exchange(S().callbackExecutor, nullptr)();
}

void VAMPControl::OnDestroy() {
  IsOpened = false;
  // Without the component no frame runs a kept answer: it runs now, and
  // later answers are delivered at once.
  S().isCallbackInUpdate = false;
  // The flag is already lowered here, so an answer that arises while this action runs is delivered
  // directly instead of landing in a slot that no frame would empty.
  if (S().callbackExecutor) std::exchange(S().callbackExecutor, nullptr)();
}

}  // namespace gn
