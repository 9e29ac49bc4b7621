#pragma once
// The player's running memberships, "Custom/Popup_Info_Membership": a fixed
// number of slots, each a name, the remaining days and an icon. The first n
// slots are filled in order (n the smaller of the slots and the names) and
// the rest hidden. The icons' textures are dropped when the popup goes.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "data/cdn/www_file.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace gn {

class RawImageTextureTarget;

class MembershipPopup : public engine::ComponentOf<MembershipPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Info_Membership";
  static constexpr int kSlotCount = 3;
  struct Params : Popup::Params {
    std::vector<std::string> names;
    std::vector<std::string> remainDays;
    std::vector<std::shared_ptr<WWWFile::DownloadPath>> iconPath;
  };
  // The facade's parameters (names, remaining days and icon codes as text
  // in its extra data) as this popup's.
  static std::shared_ptr<Params> FromFacade(const Popup::Params& p);

  void OnBuild() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(membership, textName, textRemainDays, imageIcon);
  }

  std::vector<engine::Ref<engine::GameObject>> membership;
  std::vector<engine::Ref<engine::Text>> textName;
  std::vector<engine::Ref<engine::Text>> textRemainDays;
  std::vector<engine::Ref<engine::RawImage>> imageIcon;

 private:
  void DropIcons();
  std::vector<std::shared_ptr<RawImageTextureTarget>> targets_;
};

void RegisterMembershipTemplate();

}  // namespace gn
