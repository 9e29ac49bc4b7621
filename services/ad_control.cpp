#include "services/ad_control.h"

#include <memory>
#include <utility>

#include "client/command/post_box.h"
#include "engine/device/preferences.h"
#include "engine/services/rewarded_video.h"

namespace gn {
namespace {
struct AdState {
  std::string userId;
  std::string placement;
  std::string announcementPlacement;
  bool vampInitialized = false;
  VAMPControl::Region region = VAMPControl::Region::Test;
};
AdState& S() {
  static AdState state;
  return state;
}
}  // namespace

void ADControl::GetAdminInfo(std::function<void(int32_t)> callback) {
  Promotion::getAdminInfo([callback](const Client::Handle& h, const std::optional<std::vector<ADInfo>>& list) {
    const bool ok = h && h->isSucceed() && list;
    if (callback) callback(ok ? 1000 : -1000);
  });
}

// Offered exactly when the device has a video of the kind ready (the
// desktop never has).
bool ADControl::IsEnabled(ADType type) {
  if (type != ADType::Lobby && type != ADType::Message) return false;
  return engine::RewardedVideo::Current().IsReady(static_cast<int>(type));
}

void ADControl::SetAnnouncementPlacement() { S().announcementPlacement = "announcement"; }
const std::string& ADControl::AnnouncementPlacement() { return S().announcementPlacement; }

namespace {
void Finish(const std::shared_ptr<std::function<void(bool)>>& cb, bool value) {
  if (*cb) std::exchange(*cb, nullptr)(value);
}
}  // namespace

void ADAssist::Open(ADType type, int32_t /*popupCode*/, std::function<void(bool)> callback) {
  auto cb = std::make_shared<std::function<void(bool)>>(std::move(callback));
  engine::RewardedVideo& video = engine::RewardedVideo::Current();
  if (type == ADType::Announcement) {
    video.RequestAnnouncement([cb](bool shown) { Finish(cb, shown); });
    return;
  }
  // A rewarded video: watched to its reward or not. (The asking popup and
  // the reward claim are the ad flow's later steps, not built yet.)
  video.Show(static_cast<int>(type), [cb](engine::RewardedVideo::Outcome o) {
    Finish(cb, o == engine::RewardedVideo::Outcome::Watched);
  });
}

void ADControl::SetTapjoyUserId(int64_t id) { S().userId = std::to_string(id); }
const std::string& ADControl::TapjoyUserId() { return S().userId; }

void ADControl::CreateOfferwallPlacement() {
  if (S().placement.empty()) SetPlacement();
}

void ADControl::SetPlacement() {
  const bool adult = engine::Preferences::GetInt("age_limit", 0) == 1;
  S().placement = adult ? "offerwall" : "offerwall_child";
}
const std::string& ADControl::PlacementName() { return S().placement; }

void VAMPControl::initialize(Region region, bool /*isAgeLimit*/) {
  S().vampInitialized = true;
  S().region = region;
}
bool VAMPControl::IsInitialized() { return S().vampInitialized; }
VAMPControl::Region VAMPControl::CurrentRegion() { return S().region; }

}  // namespace gn
