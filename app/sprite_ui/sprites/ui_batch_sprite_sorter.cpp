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
  sorted_.reserve(static_cast<size_t>(std::max(0, RectangleMaxNum)));
  orders_.reserve(static_cast<size_t>(std::max(0, RectangleMaxNum)));
  // The counting sort's buckets at their largest, so that a frame whose keys
  // spread wider than any before still allocates nothing.
  counts_.reserve(static_cast<size_t>(kMaxCountedRange) + 2);
  // The geometry at its most quads, so that the frame with the most items
  // shown so far does not grow it.
  mGeom.ReserveAll(4 * std::max(0, RectangleMaxNum));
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
  // Each item writes its quads straight into the lists.
  int32_t at = verts.size();
  for (const IBatchSpritable* item : list_) {
    const int32_t n = item->Count() - item->Start();
    if (n <= 0) continue;
    verts.SetSize(at + 4 * n);
    uvs.SetSize(at + 4 * n);
    cols.SetSize(at + 4 * n);
    item->WriteQuads(&verts[at], &uvs[at], &cols[at]);
    at += 4 * n;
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
  // Orders span a few values as a rule: a stable counting sort then, by far
  // cheaper than a comparison sort of the whole list.
  orders_.resize(list_.size());
  int32_t lo = list_[0]->Order(), hi = lo;
  for (size_t i = 0; i < list_.size(); ++i) {
    const int32_t order = list_[i]->Order();
    orders_[i] = order;
    lo = std::min(lo, order);
    hi = std::max(hi, order);
  }
  if (int64_t{hi} - lo < kMaxCountedRange) {
    counts_.assign(static_cast<size_t>(hi - lo) + 2, 0);
    for (int32_t order : orders_) ++counts_[static_cast<size_t>(order - lo) + 1];
    for (size_t i = 1; i < counts_.size(); ++i) counts_[i] += counts_[i - 1];
    sorted_.resize(list_.size());
    for (size_t i = 0; i < list_.size(); ++i) sorted_[counts_[static_cast<size_t>(orders_[i] - lo)]++] = list_[i];
    list_.swap(sorted_);
    return;
  }
  sortKeys_.clear();
  for (size_t i = 0; i < list_.size(); ++i)
    sortKeys_.emplace_back((static_cast<int64_t>(list_[i]->Order()) << 32) | static_cast<int64_t>(i), list_[i]);
  std::sort(sortKeys_.begin(), sortKeys_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < list_.size(); ++i) list_[i] = sortKeys_[i].second;
}

}  // namespace gn
