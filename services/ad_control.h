#pragma once
// Rewarded video ads and the offerwall service, as far as the login and the
// title use them: the offerwall's user id (the player's numeric object id),
// its placement ("_child" while the age flag is not 1), and whether an ad
// is showing.

#include <cstdint>
#include <string>

namespace gn {

class ADControl {
 public:
  // No ad is ever reported as showing in this build.
  static bool CheckShowingAd() { return false; }
  static void SetTapjoyUserId(int64_t id);
  static const std::string& TapjoyUserId();
  // Creates the placement once; SetPlacement makes it again.
  static void CreateOfferwallPlacement();
  static void SetPlacement();
  static const std::string& PlacementName();
};

// The rewarded-video ad service.
class VAMPControl {
 public:
  enum class Region : int32_t { Japan = 0, Taiwan = 1, Test = 2 };
  static void initialize(Region region, bool isAgeLimit);
  static bool IsInitialized();
  static Region CurrentRegion();
};

}  // namespace gn
