/*
 * Spreads the numbered fields of a common record into arrays once, at construction, so that a
 * lookup by code and index needs only a range check and an array read.
 */
#include "data/common_control.h"

namespace gn {
namespace {

bool InRange(int32_t index) { return index >= 0 && index < 5; }

}  // namespace

// The arrays are declared before model_ and so initialised first; the parameter is moved from only
// after all ten fields have been read.
CommonControlData::CommonControlData(std::shared_ptr<const CommonData> model)
    : stringArray{model->strValue1, model->strValue2, model->strValue3, model->strValue4, model->strValue5},
      valueArray{model->value1.value_or(0), model->value2.value_or(0), model->value3.value_or(0),
                 model->value4.value_or(0), model->value5.value_or(0)},
      model_(std::move(model)) {}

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
