#include "app/ui/feature_popups.h"

#include <any>
#include <functional>
#include <utility>

#include "app/ui/view_control.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/text.h"

namespace gn {

void GradeUpPopup::OnBuild() {
  Popup::OnBuild();
  for (auto& row : rows)
    if (engine::GameObject* go = row.get()) engine::Object::DestroyImmediate(go);
  rows.clear();
  using RowBuilder = std::function<void(int32_t, engine::GameObject*)>;
  const auto* spec = std::any_cast<std::pair<int32_t, RowBuilder>>(&GetParam()->extraData);
  engine::GameObject* original = rowTemplate.get();
  engine::GameObject* parent = rowParent.get();
  if (!spec || !original || !parent) return;
  for (int32_t i = 0; i < spec->first; ++i) {
    engine::GameObject* row = engine::Object::Instantiate(original, parent->transform());
    row->SetActive(true);
    if (auto* rt = dynamic_cast<engine::RectTransform*>(row->transform())) {
      const float height = rt->sizeDelta().y;
      rt->SetAnchoredPosition({0, -height * static_cast<float>(i)});
    }
    rows.emplace_back(row);
    if (spec->second) spec->second(i, row);
  }
}

void GradeUpPopup::OnClose() {
  for (auto& row : rows)
    if (engine::GameObject* go = row.get()) engine::Object::Destroy(go);
  rows.clear();
}

void MembershipPopup::OnBuild() {
  Popup::OnBuild();
  // The facade's lists: names, remaining days, icon pictures.
  const auto* lists = std::any_cast<std::vector<std::vector<std::string>>>(&GetParam()->extraData);
  // The days are the lines of the list, not of the base message.
  ClearMessages();
  for (size_t i = 0; i < nameTexts.size(); ++i) {
    engine::Text* name = nameTexts[i].get();
    engine::Text* days = i < dayTexts.size() ? dayTexts[i].get() : nullptr;
    const bool has = lists && lists->size() >= 2 && i < (*lists)[0].size();
    if (name) {
      name->SetText(has ? (*lists)[0][i] : std::string());
      name->gameObject()->SetActive(has);
    }
    if (days) {
      days->SetText(has && i < (*lists)[1].size() ? (*lists)[1][i] : std::string());
      days->gameObject()->SetActive(has);
    }
  }
}

void MessageContentsPopup::OnBuild() {
  Popup::OnBuild();
  if (!GetParam()->btnOkVisible) SetBtnOkVisible(false);
}

void StoreBuyPopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<const ViewControl::StoreBuyParams*>(GetParam());
  if (!p) return;
  if (engine::Text* gift = giftLabel.get()) gift->SetText(p->btnGiftText);
  if (p->messageHeight > 0)
    if (engine::GameObject* base = messageBase.get())
      if (auto* rt = dynamic_cast<engine::RectTransform*>(base->transform()))
        rt->SetSizeDelta({rt->sizeDelta().x, p->messageHeight});
}

}  // namespace gn
