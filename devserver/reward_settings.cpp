/*
 * Reads the reward settings file into one struct and answers which burning-time percentage holds
 * at a moment. The loader goes through the rows in file order and picks the target by the row's
 * name: most kinds add to a list, while the challenge is a single value. A row it cannot use
 * throws with the file's path, so no partly filled settings are returned.
 */
#include "devserver/reward_settings.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace gn::devserver {
namespace {

// An absent member, a string and a number written with a fraction such as 20.0 all give nullopt,
// so callers report them alike. The row must already be known to be an object.
std::optional<int64_t> IntOf(const rapidjson::Value& row, const char* key) {
  auto it = row.FindMember(key);
  if (it == row.MemberEnd() || !it->value.IsInt64()) return std::nullopt;
  return it->value.GetInt64();
}

}  // namespace

int32_t RewardSettings::BurningPercent(int32_t musicId, int64_t nowMs) const {
  // The first matching window in file order wins, and percentages of overlapping windows are not
  // added. A window from 1000 to 2000 holds at 1000 but not at 2000, so one starting at 2000 can
  // follow it directly.
  for (const BurningTimeWindow& w : burningTime)
    if (w.musicId == musicId && w.startAt <= nowMs && nowMs < w.endAt) return w.percent;
  return 0;
}

RewardSettings LoadRewardSettings(const std::string& contentFolder) {
  RewardSettings out;
  // An empty folder name would otherwise give a relative path, looked up from the working
  // directory.
  if (contentFolder.empty()) return out;
  const auto path = std::filesystem::path(contentFolder) / "server" / "reward_settings.json";
  std::ifstream in(path);
  if (!in) return out;
  std::stringstream text;
  text << in.rdbuf();
  rapidjson::Document doc;
  if (doc.Parse(text.str().c_str()).HasParseError() || !doc.IsArray())
    throw std::runtime_error(path.string() + ": no JSON array");
  for (const auto& row : doc.GetArray()) {
    // FindMember may be called only on an object, so any other row gets an empty iterator; the
    // IsObject test below comes first and keeps that iterator from being used.
    auto reward = row.IsObject() ? row.FindMember("reward") : rapidjson::Value::ConstMemberIterator();
    if (!row.IsObject() || reward == row.MemberEnd() || !reward->value.IsString())
      throw std::runtime_error(path.string() + ": a row without its reward name");
    const std::string name = reward->value.GetString();
    if (name == "signUp") {
      const auto item = IntOf(row, "item");
      const auto quantity = IntOf(row, "quantity");
      if (!item || !quantity) throw std::runtime_error(path.string() + ": a sign-up row without item or quantity");
      // The code is optional and 0 when absent, unlike item and quantity.
      out.signUp.push_back({static_cast<int32_t>(*item), static_cast<int32_t>(*quantity),
                            static_cast<int32_t>(IntOf(row, "code").value_or(0))});
    } else if (name == "burningTime") {
      const auto music = IntOf(row, "musicID");
      const auto start = IntOf(row, "startAt");
      const auto end = IntOf(row, "endAt");
      const auto percent = IntOf(row, "percent");
      if (!music || !start || !end || !percent)
        throw std::runtime_error(path.string() + ": a burning-time row without musicID, startAt, endAt or percent");
      out.burningTime.push_back({static_cast<int32_t>(*music), *start, *end, static_cast<int32_t>(*percent)});
    } else if (name == "challenge") {
      SampleChallenge c;
      // The positions in this list are the indexes into `values` used below, so both must change
      // together.
      const char* keys[] = {"musicID", "difficult", "achieveReference", "remainingCount", "item", "quantity"};
      std::optional<int64_t> values[std::size(keys)];
      // The loop stops at the first key without an integer and names it in the error.
      for (size_t i = 0; i < std::size(keys); ++i)
        if (!(values[i] = IntOf(row, keys[i])))
          throw std::runtime_error(path.string() + ": a challenge row without " + keys[i]);
      c.musicId = static_cast<int32_t>(*values[0]);
      c.difficult = static_cast<int32_t>(*values[1]);
      c.achieveReference = static_cast<int32_t>(*values[2]);
      // Clamped while still 64 bits wide: -1 becomes 0 and 300 becomes 255.
      c.remainingCount = static_cast<int32_t>(std::clamp<int64_t>(*values[3], 0, 255));
      c.reward = {static_cast<int32_t>(*values[4]), static_cast<int32_t>(*values[5]), 0};
      c.missionType = static_cast<int32_t>(IntOf(row, "missionType").value_or(0));
      // A later challenge row replaces an earlier one, while the challengeReward rows add up.
      out.challenge = c;
    } else if (name == "challengeReward") {
      const auto item = IntOf(row, "item");
      const auto quantity = IntOf(row, "quantity");
      if (!item || !quantity) throw std::runtime_error(path.string() + ": a challenge reward without item or quantity");
      out.challengeReward.push_back({static_cast<int32_t>(*item), static_cast<int32_t>(*quantity),
                                     static_cast<int32_t>(IntOf(row, "code").value_or(0))});
    } else {
      // A misspelled reward name stops the load instead of being passed over.
      throw std::runtime_error(path.string() + ": unknown reward " + name);
    }
  }
  return out;
}

}  // namespace gn::devserver
