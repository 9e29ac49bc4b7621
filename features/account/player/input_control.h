#pragma once
// The character ranges allowed in the texts players type, by code (empty while
// the table is closed). Rebuilt at each master-data opening.

#include <string>
#include <string_view>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"

namespace gn {

class InputControl : public TableControl<InputControl, InputCharRangeData> {
 public:
  // The text without the characters that lie in no allowed range; unchanged
  // while the table is closed or empty.
  static std::string Filtering(std::string_view text);
};

}  // namespace gn
