#pragma once
// The common values: per code, up to five texts and five numbers that tune
// features (mostly the nova league). Rebuilt at each master-data opening.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"

namespace gn {

enum class CommonCodes : int16_t {
  NOVALEAGUE_MUSIC_CHANGE_COST = 0,
  NOVALEAGUE_MUSIC_CHANGE_COST_NUMBER = 1,
  NOVALEAGUE_PLAY_FREE_COUNT = 2,
  NOVALEAGUE_PLAY_FEE_COST = 3,
  NOVALEAGUE_PLAY_FEE_TYPE = 4,
  NOVALEAGUE_PLAY_FEE_COST_NUMBER = 5,
  NOVALEAGUE_VINTRECOIN_NUMBER = 6,
  NOVALEAGUE_VINTRECOIN_GET_JUDGE = 7,
  NOVALEAGUE_ADD_SCORE_DAY1 = 8,
  NOVALEAGUE_ADD_SCORE_DAY2 = 9,
  NOVALEAGUE_ADD_SCORE_DAY3 = 10,
  NOVALEAGUE_ADD_SCORE_DAY4 = 11,
  NOVALEAGUE_ADD_SCORE_DAY5 = 12,
  NOVALEAGUE_ADD_SCORE_DAY6 = 13,
  NOVALEAGUE_ADD_SCORE_DAY7 = 14,
  NOVALEAGUE_HEADPHONE_USE = 15,
};

// One common value: the record and its five texts and five numbers.
class CommonControlData {
 public:
  explicit CommonControlData(std::shared_ptr<const CommonData> model);
  int16_t Code() const { return model_->code; }
  bool Enable() const { return model_->enable; }
  const CommonData& model() const { return *model_; }
  // The record's five texts and five numbers (an absent number is 0).
  std::array<std::string, 5> stringArray;
  std::array<int32_t, 5> valueArray{};

 private:
  std::shared_ptr<const CommonData> model_;
};

// Open builds one entry per record in table order; Find answers none while
// closed or for a missing code.
class CommonControl : public TableControl<CommonControl, CommonData, CommonControlData> {
 public:
  using TableControl::Find;
  static const Data* Find(CommonCodes code) { return Find(static_cast<int16_t>(code)); }
  // The text or number at index 0 to 4; the empty text or 0 when the code is
  // missing. Another index is a caller error and also answers empty or 0.
  static std::string GetString(CommonCodes code, int32_t index);
  static int32_t GetValue(CommonCodes code, int32_t index);
};

}  // namespace gn
