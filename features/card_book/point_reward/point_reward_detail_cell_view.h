#pragma once
// One offered theme of the point-reward choice: the artist group's name, the
// theme's name picture and its cards, each of which answers its code and the
// offered grade when tapped. The cell asks for more height from 8 cards on,
// where its cards take a second row.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/raw_image_texture_target.h"
#include "app/ui/view.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "features/card_book/point_reward/card_point_reward_view.h"

namespace gn {

class PointRewardDetailCellview : public engine::ComponentOf<PointRewardDetailCellview, View> {
 public:
  static constexpr float kHeightOneRow = 180;
  static constexpr float kHeightTwoRows = 320;
  static constexpr size_t kTwoRowsFrom = 8;

  struct Params {
    std::string artistName;
    std::shared_ptr<WWWFile::DownloadPath> themePath;
    std::function<void(int16_t code, int32_t grade)> clickAction;
    std::vector<CardPointRewardView::Params> cardParam;
    std::vector<int16_t> cardCode;
    int32_t cardGrade = 0;
  };

  Params& GetParam();
  void SetParam(Params p) { param_ = std::move(p); }
  // Remakes the cards from the template, then the name, the picture and the
  // minimum height.
  void Refresh() override;
  float MinHeight() const { return layoutElement ? layoutElement->preferredHeight : 0; }
  const std::vector<engine::Ref<CardPointRewardView>>& ItemList() const { return itemList; }

  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(artistNameText, themeName, cardParent, cardPrefab, layoutElement, itemList); }

  // Set up with the template.
  engine::Ref<engine::Text> artistNameText;
  engine::Ref<engine::RawImage> themeName;
  engine::Ref<engine::GameObject> cardParent;
  engine::Ref<engine::GameObject> cardPrefab;
  engine::Ref<engine::LayoutElement> layoutElement;
  int32_t columnCount = 7;
  engine::Vector2 cardStep{100, 140};

 private:
  Params param_;
  std::vector<engine::Ref<CardPointRewardView>> itemList;
  std::shared_ptr<RawImageTextureTarget> themeTarget_;
};

}  // namespace gn
