/*
 * Turns the stored params into one theme cell. A caller fills the params through GetParam or
 * SetParam and then calls Refresh, which drops the old cards, clones new ones from the template
 * and sizes the cell. The theme picture goes through a shared target that is made once, reused by
 * later refreshes and released in OnDestroy.
 */
#include "features/card_book/point_reward/point_reward_detail_cell_view.h"

#include <string>
#include <utility>

#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/selectable.h"

namespace gn {

// Blanks the stored params before handing them out, so nothing of the previous theme leaks into
// the next. Calling it just to read loses the values.
PointRewardDetailCellview::Params& PointRewardDetailCellview::GetParam() {
  param_ = Params{};
  return param_;
}

void PointRewardDetailCellview::Refresh() {
  for (auto& item : itemList)
    if (item) engine::Object::Destroy(item->gameObject());
  itemList.clear();
  const Params& p = param_;
  if (cardParent && cardPrefab) {
    cardParent->SetActive(true);
    // The shorter of the two lists decides how many cards are made, so neither is read past its
    // end.
    for (size_t i = 0; i < p.cardParam.size() && i < p.cardCode.size(); ++i) {
      engine::GameObject* go = engine::Object::Instantiate(cardPrefab.get(), cardParent->transform());
      go->SetName(std::to_string(i));
      go->transform()->SetLocalScale({1, 1, 1});
      go->SetActive(true);
      // With 7 columns and a step of 100 by 140, card 8 lands in column 1 of row 1, at (100,
      // -140). A column count of 0 or less puts all cards in one row.
      const int32_t column = columnCount > 0 ? static_cast<int32_t>(i) % columnCount : static_cast<int32_t>(i);
      const int32_t row = columnCount > 0 ? static_cast<int32_t>(i) / columnCount : 0;
      if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform()))
        rt->SetAnchoredPosition({cardStep.x * static_cast<float>(column), -cardStep.y * static_cast<float>(row)});
      auto* view = go->GetComponent<CardPointRewardView>();
      if (!view) continue;
      view->CardCode = p.cardCode[i];
      if (view->Button) {
        view->Button->onClick().RemoveAllListeners();
        // The listener holds its own copies, so a card still answers correctly after GetParam has
        // blanked the params.
        const int16_t code = p.cardCode[i];
        const int32_t grade = p.cardGrade;
        auto action = p.clickAction;
        view->Button->onClick().AddListener([action, code, grade] {
          if (action) action(code, grade);
        });
      }
      view->Refresh(&p.cardParam[i]);
      itemList.emplace_back(view);
    }
  }
  if (artistNameText) artistNameText->SetText(p.artistName);
  if (themeName) {
    if (!themeTarget_) themeTarget_ = std::make_shared<RawImageTextureTarget>(themeName.get());
    themeName->gameObject()->SetActive(true);
    URLsControl::SetCdnTexture(themeTarget_, p.themePath.get(), nullptr, {}, false, true, {});
  }
  // The height follows the number of card params, not the number of cards made.
  const float height = p.cardParam.size() >= kTwoRowsFrom ? kHeightTwoRows : kHeightOneRow;
  if (layoutElement) layoutElement->preferredHeight = height;
  if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) rt->SetSizeDelta({rt->sizeDelta().x, height});
}

void PointRewardDetailCellview::OnDestroy() {
  if (themeName) themeName->SetTexture(nullptr);
  themeTarget_.reset();
}

}  // namespace gn
