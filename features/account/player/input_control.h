#pragma once
// The character ranges allowed in the texts players type, by code in table
// order, read from the master data's hexadecimal `min` and `max` (an optional
// "0x"; both ends included). Rebuilt at each master-data opening; a closed
// control holds no range, so every character is removed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"

namespace gn {

class InputRangeData : public TableData<InputCharRangeData> {
 public:
  explicit InputRangeData(std::shared_ptr<InputCharRangeData> record);
  int32_t Min = 0;
  int32_t Max = -1;
};

class InputControl : public TableControl<InputControl, InputCharRangeData, InputRangeData> {
 public:
  // A row whose ends are not hexadecimal is passed over with a warning; the
  // other ranges stay in force.
  static bool Keep(const InputCharRangeData& record);
  // The text without the characters that lie in no range, in order. The two
  // code units of a character outside the Basic Multilingual Plane are kept
  // or dropped together.
  static std::string Filtering(std::string_view text);
  // Whether some range holds the code unit.
  static bool IsVaild(int32_t code);
  // A hexadecimal number with an optional "0x"; none when it is not one.
  static std::optional<int32_t> ParseHex(std::string_view text);
};

class KelmaInputControl {
 public:
  // The text when it is empty or an e-mail address without control
  // characters, else the empty text.
  static std::string EmailFiltering(std::string_view text);
};

}  // namespace gn
