/*
 * Fills the feature popups from the parameters they were opened with. Each OnBuild() runs the base
 * build first and then reads its own data, from extraData or from a derived parameter type; data
 * of another type gives no rows or leaves the base look. Rows are copies of a template held in the
 * rows list, replaced on every build and dropped on close.
 */
#include "app/ui/feature_popups.h"

#include <any>
#include <functional>
#include <utility>

#include "app/ui/kit/quarn_extension.h"
#include "app/ui/view_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace gn {

namespace {

// A rebuild passes now = true so the old copies are gone before new ones join the same parent;
// closing uses the deferred destroy. References whose object is already gone are skipped.
void DropRows(std::vector<engine::Ref<engine::GameObject>>& rows, bool now) {
  for (auto& row : rows) {
    if (engine::GameObject* go = row.get()) {
      if (now)
        engine::Object::DestroyImmediate(go);
      else
        engine::Object::Destroy(go);
    }
  }
  rows.clear();
}

// Replaces the rows by count fresh copies of the template, one under the
// other from the parent's top, step apart (the template's height when 0).
void MakeRows(std::vector<engine::Ref<engine::GameObject>>& rows, engine::GameObject* original,
              engine::GameObject* parent, int32_t count, float step = 0) {
  // Comes before the check for a template, so the old rows go even when no new ones can be made.
  DropRows(rows, true);
  if (!original || !parent) return;
  for (int32_t i = 0; i < count; ++i) {
    engine::GameObject* row = engine::Object::Instantiate(original, parent->transform());
    row->SetActive(true);
    if (auto* rt = dynamic_cast<engine::RectTransform*>(row->transform())) {
      const float height = step > 0 ? step : rt->sizeDelta().y;
      // Rows run downwards, so y is negative: with a height of 30 they sit at 0, -30 and -60.
      rt->SetAnchoredPosition({0, -height * static_cast<float>(i)});
    }
    rows.emplace_back(row);
  }
}

}  // namespace

// With a default width of 200, an interval of 100, a scroll width of 600 and a base x of 10, three
// items take 400 and start at (600 - 400) / 2 + 10 = 110. Six take 700, so they scroll and start
// at 10. An exact fit does not scroll.
GradeUpPopup::Placement GradeUpPopup::PlaceItems(int32_t count) const {
  Placement out;
  // The width follows the item count even when the items wrap into rows.
  out.contentsWidth = defaultContentsWidth + itemInterval.x * static_cast<float>(count - 1);
  out.scrolls = out.contentsWidth > scrollWidth;
  out.itemBaseX = out.scrolls ? defaultItemBasePosX : (scrollWidth - out.contentsWidth) * 0.5f + defaultItemBasePosX;
  return out;
}

// itemRowCount is the number of items in a row: with 3, index 4 lands in column 1, row 1. With 0
// or less the column is the index itself, which also avoids dividing by zero.
engine::Vector2 GradeUpPopup::ItemPosition(int32_t index) const {
  const int32_t column = itemRowCount > 0 ? index % itemRowCount : index;
  const int32_t row = itemRowCount > 0 ? index / itemRowCount : 0;
  return {itemInterval.x * static_cast<float>(column), -(itemInterval.y * static_cast<float>(row))};
}

