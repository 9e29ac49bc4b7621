/*
 * Turns a mission's condition, given as JSON text or as a parsed object, into an ordered list of
 * integer entries and keeps it with the detail row. Text is parsed first and then read by the same
 * strict routine as an object. One bad member refuses the whole condition, so a caller gets all of
 * it or none.
 */
#include "features/mission/mission_detail_control.h"

#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "foundation/json/json.h"

namespace gn {

std::optional<MissionConditions> MissionConditions::Read(const rapidjson::Value& object, std::string* error) {
  if (!object.IsObject()) {
    if (error) *error = "the condition is no JSON object";
    return std::nullopt;
  }
  MissionConditions out;
  out.entries_.reserve(object.MemberCount());
  for (const auto& member : object.GetObject()) {
    std::string key(member.name.GetString(), member.name.GetStringLength());
    // Refuses "3", 3.0 and 2147483648 alike.
    if (!member.value.IsInt()) {
      if (error) *error = "the condition \"" + key + "\" is no 32-bit integer";
      return std::nullopt;
    }
    // JSON text may repeat a name, and Find would answer only the first value, so a duplicate is
    // refused.
    if (out.Find(key)) {
      if (error) *error = "the condition \"" + key + "\" is given twice";
      return std::nullopt;
    }
    out.entries_.emplace_back(std::move(key), member.value.GetInt());
  }
  return out;
}

std::optional<MissionConditions> MissionConditions::Parse(std::string_view text, std::string* error) {
  if (text.empty()) return MissionConditions{};
  rapidjson::Document doc;
  std::string why;
  if (!Json::ParseDocument(text, doc, &why)) {
    if (error) *error = "the condition is no JSON: " + why;
    return std::nullopt;
  }
  return Read(doc, error);
}

std::optional<int32_t> MissionConditions::Find(std::string_view key) const {
  for (const Entry& e : entries_)
    if (e.first == key) return e.second;
  return std::nullopt;
}

MissionDetailControlData::MissionDetailControlData(std::shared_ptr<MissionDetailData> record)
    : TableData(std::move(record)) {
  SetConditions(model->conditionScript);
}

void MissionDetailControlData::SetConditions(const std::string& conditionScript) {
  model->conditionScript = conditionScript;
  if (conditionScript.empty()) return;
  rapidjson::Document doc;
  std::string why;
  // The flag is false because the row already holds this text. A text such as [3] parses but is
  // refused as a condition; why is then empty and the warning gives the general reason.
  if (!Json::ParseDocument(conditionScript, doc, &why) || !SetInfoConditions(&doc, false)) {
    Ext::DebugX::LogWarning(Format("MissionDetailControl: the condition of row {0} is refused ({1})", Code(),
                                   why.empty() ? std::string("no object of integers") : why));
  }
}

bool MissionDetailControlData::SetInfoConditions(const rapidjson::Value* object, bool setDetailConditionScript) {
  if (object == nullptr) return true;
  // Read into a local first, so a refusal leaves text and conditions in step.
  auto read = MissionConditions::Read(*object, nullptr);
  if (!read) return false;
  if (setDetailConditionScript) Json::ToCompactText(*object, model->conditionScript);
  conditions_ = std::move(*read);
  return true;
}

}  // namespace gn
