/*
 * Declares three popups that a caller drives by filling a nested Params type, which adds data and
 * callbacks to Popup::Params. The two list popups also implement the list's data source interface,
 * and their public layout numbers decide row heights. Their P() casts the held parameter to the
 * popup's own type and gives null on a mismatch, so its result is checked before use. VisitRefs
 * passes the engine refs to a visitor, the base class's first, and a ref added to one of these
 * classes belongs in its VisitRefs too.
 */
#pragma once
// The card book's popups: every group's card slots in one scrolling list,
// one group's detail (grade, next grade, points, gauge and a row per theme),
// and the grade-up announcement shown one group after another.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/flow_title.h"
#include "app/ui/popup.h"
#include "engine/ui/recycling_scroll_list.h"
#include "features/card_book/card_book_view.h"

namespace gn {

// One row per group, each as tall as its own slot count needs.
class CardBookAllPopup : public engine::ComponentOf<CardBookAllPopup, Popup>, public engine::RecyclingListDataSource {
 public:
  static constexpr const char* kName = "Custom/Popup_CardBook_All";
  struct Params : Popup::Params {
    // Number of rows. The list below gives the slots of each row by the same index, and a row
    // beyond its end has 0 slots.
    int32_t allCount = 0;
    std::vector<int32_t> cardCountByGroupList;
    CardBookAllCellView::EventCallback eventCallback;
    // The last argument is the index of the group's row in the list.
    std::function<void(CardBookAllPopup*, CardCollectionView*, int32_t)> onClickEventHandler;
  };

  // The height of a row of that many slots.
  float RowSize(int32_t slots) const;

  void OnBuild() override;
  void OnRefresh() override;
  int GetNumberOfCells(engine::RecyclingScrollList& list) override;
  float GetCellViewSize(engine::RecyclingScrollList& list, int dataIndex) override;
  engine::RecyclingCellView* GetCellView(engine::RecyclingScrollList& list, int dataIndex, int cellIndex) override;

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(list, cellViewPrefab);
  }

  engine::Ref<engine::RecyclingScrollList> list;
  engine::Ref<CardBookAllCellView> cellViewPrefab;
  // A row of up to maxColumn slots is defaultSpace high, and each further line of slots adds
  // cellIntervalY.
  int32_t defaultSpace = 198, cellIntervalY = 137, maxColumn = 9;

 private:
  Params* P() const { return dynamic_cast<Params*>(GetParam()); }
};

// One group's values above a list in which all rows have the same height and slot count.
class CardBookDetailPopup : public engine::ComponentOf<CardBookDetailPopup, Popup>,
                            public engine::RecyclingListDataSource {
 public:
  static constexpr const char* kName = "Custom/Popup_CardBook_Detail";
  // The widgets of one grade display. maxLevel and level are never both shown by SetGrade, and
  // both are hidden when it is not an R grade.
  struct GradeInfo {
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Image> maxLevel;
    engine::Ref<NumberBox> level;
  };
  struct Params : Popup::Params {
    std::shared_ptr<WWWFile::DownloadPath> emblemPath;
    std::string groupName;
    // Filled share of the gauge, from 0 to 1; the tail image appears strictly between the two.
    float gauge = 0;
    bool isRGrade = false;
    int32_t grade = 0, gradeNext = 0, level = 0;
    // Affects the next grade's display alone; the current grade shows its level number regardless.
    bool isMaxLevel = false;
    std::string count;
    // themeCount is the number of rows, memberCount the number of slots in every one of them.
    int32_t themeCount = 0, memberCount = 0;
    CardBookDetailCellView::EventCallback eventCallback;
    std::function<void(CardBookDetailPopup*, CardCollectionView*)> onClickEventHandler;
    std::function<void(CardBookDetailPopup*)> onClickReciptCallback;
  };

  // The height of every theme row for that many members.
  float RowSize(int32_t memberCount) const;
  // Works on the widgets passed in, so OnBuild uses it for both the current and the next grade.
  void SetGrade(GradeInfo& info, bool isRGrade, int32_t grade, bool isMaxLevel, int32_t level);
  void SetGauge(float gauge);

  void OnBuild() override;
  void OnRefresh() override;
  int GetNumberOfCells(engine::RecyclingScrollList& list) override;
  float GetCellViewSize(engine::RecyclingScrollList& list, int dataIndex) override;
  engine::RecyclingCellView* GetCellView(engine::RecyclingScrollList& list, int dataIndex, int cellIndex) override;

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(emblem, groupName, gauge, gaugeSprites, tail, gradeSprites, count, list, cellViewPrefab);
    // GradeInfo is a plain struct, so its refs have to be handed over one by one.
    for (GradeInfo* g : {&grade, &gradeNext}) v(g->image, g->maxLevel, g->level);
  }

  engine::Ref<Emblem> emblem;
  engine::Ref<FlowTitle> groupName;
  engine::Ref<engine::Image> gauge;
  engine::Ref<SpritesComponent> gaugeSprites;
  engine::Ref<engine::Image> tail;
  engine::Ref<SpritesComponent> gradeSprites;
  GradeInfo grade, gradeNext;
  engine::Ref<engine::Text> count;
  engine::Ref<engine::RecyclingScrollList> list;
  engine::Ref<CardBookDetailCellView> cellViewPrefab;
  // Anchored position of a level number with a single digit; longer numbers use 0, 0.
  engine::Vector2 unitsPlacePosition{45, 26};
  int32_t defaultSpace = 174, cellIntervalY = 142, maxColumn = 6;

 private:
  Params* P() const { return dynamic_cast<Params*>(GetParam()); }
};

// Each grade-up in turn; OK and the back key wait for its animation.
class CardBookGradeupPopup : public engine::ComponentOf<CardBookGradeupPopup, Popup> {
 public:
  // Two lists read by the same index. The length of emblemPathList alone decides how many entries
  // are shown.
  struct Params : Popup::Params {
    std::vector<std::shared_ptr<WWWFile::DownloadPath>> emblemPathList;
    std::vector<int32_t> gradeList;
  };

  void OnBuild() override;
  bool OnClickOverride(engine::GameObject* tapped) override;
  void SetupStatus();
  int32_t Index() const { return index; }

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(anim, emblem, gradeSprites, grade);
  }

  engine::Ref<engine::Animation> anim;
  engine::Ref<Emblem> emblem;
  engine::Ref<SpritesComponent> gradeSprites;
  engine::Ref<engine::Image> grade;

 private:
  // Entry being shown. OnBuild sets it to 0 and OnClickOverride raises it, stopping at the last
  // emblem.
  int32_t index = 0;
};

}  // namespace gn
