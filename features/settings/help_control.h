#pragma once
// The help topics; the master-data opening opens it over no table.

#include <cstdint>
#include <string_view>

#include "data/asset/table_control.h"

namespace gn {

class HelpControl : public FlagControl<HelpControl> {
 public:
  enum class STATE : int32_t { League = 0, Store = 5, NovaLeague = 8 };
  // The member name of a topic ("League", "Store", "NovaLeague").
  static std::string_view StateName(STATE state);
  // Help is on unless the server's configuration turns it off; this server
  // sends no such value.
  static bool IsEnableHelp() { return true; }
};

}  // namespace gn
