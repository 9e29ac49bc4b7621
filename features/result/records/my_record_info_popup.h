/*
 * Declares two popups that act as the data source of their own scroll list: the list asks the
 * popup for the number of cells, the size of a cell and the view for an index. What to show comes
 * in through each popup's Params, and button taps go out through DoEvent with a value of that
 * popup's EVENT. The arrow handlers report the page shown and leave the page change to whoever
 * receives the event.
 */
#pragma once
// The monthly records of a song ("Custom/Popup_MyRecord_Info": the best
// score of each month of a year, paging through the years, with buttons to
// the world-record popup and the reward list) and the reward list of the
// ranges valid now ("Custom/Popup_MyRecord_RewardInfo"). Both list their
// cells through recycling lists.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "engine/ui/recycling_scroll_list.h"
#include "engine/ui/selectable.h"
#include "features/result/records/world_record_popup.h"
#include "features/select_music/views/album_item_view.h"

namespace gn {

class MyRecordInfoCellView : public engine::ComponentOf<MyRecordInfoCellView, engine::RecyclingCellView> {
 public:
  // What one month's cell shows. The score is already text, so a month without a score can carry a
  // message in place of a number.
  struct Param {
    std::string monthText;
    bool isPlay = false;
    std::string score;
    void Dispose() {
      monthText.clear();
      isPlay = false;
      score.clear();
    }
  };
  void SetItem(const Param& p);
  // Both references go to the visitor; a Ref member added to this class has to be added here too,
  // or the visitor will not reach it.
  void VisitRefs(engine::RefVisitor& v) override { v(month, score); }

  engine::Ref<engine::Text> month, score;
};

struct MyRecordInfoPopupParams : Popup::Params {
  AlbumItemView::Params musicParam;
  std::string scoreTitle, scoreValue;
  int32_t monthIndex = 0;  // 0 = January
  // Three years give the pages 0 to 2, so the popup's lastIndex is then 2; a single year gives
  // lastIndex 0 and no arrows.
  std::vector<std::string> years;  // one page each, oldest first
  std::string worldRecordText, rewardText, monthlyAchievementText, achievementValue;
  // A function rather than a list, so that a call made after a page change can return another
  // year's months.
  std::function<std::vector<MyRecordInfoCellView::Param>()> recordParam;
};

class MyRecordInfoPopup : public engine::ComponentOf<MyRecordInfoPopup, Popup>, public engine::RecyclingListDataSource {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_MyRecord_Info";
  using Params = MyRecordInfoPopupParams;
  // Left and Right are sent with the current page index, WordRecord and Reward without a value.
  enum class EVENT : int32_t { Left = 0, Right = 1, WordRecord = 2, Reward = 3 };

  // The label of a button together with the object that is switched on or off, as with the arrows
  // at the first and last page.
  struct Button {
    engine::Ref<engine::Text> title;
    engine::Ref<engine::GameObject> obj;
    void SetTitle(const std::string& str) {
      // A button without a title reference is left alone, so SetTitle can be called on one that
      // has no label.
      if (engine::Text* t = title.get()) t->SetText(str);
    }
  };

  void OnAwake() override;
  void OnBuild() override;
  void OnRefresh() override;
  void RefreshArrow();
  void JumpToDataIndex(int32_t dataIndex, bool isTween);
  void OnLeft();
  void OnRight();
  // Sends the page the player is leaving; pageIndex itself is not touched here.
  void OnLeftArrow() { DoEvent(EVENT::Left, pageIndex); }
  void OnRightArrow() { DoEvent(EVENT::Right, pageIndex); }
  void OnWorldRecord() { DoEvent(EVENT::WordRecord); }
  void OnReward() { DoEvent(EVENT::Reward); }

  int GetNumberOfCells(engine::RecyclingScrollList& list) override;
  float GetCellViewSize(engine::RecyclingScrollList& list, int dataIndex) override;
  engine::RecyclingCellView* GetCellView(engine::RecyclingScrollList& list, int dataIndex, int cellIndex) override;

  void VisitRefs(engine::RefVisitor& v) override;

  int32_t monthCount = 12;
  int32_t pageIndex = 0;
  // The highest valid pageIndex, counted from 0.
  int32_t lastIndex = 0;
  engine::Ref<AlbumItemView> album;
  engine::Ref<engine::Text> scoreTitle, scoreValue, year, monthlyAchievementTitle, achievementValue;
  Button leftButton, rightButton, worldRecordButton, rewardButton;
  float space = 52;
  engine::Ref<engine::RecyclingScrollList> list;
  engine::Ref<MyRecordInfoCellView> cellTemplate;

 private:
  std::vector<MyRecordInfoCellView::Param> cells_;
};

class MyRecordRewardInfoCellView
    : public engine::ComponentOf<MyRecordRewardInfoCellView, engine::RecyclingCellView> {
 public:
  // One reward range: its title and one entry for each reward item in it.
  struct Param {
    std::string title;
    std::vector<MyRecordRewardInfoItemView::Params> itemParams;
    void Dispose() {
      title.clear();
      itemParams.clear();
    }
  };
  void SetItem(const Param& p);
  void VisitRefs(engine::RefVisitor& v) override { v(title, items); }

  engine::Ref<engine::Text> title;
  // A fixed set of item views, separate from the itemParams of a range, whose number can differ
  // from row to row.
  std::vector<engine::Ref<MyRecordRewardInfoItemView>> items;
};

struct MyRecordRewardInfoPopupParams : Popup::Params {
  std::string rewardText;
  // The number of ranges, expected to equal rewardParam.size(); with no valid range it is 0 and
  // the period is empty.
  int32_t rewardCount = 0;
  std::string period, achievementText, monthlyAchievementText, achievementValue;
  std::vector<MyRecordRewardInfoCellView::Param> rewardParam;
};

class MyRecordRewardInfoPopup : public engine::ComponentOf<MyRecordRewardInfoPopup, Popup>,
                                public engine::RecyclingListDataSource {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_MyRecord_RewardInfo";
  using Params = MyRecordRewardInfoPopupParams;
  // The single event of this popup. The test's caller gets true when the popup is left this way.
  enum class EVENT : int32_t { AllClose = 0 };

  void OnAwake() override;
  void OnBuild() override;
  void OnRefresh() override;
  void AllClose() { DoEvent(EVENT::AllClose); }

  int GetNumberOfCells(engine::RecyclingScrollList& list) override;
  float GetCellViewSize(engine::RecyclingScrollList& list, int dataIndex) override;
  engine::RecyclingCellView* GetCellView(engine::RecyclingScrollList& list, int dataIndex, int cellIndex) override;

  void VisitRefs(engine::RefVisitor& v) override;

  float space = 120;
  engine::Ref<engine::RecyclingScrollList> list;
  engine::Ref<MyRecordRewardInfoCellView> cellTemplate;
  engine::Ref<engine::Text> period, achievementTitle, rewardTitle, monthlyAchievementTitle, achievementValue;
  engine::Ref<engine::Button> allCloseButton;
};

// Registers both popups.
void RegisterMyRecordTemplates();
// Registers the song ranking, world-record and monthly-record popups.
void RegisterRankingAndRecordTemplates();

}  // namespace gn
