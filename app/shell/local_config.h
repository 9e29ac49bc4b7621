#pragma once
// Build switches that features read.

namespace gn {

struct LocalConfig {
  static constexpr bool ENABLE_STREAMING_MODE = true;
  // A switch the song install reads at run time (tests turn it on).
  static inline bool ENABLE_LOADING_MUSIC_POPUP = false;
  static constexpr bool CHECK_CARRIER_NETWORK_ON_LOADING_MUSIC = false;
};

}  // namespace gn