void GradeUpPopup::OnBuild() {
  Popup::OnBuild();
  using RowBuilder = std::function<void(int32_t, engine::GameObject*)>;
  // The pointer form of any_cast gives null on a mismatch instead of throwing. The stored type
  // must be exactly this pair, std::function included.
  const auto* rowSetup = std::any_cast<std::pair<int32_t, RowBuilder>>(&GetParam()->extraData);
  const int32_t count = rowSetup ? rowSetup->first : 0;
  DropRows(rows, true);
  if (rowTemplate && rowParent) {
    rowTemplate->SetActive(false);
    for (int32_t i = 0; i < count; ++i) {
      engine::GameObject* row = engine::Object::Instantiate(rowTemplate.get(), rowParent->transform());
      row->SetName(std::to_string(i));
      row->transform()->SetLocalScale({1, 1, 1});
      if (auto* rt = dynamic_cast<engine::RectTransform*>(row->transform())) rt->SetAnchoredPosition(ItemPosition(i));
      row->SetActive(true);
      rows.emplace_back(row);
      // The builder gets the row already placed, switched on and recorded. rowSetup can't be null
      // here, because count is 0 without it; only the function inside may be empty.
      if (rowSetup->second) rowSetup->second(i, row);
    }
  }
  const Placement place = PlaceItems(count);
  SetContentsWidth(place.contentsWidth);
  if (rowParent) {
    if (auto* rt = dynamic_cast<engine::RectTransform*>(rowParent->transform())) {
      engine::Vector2 at = rt->anchoredPosition();
      // Only x depends on the count; the parent keeps its authored y.
      at.x = place.itemBaseX;
      rt->SetAnchoredPosition(at);
    }
  }
  if (engine::ScrollRect* scroll = scroller.get()) scroll->SetHorizontal(place.scrolls);
}

void GradeUpPopup::OnClose() { DropRows(rows, false); }

void GradeUpPopup::Show() {
  if (popupBase) QuarnExtension::ShowTransform(popupBase->transform());
}

void GradeUpPopup::Hide() {
  if (popupBase) QuarnExtension::HideTransform(popupBase->transform());
}

void MembershipListPopup::OnBuild() {
  Popup::OnBuild();
  // The facade's lists: names, remaining days, icon pictures.
  const auto* lists = std::any_cast<std::vector<std::vector<std::string>>>(&GetParam()->extraData);
  // The days are the lines of the list, not of the base message.
  ClearMessages();
  // Lists 0 and 1 are both needed, but the names alone set the number of lines.
  const size_t count = lists && lists->size() >= 2 ? (*lists)[0].size() : 0;
  // Up to four lines keep the template's height; more share the list's height.
  float step = 0;
  auto* listRect = rowParent ? dynamic_cast<engine::RectTransform*>(rowParent->transform()) : nullptr;
  // Six lines in a list 300 high are 50 apart, the last one at -250. A step left at 0 makes
  // MakeRows() use the template's height.
  if (listRect && count > 4) step = listRect->sizeDelta().y / static_cast<float>(count);
  MakeRows(rows, rowTemplate.get(), rowParent.get(), static_cast<int32_t>(count), step);
  nameTexts.clear();
  dayTexts.clear();
  // Goes by the rows actually made, which are none without a template or parent. A missing child
  // still adds an empty reference, so index i means the same line in all three vectors.
  for (size_t i = 0; i < rows.size(); ++i) {
    engine::Transform* row = rows[i]->transform();
    engine::Transform* name = row->Find("Name");
    engine::Transform* days = row->Find("Days");
    nameTexts.emplace_back(name ? name->GetComponent<engine::Text>() : nullptr);
    dayTexts.emplace_back(days ? days->GetComponent<engine::Text>() : nullptr);
    if (engine::Text* t = nameTexts.back().get()) t->SetText((*lists)[0][i]);
    // A days list shorter than the names leaves the remaining lines blank instead of reading past
    // its end.
    if (engine::Text* t = dayTexts.back().get()) t->SetText(i < (*lists)[1].size() ? (*lists)[1][i] : std::string());
  }
}

void MembershipListPopup::OnClose() {
  nameTexts.clear();
  dayTexts.clear();
  DropRows(rows, false);
}

void RefundNoticePopup::OnBuild() {
  Popup::OnBuild();
  // Can only hide the button; when the parameters ask for it, the base build's result stands.
  if (!GetParam()->btnOkVisible) SetBtnOkVisible(false);
}

void StoreBuyPopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<const ViewControl::StoreBuyParams*>(GetParam());
  if (!p) return;
  if (engine::Text* gift = giftLabel.get()) gift->SetText(p->btnGiftText);
  // A height of 0 or less keeps the template's own; the width is kept either way.
  if (p->messageHeight > 0)
    if (engine::GameObject* base = messageBase.get())
      if (auto* rt = dynamic_cast<engine::RectTransform*>(base->transform()))
        rt->SetSizeDelta({rt->sizeDelta().x, p->messageHeight});
}

}  // namespace gn
