#pragma once
// The point rewards of card acquisition, by code (rebuilt at each master-data
// opening): which of them are shown now and which still wait for their start,
// the player's points as the server last counted them, the card choices they
// offer, and the pending claim, set by the store's point fetch or by the
// pushed limited card choice.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/model/payment_category.h"
#include "data/asset/records/store_event_records.h"
#include "data/asset/table_control.h"
#include "engine/core/math.h"

namespace gn {

// One point reward: the row and its gauge colour, read once.
class PointRewardEntry : public TableData<PointRewardData> {
 public:
  explicit PointRewardEntry(std::shared_ptr<PointRewardData> record);
  int32_t PointMaximum() const { return model->pointMaximum; }
  int32_t Description() const { return model->description; }
  int32_t Quantity() const { return model->quantity; }
  int32_t RewardName() const { return model->rewardName; }
  engine::Color32 PointColor() const { return color_; }
  // The period bounds in server milliseconds, 0 when absent.
  int64_t StartAt() const { return model->timeStartAt.value_or(0); }
  int64_t EndAt() const { return model->timeEndAt.value_or(0); }

  // Exactly eight hexadecimal digits RRGGBBAA; anything else reads white, so
  // that no data text reaches the markup the gauge builds from the colour.
  static std::optional<engine::Color32> ParseColor(const std::string& text);

 private:
  engine::Color32 color_;
};

class PointRewardControl : public TableControl<PointRewardControl, PointRewardData, PointRewardEntry> {
 public:
  struct Info {
    std::vector<int32_t> points;
    std::vector<std::vector<std::string>> themes;
    std::vector<int32_t> grades;
  };
  struct State {
    bool state = false;
    int32_t index = -1;
    int32_t themeIndex = -1;
    PaymentCategory category{};
  };
  struct Message {
    bool state = false;
    int64_t messageId = -1;
    bool isLimited = false;
  };
  // What the store's point gauge draws, one entry per shown reward.
  struct GaugeParams {
    std::vector<int32_t> currentPoint;
    std::vector<int32_t> maxPoint;
    std::vector<engine::Color32> gagueColor;
    std::vector<std::string> timeText;
    std::vector<std::string> rewardDec;
    std::string title;
    std::string rewardTitle;
  };

  // Closes, then every row, no points, no pending claim nor message, and the
  // display lists built.
  static void Open();
  static void Close();

  // Splits the rewards into those shown now and those waiting for their
  // start, on the server clock; a reward whose end has passed is in neither.
  static void UpdateDisplayList();
  // Whether a waiting reward has started or a shown one has ended since the
  // last split; false before the first split.
  static bool IsUpdateDisplayList();
  static const std::vector<PointRewardEntry>& DisplayList();
  static const std::vector<PointRewardEntry>& HideList();

  static const PointRewardEntry* FindDisplayCode(int16_t code);
  static const PointRewardEntry* FindDisplayIndex(int32_t index);
  static bool CheckDataCode(int16_t code);

  // The remaining time of shown reward `index`; the empty text (after
  // rebuilding the lists) once it has ended.
  static std::string PointRewardGagueTimeSetting(int32_t index);
  // A missing point entry reads 0.
  static GaugeParams PointRewardGagueParamsSetting();

  static void SetPointRewardInfo(std::vector<int32_t> points, std::vector<std::vector<std::string>> themes,
                                 std::vector<int32_t> grades);
  static void SetPointRewardState(bool state, int32_t index, int32_t themeIndex, PaymentCategory category);
  static void SetPointRewardMessage(bool state, int64_t messageId, bool isLimited);
  // Ends the pending claim and the message state; the indexes, the message
  // id and its limited flag stay.
  static void ClearInfo();

  static const Info& CurrentInfo();
  // Whether the theme lists and grades were set since the last Open.
  static bool HasThemeInfo();
  static const State& CurrentState();
  static const Message& CurrentMessage();
};

}  // namespace gn
