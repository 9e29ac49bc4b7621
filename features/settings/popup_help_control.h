#pragma once
// The help popups, by code. Rebuilt at each master-data opening.

#include "data/asset/table_control.h"
#include "data/asset/records/catalogue_records.h"

namespace gn {

class PopupHelpControl : public TableControl<PopupHelpControl, PopupHelpData> {};

}  // namespace gn
