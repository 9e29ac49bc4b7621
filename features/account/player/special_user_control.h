#pragma once
// The special users: a special-user code other than 0 gives the nickname a
// colour, an icon and an effect; code 0 is an ordinary user. Rebuilt at each
// master-data opening (after the extra resources, which hold the icons).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"
#include "data/cdn/www_file.h"

namespace gn {

enum class SPECIAL_USER_TYPE : int16_t { NORMAL = 0, SPECIAL_USER1 = 1, SPECIAL_USER2 = 2 };

// What a nickname view shows.
struct NickNameParams {
  std::string nickName;
  SPECIAL_USER_TYPE specialUserType = SPECIAL_USER_TYPE::NORMAL;
  std::string nickNameColor;  // hexadecimal digits without "#"; empty: no colour
  std::shared_ptr<WWWFile::DownloadPath> iconPath;
  int16_t effectCode = 0;
  void Dispose() { *this = NickNameParams{}; }
};

class SpecialUserControlData : public TableData<SpecialUserData> {
 public:
  using TableData::TableData;
  int16_t EffectCode() const { return model->effectCode; }
  // The table's colour when it is 6 or 8 hexadecimal digits (a leading "#"
  // allowed); else empty with the error log, so the name shows uncoloured
  // and the text can never close or open a tag.
  std::string NicknameColor() const;
  // The icon: the extra resource of imageCode when it is an icon (codes 201
  // to 999); else none with the error log.
  std::shared_ptr<WWWFile::DownloadPath> ImageURL() const;
};

class SpecialUserControl : public TableControl<SpecialUserControl, SpecialUserData, SpecialUserControlData> {
 public:
  // None for an ordinary user (code 0), while closed, or for an unknown code.
  static const Data* Find(int16_t code) { return code == 0 ? nullptr : TableControl::Find(code); }
  // The parameters of the logged-in player.
  static NickNameParams GetNickNameParam();
  // The parameters of any user; an unknown kind keeps only name and kind.
  static NickNameParams GetNickNameParam(std::string_view nickname, int16_t type);
  // Whether the text is 6 or 8 hexadecimal digits.
  static bool IsColorText(std::string_view text);
};

}  // namespace gn
