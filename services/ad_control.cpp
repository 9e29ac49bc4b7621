#include "services/ad_control.h"

#include "engine/device/preferences.h"

namespace gn {
namespace {
struct AdState {
  std::string userId;
  std::string placement;
  bool vampInitialized = false;
  VAMPControl::Region region = VAMPControl::Region::Test;
};
AdState& S() {
  static AdState state;
  return state;
}
}  // namespace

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
