#pragma once
// The world-record popup of a song ("Custom/Popup_MyRecord_WorldRecord"):
// one page per world-record event with the record holder's row, the
// player's row, the event's reward tiles, its period and the minimum score.
// The page's contents come from functions of the parameters, read at every
// refresh, so the flow behind it moves the page only once the next page's
// data and pictures are there. Also the reward tile both record popups show.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "app/ui/raw_image_texture_target.h"
#include "engine/ui/selectable.h"
#include "features/result/rankings/ranking_item.h"
#include "features/select_music/views/album_item_view.h"

namespace gn {

// A reward tile: the reward's picture and its quantity.
class MyRecordRewardInfoItemView : public engine::ComponentOf<MyRecordRewardInfoItemView, View> {
 public:
  struct Params {
    RankingItem::PathPtr rewardPath;
    std::string quantity;
    void Dispose() {
      rewardPath.reset();
      quantity.clear();
    }
  };

  // The picture from the CDN cache, shown once loaded, and the quantity.
  void Refresh(const Params& p);

  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(reward, quantity); }

  engine::Ref<engine::RawImage> reward;
  engine::Ref<engine::Text> quantity;

 private:
  std::shared_ptr<RawImageTextureTarget> target_;
  RankingItem::PathPtr path_;
};

// A ranking row with the event's extras: the user count, the date and the
// not-available text.
class WorldRecordItemView : public engine::ComponentOf<WorldRecordItemView, RankingItem> {
 public:
  enum class RankType : int32_t { World = 0, My = 1 };
  struct Params : RankingItem::Params {
    std::string userCount;
    RankType rankType = RankType::World;
    std::string notAvailableText;
    std::string updateAt;
  };

  void OnRefresh(const Params& p);

  void VisitRefs(engine::RefVisitor& v) override {
    RankingItem::VisitRefs(v);
    v(userCount, notAvailableTitle, updateAt, available, notAvailable);
  }

  engine::Ref<engine::Text> userCount;  // may be absent
  engine::Ref<engine::Text> notAvailableTitle;
  engine::Ref<engine::Text> updateAt;
  engine::Ref<engine::GameObject> available;
  engine::Ref<engine::GameObject> notAvailable;
};

struct WorldRecordPopupParams : Popup::Params {
  AlbumItemView::Params musicParam;
  std::vector<int16_t> worldRecordCodes;  // one page each
  std::string rewardText, minScoreText, notRewardText, description;
  // The flow's current page, read when the popup builds (minScore) or at
  // every refresh (the others).
  std::function<std::string()> period;
  std::function<std::string()> minScore;
  std::function<std::vector<MyRecordRewardInfoItemView::Params>()> rewardParams;
  std::function<WorldRecordItemView::Params()> worldRecordParam;
  std::function<WorldRecordItemView::Params()> myRecordParam;
};

class WorldRecordPopup : public engine::ComponentOf<WorldRecordPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_MyRecord_WorldRecord";
  using Params = WorldRecordPopupParams;
  enum class EVENT : int32_t { Left = 0, Right = 1, AllClose = 2 };

  void OnAwake() override;
  void OnBuild() override;
  void OnRefresh() override;
  void RefreshArrow();
  void OnLeft();
  void OnRight();
  // Raise Left or Right with the page index, and AllClose.
  void OnLeftArrow() { DoEvent(EVENT::Left, pageIndex); }
  void OnRightArrow() { DoEvent(EVENT::Right, pageIndex); }
  void AllClose() { DoEvent(EVENT::AllClose); }

  void VisitRefs(engine::RefVisitor& v) override;

  int32_t pageIndex = 0;
  int32_t lastIndex = 0;
  engine::Ref<AlbumItemView> album;
  engine::Ref<engine::Text> period, rewardTitle, notRewardTitle, minScoreTitle, minScore, description;
  engine::Ref<engine::Button> leftButton, rightButton, allCloseButton;
  engine::Ref<WorldRecordItemView> worldRecord, myRecord;
  engine::Ref<engine::GameObject> rewardObject;
  std::vector<engine::Ref<MyRecordRewardInfoItemView>> items;
};

// Registers the popup's template.
void RegisterWorldRecordTemplates();
// A reward tile of `size` under the parent.
MyRecordRewardInfoItemView* BuildRewardTile(engine::GameObject& parent, std::string name,
                                            const engine::ui::Place& place);

}  // namespace gn
