#pragma once
// The help topics; the master-data opening opens it over no table.

#include "data/asset/table_control.h"

namespace gn {

class HelpControl : public FlagControl<HelpControl> {};

}  // namespace gn
