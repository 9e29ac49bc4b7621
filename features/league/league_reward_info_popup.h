#pragma once
// The weekly league's reward table popup ("Custom/Popup_League_Reward_Info"):
// six tabs (the total list of every class, then one tab per tier), a total
// list and a tier list, each with its column headers and one row template
// (`WeeklyRewardItems`). The popup only shows; LeagueRewardInfoAssist makes
// the rows from the templates and fills them. Template built in code.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "app/ui/view.h"

namespace engine {
class Button;
class GridLayoutGroup;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace gn {

// One row of the total list (a class with its trophy, last week's average
// and its bonus line) or of the tier list (one place with the reward of each
// of the tier's three classes).
class WeeklyRewardItems : public engine::ComponentOf<WeeklyRewardItems, View> {
 public:
  enum class ItemType : int32_t { Total = 0, Detail = 1 };

  // Reward kinds with a reward object of their own, in object order.
  static constexpr std::array<int32_t, 4> kRewardObjectTypes = {2, 4, 6, 4833};

  struct Params {
    ItemType infoType = ItemType::Total;
    struct Total {
      int16_t leagueClass = 0;
      std::string leagueName;
      int32_t averageScore = 0;
      int32_t rewardQuantity = 0;
      std::string bonusText;
      bool selected = false;
    };
    struct Detail {
      int32_t grade = -1;
      std::array<int16_t, 3> leagueClass{};
      std::array<int32_t, 3> rewardTypeIndex{};
      std::array<int32_t, 3> rewardQuantity{};
      std::array<bool, 3> selected{};
    };
    // Set for the kind the parameters describe; none for empty parameters.
    std::optional<Total> totalInfo;
    std::optional<Detail> detailInfo;
  };

  struct TotalInfo {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Text> leagueName;
    std::vector<std::shared_ptr<engine::Sprite>> classSprites;
    engine::Ref<engine::Image> classImage;
    std::vector<std::shared_ptr<engine::Sprite>> lightSprites;
    engine::Ref<engine::Image> light1, light2;
    engine::Ref<engine::Text> averageText;
    engine::Ref<engine::GameObject> bonusIcon;
    engine::Ref<engine::Text> bonusText;
    engine::Ref<engine::GameObject> selectedObj;
  };
  struct DetailInfo {
    struct Item {
      engine::Ref<engine::GameObject> root;
      std::vector<std::shared_ptr<engine::Sprite>> rankIconSprites;
      engine::Ref<engine::Image> rankIcon;
      engine::Ref<engine::Text> rankText;
      std::array<engine::Ref<engine::GameObject>, 4> rewardObjs;
      engine::Ref<engine::Text> rewardQuantity;
      engine::Ref<engine::GameObject> selectedObj;
    };
    engine::Ref<engine::GameObject> root;
    std::array<Item, 3> items;
  };

  // The reward object of a reward kind; -1 for a kind without one.
  static int32_t RewardObjectIndex(int32_t itemType);
  // Whether a bonus line earns the bonus icon: longer than one character.
  static bool HasBonus(std::string_view bonusText);

  // Fills the row from parameters of its own kind; logs and changes nothing
  // for any other.
  void Refresh(const Params& p);
  float GetHeight() const { return mHeight; }

  void VisitRefs(engine::RefVisitor& v) override;

  ItemType mType = ItemType::Total;
  TotalInfo totalInfo;
  DetailInfo detailInfo;
  float mHeight = 0;
};

class LeagueRewardInfoPopup : public engine::ComponentOf<LeagueRewardInfoPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_League_Reward_Info";
  static constexpr int32_t kTabCount = 6;
  enum class EVENT : int32_t { TabClick = 0 };

  struct TabButtons {
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> normal, selected;
    std::vector<engine::Ref<engine::Text>> title;
  };
  using Origins = std::array<WeeklyRewardItems*, 2>;
  struct Params : Popup::Params {
    std::array<std::string, kTabCount> tabNames;
    std::string innerHeader1, innerHeader2, innerHeader3;
    int32_t initType = 0;
    std::function<void(LeagueRewardInfoPopup*, const Origins&)> createItemCallback;
  };

  // Tab i shows its selected look, every other its normal look; 0 shows the
  // total list, 1 and above the tier list, a negative index no change.
  void ChangeButtonState(int32_t index);
  void OnClickTabButton(int32_t tabIndex);
  // The total kind (0) shows the three total headers; the tier kind (1) the
  // emblems of classes leagueIndex .. leagueIndex + 2 and `title`.
  void SetHeader(int32_t type, int32_t leagueIndex, const std::array<std::string, 3>& title);
  engine::RectTransform* GetScrollContent(int32_t type) const;
  engine::GridLayoutGroup* GetGrid(int32_t type) const;
  bool IsListShown(int32_t type) const;

  void OnBuild() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Image> background;
  std::vector<TabButtons> tabButtons;
  std::array<engine::Ref<engine::GameObject>, 2> scrollContents;
  std::array<engine::Ref<engine::RectTransform>, 2> listContent;
  std::array<engine::Ref<engine::GridLayoutGroup>, 2> gridLayOut;
  std::array<engine::Ref<WeeklyRewardItems>, 2> originItem;
  std::array<engine::Ref<engine::Text>, 3> totalInnerHeadText;
  std::array<engine::Ref<engine::Text>, 3> detailInnerHeadText;
  std::array<engine::Ref<engine::Image>, 3> detailInnerHeadImage;
  std::array<std::vector<std::shared_ptr<engine::Sprite>>, 3> detailInnerHeadSprites;

 private:
  bool tabsWired_ = false;
};

void RegisterLeagueRewardInfoTemplate();

}  // namespace gn
