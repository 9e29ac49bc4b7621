#include "features/card/inventory_view.h"

#include "app/ui/button_event.h"
#include "app/ui/kit/canvas/number_box.h"
#include "app/ui/kit/canvas/ui_cache_refs.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "features/card/inven_card_view.h"
#include "features/card/inven_group_view.h"

namespace gn {
namespace {

using Ext::Quarn3D::UI::ButtonCache;

void SetOn(const ButtonCache& b, bool on) {
  if (b.gameObject && b.gameObject->activeSelf() != on) b.gameObject->SetActive(on);
}

}  // namespace

void InvenCardNoneView::Refresh(const std::string& text) {
  if (none) none->SetText(text);
}

void InvenCardMainView::Refresh(const Params& p) {
  SetOn(btnIntensify, false);
  if (btnIntensifyEvent) btnIntensifyEvent->gameObject()->SetActive(false);
  const bool eventShown = !p.isMaxLevel && p.isEvent && btnIntensifyEvent;
  if (eventShown) {
    btnIntensifyEvent->gameObject()->SetActive(true);
    if (p.isRCard) {
      btnIntensifyEvent->Refresh(p.ratingupText, p.ratingupSprite, true);
    } else {
      btnIntensifyEvent->Refresh(p.powerupText, p.powerupSprite, false);
      btnIntensify.SetInteractable(true);
      btnIntensify.SetIsSweep(false);
    }
  } else {
    SetOn(btnIntensify, true);
    const std::string* label = &p.powerupText;
    bool interactable = true, sweep = false;
    if (!p.isRCard && p.isMaxLevel) label = &p.upgradeText;
    if (p.isRCard && p.isMaxLevel) label = &p.maxLevelText, interactable = false;
    if (p.isRCard && !p.isMaxLevel) label = &p.ratingupText, sweep = true;
    btnIntensify.SetText(*label);
    btnIntensify.SetInteractable(interactable);
    btnIntensify.SetIsSweep(sweep);
  }
  btnExchange.SetText(p.exchangeText);
  btnInfo.SetText(p.infoText);
  btnChange.SetText(p.isEquip ? p.unequipText : p.equipText);
  if (numberExchange) numberExchange->SetValue(static_cast<uint32_t>(p.exchangeCount < 0 ? 0 : p.exchangeCount));
}

void InvenCardMainView::VisitRefs(engine::RefVisitor& v) {
  View::VisitRefs(v);
  for (ButtonCache* b : {&btnExchange, &btnInfo, &btnChange, &btnIntensify}) Ext::Quarn3D::UI::VisitCacheRefs(v, *b);
  v(btnIntensifyEvent, numberExchange);
}

template <class F>
void InventoryView::ForEachPanel(F f) const {
  View* panels[] = {selectView.get(), noneView.get(), mainView.get(), equipView.get(),
                    intensifyView.get(), groupView.get(), cardView.get(), sortView.get()};
  for (View* p : panels)
    if (p) f(*p);
}

void InventoryView::SetButtons(bool back, bool store, bool sellBundle) {
  SetOn(btnBack, back);
  SetOn(btnStore, store);
  if (btnSellBundle.gameObject) SetOn(btnSellBundle, sellBundle);
}

void InventoryView::Hide() {
  SceneView::Hide();
  if (bottom) bottom->SetActive(false);
  ForEachPanel([](View& p) { p.Hide(); });
  SetButtons(false, false, false);
}

void InventoryView::Show() {
  SceneView::Show();
  if (bottom) bottom->SetActive(true);
  ForEachPanel([](View& p) { p.Show(); });
  SetButtons(true, true, true);
}

void InventoryView::HideAll() {
  ForEachPanel([](View& p) { p.Inactive(); });
}

void InventoryView::ShowDefaultLayout() {
  HideAll();
  for (View* p : {static_cast<View*>(groupView.get()), static_cast<View*>(cardView.get()),
                  static_cast<View*>(sortView.get())})
    if (p) p->Active();
  SetButtons(true, true, true);
}

void InventoryView::ShowMainLayout() {
  HideAll();
  for (View* p : {selectView.get(), static_cast<View*>(cardView.get()), static_cast<View*>(sortView.get())})
    if (p) p->Active();
  SetButtons(true, true, false);
}

void InventoryView::ShowEquipLayout() {
  HideAll();
  for (View* p : {selectView.get(), equipView.get()})
    if (p) p->Active();
  SetButtons(false, false, false);
}

void InventoryView::ShowIntensifyLayout() {
  HideAll();
  for (View* p : {selectView.get(), intensifyView.get(), static_cast<View*>(cardView.get()),
                  static_cast<View*>(sortView.get())})
    if (p) p->Active();
  SetButtons(true, true, false);
}

void InventoryView::VisitRefs(engine::RefVisitor& v) {
  SceneView::VisitRefs(v);
  v(bottom, selectView, noneView, mainView, equipView, intensifyView, groupView, cardView, sortView);
  for (ButtonCache* b : {&btnBack, &btnStore, &btnSellBundle}) Ext::Quarn3D::UI::VisitCacheRefs(v, *b);
}

}  // namespace gn
