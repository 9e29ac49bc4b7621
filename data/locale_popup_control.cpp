/*
 * Resolves the parts of a popup into texts: a popup code finds its record, the record gives a text
 * code, and LocaleControl turns that into text. Nothing is cached, so a changed language shows at
 * the next call.
 */
#include "data/locale_popup_control.h"

#include "data/locale_control.h"

namespace gn {
namespace {

std::string TextAt(const std::vector<int32_t>& codes, int32_t index) {
  // Negative indexes are refused before the cast to an unsigned type.
  if (index < 0 || static_cast<size_t>(index) >= codes.size()) return {};
  return LocaleControl::GetString(codes[static_cast<size_t>(index)]);
}

}  // namespace

std::string LocalePopupControlData::Icon() const { return LocaleControl::GetString(model_->icon); }
std::string LocalePopupControlData::Title() const { return LocaleControl::GetString(model_->title); }
std::string LocalePopupControlData::GetMessage(int32_t index) const { return TextAt(model_->messages, index); }
std::string LocalePopupControlData::GetButton(int32_t index) const { return TextAt(model_->buttons, index); }

std::string LocalePopupControl::GetString(int32_t popupCode, LocaleType type, int32_t index) {
  const Data* data = Find(popupCode);
  if (!data) return {};
  switch (type) {
    case LocaleType::Icon: return data->Icon();
    case LocaleType::Title: return data->Title();
    case LocaleType::Button: return data->GetButton(index);
    case LocaleType::Message: return data->GetMessage(index);
  }
  // Reached by a value outside the four named parts, such as one cast from an integer.
  return {};
}

}  // namespace gn
