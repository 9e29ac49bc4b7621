/*
 * Keeps the ad settings, the offerwall's user id and placements and the video service's region in
 * one shared state, and decides whether an ad kind may be offered. Settings arrive through
 * GetAdminInfo and SetData; IsEnabled weighs them against the last opening, which is read from the
 * device when first needed. Before settings arrive, no kind is enabled and no opening time can be
 * stored. Opening an ad goes straight to the engine's service: it neither asks IsEnabled nor notes
 * the time, so both are up to the caller.
 */
#include "services/ad_control.h"

#include <charconv>
#include <map>
#include <memory>
#include <utility>

#include "client/command/post_box.h"
#include "engine/device/preferences.h"
#include "engine/services/rewarded_video.h"
#include "app/shell/time_control.h"
#include "features/account/player/user_control.h"
#include "features/lobby/mail/message_control.h"
#include "foundation/debug_x.h"

namespace gn {
namespace {
// The map is keyed by the numeric ad code, to which the methods cast an ADType.
struct AdState {
  std::map<int16_t, ADControl::Data> adInfoMap;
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
    // Stored before the callback runs, so the callback already sees the new settings.
    if (ok) SetData(*list);
    if (callback) callback(ok ? 1000 : -1000);
  });
}

void ADControl::SetData(const std::vector<ADInfo>& list) {
  // This also drops the opening times held in memory; the new records start at 0 and read them
  // from the device again.
  S().adInfoMap.clear();
  for (const ADInfo& info : list) {
    Data data{info, 0};
    // A negative cool-down would move both limits in IsEnabled forward: -1 would offer the lobby's
    // ad an hour before its start time.
    if (data.adInfoData.coolTimeHour < 0) {
      Ext::DebugX::LogWarning("ADControl: a negative cool-down of ad " + std::to_string(info.code) + " counts as 0");
      data.adInfoData.coolTimeHour = 0;
    }
    S().adInfoMap[info.code] = data;  // the last record of a code counts
  }
}

// The pointer leads into the map and is good only until the next SetData clears it.
const ADControl::Data* ADControl::GetData(ADType type) {
  const auto it = S().adInfoMap.find(static_cast<int16_t>(type));
  return it == S().adInfoMap.end() ? nullptr : &it->second;
}

// For player 7 and a kind numbered 3 the key is "ad_lastopen_time_7_3", so players sharing a
// device keep separate times.
std::string ADControl::LastOpenKey(int64_t objectId, ADType type) {
  return "ad_lastopen_time_" + std::to_string(objectId) + "_" + std::to_string(static_cast<int16_t>(type));
}

int64_t ADControl::LastOpenTimeMs(ADType type) {
  const auto it = S().adInfoMap.find(static_cast<int16_t>(type));
  if (it == S().adInfoMap.end()) return 0;
  Data& data = it->second;
  if (data.lastOpenTimeMs == 0) {
    const std::string text = engine::Preferences::GetString(LastOpenKey(UserControl::ObjectID(), type));
    int64_t ms = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    // The whole text must be a number: "123x" or a value too large for 64 bits leaves the time at
    // 0, and the next call reads the device again.
    if (!text.empty() && ec == std::errc() && ptr == text.data() + text.size()) data.lastOpenTimeMs = ms;
  }
  return data.lastOpenTimeMs;
}

void ADControl::SetLastOpenTimeMs(ADType type, int64_t ms) {
  const auto it = S().adInfoMap.find(static_cast<int16_t>(type));
  // The comparison first loads the stored time, so an unchanged one is not written again. A kind
  // without settings is dropped.
  if (it == S().adInfoMap.end() || LastOpenTimeMs(type) == ms) return;
  it->second.lastOpenTimeMs = ms;
  engine::Preferences::SetString(LastOpenKey(UserControl::ObjectID(), type), std::to_string(ms));
}

int32_t ADControl::GetCoolTimeHour(ADType type) {
  const Data* data = GetData(type);
  if (!data) {
    Ext::DebugX::LogWarning("ADCoolTime is not matched. please check.");
    return 2;
  }
  return data->adInfoData.coolTimeHour;
}

bool ADControl::IsEnabled(ADType type) {
  const Data* data = GetData(type);
  if (!data || !data->adInfoData.isEnable) return false;
  if (type != ADType::Lobby && type != ADType::Message) return true;
  const int64_t now = TimeControl::CurrentTimeMs();
  const int64_t cool = int64_t{data->adInfoData.coolTimeHour} * kHourMs;
  // With a cool-down of 2 hours, cool is 7,200,000 ms. At exactly the start plus that the answer
  // is still false, while at exactly the last opening plus that the next check passes.
  if (!(now > data->adInfoData.dateTime + cool)) return false;
  if (now < LastOpenTimeMs(type) + cool) return false;
  if (type == ADType::Message) MessageControl::SetIsNewMark(true);
  return true;
}

void ADControl::SetAnnouncementPlacement() { S().announcementPlacement = "announcement"; }
const std::string& ADControl::AnnouncementPlacement() { return S().announcementPlacement; }

namespace {
// The callback is emptied before it is called, so a second answer, even one made from inside the
// callback, does nothing.
void Finish(const std::shared_ptr<std::function<void(bool)>>& cb, bool value) {
  if (*cb) std::exchange(*cb, nullptr)(value);
}
}  // namespace

void ADAssist::Open(ADType type, int32_t /*popupCode*/, std::function<void(bool)> callback) {
  // Shared because a std::function copies its lambda: each copy must see the same callback emptied
  // by Finish.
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
  // A placement already made stays, even if the age flag has changed since; SetPlacement reads the
  // flag again.
  if (S().placement.empty()) SetPlacement();
}

void ADControl::SetPlacement() {
  // With no flag stored the default 0 counts as not adult, which gives the child placement.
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
