#pragma once
// The mission details, by code, and the condition object every mission
// carries: a JSON object of integer values keyed by the condition keys
// (MissionManagerControl::ConditionType), kept in the object's member order.
// Rebuilt at each master-data opening; opened before the mission table.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "data/asset/records/store_event_records.h"
#include "data/asset/table_control.h"

namespace gn {

class MissionConditions {
 public:
  using Entry = std::pair<std::string, int32_t>;

  // An object whose members are all 32-bit integers; anything else is
  // refused with the reason in `error`.
  static std::optional<MissionConditions> Read(const rapidjson::Value& object, std::string* error);
  // The same from JSON text; an empty text gives no conditions.
  static std::optional<MissionConditions> Parse(std::string_view text, std::string* error);

  const std::vector<Entry>& Entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  std::optional<int32_t> Find(std::string_view key) const;
  // The key's value, or `missing` when the object does not hold it.
  int32_t ValueOr(std::string_view key, int32_t missing) const { return Find(key).value_or(missing); }

 private:
  std::vector<Entry> entries_;
};

class MissionDetailControlData : public TableData<MissionDetailData> {
 public:
  // Builds the conditions from the record's text; a text that is not such an
  // object leaves no conditions and logs one warning.
  explicit MissionDetailControlData(std::shared_ptr<MissionDetailData> record);

  MissionType Type() const { return model->type; }
  bool IsCondition() const { return !conditions_.empty(); }
  const MissionConditions& Conditions() const { return conditions_; }

  // Stores the text in the row and rebuilds the conditions from it.
  void SetConditions(const std::string& conditionScript);
  // Rebuilds the conditions from an object; null changes nothing. With the
  // flag the row's text becomes the object's JSON text first. An object that
  // is not all integers changes nothing and answers false.
  bool SetInfoConditions(const rapidjson::Value* object, bool setDetailConditionScript);

 private:
  MissionConditions conditions_;
};

class MissionDetailControl : public TableControl<MissionDetailControl, MissionDetailData, MissionDetailControlData> {
 public:
  static const Data* GetData(int16_t code) { return Find(code); }
};

}  // namespace gn
