#include "data/locale_popup_control.h"

#include "data/locale_control.h"
#include "data/control_map.h"

namespace gn {
namespace {

using PopupMap = ControlMap<int32_t, LocalePopupData, LocalePopupControl::Data>;
PopupMap& State() {
  static PopupMap state;
  return state;
}

std::string TextAt(const std::vector<int32_t>& codes, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= codes.size()) return {};
  return LocaleControl::GetString(codes[static_cast<size_t>(index)]);
}

}  // namespace

std::string LocalePopupControl::Data::Icon() const { return LocaleControl::GetString(model_->icon); }
std::string LocalePopupControl::Data::Title() const { return LocaleControl::GetString(model_->title); }
std::string LocalePopupControl::Data::GetMessage(int32_t index) const { return TextAt(model_->messages, index); }
std::string LocalePopupControl::Data::GetButton(int32_t index) const { return TextAt(model_->buttons, index); }

void LocalePopupControl::Open() {
  State().Open([](const LocalePopupData& record) { return record.code32; });
}
void LocalePopupControl::Close() { State().Close(); }
bool LocalePopupControl::IsOpened() { return State().IsOpened(); }
const LocalePopupControl::Data* LocalePopupControl::Find(int32_t code) { return State().Find(code); }

std::string LocalePopupControl::GetString(int32_t popupCode, LocaleType type, int32_t index) {
  const Data* data = Find(popupCode);
  if (!data) return {};
  switch (type) {
    case LocaleType::Icon: return data->Icon();
    case LocaleType::Title: return data->Title();
    case LocaleType::Button: return data->GetButton(index);
    case LocaleType::Message: return data->GetMessage(index);
  }
  return {};
}

}  // namespace gn
