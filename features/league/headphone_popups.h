#pragma once
// The league's headphone gift popups: one gift taken ("Custom/Popup_Take_Headphone",
// naming the giver) and the gifts given after an overtaking league play
// ("Custom/Popup_Give_Headphone", the group's rows with the overtaken marked).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "features/league/ranking_item_params.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace gn {

class Profile;
class LeagueRankingRow;

class TakeHeadphonePopup : public engine::ComponentOf<TakeHeadphonePopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Take_Headphone";
  struct Params : Popup::Params {
    std::string profilePath;
    std::string nickname;
    int32_t headphone = 0;
  };
  void OnBuild() override;
  void VisitRefs(engine::RefVisitor& v) override;
  engine::Ref<Profile> profile;
  engine::Ref<engine::Text> nickname, headphone;
};

class GiveHeadphonePopup : public engine::ComponentOf<GiveHeadphonePopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Give_Headphone";
  struct Params : Popup::Params {
    int32_t headphone = 0;
    int32_t promote = 0;
    int32_t degrade = 0;
    std::vector<std::optional<RankingItemParams>> itemParams;
  };
  void OnBuild() override;
  void VisitRefs(engine::RefVisitor& v) override;
  engine::Ref<engine::Text> headphone;
  std::vector<engine::Ref<LeagueRankingRow>> items;
  std::vector<engine::Ref<engine::Image>> status;
  std::vector<engine::Ref<engine::GameObject>> reward;
};

void RegisterHeadphonePopupTemplates();

}  // namespace gn
