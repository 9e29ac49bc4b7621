/*
 * Keeps the server's ad settings by ad code and decides from them, the server clock and the stored
 * last openings whether an ad kind is offered. GetAdminInfo fetches the records and SetData
 * replaces the map that the queries read; a kind without a record counts as disabled. Offerwall
 * and announcement calls go out under names held in the same static state, so a name must be made
 * before anything can be requested or shown, while video calls are handed on to VAMPControl.
 */
#include "services/ad/ad_control.h"

#include <charconv>
#include <utility>

#include "app/shell/network_control.h"
#include "app/shell/time_control.h"
#include "app/shell/version_control.h"
#include "client/command/post_box.h"
#include "engine/device/preferences.h"
#include "engine/log/logger.h"
#include "engine/services/offerwall.h"
#include "engine/services/rewarded_video.h"
#include "features/account/player/user_control.h"
#include "features/lobby/mail/message_control.h"
#include "foundation/debug_x.h"

namespace gn {
namespace {

struct AdState {
  std::map<int16_t, ADControl::Data> adInfoMap;
  std::string userId;
  std::string offerwallPlacementName;
  std::string announcementPlacementName;
  bool showingAd = false;
  bool isRewardAgain = false;
  AdPlacements placements;
  AdCrashReporter reporter;
};
AdState& S() {
  static AdState state;
  return state;
}

// Takes the kinds as one unbroken range of codes, so a kind added outside None to Announcement
// would be reported as unknown. The result only leads to a warning: SetData stores the record all
// the same.
bool KnownType(int16_t code) {
  return code >= static_cast<int16_t>(ADType::None) && code <= static_cast<int16_t>(ADType::Announcement);
}

void Request(const std::string& placement, std::function<void(bool)> callback) {
  // A missing name or an operation that is not installed answers false within the call, so the
  // caller hears back before Request returns.
  if (placement.empty() || !S().placements.request) {
    if (callback) callback(false);
    return;
  }
  S().placements.request(placement, std::move(callback));
}

// The offerwall placement's name for the build: the manifest's suffix, else
// the server code.
std::string OfferwallBaseName() {
  const std::string& suffix = NetworkControl::OfferwallSuffix();
  return std::string(ADControl::OfferwallName) + (suffix.empty() ? std::string(VersionControl::ServerCode()) : suffix);
}

}  // namespace

void ADControl::SetPlacements(AdPlacements placements) { S().placements = std::move(placements); }

void ADControl::SetCrashReporter(AdCrashReporter reporter) { S().reporter = std::move(reporter); }

const AdCrashReporter& ADControl::CrashReporter() {
  AdCrashReporter& r = S().reporter;
  // The defaults are written into the shared state when first needed, each member for itself: a
  // reporter with only one operation keeps it and gets the log for the other.
  if (!r.log) r.log = [](std::string_view line) { engine::Logger::Log(engine::LogType::Warning, "AdReport", line); };
  if (!r.record)
    r.record = [](const AdException& e) {
      engine::Logger::LogWithTrace(engine::LogType::Warning, std::string("AdException: ") + e.what(), e.StackTrace());
    };
  return r;
}

void ADControl::GetAdminInfo(std::function<void(int32_t)> callback) {
  Promotion::getAdminInfo([callback](const Client::Handle& h, const std::optional<std::vector<ADInfo>>& list) {
    const bool ok = h && h->isSucceed() && list;
    // The map is replaced before the callback runs, so the callback can already query the new
    // settings.
    if (ok) SetData(*list);
    if (callback) callback(ok ? 1000 : -1000);
  });
}

void ADControl::SetData(const std::vector<ADInfo>& list) {
  // Clearing also drops the cached opening times; new records start at 0, which makes
  // LastOpenTimeMs read the device for the player signed in then. After a change of player the
  // settings must be set again, or the former player's cached times stay in use.
  S().adInfoMap.clear();
  for (const ADInfo& info : list) {
    Data data{info, 0};
    if (!KnownType(info.code)) Ext::DebugX::LogWarning("ADControl: unknown ad code " + std::to_string(info.code));
    // A cool-down of -4 would move both deadlines in IsEnabled to four hours before the times they
    // count from.
    if (data.adInfoData.coolTimeHour < 0) {
      Ext::DebugX::LogWarning("ADControl: a negative cool-down of ad " + std::to_string(info.code) + " counts as 0");
      data.adInfoData.coolTimeHour = 0;
    }
    S().adInfoMap[info.code] = data;  // the last record of a code counts
  }
}

// Null when the kind has no record. The pointer leads into the map and ends with the next SetData.
const ADControl::Data* ADControl::GetData(ADType type) {
  const auto it = S().adInfoMap.find(static_cast<int16_t>(type));
  return it == S().adInfoMap.end() ? nullptr : &it->second;
}

std::string ADControl::LastOpenKey(int64_t objectId, ADType type) {
  return "ad_lastopen_time_" + std::to_string(objectId) + "_" + std::to_string(static_cast<int16_t>(type));
}

int64_t ADControl::LastOpenTimeMs(ADType type) {
  const auto it = S().adInfoMap.find(static_cast<int16_t>(type));
  if (it == S().adInfoMap.end()) return 0;
  Data& data = it->second;
  // 0 doubles as "not read yet", so a player without a stored time is looked up again at every
  // call.
  if (data.lastOpenTimeMs == 0) {
    const std::string text = engine::Preferences::GetString(LastOpenKey(UserControl::ObjectID(), type));
    int64_t ms = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    // The whole text must be one number: "123x" stops before the x, and an empty or too large text
    // sets an error. In these cases the time stays 0, as if never opened.
    if (!text.empty() && ec == std::errc() && ptr == text.data() + text.size()) data.lastOpenTimeMs = ms;
  }
  return data.lastOpenTimeMs;
}

void ADControl::SetLastOpenTimeMs(ADType type, int64_t ms) {
  const auto it = S().adInfoMap.find(static_cast<int16_t>(type));
  // A kind without settings is recorded neither in the map nor on the device. Comparing through
  // LastOpenTimeMs loads the stored value first, so an unchanged time costs no write.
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
  // Two hours give 7,200,000 ms. With now at 1,800,000,000,000 a start of 1,799,992,800,000 is
  // still refused and one millisecond earlier passes, while a last opening at exactly that moment
  // is accepted.
  const int64_t cool = int64_t{data->adInfoData.coolTimeHour} * kHourMs;
  if (!(now > data->adInfoData.dateTime + cool)) return false;
  if (now < LastOpenTimeMs(type) + cool) return false;
  // Asking has an effect here: each query that passes sets the mark again, even if it was cleared
  // in between.
  if (type == ADType::Message) MessageControl::SetIsNewMark(true);
  return true;
}

// ---- the offerwall and the announcement

void ADControl::CreateOfferwallPlacement() {
  // Only an empty name is filled, so a name that SetPlacement made for the player's age survives.
  // The name made here has no age suffix.
  if (S().offerwallPlacementName.empty()) S().offerwallPlacementName = OfferwallBaseName();
}

void ADControl::SetPlacement() {
  // IsAgeLimit is true for a player who is old enough. With the suffix "X" that player gets
  // "GetFreeDiamond_X" and a younger one "GetFreeDiamond_X_child".
  S().offerwallPlacementName = OfferwallBaseName() + (UserControl::IsAgeLimit() ? "" : "_child");
}

const std::string& ADControl::OfferwallPlacementName() { return S().offerwallPlacementName; }

void ADControl::SetAnnouncementPlacement() {
  S().announcementPlacementName = std::string(AppConfig::TapjoyAnnouncementName);
}

const std::string& ADControl::AnnouncementPlacementName() { return S().announcementPlacementName; }

// The offerwall is the device's offerwall service (engine::Offerwall: none on
// the desktop), not a placement of the analytics service.
void ADControl::RequestOfferwall(std::function<void(bool)> callback) {
  if (S().offerwallPlacementName.empty()) {
    if (callback) callback(false);
    return;
  }
  engine::Offerwall::Current().Request(S().offerwallPlacementName, std::move(callback));
}

void ADControl::RequestAnnouncement(std::function<void(bool)> callback) {
  Request(S().announcementPlacementName, std::move(callback));
}

void ADControl::ShowOfferwall(std::function<void(bool)> callback) {
  if (S().offerwallPlacementName.empty()) {
    // Nothing is shown this time. The name is made after the refusal, so a later call can go
    // through.
    if (callback) callback(false);
    CreateOfferwallPlacement();
    return;
  }
  // Raised before Show, because an answer given within that call would otherwise lower the flag
  // first and leave it raised afterwards. Either answer lowers it before the callback runs.
  S().showingAd = true;
  engine::Offerwall::Current().Show(S().offerwallPlacementName, [callback = std::move(callback)](bool answer) {
    S().showingAd = false;
    if (callback) callback(answer);
  });
}

void ADControl::ShowAnnouncement(std::function<void(bool)> callback) {
  if (S().announcementPlacementName.empty() || !S().placements.show) {
    if (callback) callback(false);
    SetAnnouncementPlacement();
    return;
  }
  S().placements.show(S().announcementPlacementName, std::move(callback));
}

bool ADControl::ShowingAd() { return S().showingAd; }

void ADControl::SetTapjoyUserId(int64_t id) {
  S().userId = std::to_string(id);
  // The id is kept in any case but reaches the service only if its operation is installed by now.
  if (S().placements.setUserId) S().placements.setUserId(S().userId);
}

const std::string& ADControl::TapjoyUserId() { return S().userId; }

// ---- the rewarded video

void ADControl::RequestRewardVideo(ADType, std::function<void(bool)> callback) {
  // Marked before the load, so that the request already goes out as child-directed. For a player
  // who is old enough the provider's setting is left as it is.
  if (!UserControl::IsAgeLimit()) engine::RewardedVideo::Current().SetChildDirected(true);
  VAMPControl::load(std::move(callback));
}

void ADControl::ShowRewardVideo(ADType, std::function<void(GoogleMobileAdsScript::AD_RESULT)> closeCallback) {
  VAMPControl::show(std::move(closeCallback));
}

void ADControl::ProvideAdminReward(ADType type,
                                   std::function<void(int32_t, std::vector<ProvideControl::Data>)> callback) {
  Promotion::provideAdminReward(
      [callback](const Promotion::Handle& h, const std::optional<std::vector<RecentProvide>>& list) {
        if (!callback) return;
        // A success without a list counts as a failure, so the code 1000 comes only with a list
        // that the server sent.
        if (h && h->isSucceed() && list) return callback(1000, ProvideControl::CreateList(*list));
        callback(-1000, {});
      },
      type);
}

bool ADControl::IsRewardAgain() { return S().isRewardAgain; }
void ADControl::SetIsRewardAgain(bool value) { S().isRewardAgain = value; }

}  // namespace gn
