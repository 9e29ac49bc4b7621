#pragma once
// The inventory's two large-card panels: the selected card with its stats,
// theme steps, equip mark, sell button and lock toggle; and the card about
// to be equipped, compared with the slot's card, with its equip and cancel
// buttons. Panels only draw and raise events; the scene decides.

#include <cstdint>
#include <optional>
#include <string>

#include "app/ui/kit/canvas/ui_cache.h"
#include "app/ui/view.h"
#include "features/card/card_stat_info_view.h"
#include "features/card/card_view.h"

namespace engine {
class Text;
class Toggle;
}  // namespace engine

namespace gn {

class InvenCardSelectView : public engine::ComponentOf<InvenCardSelectView, View> {
 public:
  enum class EVENT : int32_t { Sell = 0, Lock = 1 };
  struct Params {
    CardLargeView::Params cardParams;
    std::string groupName, artistName;
    CardStatInfoView::Params statParams;
    int32_t deltaScore = 0, deltaEnergy = 0;
    std::string themeHeader;
    std::optional<std::string> themeName;
    CardThemeInfoView::Params themeParams;
    bool isEquip = false, isSell = false, isLock = false;
  };
  void Refresh(const Params& p);
  engine::Toggle* ToggleLock() const { return toggleLock.get(); }
  void OnSell(engine::GameObject* go) { DoEvent(EVENT::Sell, go); }
  void OnValueChangedLock(engine::Toggle* toggle);
  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<CardLargeView> card;
  engine::Ref<engine::Text> groupName, artistName, themeHeader, themeName;
  engine::Ref<CardStatInfoView> stat;
  engine::Ref<CardThemeInfoView> theme;
  engine::Ref<engine::GameObject> equipIcon;
  Ext::Quarn3D::UI::ButtonCache btnSell;
  engine::Ref<engine::Toggle> toggleLock;
  engine::Ref<engine::GameObject> lockOnObj, lockOffObj;
};

class InvenCardEquipView : public engine::ComponentOf<InvenCardEquipView, View> {
 public:
  enum class EVENT : int32_t { Cancel = 0, Equip = 1 };
  struct Params {
    CardLargeView::Params cardParams;
    std::string groupName, artistName;
    CardStatInfoView::Params statParams;
    int32_t deltaScore = 0, deltaEnergy = 0;
    std::string themeHeader;
    std::optional<std::string> themeName;
    CardThemeInfoView::Params themeParams;
    std::string btnEquipText, btnCancelText;
  };
  void Refresh(const Params& p);
  void OnCancel() { DoEvent(EVENT::Cancel); }
  void OnEquip() { DoEvent(EVENT::Equip); }
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<CardLargeView> card;
  engine::Ref<engine::Text> groupName, artistName, themeHeader, themeName;
  engine::Ref<CardStatInfoView> stat;
  engine::Ref<CardThemeInfoView> theme;
  Ext::Quarn3D::UI::ButtonCache btnEquip, btnCancel;
};

}  // namespace gn
