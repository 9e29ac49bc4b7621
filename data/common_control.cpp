#include "data/common_control.h"

#include "data/storage/storage.h"

namespace gn {
namespace {

struct CommonState {
  bool opened = false;
  std::map<int16_t, CommonControl::Data> map;
};
CommonState& State() {
  static CommonState state;
  return state;
}

bool InRange(int32_t index) { return index >= 0 && index < 5; }

}  // namespace

CommonControl::Data::Data(std::shared_ptr<const CommonData> model)
    : stringArray{model->strValue1, model->strValue2, model->strValue3, model->strValue4, model->strValue5},
      valueArray{model->value1.value_or(0), model->value2.value_or(0), model->value3.value_or(0),
                 model->value4.value_or(0), model->value5.value_or(0)},
      model_(std::move(model)) {}

void CommonControl::Open() {
  Close();
  CommonState& s = State();
  s.opened = true;
  using Table = Storage<int16_t, CommonData>;
  if (!Table::IsOpened()) return;
  for (const auto& value : Table::Values())
    if (value) s.map.try_emplace(value->code, value);
}

void CommonControl::Close() {
  CommonState& s = State();
  if (!s.opened) return;
  s.opened = false;
  s.map.clear();
}

bool CommonControl::IsOpened() { return State().opened; }

const std::map<int16_t, CommonControl::Data>& CommonControl::Map() { return State().map; }

const CommonControl::Data* CommonControl::Find(CommonCodes code) {
  const CommonState& s = State();
  if (!s.opened) return nullptr;
  auto found = s.map.find(static_cast<int16_t>(code));
  return found == s.map.end() ? nullptr : &found->second;
}

std::string CommonControl::GetString(CommonCodes code, int32_t index) {
  const Data* data = Find(code);
  if (!data || !InRange(index)) return {};
  return data->stringArray[static_cast<size_t>(index)];
}

int32_t CommonControl::GetValue(CommonCodes code, int32_t index) {
  const Data* data = Find(code);
  if (!data || !InRange(index)) return 0;
  return data->valueArray[static_cast<size_t>(index)];
}

}  // namespace gn
