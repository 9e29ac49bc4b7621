#include "services/ad_control.h"

#include <memory>
#include <utility>

#include "client/command/post_box.h"
#include "engine/device/preferences.h"
#include "engine/log/logger.h"
#include "engine/tasks/task.h"
#include "foundation/coroutine_task_manager.h"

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

bool ADControl::IsEnabled(ADType) { return false; }

void ADControl::SetAnnouncementPlacement() { S().announcementPlacement = "announcement"; }
const std::string& ADControl::AnnouncementPlacement() { return S().announcementPlacement; }

namespace {
engine::Task AnswerNextFrame(ADType type, std::shared_ptr<std::function<void(bool)>> callback) {
  co_await engine::NextFrame{};
  if (type == ADType::Announcement)
    engine::Logger::Log(engine::LogType::Warning, "ADAssist", "no announcement can be shown on this device");
  if (*callback) std::exchange(*callback, nullptr)(false);
}
}  // namespace

void ADAssist::Open(ADType type, int32_t /*popupCode*/, std::function<void(bool)> callback) {
  auto cb = std::make_shared<std::function<void(bool)>>(std::move(callback));
  // Without a task host the flow answers at once rather than never.
  if (!CoroutineTaskManager::AddTask(AnswerNextFrame(type, cb)) && *cb) std::exchange(*cb, nullptr)(false);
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
