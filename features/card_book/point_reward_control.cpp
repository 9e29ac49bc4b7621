/*
 * Splits the point rewards by the server clock into shown and waiting ones and turns the shown
 * ones into the values the gauge draws. All methods work on one static set of values. Open fills
 * it and makes the first split; later splits come from UpdateDisplayList, called directly or by
 * asking for the time of a reward that is over. A reward's index is its position in the display
 * list, and the server's points are matched by that position. A split or Close empties the lists,
 * so pointers and references into them must not be kept across either.
 */
#include "features/card_book/point_reward_control.h"

#include <cctype>
#include <stdexcept>

#include "app/shell/time_control.h"
#include "app/ui/kit/quarn_extension.h"
#include "data/locale_control.h"
#include "foundation/debug_k.h"
#include "foundation/format.h"
#include "foundation/time_extension.h"

namespace gn {

namespace {

constexpr int32_t kTitleText = 181470001;
constexpr int32_t kRewardTitleText = 181470004;
constexpr int32_t kTimeText = 181470005;

struct Values {
  PointRewardControl::Info info;
  // Tells information that was set but is empty from information that was never set.
  bool themeInfoSet = false;
  PointRewardControl::State state;
  PointRewardControl::Message message;
  std::vector<PointRewardEntry> display;
  std::vector<PointRewardEntry> hide;
  // False until the first split and again after Close, so that empty lists are not taken for an
  // up-to-date split.
  bool hideBuilt = false;
};

// A static inside the function is built on first use, so it does not depend on the order in which
// other statics are initialised.
Values& V() {
  static Values values;
  return values;
}

// Writes the colour back as digits: 255, 136, 0, 204 gives FF8800CC. The bytes are widened to
// integers so that they are formatted as numbers, not characters.
std::string Hex8(engine::Color32 c) {
  return Format("{0:X2}{1:X2}{2:X2}{3:X2}", int32_t{c.r}, int32_t{c.g}, int32_t{c.b}, int32_t{c.a});
}

}  // namespace

PointRewardEntry::PointRewardEntry(std::shared_ptr<PointRewardData> record) : TableData(std::move(record)) {
  const std::string& text = model->pointColor;
  if (auto parsed = ParseColor(text)) {
    color_ = *parsed;
  } else {
    // A bad colour costs the reward only its colour. The warning names the code and leaves the
    // faulty text out.
    color_ = engine::Color32{255, 255, 255, 255};
    Ext::DebugX::LogWarning("PointRewardControl: reward " + std::to_string(Code()) +
                            " has a colour that is not eight hexadecimal digits; drawn white");
  }
}

std::optional<engine::Color32> PointRewardEntry::ParseColor(const std::string& text) {
  // Six digits such as FF8800 are refused too: the alpha pair is required.
  if (text.size() != 8) return std::nullopt;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return QuarnExtension::ToColor32(std::string_view(text));
}

// The split comes last, since it needs the loaded table. The points are emptied here, so
// SetPointRewardInfo has to be called after Open, not before.
void PointRewardControl::Open() {
  TableControl::Open();
  Values& v = V();
  v.info.points.clear();
  v.state = State{};
  v.message = Message{};
  UpdateDisplayList();
}

void PointRewardControl::Close() {
  TableControl::Close();
  Values& v = V();
  v.display.clear();
  v.hide.clear();
  v.hideBuilt = false;
  v.info = Info{};
  v.themeInfoSet = false;
  // Only these three fields of the state are reset; its category and the message keep their values
  // until the next Open.
  v.state.index = -1;
  v.state.themeIndex = -1;
  v.state.state = false;
}

void PointRewardControl::UpdateDisplayList() {
  if (!IsOpened()) return;
  Values& v = V();
  v.display.clear();
  v.hide.clear();
  v.hideBuilt = true;
  const DateTime now = TimeControl::CurrentTime();
  for (const PointRewardEntry& d : List()) {
    // A bound that cannot be converted throws; the row is then logged and left out while the
    // others are still sorted.
    try {
      const bool hasEnd = d.EndAt() > 0;
      // The end is exclusive: at the very instant of the end the reward has ended.
      const bool ended = hasEnd && !(now < TimeExtension::MsToDateTime(d.EndAt()));
      if (d.StartAt() <= 0) {
        // Shown whatever its end, until that end has passed.
        if (!ended) v.display.push_back(d);
        continue;
      }
      // A reward with a start but no end goes into neither list.
      if (!hasEnd || ended) continue;
      // The start is exclusive: at that very instant the reward still waits. IsUpdateDisplayList
      // compares in the same way, and the two must stay alike, or it would go on reporting a
      // change that a new split does not settle.
      if (TimeExtension::MsToDateTime(d.StartAt()) < now)
        v.display.push_back(d);
      else
        v.hide.push_back(d);
    } catch (const std::exception& e) {
      Ext::DebugX::LogWarning("PointRewardControl: reward " + std::to_string(d.Code()) + " skipped: " + e.what());
    }
  }
}

bool PointRewardControl::IsUpdateDisplayList() {
  const Values& v = V();
  if (!v.hideBuilt) return false;
  const DateTime now = TimeControl::CurrentTime();
  try {
    for (const PointRewardEntry& d : v.hide)
      if (d.StartAt() > 0 && TimeExtension::MsToDateTime(d.StartAt()) < now) return true;
    for (const PointRewardEntry& d : v.display)
      if (d.EndAt() > 0 && !(now < TimeExtension::MsToDateTime(d.EndAt()))) return true;
  } catch (const std::exception&) {
    // A failed conversion asks for a new split, which deals with such a row by itself.
    return true;
  }
  return false;
}

const std::vector<PointRewardEntry>& PointRewardControl::DisplayList() { return V().display; }
const std::vector<PointRewardEntry>& PointRewardControl::HideList() { return V().hide; }

// The pointer leads into the display list and is good only until the next split or Close.
const PointRewardEntry* PointRewardControl::FindDisplayCode(int16_t code) {
  if (!IsOpened()) return nullptr;
  for (const PointRewardEntry& d : V().display)
    if (d.Code() == code) return &d;
  return nullptr;
}

const PointRewardEntry* PointRewardControl::FindDisplayIndex(int32_t index) {
  if (!IsOpened() || index < 0 || static_cast<size_t>(index) >= V().display.size()) return nullptr;
  return &V().display[static_cast<size_t>(index)];
}

bool PointRewardControl::CheckDataCode(int16_t code) { return FindDisplayCode(code) != nullptr; }

std::string PointRewardControl::PointRewardGagueTimeSetting(int32_t index) {
  if (const PointRewardEntry* d = FindDisplayIndex(index)) {
    // A reward without an end reads 0 here, so the difference is negative and it gets the empty
    // text, even though the split may keep it shown.
    const int64_t left = d->EndAt() - TimeControl::CurrentTimeMs();
    if (left > 0) {
      // With 93784999 ms left this gives 93784 seconds, 1 day and a rest of 7384, shown as
      // 02:03:04. Parts of a second are dropped, so the last second reads 00:00:00.
      const int64_t seconds = left / 1000;
      const int64_t days = seconds / 86400;
      const int64_t rest = seconds % 86400;
      return Format(LocaleControl::GetString(kTimeText), days,
                    Format("{0:D2}:{1:D2}:{2:D2}", rest / 3600, rest / 60 % 60, rest % 60));
    }
  }
  // Reached for an index outside the list as well as for a reward with no time left. The split may
  // drop entries and shift the indexes of those behind them.
  UpdateDisplayList();
  return {};
}

PointRewardControl::GaugeParams PointRewardControl::PointRewardGagueParamsSetting() {
  GaugeParams p;
  const Values& v = V();
  // The size is read again on each pass, because the time text below can shorten the list during
  // the loop.
  for (size_t i = 0; i < v.display.size(); ++i) {
    const PointRewardEntry d = v.display[i];  // the time text may rebuild the list
    p.currentPoint.push_back(i < v.info.points.size() ? v.info.points[i] : 0);
    p.maxPoint.push_back(d.PointMaximum());
    p.gagueColor.push_back(d.PointColor());
    p.timeText.push_back(PointRewardGagueTimeSetting(static_cast<int32_t>(i)));
    std::string dec;
    dec.reserve(1024);
    dec += "<color=#" + Hex8(d.PointColor()) + ">" + LocaleControl::GetString(d.RewardName()) + "</color>";
    p.rewardDec.push_back(std::move(dec));
  }
  p.title = LocaleControl::GetString(kTitleText);
  p.rewardTitle = LocaleControl::GetString(kRewardTitleText);
  return p;
}

void PointRewardControl::SetPointRewardInfo(std::vector<int32_t> points, std::vector<std::vector<std::string>> themes,
                                            std::vector<int32_t> grades) {
  // Replaces all three lists together. Empty ones count as set too, so HasThemeInfo is true
  // afterwards.
  V().info = Info{std::move(points), std::move(themes), std::move(grades)};
  V().themeInfoSet = true;
}

void PointRewardControl::SetPointRewardState(bool state, int32_t index, int32_t themeIndex,
                                             PaymentCategory category) {
  V().state = State{state, index, themeIndex, category};
}

void PointRewardControl::SetPointRewardMessage(bool state, int64_t messageId, bool isLimited) {
  V().message = Message{state, messageId, isLimited};
}

void PointRewardControl::ClearInfo() {
  Values& v = V();
  v.info = Info{};
  // Stays true, unlike in Close: the information is known to be empty, not still to come.
  v.themeInfoSet = true;
  v.state.state = false;
  v.message.state = false;
}

// These return references to the live values, so a later setter, ClearInfo or Open changes what a
// caller holding one sees.
const PointRewardControl::Info& PointRewardControl::CurrentInfo() { return V().info; }
bool PointRewardControl::HasThemeInfo() { return V().themeInfoSet; }
const PointRewardControl::State& PointRewardControl::CurrentState() { return V().state; }
const PointRewardControl::Message& PointRewardControl::CurrentMessage() { return V().message; }

}  // namespace gn
