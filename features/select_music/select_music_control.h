#pragma once
// The music selection's state, as far as the master-data close needs it.

#include "data/asset/table_control.h"

namespace gn {

class SelectMusicControl : public FlagControl<SelectMusicControl> {};

}  // namespace gn
