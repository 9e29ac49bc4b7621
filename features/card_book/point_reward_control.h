#pragma once
// The point-reward state of card acquisition, as far as the pushed limited
// card choice sets it.

#include <cstdint>
#include <string>
#include <vector>

#include "client/model/payment_category.h"

namespace gn {

class PointRewardControl {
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
  static void Close();
};

}  // namespace gn
