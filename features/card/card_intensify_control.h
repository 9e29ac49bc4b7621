#pragma once
// The intensify table: from the target card's intensify code and the
// material's intensify code to the success rate the material adds and its
// price. An intensify code folds a grade and a level into one number: C to S
// levels 1 to 5 are 0 to 19, R levels 1 to 100 are 20 to 119. Rebuilt at
// each master-data opening.

#include <array>
#include <cstdint>
#include <unordered_map>

#include "client/model/protocol_enums.h"

namespace gn {

class CardIntensifyControl {
 public:
  static constexpr int32_t kMaterialCodes = 120;
  struct Item {
    double Rate = 0;    // success chance in percent
    int32_t Price = 0;  // rhythm points, before any event discount
  };
  // One row: the 120 material codes in order.
  using Row = std::array<Item, kMaterialCodes>;

  static void Open();
  static void Close();
  static bool IsOpened();

  // grade x 5 + level - 1 inside the ranges, else -1.
  static int16_t GetCode(CardGrade grade, int16_t level);
  // None while closed, for a missing row or a code of -1.
  static const Row* Find(int16_t targetCode);
  static const Item* Find(int16_t targetCode, int16_t materialCode);
  static const Row* Find(CardGrade grade, int16_t level);
  static const Item* Find(CardGrade targetGrade, int16_t targetLevel, CardGrade materialGrade, int16_t materialLevel);

  // The price of a material card in the intensify flow.
  static int32_t MaterialIntensifyPrice() { return 0; }
};

}  // namespace gn
