#include "data/locale_popup_control.h"

#include "data/locale_control.h"
#include "data/storage/storage.h"

namespace gn {
namespace {

struct PopupState {
  bool opened = false;
  std::map<int32_t, LocalePopupControl::Data> map;
};
PopupState& State() {
  static PopupState state;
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
  Close();
  PopupState& s = State();
  s.opened = true;
  using Table = Storage<int32_t, LocalePopupData>;
  if (!Table::IsOpened()) return;
  for (const auto& value : Table::Values())
    if (value) s.map.try_emplace(value->code32, value);
}

void LocalePopupControl::Close() {
  PopupState& s = State();
  s.opened = false;
  s.map.clear();
}

bool LocalePopupControl::IsOpened() { return State().opened; }

const LocalePopupControl::Data* LocalePopupControl::Find(int32_t code) {
  const PopupState& s = State();
  if (!s.opened) return nullptr;
  auto found = s.map.find(code);
  return found == s.map.end() ? nullptr : &found->second;
}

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
