/*
 * Fixes the contract between the screen and the code that drives it. Data comes in through a
 * panel's Params and Refresh, which can be called again with a full new struct when something
 * changes; presses go out through the handlers, which turn them into numbered events with DoEvent.
 * The screen's own view hands out its panels through accessors and switches them in groups with
 * the layout methods. Reference members are public, so the code that builds the screen can fill
 * them, and a new one needs its entry in the class's VisitRefs as well.
 */
#pragma once
// The inventory screen: the scene view holding the eight panels (selected
// card, empty slot, actions, equip, intensify, deck pager, card list, sort)
// and the back, store and sell-bundle buttons, with the four layouts of the
// scene's states. Panels only draw and raise events; the scene decides.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/scene.h"
#include "app/ui/kit/canvas/ui_cache.h"
#include "app/ui/view.h"
#include "engine/core/math.h"
#include "features/card/card_view.h"
#include "features/card/inven_card_select_view.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace gn::Ext::Quarn3D::UI {
class NumberBox;
}

namespace gn {

class ButtonEvent;
class FlowTitle;
class InvenCardView;
class InvenGroupView;
class InvenSortView;

class InvenCardNoneView : public engine::ComponentOf<InvenCardNoneView, View> {
 public:
  void Refresh(const std::string& text);
  void VisitRefs(engine::RefVisitor& v) override { v(none); }
  engine::Ref<engine::Text> none;
};

class InvenCardMainView : public engine::ComponentOf<InvenCardMainView, View> {
 public:
  enum class EVENT : int32_t { Info = 0, Change = 1, Intensify = 2, ExchangeTheme = 3 };
  // Refresh picks one of the four intensify labels from the flags, so a caller fills them all in.
  // The defaults mean an ordinary card below max with no event: powerupText on the plain button.
  struct Params {
    bool isRCard = false, isMaxLevel = false, isEquip = false;
    std::string maxLevelText, ratingupText, upgradeText, powerupText;
    std::shared_ptr<engine::Sprite> ratingupSprite, powerupSprite;
    std::string exchangeText, infoText, equipText, unequipText;
    int32_t exchangeCount = 0;
    bool isEvent = false;
  };
  void Refresh(const Params& p);
  void OnInfo() { DoEvent(EVENT::Info); }
  void OnChange() { DoEvent(EVENT::Change); }
  void OnIntensify() { DoEvent(EVENT::Intensify); }
  void OnExchangeTheme() { DoEvent(EVENT::ExchangeTheme); }
  void VisitRefs(engine::RefVisitor& v) override;

  Ext::Quarn3D::UI::ButtonCache btnExchange, btnInfo, btnChange, btnIntensify;
  engine::Ref<ButtonEvent> btnIntensifyEvent;
  engine::Ref<Ext::Quarn3D::UI::NumberBox> numberExchange;
};

class InvenMaterialView : public engine::ComponentOf<InvenMaterialView, View> {
 public:
  struct Params {
    std::string artistName;
    bool isEffect = false, isEnabled = false;
    // Without a value the slot is drawn empty, following isEffect and isEnabled; with one the card
    // is mounted and enabled goes off whatever isEnabled says.
    std::optional<CardSmallView::Params> cardParams;
  };
  void Refresh(const Params& p);
  void VisitRefs(engine::RefVisitor& v) override { v(empty, effect, enabled, artistFlowName, card, mountObj); }

