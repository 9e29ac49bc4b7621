#pragma once
// The card choice of a point reward: the offered themes, one cell each with
// its cards at the offered grade; a tapped card shown large with take, detail
// and back; its full-screen portrait. Taking the card claims it through the
// mail (a card choice held by a mail or pushed by the server) or through the
// store (the pending point reward); closing without a card claims the store's
// reward with no card, or only ends the mail's choice.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "features/card_book/point_reward/card_point_reward_view.h"
#include "features/card_book/point_reward/point_reward_card_select_view.h"
#include "features/card_book/point_reward/point_reward_detail_cell_view.h"

namespace gn {

class PointRewardCardSelectPopup : public engine::ComponentOf<PointRewardCardSelectPopup, Popup> {
 public:
  static constexpr std::string_view kName = "Custom/Popup_PointReward";
  enum class MODE : int32_t { List = 0, Select = 1, Portrait = 2 };

  struct Params : Popup::Params {
    std::string laterButton;
  };

  void OnBuild() override;
  void OnClose() override;

  // The on-screen back: the list closes the popup, the chosen card returns to
  // the list, the portrait to the chosen card. The device back key keeps the
  // popup's own handling and closes it in every mode.
  void OnClickBack();
  void OnClickCancel() { OnClickBack(); }
  void OnClickCardSelect(int16_t code, int32_t grade);
  void OnClickCardDetail();
  void OnClickCardDetatilOK();
  void OnClickCardSelectUse();

  MODE Mode() const { return mode_; }
  int16_t SelectCardCode() const { return selectCardCode; }
  bool GetCardState() const { return getCardState; }
  const std::vector<engine::Ref<PointRewardDetailCellview>>& DetailComList() const { return detailComList; }

  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(portraitTitle, btnLater, btnUseText, btnBack, hideButtonObj, cardSelectView, itemPrefab, detailParent, detailComList,
      cardListObj, cardSelectObj, cardPortaitView);
  }

  // Set up with the template.
  engine::Ref<engine::Text> portraitTitle;
  engine::Ref<engine::Text> btnLater;
  engine::Ref<engine::Text> btnUseText;
  engine::Ref<engine::Button> btnBack;
  std::vector<engine::Ref<engine::GameObject>> hideButtonObj;
  engine::Ref<PointRewardCardSeletView> cardSelectView;
  engine::Ref<engine::GameObject> itemPrefab;
  engine::Ref<engine::GameObject> detailParent;
  engine::Ref<engine::GameObject> cardListObj;
  engine::Ref<engine::GameObject> cardSelectObj;
  engine::Ref<engine::GameObject> cardPortaitView;
  float cellSpacing = 10;

 private:
  void SetMode(MODE mode);
  void ShowButtons(bool on);
  void DestroyCells();
  // The claim's reward chain, then the popup closed.
  void OpenChainThenClose(bool clearMessage);

  std::vector<engine::Ref<PointRewardDetailCellview>> detailComList;
  std::vector<std::vector<CardPointRewardView::Params>> cardCollectParams;
  int16_t selectCardCode = 0;
  bool getCardState = false;
  MODE mode_ = MODE::List;
};

}  // namespace gn
