/*
 * Draws the two large-card panels from the Params handed in, with one template for the parts they
 * share, and skips any widget that is not wired. The select panel also runs a lock toggle: a
 * change of its state, by the player or by Refresh, goes through the listener set in Awake to
 * OnValueChangedLock, which swaps the lock pictures and raises Lock.
 */
#include "features/card/inven_card_select_view.h"

#include "app/ui/kit/canvas/ui_cache_refs.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace gn {
namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.get()) t->SetText(value);
}
void SetShown(engine::GameObject* go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

// What both panels draw alike: the card, the names, the stats with their
// deltas and the theme block.
template <class V, class P>
void RefreshCard(V& view, const P& p) {
  if (CardLargeView* card = view.card.get()) card->Refresh(&p.cardParams);
  SetText(view.groupName, p.groupName);
  SetText(view.artistName, p.artistName);
  if (CardStatInfoView* stat = view.stat.get()) stat->Refresh(&p.statParams, p.deltaScore, p.deltaEnergy);
  SetText(view.themeHeader, p.themeHeader);
  SetText(view.themeName, p.themeName.value_or(std::string()));
  if (CardThemeInfoView* theme = view.theme.get()) theme->Refresh(p.themeParams);
}

}  // namespace

void InvenCardSelectView::Refresh(const Params& p) {
  RefreshCard(*this, p);
  SetShown(equipIcon.get(), p.isEquip);
  // An equipped card hides the sell button even when isSell is set.
  SetShown(btnSell.gameObject.get(), !p.isEquip && p.isSell);
  engine::Toggle* toggle = toggleLock.get();
  if (!toggle) return;
  // A missing theme name means that no card is selected: the toggle is hidden and its state left
  // alone.
  const bool hasCard = p.themeName.has_value();
  SetShown(toggle->gameObject(), hasCard);
  if (!hasCard) return;
  // The change raises Lock; the scene ignores it, the toggle then equals the
  // card's lock.
  if (toggle->isOn() != p.isLock) toggle->SetIsOn(p.isLock);
  SetShown(lockOnObj.get(), p.isLock);
  SetShown(lockOffObj.get(), !p.isLock);
}

void InvenCardSelectView::OnValueChangedLock(engine::Toggle* toggle) {
  if (!toggle) return;
  SetShown(lockOnObj.get(), toggle->isOn());
  SetShown(lockOffObj.get(), !toggle->isOn());
  DoEvent(EVENT::Lock, toggle->gameObject());
}

void InvenCardSelectView::Awake() {
  View::Awake();
  if (engine::Toggle* toggle = toggleLock.get()) {
    // The listener holds refs and tests them on each change, so it does not rely on a bare this
    // pointer.
    engine::Ref<InvenCardSelectView> self(this);
    engine::Ref<engine::Toggle> held(toggle);
    toggle->onValueChanged().AddListener([self, held](bool) {
      if (InvenCardSelectView* view = self.get()) view->OnValueChangedLock(held.get());
    });
  }
}

void InvenCardSelectView::VisitRefs(engine::RefVisitor& v) {
  View::VisitRefs(v);
  Ext::Quarn3D::UI::VisitCacheRefs(v, btnSell);
  v(card, groupName, artistName, themeHeader, themeName, stat, theme, equipIcon, toggleLock, lockOnObj, lockOffObj);
}

void InvenCardEquipView::Refresh(const Params& p) {
  RefreshCard(*this, p);
  btnEquip.SetText(p.btnEquipText);
  btnCancel.SetText(p.btnCancelText);
}

void InvenCardEquipView::VisitRefs(engine::RefVisitor& v) {
  View::VisitRefs(v);
  Ext::Quarn3D::UI::VisitCacheRefs(v, btnEquip);
  Ext::Quarn3D::UI::VisitCacheRefs(v, btnCancel);
  v(card, groupName, artistName, themeHeader, themeName, stat, theme);
}

}  // namespace gn
