#include "data/common_control.h"

#include "data/control_map.h"

namespace gn {
namespace {

using CommonMap = ControlMap<int16_t, CommonData, CommonControl::Data>;
CommonMap& State() {
  static CommonMap state;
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
  State().Open([](const CommonData& record) { return record.code; });
}
void CommonControl::Close() { State().Close(); }
bool CommonControl::IsOpened() { return State().IsOpened(); }
const std::map<int16_t, CommonControl::Data>& CommonControl::Map() { return State().Map(); }
const CommonControl::Data* CommonControl::Find(CommonCodes code) { return State().Find(static_cast<int16_t>(code)); }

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
