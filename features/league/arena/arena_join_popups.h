#pragma once
// The arena entry's screens: the entry popup ("Custom/Popup_Arena_Join")
// with the player's last weekly result and the arena's condition, fees and
// entry gifts, and the choice between an arena and a standard play
// ("Custom/Popup_Arena_SelectMusic"). Templates built in code.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "app/ui/symbol_label_item.h"
#include "app/ui/view.h"
#include "client/model/protocol_enums.h"
#include "data/cdn/download_path.h"

namespace engine {
class Button;
class Sprite;
class Text;
}  // namespace engine

namespace gn {

using Ext::Quarn3D::UI::SymbolLabelItem;

// The player's last weekly result: the class trophy, the place and the score.
class ArenaJoinMyResultView : public engine::ComponentOf<ArenaJoinMyResultView, View> {
 public:
  struct Param {
    std::optional<LeagueWeeklyClass> myClass;
    int32_t rank = 0;
    int64_t score = 0;
    void Dispose() {
      myClass.reset();
      rank = 0;
      score = 0;
    }
  };
  // The view's parameter, cleared.
  Param& GetDisposeParam();
  void SetMyResult(const Param* p);
  void VisitRefs(engine::RefVisitor& v) override { v(titleText, leagueTrophy, rankText, scoreText); }

  std::vector<std::shared_ptr<engine::Sprite>> leagueClassSprites;
  engine::Ref<engine::Text> titleText;
  engine::Ref<SymbolLabelItem> leagueTrophy;
  engine::Ref<engine::Text> rankText, scoreText;

 private:
  std::shared_ptr<Param> paramBuffer_;
};

// The arena of the player's class: its name and trophy, who may enter, the
// fees and the entry gifts.
class ArenaJoinConditionView : public engine::ComponentOf<ArenaJoinConditionView, View> {
 public:
  struct Param {
    LeagueWeeklyClass myClass = LeagueWeeklyClass::CLASS_B1;
    std::string arenaName;
    void SetMyClass(LeagueWeeklyClass c);
    void Dispose() { arenaName.clear(); }
  };
  // The view's parameter, emptied and set to the class and its arena name.
  Param& RefreshParam(LeagueWeeklyClass myClass);
  void SetJoinCondition(const Param* p);
  void SetSymbol();
  void SetInfo();
  void SetCost();
  void SetGift();
  // Shows the item exactly when there is an icon; answers whether it shows.
  static bool SetItemObject(const std::shared_ptr<WWWFile::DownloadPath>& icon, SymbolLabelItem* item, int32_t value);
  void VisitRefs(engine::RefVisitor& v) override;

  std::vector<std::shared_ptr<engine::Sprite>> arenaClassSprites;
  engine::Ref<engine::Text> titleText;
  engine::Ref<SymbolLabelItem> trophy;
  engine::Ref<engine::Text> infoTitleText, infoConditionText;
  engine::Ref<engine::Text> joinCostTitleText;
  engine::Ref<engine::GameObject> joinCost_Group;
  engine::Ref<SymbolLabelItem> joinCostItem1;
  engine::Ref<engine::GameObject> joinCostPlusObj;
  engine::Ref<SymbolLabelItem> joinCostItem2;
  engine::Ref<engine::Text> joinGiftTitleText;
  engine::Ref<engine::GameObject> joinGift_Group;
  engine::Ref<SymbolLabelItem> joinGiftItem1;
  engine::Ref<engine::GameObject> joinGiftPlusObj;
  engine::Ref<SymbolLabelItem> joinGifttem2;
  LeagueWeeklyClass myClass = LeagueWeeklyClass::CLASS_B1;
  std::string arenaName;

 private:
  std::shared_ptr<Param> paramBuffer_;
};

class ArenaJoinPopup : public engine::ComponentOf<ArenaJoinPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Arena_Join";
  static constexpr int32_t kIconLocale = 43003040;
  struct Params : Popup::Params {
    LeagueWeeklyClass myClass = LeagueWeeklyClass::CLASS_B1;
    LeagueWeeklyClass lastClass = LeagueWeeklyClass::CLASS_B1;
    int32_t myRankNum = 0;
    int64_t myScore = 0;
  };
  void OnBuild() override;
  void OnBack() override;
  // The select sound; the popup steps aside for the arena's help and comes
  // back when it closes.
  void OnClickHelpButton();
  void OnHide() { Hide(); }
  void OnShow() { Show(); }
  void OnAwake() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Button> helpBtn;
  engine::Ref<ArenaJoinMyResultView> myResultView;
  engine::Ref<ArenaJoinConditionView> arenaJoinConditionView;
  engine::Ref<engine::Text> explanationMessage;
};

class ArenaSelectMusicPopup : public engine::ComponentOf<ArenaSelectMusicPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Arena_SelectMusic";
  enum class TYPE : int32_t { ARENA = 0, STANDARD = 1, NONE = 2 };
  struct Params : Popup::Params {
    std::vector<std::string> buttonNames;
  };
  struct SelectButtons {
    engine::Ref<engine::GameObject> button, normal, selected;
    std::vector<engine::Ref<engine::Text>> title;
  };
  void OnAwake() override;
  void OnBuild() override;
  void OnSelect(engine::GameObject* selected);
  bool OnClickOverride(engine::GameObject* tapped) override;
  TYPE SelectType() const { return selectType; }
  void VisitRefs(engine::RefVisitor& v) override;

  std::vector<SelectButtons> selectButton;
  TYPE selectType = TYPE::NONE;
};

void RegisterArenaJoinTemplates();
// Every arena popup template, registered at start-up.
void RegisterArenaTemplates();

}  // namespace gn
