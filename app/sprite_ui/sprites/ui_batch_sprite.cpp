/*
 * Keeps a pool of drawing items and the texture rectangles they show. Names are prefixed, looked
 * up in the atlas and turned into cached rectangles, each stage reading the one before, so a
 * change of names or atlas has to run the later stages again. During a frame RenderSprite hands
 * out items for the caller to fill, and EndUpdate passes those taken on as plain pointers that the
 * pool still owns.
 */
#include "app/sprite_ui/sprites/ui_batch_sprite.h"

#include "app/sprite_ui/core/krtx_math.h"

namespace gn {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

// The pool, the finished names, the indexes and the cached rectangles are left out: they are
// derived, and Start rebuilds them because the copy has no pool.
UIBatchSprite::UIBatchSprite(const UIBatchSprite& other)
    : engine::ComponentOf<UIBatchSprite>(other),
      Atlas(other.Atlas),
      SpriteMaxCount(other.SpriteMaxCount),
      SpriteNames(other.SpriteNames),
      SpriteNamePrefix(other.SpriteNamePrefix),
      SpriteDefaultPivot(other.SpriteDefaultPivot),
      UVSets(other.UVSets) {}

void UIBatchSprite::UVSet::Reset(const UIBatchSprite& batch) {
  UV = batch.CalcSpriteUV(Index, xMinOffset, xMaxOffset, yMinOffset, yMaxOffset);
}

// ---- one-quad items ----

void UIBatchSprite::DefaultSpriteCache::UpdatePositionAndRotation(float x, float y, float w, float h,
                                                                  UIWidget::Pivot pivot, engine::Quaternion rotation) {
  // The corners are laid out around the pivot at the origin, rotated, and only then moved to x, y,
  // so the quad turns about its pivot. With offset (-0.5, 0.5) and size 10 by 4 they are (5, 2),
  // (5, -2), (-5, -2) and (-5, 2) before rotation.
  Vector2 o = CalcPivotOffset(pivot);
  const Vector2 corners[4] = {{(o.x + 1) * w, o.y * h},
                              {(o.x + 1) * w, (o.y - 1) * h},
                              {o.x * w, (o.y - 1) * h},
                              {o.x * w, o.y * h}};
  for (int i = 0; i < 4; ++i) {
    Vector3 r = rotation * Vector3(corners[i].x, corners[i].y, 0);
    pos[i] = {r.x + x, r.y + y};
  }
}

void UIBatchSprite::DefaultSpriteCache::SetUVRect(const Rect& r) {
  // Same corner order as pos, since position k and texture coordinate k form one vertex.
  uv[0] = {r.xMax(), r.yMax()};
  uv[1] = {r.xMax(), r.yMin()};
  uv[2] = {r.xMin(), r.yMin()};
  uv[3] = {r.xMin(), r.yMax()};
}

// The index counts in SpriteNames, not in the atlas. This overload copies the cached rectangle;
// the one with offsets computes it on every call.
void UIBatchSprite::DefaultSpriteCache::UpdateUV(const UIBatchSprite& batch, int32_t idx) {
  sprIdx = idx;
  SetUVRect(batch.GetSpriteUV(idx));
}

void UIBatchSprite::DefaultSpriteCache::UpdateUV(const UIBatchSprite& batch, int32_t idx, int32_t xMinOffset,
                                                 int32_t xMaxOffset, int32_t yMinOffset, int32_t yMaxOffset) {
  sprIdx = idx;
  SetUVRect(batch.CalcSpriteUV(idx, xMinOffset, xMaxOffset, yMinOffset, yMaxOffset));
}

// ---- the batch ----

void UIBatchSprite::MakePool(ItemPool::TAllocator allocator) {
  // Throws the pool's "invalid param" failure for a count below 1.
  Pool = std::make_unique<ItemPool>(SpriteMaxCount, SpriteMaxCount, std::move(allocator));
}

void UIBatchSprite::OnMakePool() {
  MakePool([](ItemPool&) { return std::make_shared<DefaultSpriteCache>(); });
}

void UIBatchSprite::EndUpdate(std::vector<IBatchSpritable*>& buffer) {
  if (!Pool) return;
  // Appends without clearing, so several batches can fill one buffer. The pointers are valid only
  // as long as the pool lives.
  for (int32_t i = 0; i < Pool->Count(); ++i) buffer.push_back((*Pool)[i].get());
}

UIBatchSprite::IBatchSpritable* UIBatchSprite::RenderSprite(int32_t order) {
  if (!Pool) OnMakePool();
  IBatchSpritable* item = Pool->Alloc().get();
  item->SetOrder(order);
  return item;
}

// The names must be resolved before the UV sets, which read the indexes. An existing pool is kept,
// so a later change of SpriteMaxCount does not resize it.
void UIBatchSprite::Reset() {
  if (!Pool) OnMakePool();
  ChangeSpriteNames();
  ResetUVSets();
  Clear();
}

void UIBatchSprite::ChangeSpriteNames() {
  const auto n = static_cast<int32_t>(SpriteNames.size());
  SpriteNamesFinished = Ext::Collection::AntiGC::FixedArray<std::string>(n);
  for (const std::string& name : SpriteNames)
    SpriteNamesFinished.Add(SpriteNamePrefix.empty() ? name : SpriteNamePrefix + name);
  LoadIndexes();
}

void UIBatchSprite::LoadIndexes() {
  if (SpriteIndexes.Capacity() >= SpriteNamesFinished.Capacity())
    SpriteIndexes.Clear();
  else
    SpriteIndexes = Ext::Collection::AntiGC::FixedValueArray<int32_t>(SpriteNamesFinished.Capacity());
  // Adds an entry for every name, -1 when there is no atlas, so that index i keeps belonging to
  // name i.
  for (int32_t i = 0; i < SpriteNamesFinished.Count(); ++i)
    SpriteIndexes.Add(Atlas ? Atlas->FindSpriteIndex(SpriteNamesFinished[i]) : -1);
  RefreshSpriteUVs();
}

void UIBatchSprite::RefreshSpriteUVs() {
  spriteUVs_.resize(static_cast<size_t>(SpriteIndexes.Count()));
  for (int32_t i = 0; i < SpriteIndexes.Count(); ++i) spriteUVs_[static_cast<size_t>(i)] = CalcSpriteUV(i, 0, 0, 0, 0);
}

void UIBatchSprite::ResetUVSets() {
  for (UVSet& set : UVSets) set.Reset(*this);
}

// Looks the same names up in the new atlas and refreshes the cached rectangles. UVSets keep theirs
// until ResetUVSets or Reset runs.
UIAtlas* UIBatchSprite::ChangeAtlas(UIAtlas* atlas) {
  UIAtlas* previous = Atlas.get();
  Atlas = atlas;
  LoadIndexes();
  return previous;
}

void UIBatchSprite::Clear() {
  if (Pool) Pool->Clear();
}

Rect UIBatchSprite::CalcSpriteUV(int32_t sprIdx, int32_t xMinOffset, int32_t xMaxOffset, int32_t yMinOffset,
                                 int32_t yMaxOffset) const {
  // An index out of range, a name without a sprite or a missing atlas gives an empty rectangle.
  if (sprIdx < 0 || sprIdx >= SpriteIndexes.Count() || !Atlas) return {};
  const int32_t i = SpriteIndexes[sprIdx];
  const auto& sprites = Atlas->spriteList();
  if (i < 0 || i >= static_cast<int32_t>(sprites.size())) return {};
  const Rect o = sprites[static_cast<size_t>(i)]->outer;
  // Offsets are added to the edges before any conversion, so they are in the atlas's own units,
  // and widening to the left takes a negative xMinOffset: edges 10 and 20 with offsets -2 and 2
  // become 8 and 22.
  Rect r = Rect::MinMaxRect(o.xMin() + static_cast<float>(xMinOffset), o.yMin() + static_cast<float>(yMinOffset),
                            o.xMax() + static_cast<float>(xMaxOffset), o.yMax() + static_cast<float>(yMaxOffset));
  if (Atlas->coordinates() == UIAtlas::Coordinates::Pixels) {
    auto tex = Atlas->texture();
    if (tex) r = KRTXMath::ConvertToTexCoords(r, tex->width(), tex->height());
  }
  return r;
}

void UIBatchSprite::Start() {
  // Reset makes the pool, so one called by hand before the start is not repeated here.
  if (!Pool) Reset();
}

// ---- strips ----

void UIBatchPolySprite::OnMakePool() {
  // RenderPoly casts items without a check, so this pool must hold nothing but PolyCache. The
  // default capacities 16 and 1 give each strip 64 positions and 4 texture coordinates, which
  // repeat for every quad.
  const int32_t quads = QuadCapacity, uvs = UVCapacity;
  MakePool([quads, uvs](ItemPool&) { return std::make_shared<PolyCache>(quads, uvs); });
}

}  // namespace gn
