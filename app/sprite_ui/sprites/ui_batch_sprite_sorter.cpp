#include "app/sprite_ui/sprites/ui_batch_sprite_sorter.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace gn {

UIBatchSpriteSorter::UIBatchSpriteSorter(const UIBatchSpriteSorter& other)
    : engine::ComponentOf<UIBatchSpriteSorter, UIWidget>(other),
      Atlas(other.Atlas),
      ClippingSize(other.ClippingSize),
      IsSorting(other.IsSorting),
      RectangleMaxNum(other.RectangleMaxNum) {}

void UIBatchSpriteSorter::VisitRefs(engine::RefVisitor& v) {
  UIWidget::VisitRefs(v);
  v(Atlas);
}

UIWidget::MaterialPtr UIBatchSpriteSorter::material() {
  if (!mMat) SetMaterial(Atlas ? Atlas->spriteMaterial() : nullptr);
  return mMat;
}

void UIBatchSpriteSorter::OnApplyTransform(const engine::Matrix4x4& worldToPanel, bool generateNormals) {
  // Item positions are already in the sorter's local space: no pivot offset.
  mGeom.ApplyTransform(worldToPanel * cachedTransform()->localToWorldMatrix(), generateNormals);
}

void UIBatchSpriteSorter::MakeList() {
  list_.clear();
  list_.reserve(static_cast<size_t>(std::max(0, RectangleMaxNum)));
  sortKeys_.reserve(static_cast<size_t>(std::max(0, RectangleMaxNum)));
  hasList_ = true;
}

void UIBatchSpriteSorter::OnStart() {
  SetMaterial(Atlas ? Atlas->spriteMaterial() : nullptr);
  cachedTransform()->SetLocalScale({1, 1, 1});
  MakeList();
}

void UIBatchSpriteSorter::OnFill(KitList<engine::Vector3>& verts, KitList<engine::Vector2>& uvs,
                                 KitList<engine::Color32>& cols) {
  if (!hasList_) return;
  for (const IBatchSpritable* item : list_) {
    const int32_t end = item->Count();
    for (int32_t q = item->Start(); q < end; ++q)
      for (int32_t k = 0; k < 4; ++k) {
        const int32_t idx = 4 * q + k;
        const engine::Vector2 p = item->GetPosition(idx);
        verts.Add({p.x, p.y, 0});
        uvs.Add(item->GetUV(idx));
        cols.Add(item->GetColor(idx));
      }
  }
}

void UIBatchSpriteSorter::SetAtlas(UIAtlas* atlas) {
  Atlas = atlas;
  SetMaterial(atlas ? atlas->spriteMaterial() : nullptr);
}

void UIBatchSpriteSorter::BeginUpdate() {
  if (list_.empty()) return;
  mChanged = true;
  list_.clear();
}

std::vector<UIBatchSpriteSorter::IBatchSpritable*>& UIBatchSpriteSorter::UpdateRenderingOrder() {
  mChanged = true;
  if (!hasList_) MakeList();
  return list_;
}

void UIBatchSpriteSorter::EndUpdate() {
  if (list_.empty() || !IsSorting) return;
  sortKeys_.clear();
  for (size_t i = 0; i < list_.size(); ++i)
    sortKeys_.emplace_back((static_cast<int64_t>(list_[i]->Order()) << 32) | static_cast<int64_t>(i), list_[i]);
  std::sort(sortKeys_.begin(), sortKeys_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < list_.size(); ++i) list_[i] = sortKeys_[i].second;
}

}  // namespace gn
