#pragma once
// The popup that shows one profile picture before it is put on
// ("Custom/Popup_Profile_Equipment"): the picture in the child profile view
// "Contents/Profile" and the artist's name as its name. Built in code.

#include <memory>
#include <string>
#include <string_view>

#include "app/ui/popup.h"
#include "data/cdn/www_file.h"
#include "features/account/player/profile.h"

namespace gn {

class ProfileEquipmentPopup : public engine::ComponentOf<ProfileEquipmentPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Profile_Equipment";
  struct Params : Popup::Params {
    std::string artistName;
    std::shared_ptr<WWWFile::DownloadPath> profilePath;
  };
  void OnBuild() override;
};

void RegisterProfileEquipmentTemplate();

}  // namespace gn
