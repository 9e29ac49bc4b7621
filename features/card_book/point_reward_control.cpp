#include "features/card_book/point_reward_control.h"

namespace gn {

namespace {

struct Values {
  PointRewardControl::Info info;
  PointRewardControl::State state;
  PointRewardControl::Message message;
};

Values& V() {
  static Values values;
  return values;
}

}  // namespace

void PointRewardControl::SetPointRewardInfo(std::vector<int32_t> points, std::vector<std::vector<std::string>> themes,
                                            std::vector<int32_t> grades) {
  V().info = Info{std::move(points), std::move(themes), std::move(grades)};
}

void PointRewardControl::SetPointRewardState(int32_t state, int32_t index, int32_t themeIndex, PaymentCategory category,
                                             int32_t /*message*/) {
  V().state = State{state, index, themeIndex, category};
}

void PointRewardControl::SetPointRewardMessage(int32_t state, int64_t messageId, bool isLimited) {
  V().message = Message{state, messageId, isLimited};
}

const PointRewardControl::Info& PointRewardControl::CurrentInfo() { return V().info; }
const PointRewardControl::State& PointRewardControl::CurrentState() { return V().state; }
const PointRewardControl::Message& PointRewardControl::CurrentMessage() { return V().message; }
void PointRewardControl::Close() {
  TableControl::Close();
  V() = Values{};
}

}  // namespace gn