  engine::Ref<engine::Image> empty;
  engine::Ref<engine::GameObject> effect, enabled;
  engine::Ref<FlowTitle> artistFlowName;
  engine::Ref<CardSmallView> card;
  engine::Ref<engine::GameObject> mountObj;
};

class InvenCardIntensifyView : public engine::ComponentOf<InvenCardIntensifyView, View> {
 public:
  enum class EVENT : int32_t { Material = 0, Recommend = 1, Try = 2 };
  struct Params {
    std::string header, recommendText, tryText;
    std::shared_ptr<engine::Sprite> ratingupSprite, powerupSprite;
    int32_t price = 0;
    bool isEvent = false;
    // Matched to materialList by index; a slot without an entry is not redrawn.
    std::vector<InvenMaterialView::Params> materialParams;
    bool isRCard = false, isMaxLevel = false;
    std::string probabilityHeader, probability;
    bool isLow = false;
  };
  void Refresh(const Params& p);
  const std::vector<engine::Ref<InvenMaterialView>>& MaterialList() const { return materialList; }
  // Passes the object on with the event, so a listener can tell the slots apart; the other two
  // events carry no argument.
  void OnMaterial(engine::GameObject* go) { DoEvent(EVENT::Material, go); }
  void OnRecommend() { DoEvent(EVENT::Recommend); }
  void OnTry() { DoEvent(EVENT::Try); }
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Text> header;
  std::vector<engine::Ref<InvenMaterialView>> materialList;
  engine::Ref<engine::Text> probabilityHeader, probability;
  Ext::Quarn3D::UI::ButtonCache btnRecommend, btnTry;
  engine::Ref<ButtonEvent> btnTryEvent;
  // Red, green, blue, alpha. isLow picks between them; the probability text is not parsed.
  engine::Color32 probabilityLow{255, 90, 90, 255}, probabilityHigh{120, 230, 120, 255};
};

class InventoryView : public engine::ComponentOf<InventoryView, SceneView> {
 public:
  enum class EVENT : int32_t { Store = 0, SellBundle = 1, Destroy = 2 };
  static constexpr const char* kTemplate = "Custom/InventoryView";

  void Hide() override;
  void Show() override;
  // Nothing to draw at this level: the panels are refreshed one by one through the accessors.
  void Refresh() override {}
  void HideAll();
  // Each layout begins with HideAll, so they may be called in any order and as often as needed.
  void ShowDefaultLayout();
  void ShowMainLayout();
  void ShowEquipLayout();
  void ShowIntensifyLayout();

  void OnStore(engine::GameObject* go) { DoEvent(EVENT::Store, go); }
  void OnSellBundle(engine::GameObject*) { DoEvent(EVENT::SellBundle); }
  void OnBack(engine::GameObject* go) { DoEvent(SYSTEM_EVENT::Back, go); }
  void OnDestroy() override { DoEvent(EVENT::Destroy); }

  // The accessors lend raw pointers: the view keeps the references, and a result is null where no
  // panel is set.
  InvenCardSelectView* SelectView() const { return selectView.get(); }
  InvenCardNoneView* NoneView() const { return noneView.get(); }
  InvenCardMainView* MainView() const { return mainView.get(); }
  InvenCardEquipView* EquipView() const { return equipView.get(); }
  // Sprite 0: the power-up box, 1: the rating-up box.
  const std::vector<std::shared_ptr<engine::Sprite>>& BtnBoxSprites() const { return btnBoxSprites; }
  InvenCardIntensifyView* IntensifyView() const { return intensifyView.get(); }
  InvenGroupView* GroupView() const { return groupView.get(); }
  InvenCardView* CardView() const { return cardView.get(); }
  InvenSortView* SortView() const { return sortView.get(); }
  Ext::Quarn3D::UI::ButtonCache* BtnStore() { return &btnStore; }
  // Null when the screen has no sell-bundle button, so check before use; BtnStore gives an address
  // in either case.
  Ext::Quarn3D::UI::ButtonCache* BtnSellBundle() { return btnSellBundle.Button() ? &btnSellBundle : nullptr; }

  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::GameObject> bottom;
  engine::Ref<InvenCardSelectView> selectView;
  engine::Ref<InvenCardNoneView> noneView;
  engine::Ref<InvenCardMainView> mainView;
  engine::Ref<InvenCardEquipView> equipView;
  engine::Ref<InvenCardIntensifyView> intensifyView;
  engine::Ref<InvenGroupView> groupView;
  engine::Ref<InvenCardView> cardView;
  engine::Ref<InvenSortView> sortView;
  Ext::Quarn3D::UI::ButtonCache btnBack, btnStore, btnSellBundle;
  // Shared pointers keep the sprites alive by themselves, so VisitRefs leaves this list out.
  std::vector<std::shared_ptr<engine::Sprite>> btnBoxSprites;

 private:
  // The panels in the order of the layouts' table.
  template <class F>
  void ForEachPanel(F f) const;
  void SetButtons(bool back, bool store, bool sellBundle);
};

}  // namespace gn
