#pragma once
// Rewarded video ads: whether one is showing.

namespace gn {

class ADControl {
 public:
  // No ad is ever reported as showing in this build.
  static bool CheckShowingAd() { return false; }
};

}  // namespace gn
