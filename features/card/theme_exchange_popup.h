#pragma once
// The theme exchange popup ("Custom/Popup_Theme_Exchange"): the card before
// the exchange with the exchange button; after a successful exchange the
// result layout, where the card holder turns about its Y axis and shows its
// rear face while it faces away, then the new card. OK is pressable only
// once the reveal has ended. Built in code.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/ui/popup.h"
#include "features/card/card_view.h"

namespace engine {
class Animation;
class Image;
}  // namespace engine

namespace gn {

class ThemeExchangePopup : public engine::ComponentOf<ThemeExchangePopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Theme_Exchange";
  enum class EVENT : int32_t { Exchange = 0 };
  struct Params : Popup::Params {
    CardLargeView::Params cardParam;
    std::string btnExchangeText;
  };
  // The rear face shows exactly while the holder's Y rotation lies in
  // [90, 270) degrees.
  static bool ShowsRear(float yDegrees);

  void OnAwake() override;
  void OnBuild() override;
  void OnExhange() { DoEvent(EVENT::Exchange); }
  // The result layout and the reveal of the new card; `callback` runs once
  // when the reveal ends or the popup closes first.
  void RefreshCard(const CardLargeView::Params& cardParam, std::function<void()> callback);
  bool IsRevealing() const { return revealing_; }
  void LateUpdate() override;
  void OnClose() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::GameObject> ready;
  engine::Ref<engine::Image> exchanger;
  engine::Ref<CardLargeView> card;
  ButtonCache btnExchange;
  engine::Ref<engine::GameObject> result;
  engine::Ref<engine::Animation> resultAnim;
  engine::Ref<engine::GameObject> resultCardBase, resultCardRear, resultCardFront;
  engine::Ref<CardLargeView> beforeCard, afterCard;

 private:
  void EndReveal();
  bool revealing_ = false;
  std::function<void()> revealDone_;
};

void RegisterThemeExchangePopupTemplate();

}  // namespace gn
