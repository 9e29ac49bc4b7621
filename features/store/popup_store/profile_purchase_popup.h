#pragma once
// The popups of a profile-picture purchase, built in code:
// "Custom/Popup_Profile_Purchase" (the picture with its artist, the group and
// the price in its currency's look), "Custom/Popup_Profile_Purchase_Complete"
// (the bought picture) and "Custom/Popup_Profile_Purchase_None" (a locked
// picture that is not for sale, with its artist). Each draws the picture
// through the profile view under "Contents/Profile".

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/ui/popup.h"
#include "data/cdn/www_file.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace gn {

class Profile;

class ProfilePurchasePopup : public engine::ComponentOf<ProfilePurchasePopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Profile_Purchase";
  // The currency looks: 0 diamonds, 1 rhythm points (payment type 3).
  static constexpr int32_t kPaymentRhythmPoint = 3;
  struct Params : Popup::Params {
    std::string groupName;
    std::string artistName;
    int32_t paymentType = 0;
    int32_t price = 0;
    std::shared_ptr<WWWFile::DownloadPath> profilePath;
  };
  void OnBuild() override;
  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(priceText, cashTypeImage, groupText);
  }

  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::Text> groupText;
  std::array<std::shared_ptr<engine::Sprite>, 2> cashTypeSprites;
  engine::Ref<engine::Image> cashTypeImage;
};

class ProfilePurchaseCompletePopup : public engine::ComponentOf<ProfilePurchaseCompletePopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Profile_Purchase_Complete";
  struct Params : Popup::Params {
    std::shared_ptr<WWWFile::DownloadPath> profilePath;
  };
  void OnBuild() override;
};

class ProfilePurchaseNonePopup : public engine::ComponentOf<ProfilePurchaseNonePopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Profile_Purchase_None";
  struct Params : Popup::Params {
    std::string groupName;
    std::string artistName;
    int32_t PaymentCat = 0;  // not drawn
    std::shared_ptr<WWWFile::DownloadPath> profilePath;
  };
  void OnBuild() override;
};

// The profile view of one of these popups, or null.
Profile* PurchaseProfileView(const Popup& popup);

void RegisterProfilePurchaseTemplates();

}  // namespace gn
