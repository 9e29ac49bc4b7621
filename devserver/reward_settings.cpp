#include "devserver/reward_settings.h"

#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace gn::devserver {
namespace {

std::optional<int64_t> IntOf(const rapidjson::Value& row, const char* key) {
  auto it = row.FindMember(key);
  if (it == row.MemberEnd() || !it->value.IsInt64()) return std::nullopt;
  return it->value.GetInt64();
}

}  // namespace

int32_t RewardSettings::BurningPercent(int32_t musicId, int64_t nowMs) const {
  for (const BurningTimeWindow& w : burningTime)
    if (w.musicId == musicId && w.startAt <= nowMs && nowMs < w.endAt) return w.percent;
  return 0;
}

RewardSettings LoadRewardSettings(const std::string& contentFolder) {
  RewardSettings out;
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
    auto reward = row.IsObject() ? row.FindMember("reward") : rapidjson::Value::ConstMemberIterator();
    if (!row.IsObject() || reward == row.MemberEnd() || !reward->value.IsString())
      throw std::runtime_error(path.string() + ": a row without its reward name");
    const std::string name = reward->value.GetString();
    if (name == "signUp") {
      const auto item = IntOf(row, "item");
      const auto quantity = IntOf(row, "quantity");
      if (!item || !quantity) throw std::runtime_error(path.string() + ": a sign-up row without item or quantity");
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
    } else {
      throw std::runtime_error(path.string() + ": unknown reward " + name);
    }
  }
  return out;
}

}  // namespace gn::devserver
