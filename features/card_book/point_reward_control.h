#pragma once
// The point rewards of card acquisition, by code (rebuilt at each master-data
// opening), and the point-reward state that the pushed limited card choice
// sets.

#include <cstdint>
#include <string>
#include <vector>

#include "client/model/payment_category.h"
#include "data/asset/records/store_event_records.h"
#include "data/asset/table_control.h"

namespace gn {

class PointRewardControl : public TableControl<PointRewardControl, PointRewardData> {
 public:
  struct Info {
    std::vector<int32_t> points;
    std::vector<std::vector<std::string>> themes;
    std::vector<int32_t> grades;
  };
  struct State {
    int32_t state = 0;
    int32_t index = 0;
    int32_t themeIndex = 0;
    PaymentCategory category{};
  };
  struct Message {
    int32_t state = 0;
    int64_t messageId = 0;
    bool isLimited = false;
  };

  static void SetPointRewardInfo(std::vector<int32_t> points, std::vector<std::vector<std::string>> themes,
                                 std::vector<int32_t> grades);
  // The message value is not kept.
  static void SetPointRewardState(int32_t state, int32_t index, int32_t themeIndex, PaymentCategory category,
                                  int32_t message);
  static void SetPointRewardMessage(int32_t state, int64_t messageId, bool isLimited);

  static const Info& CurrentInfo();
  static const State& CurrentState();
  static const Message& CurrentMessage();
  // Drops the map and the state.
  static void Close();
};

}  // namespace gn
