#pragma once
// The news state, as far as the master-data close needs it.

#include "data/asset/table_control.h"

namespace gn {

class NewsControl : public FlagControl<NewsControl> {};

}  // namespace gn
