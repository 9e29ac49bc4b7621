#pragma once
// The profile edit popup: the nickname and the profile picture, each with a
// button that starts its change; the opener shows the new value afterwards.

#include <functional>
#include <memory>
#include <string>

#include "app/ui/popup.h"
#include "data/cdn/www_file.h"

namespace gn {

class Profile;

class EditPopup : public engine::ComponentOf<EditPopup, Popup> {
 public:
  static constexpr const char* kPopup = "Custom/Popup_Info_Edit";
  using ClickHandler = std::function<void(EditPopup* popup)>;
  struct Params : Popup::Params {
    std::string nicknameTitle, profileTitle, nickname;
    std::shared_ptr<WWWFile::DownloadPath> profilePath;
    ClickHandler onNickname, onProfile;
  };

  void RefreshNickname(const std::string& nickname);
  void RefreshProfile(const std::shared_ptr<WWWFile::DownloadPath>& path);

  void OnAwake() override;
  void OnRefresh() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Text> nicknameTitle, profileTitle, nickname;
  engine::Ref<Profile> profile;
  engine::Ref<engine::Button> btnNickname, btnProfile;
};

void RegisterEditPopupTemplate();

}  // namespace gn
