#pragma once
// The popups of a finished league week (its final ranking, the jump-up offer
// and its confirmation, the class change) and the two the result scene opens
// after a league play (the overtaking and the leader card). Templates built in
// code, registered under their resource names.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "features/league/ranking_item_params.h"
#include "engine/core/math.h"

namespace engine {
class Animation;
class Image;
class Text;
class RectTransform;
class GridLayoutGroup;
}  // namespace engine

namespace gn {

class LeagueClassView;
class NickName;
class Profile;
class LeagueRankingRow;

// The English ordinal of a place counted from 1: "1st", "2nd", "3rd", "4th",
// "11th".."13th", "21st", "22nd", "23rd", "111th".
std::string LeagueRankOrdinal(int32_t rank);

class LeagueRankingPopup : public engine::ComponentOf<LeagueRankingPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_League_Ranking";
  static constexpr std::string_view kTopSound = "weekly_league_top.a.bytes";
  static constexpr float kRowPitch = 95;
  static constexpr float kTopHold = 5;
  struct Params : Popup::Params {
    int32_t trophyIndex = 0;
    std::string className;
    int32_t myRank = -1;
    int32_t promote = 0;
    int32_t degrade = 0;
    std::vector<std::optional<RankingItemParams>> itemParams;
  };
  // The content's y that brings the row `myRank` to the middle of the
  // visible area, clamped to the content's scroll range.
  static float ScrollY(int32_t myRank, float rowsParentY, float contentParentHeight, float contentHeight,
                       float scrollAreaHeight);

  void OnBuild() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<LeagueClassView> classView;
  std::vector<engine::Ref<LeagueRankingRow>> items;
  std::vector<engine::Ref<engine::Image>> promoteMarkers, degradeMarkers;
  engine::Ref<engine::GridLayoutGroup> grid;
  engine::Ref<engine::RectTransform> content, rowsParent, scrollArea;
  engine::Ref<engine::GameObject> rankedTopEffect;
};

class LeagueJumpUpPopup : public engine::ComponentOf<LeagueJumpUpPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_League_JumpUp";
  struct Params : Popup::Params {
    int32_t ticketCount = 0;
    int32_t lastClassIndex = 0;
    std::string lastClassName;
    int32_t jumpUpClassIndex = 0;
    bool jumpUpUseLight = false;
    std::string jumpUpClassName;
  };
  void OnBuild() override;
  void VisitRefs(engine::RefVisitor& v) override;
  engine::Ref<LeagueClassView> lastClass, jumpUpClass;
  engine::Ref<engine::Text> price;
};

class LeagueJumpUpUsePopup : public engine::ComponentOf<LeagueJumpUpUsePopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_League_JumpUp_Use";
  struct Params : Popup::Params {
    std::string ticketText;  // a pattern with {0}
    int32_t ticketCount = 0;
    int32_t jumpUpClassIndex = 0;
    bool jumpUpUseLight = false;
    std::string jumpUpClassName;
  };
  void OnBuild() override;
  void VisitRefs(engine::RefVisitor& v) override;
  engine::Ref<LeagueClassView> jumpUpClass;
  engine::Ref<engine::Text> ticketText;
};

class LeagueResultPopup : public engine::ComponentOf<LeagueResultPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_League_Result";
  static constexpr int32_t ANIM_PROMOTE = 0;
  static constexpr int32_t ANIM_DEGRADE = 1;
  struct Params : Popup::Params {
    std::string profilePath;
    int16_t specialUserCode = 0;
    std::string nickname;
    int32_t rank = 0;  // from 1
    bool isPromote = false;
    int32_t leagueTrophyIndex = 0;
    bool useLeagueTrophyLight = false;
    std::string leagueClassName;
    int32_t updateTrophyIndex = 0;
    bool useUpdateTrophyLight = false;
    std::string updateClassName;
  };
  void OnBuild() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Animation> anim;
  engine::Ref<Profile> profile;
  engine::Ref<NickName> nickname;
  engine::Ref<engine::Text> rankText;
  engine::Ref<LeagueClassView> current, promote, degrade;
  engine::Ref<engine::Image> arrow;
  engine::Color PromoteColor{0.3f, 0.85f, 1, 1};
  engine::Color DegradeColor{1, 0.35f, 0.35f, 1};
  int32_t SelectedClip() const { return selectedClip_; }

 private:
  int32_t selectedClip_ = -1;
};

class LeagueRankingReversalPopup : public engine::ComponentOf<LeagueRankingReversalPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_League_Ranking_Reversal";
  struct Params : Popup::Params {
    std::optional<RankingItemParams> highItemParams, lowItemParams;
  };
  void OnBuild() override;
  void VisitRefs(engine::RefVisitor& v) override;
  engine::Ref<engine::Animation> anim;
  engine::Ref<LeagueRankingRow> highItem, lowItem;
};

class LeagueLeaderCardPopup : public engine::ComponentOf<LeagueLeaderCardPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_League_LeaderCard";
  struct Params : Popup::Params {
    std::string profilePath;
    int16_t specialUserCode = 0;
    std::string nickname;
    int32_t score = 0;
    std::string noRecord;
    std::optional<CardSmallView::Params> prevCardParams, nextCardParams;
  };
  void OnBuild() override;
  void VisitRefs(engine::RefVisitor& v) override;
  engine::Ref<engine::Animation> anim;
  engine::Ref<Profile> profile;
  engine::Ref<NickName> nickname;
  engine::Ref<engine::Text> score, noRecord, prevCard, nextCard;
};

// A locale text with its {0} replaced by the count with thousands commas (the
// text is never read as a format).
std::string FillCount(std::string pattern, int64_t count);

// Shows the picture at `path` (none for an empty path) on the profile view.
void ShowProfileFace(Profile* profile, const std::string& path);

// Registers the six templates.
void RegisterLeagueResultPopupTemplates();

}  // namespace gn
