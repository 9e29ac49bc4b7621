/*
 * Turns parameter structs into what the inventory screen shows: a panel's Refresh sets its texts,
 * sprites, button states and active flags from the struct it is handed. Where a plain button and
 * an event button share one role, both are switched off first and one is then switched on, with
 * the plain one standing in if the event button is absent. The layout methods work one level up:
 * they deactivate the panels, activate the set they need and then set the three screen buttons.
 */
#include "features/card/inventory_view.h"

#include "app/ui/button_event.h"
#include "app/ui/flow_title.h"
#include "app/ui/kit/canvas/number_box.h"
#include "app/ui/kit/canvas/ui_cache_refs.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"
#include "features/card/inven_card_view.h"
#include "features/card/inven_group_view.h"

namespace gn {
namespace {

using Ext::Quarn3D::UI::ButtonCache;

// Writes the active flag only on a change, and does nothing for a cache that has no game object,
// so callers may pass a button the screen lacks.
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
  // Max level beats the event: an R card at max during an event fails this test and gets the plain
  // button, with maxLevelText and not interactable. Without an event button the plain one stands
  // in, with the labels below.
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
    // The three tests below exclude one another, so their order does not matter; an ordinary card
    // below max meets none and keeps powerupText. The pointer refers into p and is read before
    // Refresh returns.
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
  // A negative count is drawn as 0; cast as it is, -1 would become 4294967295.
  if (numberExchange) numberExchange->SetValue(static_cast<uint32_t>(p.exchangeCount < 0 ? 0 : p.exchangeCount));
}

void InvenCardMainView::VisitRefs(engine::RefVisitor& v) {
  View::VisitRefs(v);
  for (ButtonCache* b : {&btnExchange, &btnInfo, &btnChange, &btnIntensify}) Ext::Quarn3D::UI::VisitCacheRefs(v, *b);
  v(btnIntensifyEvent, numberExchange);
}

void InvenMaterialView::Refresh(const Params& p) {
  auto on = [](engine::GameObject* go, bool v) {
    if (go && go->activeSelf() != v) go->SetActive(v);
  };
  if (p.cardParams) {
    on(mountObj.get(), true);
    if (empty) on(empty->gameObject(), false);
    on(enabled.get(), false);
    if (card) {
      on(card->gameObject(), true);
      card->Refresh(&*p.cardParams);
    }
    // A material card shows no artist name; the text is left as it was while the name is hidden.
    const bool marquee = !p.cardParams->isMaterialCard;
    if (artistFlowName) {
      on(artistFlowName->gameObject(), marquee);
      if (marquee) artistFlowName->SetText(p.artistName);
    }
    return;
  }
  on(mountObj.get(), false);
  if (empty) on(empty->gameObject(), true);
  on(effect.get(), p.isEffect);
  on(enabled.get(), p.isEnabled);
  if (artistFlowName) on(artistFlowName->gameObject(), false);
  if (card) on(card->gameObject(), false);
}

void InvenCardIntensifyView::Refresh(const Params& p) {
  if (header) header->SetText(p.header);
  // The shorter list sets the end: with five slots and three params, slots 3 and 4 keep what they
  // last drew, and surplus params are dropped.
  for (size_t i = 0; i < materialList.size() && i < p.materialParams.size(); ++i)
    if (materialList[i]) materialList[i]->Refresh(p.materialParams[i]);
  SetOn(btnTry, false);
  if (btnTryEvent) btnTryEvent->gameObject()->SetActive(false);
  engine::Color32 c = p.isLow ? probabilityLow : probabilityHigh;
  const std::string price = Ext::String::StringExtension::ToCommaSeparatedStringI(p.price, 3);
  auto plain = [&](bool sweep) {
    SetOn(btnTry, true);
    btnTry.SetText(p.tryText);
    btnTry.SetPrice(price);
    btnTry.SetIsSweep(sweep);
  };
  // Dereferences btnTryEvent unchecked, so a caller has to test it first, as both branches below
  // do.
  auto styled = [&](const std::shared_ptr<engine::Sprite>& sprite, bool sparkle) {
    btnTryEvent->gameObject()->SetActive(true);
    btnTryEvent->Refresh(p.tryText, sprite, sparkle);
    btnTryEvent->RefreshPrice(price);
  };
  std::string head = p.probabilityHeader;
  if (p.isRCard) {
    if (p.isEvent && btnTryEvent)
      styled(p.ratingupSprite, true);
    else
      plain(true);
  } else {
    // Max level is tested before the event, so an ordinary card at max keeps the plain button and
    // takes the high colour even when isLow is set. For an R card isMaxLevel is not read here.
    if (p.isMaxLevel) {
      plain(false);
      c = probabilityHigh;
    } else if (p.isEvent && btnTryEvent) {
      styled(p.powerupSprite, false);
    } else {
      plain(false);
    }
    // An ordinary card's header is followed by one space.
    head = Format("{0} ", p.probabilityHeader);
    // Also reaches the plain button while the event one is shown, which clears a sweep left by an
    // earlier R card.
    btnTry.SetIsSweep(false);
  }
  if (probabilityHeader) probabilityHeader->SetText(head);
  if (probability) {
    probability->SetColor(c.ToColor());
    probability->SetText(p.probability);
  }
  btnRecommend.SetText(p.recommendText);
}

void InvenCardIntensifyView::VisitRefs(engine::RefVisitor& v) {
  View::VisitRefs(v);
  v(header, materialList, probabilityHeader, probability, btnTryEvent);
  for (ButtonCache* b : {&btnRecommend, &btnTry}) Ext::Quarn3D::UI::VisitCacheRefs(v, *b);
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

// HideAll has to come first: coming from the intensify layout, the select and intensify panels
// would otherwise stay active beside the deck pager.
void InventoryView::ShowDefaultLayout() {
  HideAll();
  for (View* p : {static_cast<View*>(groupView.get()), static_cast<View*>(cardView.get()),
                  static_cast<View*>(sortView.get())})
    if (p) p->Active();
  SetButtons(true, true, true);
}

// Does not activate mainView or noneView. The caller turns on the one that fits the slot, and does
// so after this call, since HideAll would switch it off.
void InventoryView::ShowMainLayout() {
  HideAll();
  for (View* p : {static_cast<View*>(selectView.get()), static_cast<View*>(cardView.get()), static_cast<View*>(sortView.get())})
    if (p) p->Active();
  SetButtons(true, true, false);
}

void InventoryView::ShowEquipLayout() {
  HideAll();
  for (View* p : {static_cast<View*>(selectView.get()), static_cast<View*>(equipView.get())})
    if (p) p->Active();
  SetButtons(false, false, false);
}

void InventoryView::ShowIntensifyLayout() {
  HideAll();
  for (View* p : {static_cast<View*>(selectView.get()), static_cast<View*>(intensifyView.get()), static_cast<View*>(cardView.get()),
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
