#pragma once
// The native system bridge. Opening is idempotent: the bridge opens once per
// process and stays open.

namespace gn {

class LinkPortCS {
 public:
  // Opens the bridge when it is not open yet.
  static void Open();
  static bool lnkp_is_opened();
};

}  // namespace gn
