/*
 * Gathers what a nickname view needs for a special user: the name and kind first, then the effect,
 * icon and colour from the table entry. A bad colour or icon is logged and left empty, so the name
 * can still be shown.
 */
#include "features/account/player/special_user_control.h"

#include "data/extra_resource_control.h"
#include "features/account/player/user_control.h"
#include "foundation/debug_x.h"

namespace gn {

bool SpecialUserControl::IsColorText(std::string_view text) {
  if (text.size() != 6 && text.size() != 8) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

std::string SpecialUserControlData::NicknameColor() const {
  std::string_view color = model->nicknameColor;
  // One leading "#" is dropped: "#FFD75A" gives "FFD75A", while "##FFD75A" fails the check below.
  if (!color.empty() && color.front() == '#') color.remove_prefix(1);
  if (SpecialUserControl::IsColorText(color)) return std::string(color);
  Ext::DebugX::LogError("SpecialUser NicknameColor Check > " + std::to_string(model->code));
  return {};
}

std::shared_ptr<WWWFile::DownloadPath> SpecialUserControlData::ImageURL() const {
  const ExtraResourceControl::Data* icon = ExtraResourceControl::Find(model->imageCode);
  // An icon without a download path falls through to the same error as a missing one.
  if (icon && icon->IsIcon())
    if (auto path = icon->DownloadPath()) return path;
  Ext::DebugX::LogError("SpecialUser ImageCode Check > " + std::to_string(model->imageCode));
  return nullptr;
}

NickNameParams SpecialUserControl::GetNickNameParam() {
  return GetNickNameParam(UserControl::Nickname(), UserControl::MySpecialUserType());
}

NickNameParams SpecialUserControl::GetNickNameParam(std::string_view nickname, int16_t type) {
  NickNameParams params;
  params.nickName = std::string(nickname);
  params.specialUserType = static_cast<SPECIAL_USER_TYPE>(type);
  // An ordinary user leaves before the lookup, which would find nothing and log an error.
  if (type == 0) return params;
  const Data* data = Find(type);
  if (!data) {
    Ext::DebugX::LogError("assetData 데이터가 없습니다. 확인해주세요.");
    return params;
  }
  params.effectCode = data->EffectCode();
  params.iconPath = data->ImageURL();
  params.nickNameColor = data->NicknameColor();
  return params;
}

}  // namespace gn
