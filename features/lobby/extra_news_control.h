#pragma once
// The extra news state, as far as the master-data close needs it.

#include "data/asset/table_control.h"

namespace gn {

class ExtraNewsControl : public FlagControl<ExtraNewsControl> {};

}  // namespace gn
