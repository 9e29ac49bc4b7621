#pragma once
// The two sale confirmations of the inventory: "Custom/Popup_Card_Sell"
// shows the card to sell and the rhythm points it brings;
// "Custom/Popup_Card_Sell_Bundle" lets the player choose which cards go in
// one bundle (the highest grade, limited themes or not, level 1 only or
// all). Both only show and collect; the scene fills the texts and acts on
// the result. Built in code.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "features/card/card_view.h"

namespace engine {
class Text;
class Toggle;
}  // namespace engine

namespace gn {

class CardSellPopup : public engine::ComponentOf<CardSellPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Card_Sell";
  struct Params : Popup::Params {
    CardLargeView::Params cardParam;
    int32_t price = 0;
  };
  // "+{0}" with the price in comma groups.
  static std::string PriceText(int32_t price);
  void OnBuild() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<CardLargeView> card;
  engine::Ref<engine::Text> price;
};

class CardSellBundlePopup : public engine::ComponentOf<CardSellBundlePopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Card_Sell_Bundle";
  struct Params : Popup::Params {
    std::string gradeSelect, gradeSub, limitedTheme, cardLevel;
    std::vector<std::string> grade, limited, level;
  };
  void OnBuild() override;
  // A toggle switched on makes its group's index the number in its name; a
  // toggle switched off changes nothing.
  void OnValueChangedGrade(engine::Toggle* toggle);
  void OnValueChangedLimited(engine::Toggle* toggle);
  void OnValueChangedLevel(engine::Toggle* toggle);
  void OnAwake() override;
  void VisitRefs(engine::RefVisitor& v) override;

  int32_t gradeIndex = 0, limitedIndex = 0, levelIndex = 0;
  engine::Ref<engine::Text> gradeSelect, gradeSub, limitedTheme, cardLevel;
  std::vector<engine::Ref<engine::Toggle>> gradeToggle, limitedToggle, levelToggle;
  std::vector<engine::Ref<engine::Text>> gradeText, limitedText, levelText;
};

// Registers both templates.
void RegisterCardSellPopupTemplates();

}  // namespace gn
