#pragma once
// The inventory's deck pager: one page per displayed artist group on a
// recycling scroll list that snaps to pages. Each page is a deck item view
// (the group's name, its member slots in one or two rows, the deck grade with
// its bonus, the theme picture and level, the auto-equip, help and sub-group
// buttons). The views only draw what the scene hands them and raise events.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/view.h"
#include "data/cdn/download_path.h"
#include "engine/core/math.h"
#include "engine/ui/recycling_scroll_list.h"
#include "features/card/card_view.h"

namespace engine {
class Button;
class Image;
class RawImage;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace gn {

class RawImageTextureTarget;

class InvenGroupItemView : public engine::ComponentOf<InvenGroupItemView, View> {
 public:
  enum class EVENT : int32_t { Item = 0, AutoEquip = 1, SelectSubGroup = 2, Help = 3, CardHelp = 4 };

  struct Params {
    std::string name;
    int32_t memberCount = 0;
    int32_t summaryCount = 0;
    std::vector<CardSmallView::Params> cardParams;
    std::vector<std::string> summary;
    std::string gradeHeader, gradeEmpty;
    int32_t gradeValue = -1;
    int32_t gradeScore = 0;
    std::string themeHeader, themeEmpty;
    int32_t themeLevel = 0;
    std::shared_ptr<WWWFile::DownloadPath> themePath;
    std::string themeText, autoEquipText;
    std::optional<std::string> selectSubGroupText;
    void Dispose() {}
  };

  Params& GetParam() { return paramBuffer; }
  void Refresh(const Params& p);
  // Places every slot button and shows exactly the first m.
  void AllocateCards(int32_t memberCount, int32_t summaryCount);
  void AllocateSummary(const std::vector<std::string>& list);
  void UpdateGrade(const Params& p);
  void UpdateTheme(const Params& p);

  // Where slot i of a deck of m members stands (z is 0).
  static engine::Vector2 SlotPosition(int32_t i, int32_t m, int32_t summaryCount, engine::Vector2 interval);

  void OnCardItem(engine::GameObject* go) { DoEvent(EVENT::Item, go); }
  void OnAutoEquip(engine::GameObject* go) { DoEvent(EVENT::AutoEquip, go); }
  void OnSelectSubGroup(engine::GameObject* go) { DoEvent(EVENT::SelectSubGroup, go); }
  void OnClickHelp(engine::GameObject* go) { DoEvent(EVENT::Help, go); }
  void OnClickCardHelp(engine::GameObject* go) { DoEvent(EVENT::CardHelp, go); }

  // A copied page's buttons start without listeners: each page wires its
  // own slot, auto-equip, help and sub-group buttons to itself.
  void Awake() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override {
    v(groupRect, groupName, cardButtonList, cardList, summary, gradeHeader, gradeEmpty, gradeText, grade, gradeLight,
      themeHeader, themeEmpty, themeLevel, themeText, theme, themeLight, autoEquipText, autoEquipButton, helpButton,
      selectSubGroup, selectSubGroupText);
  }

  Params paramBuffer;
  engine::Ref<engine::RectTransform> groupRect;
  engine::Ref<engine::Text> groupName;
  std::array<float, 2> groupWidth{300, 220};
  std::vector<engine::Ref<engine::Button>> cardButtonList;
  std::vector<engine::Ref<CardSmallView>> cardList;
  std::vector<engine::Ref<engine::Text>> summary;
  engine::Ref<engine::Text> gradeHeader, gradeEmpty, gradeText;
  std::vector<std::shared_ptr<engine::Sprite>> gradeSprites;
  engine::Ref<engine::Image> grade;
  engine::Ref<engine::GameObject> gradeLight;
  engine::Ref<engine::Text> themeHeader, themeEmpty, themeLevel, themeText;
  engine::Ref<engine::RawImage> theme;
  engine::Ref<engine::GameObject> themeLight;
  engine::Ref<engine::Text> autoEquipText;
  engine::Ref<engine::Button> autoEquipButton;
  engine::Ref<engine::GameObject> helpButton, selectSubGroup;
  engine::Ref<engine::Text> selectSubGroupText;
  engine::Vector2 cardInterval{85, -116};
  engine::Vector2 summaryInterval{95, 0};

 private:
  // The theme picture's loader target and the path it shows; a copy of the
  // view starts without them.
  struct ThemeLoad {
    std::shared_ptr<RawImageTextureTarget> target;
    const WWWFile::DownloadPath* shown = nullptr;
    ThemeLoad() = default;
    ThemeLoad(const ThemeLoad&) {}
    ThemeLoad& operator=(const ThemeLoad&) { return *this; }
  };
  ThemeLoad themeLoad_;
};

class InvenGroupCellView : public engine::ComponentOf<InvenGroupCellView, engine::RecyclingCellView> {
 public:
  using Handler = std::function<InvenGroupItemView::Params&(InvenGroupItemView&, int32_t)>;
  using Created = std::function<void(InvenGroupItemView&)>;

  void SetItem(const Handler* handler, const Created& callback);
  void RefreshCellView() override;
  InvenGroupItemView* Item() const { return view_.get(); }
  void VisitRefs(engine::RefVisitor& v) override { v(item, view_); }

  engine::Ref<engine::GameObject> item;
  bool isInstantiate = false;

 private:
  const Handler* onEventListener_ = nullptr;
  engine::Ref<InvenGroupItemView> view_;
};

class InvenGroupView : public engine::ComponentOf<InvenGroupView, View>, public engine::RecyclingListDataSource {
 public:
  enum class EVENT : int32_t { Item = 0, AutoEquip = 1, SelectSubGroup = 2, Help = 3, Left = 4, Right = 5, CardHelp = 6 };
  using Handler = InvenGroupCellView::Handler;

  std::string Count() const;
  void SetCount(const std::string& text);
  engine::RecyclingScrollList* Scroller() const { return scroller.get(); }

  void SetData(int32_t count, Handler listener);
  void Refresh() override;
  void JumpToDataIndex(int32_t dataIndex, bool isTween);

  void OnLeft(engine::GameObject* go) { DoEvent(EVENT::Left, go); }
  void OnRight(engine::GameObject* go) { DoEvent(EVENT::Right, go); }

  int GetNumberOfCells(engine::RecyclingScrollList& list) override;
  float GetCellViewSize(engine::RecyclingScrollList& list, int dataIndex) override;
  engine::RecyclingCellView* GetCellView(engine::RecyclingScrollList& list, int dataIndex, int cellIndex) override;

  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override { v(count, scroller, cellViewPrefab); }

  engine::Ref<engine::Text> count;
  engine::Ref<engine::RecyclingScrollList> scroller;
  engine::Ref<InvenGroupCellView> cellViewPrefab;
  float space = 520;
  float pageTime = 0.3f;
  int32_t maxCount = 0;
  std::function<void(int32_t)> PageJumpComplete;

 private:
  Handler onEventListener_;
  bool bound_ = false;
};

}  // namespace gn
