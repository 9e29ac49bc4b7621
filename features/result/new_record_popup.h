#pragma once
// The result's celebration popups, built in code: the new personal best of a
// song ("Custom/Popup_New_Record", marking a world record) and the arena row
// just overtaken ("Custom/Popup_Arena_Ranking_Reversal"). Both keep OK and
// the back key locked until their opening animation has finished.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/ui/popup.h"
#include "data/cdn/www_file.h"
#include "features/result/rankings/ranking.h"

namespace engine {
class Animation;
class RawImage;
class Text;
}  // namespace engine

namespace gn {

class NickName;
class Profile;
class RawImageTextureTarget;

struct NewRecordPopupParams : Popup::Params {
  std::string profilePath;  // the profile picture's address
  int16_t specialUserCode = 0;
  std::string nickname;
  int32_t trophyIndex = 0;
  std::string className;
  std::shared_ptr<WWWFile::DownloadPath> albumPath;
  std::string musicName;
  std::string score;  // already with thousands commas
  bool isWorldRecord = false;
};

// The frame task that unlocks OK and the back key once `anim` stops; it ends
// untouched when the popup is gone first.
class OpeningLock {
 public:
  static void Start(Popup& popup, engine::Ref<engine::Animation> anim, engine::Ref<engine::GameObject> showAtEnd);
};

class NewRecordPopup : public engine::ComponentOf<NewRecordPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_New_Record";
  using Params = NewRecordPopupParams;

  void OnRefresh() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::GameObject> iconLight;
  engine::Ref<engine::Animation> anim;
  engine::Ref<Profile> profile;
  engine::Ref<NickName> nickname;
  engine::Ref<engine::Text> leagueClass;
  engine::Ref<engine::RawImage> album;
  engine::Ref<engine::Text> musicName, score;

 private:
  std::shared_ptr<RawImageTextureTarget> albumTarget_;
};

class ArenaRankingReversalPopup : public engine::ComponentOf<ArenaRankingReversalPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Arena_Ranking_Reversal";
  struct Params : Popup::Params {
    std::shared_ptr<const ArenaRanking> high, low;
    std::string detail;
  };

  void OnBuild() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Animation> anim;
  engine::Ref<engine::Text> highItem, lowItem;
  engine::Ref<engine::GameObject> upArrowObj;
  engine::Ref<engine::Text> detail;
};

// Registers both templates.
void RegisterResultPopupTemplates();

}  // namespace gn
