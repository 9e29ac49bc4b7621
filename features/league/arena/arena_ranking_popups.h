#pragma once
// The arena's result and help screens: the final ranking of a finished arena
// ("Custom/Popup_Arena_League_Ranking") with its class badge, and the help
// ("Custom/Popup_Arena_Help") with its five tabs and one reward row per
// reward table row. Templates built in code, registered by name.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "app/ui/symbol_label_item.h"
#include "app/ui/view.h"
#include "features/league/ranking_item_params.h"
#include "client/model/protocol_enums.h"
#include "engine/ui/ui_builder.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class ScrollRect;
class Sprite;
class Text;
}  // namespace engine

namespace gn {

class LeagueRankingRow;
using Ext::Quarn3D::UI::SymbolLabelItem;

// The arena class badge: the class's trophy with the arena class name.
class ArenaClassView : public engine::ComponentOf<ArenaClassView, View> {
 public:
  // Nothing for a class without a sprite.
  void SetTrophy(int32_t arenaClass);
  void VisitRefs(engine::RefVisitor& v) override { v(trophy); }
  std::vector<std::shared_ptr<engine::Sprite>> trophySprits;
  engine::Ref<SymbolLabelItem> trophy;
};

// One row of the help's reward table: a medal for a single place among the
// first three, else the row's place text; and the quantity.
class ArenaRewardInfoItem : public engine::ComponentOf<ArenaRewardInfoItem, View> {
 public:
  struct Params {
    int32_t gradeMin = 0;
    int32_t gradeMax = 0;
    std::string rankLocale;
    int16_t paymentCategory = 0;  // not shown
    int32_t rewardQuantity = 0;
  };
  void Refresh(const Params& p);
  void VisitRefs(engine::RefVisitor& v) override { v(img, tx, quantity); }
  engine::Ref<engine::Image> img;
  std::vector<std::shared_ptr<engine::Sprite>> sc;  // the three medals
  engine::Ref<engine::Text> tx;
  engine::Ref<engine::Text> quantity;
};

class ArenaRankingPopup : public engine::ComponentOf<ArenaRankingPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Arena_League_Ranking";
  static constexpr std::string_view kTopSound = "weekly_league_top.a.bytes";
  static constexpr float kRowHeight = 95;
  static constexpr float kTopHold = 5;
  struct Params : Popup::Params {
    LeagueWeeklyClass classType = LeagueWeeklyClass::CLASS_M3;
    ArenaWeeklyClass arenaType = ArenaWeeklyClass::CLASS_M;
    std::function<void(ArenaRankingPopup*)> onClickedItemHandler;
    int32_t myRank = -1;
    int32_t slotIndex = -1;
    int32_t promote = 0, degrade = 0;  // not read
    std::vector<RankingItemParams> topRankingParams;
    std::vector<RankingItemParams> rankingItemParams;
  };

  // The contents' y that brings row `dataIndex` of a group at local y `y0`
  // to the middle of a frame parent `parentHeight` high, clamped to the
  // scroll range.
  static float JumpY(int32_t dataIndex, float y0, float parentHeight, float contentsHeight, float scrollHeight);

  void OnBuild() override;
  bool OnClickOverride(engine::GameObject* tapped) override;
  void TouchLock(bool a);
  // Scrolls to the player's row: the top group below place 3, else the
  // other group at the index less 3. Nothing for a negative index.
  void JumpToDataIndex(int32_t myRank, int32_t dataIndex);
  // Fills the list up to `count` with copies of its first image.
  static void ResizeInstantiateIcons(std::vector<engine::Ref<engine::Image>>& icons, int32_t count);
  float ContentsFrameHeight() const;
  float ContentsFrameY() const;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<ArenaClassView> leagueClass;
  engine::Ref<engine::GameObject> rankedTopEffect;
  engine::Ref<engine::RectTransform> topRankingItemGrie, rankingItemGrid;
  std::vector<engine::Ref<LeagueRankingRow>> topRankingItems;
  std::vector<engine::Ref<LeagueRankingRow>> rankingItems;
  engine::Ref<engine::GameObject> line;
  engine::Ref<engine::RectTransform> contentsFrame, scrollView;
  float defaultContentsHeight = 0;
  int32_t createRankingCount = 20;
};

class ArenaHelpPopup : public engine::ComponentOf<ArenaHelpPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Arena_Help";
  enum class TabType : int32_t { Union = 0, Basic = 1, Entry = 2, Play = 3, Reward = 4 };
  enum class EVENT : int32_t { TabClick = 0 };
  struct Params : Popup::Params {
    std::vector<std::string> tabNames;
    int32_t itemCount = 0;
    std::function<void(ArenaHelpPopup*, int32_t, engine::GameObject*)> createItemCallback;
    std::string tab1_scoreTitle, tab1_scoreContent, tab1_joinTitle, tab1_joinContent, tab1_benefitTitle,
        tab1_benefitContent, tab1_rewardTitle, tab1_rewardIcon, tab2_content, tab3_content, tab4_content, tab5_icon,
        tab5_content;
  };
  struct TabButtons {
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> normal, selected;
    std::vector<engine::Ref<engine::Text>> title;
  };
  struct ItemType1 {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> originListItem;
    engine::Ref<engine::Text> scoreTitleText, scoreContentText, joinTitleText, joinContentText, benefitTitleText,
        benefitContentText, rewardTitleText, rewardIconText;
  };
  struct ItemType2 {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Text> contentText;
  };
  struct ItemType3 {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Text> iconText, contentText;
  };

  void OnAwake() override;
  void OnBuild() override;
  void OnClickTabButton(int32_t tabIndex);
  void SetContent(TabType tab);
  void CreateItem(const Params& p);
  void ChangeButtonState(int32_t index);
  TabType CurrentTab() const { return currentTab; }
  bool IsCreated() const { return isCreated; }
  void VisitRefs(engine::RefVisitor& v) override;

  std::vector<TabButtons> tabButtons;
  engine::Ref<engine::ScrollRect> itemsScrollRect;
  ItemType1 itemType1;
  ItemType2 itemType2;
  ItemType3 itemType3;
  TabType currentTab = TabType::Union;
  bool isCreated = false;
};

// An icon over its label, as the arena screens lay them out (the icon a
// sprite or a CDN picture).
SymbolLabelItem* MakeArenaSymbolLabel(engine::GameObject& parent, std::string name, const engine::ui::Place& place,
                                      engine::Vector2 iconSize, float labelWidth, int labelSize);
// The arena class badge under `parent`.
ArenaClassView* MakeArenaClassView(engine::GameObject& parent, std::string name, engine::Vector2 at);

void RegisterArenaRankingTemplates();

}  // namespace gn
