#pragma once
// Batch sprites: a fixed pool of lightweight drawing items (one quad, or a
// strip of quads) taken afresh every frame, written by their user and handed
// to a batch sprite sorter, which writes all of them into one mesh. Every item
// is made with the pool; taking and returning items allocates nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/sprite_ui/core/ui_atlas.h"
#include "app/sprite_ui/core/ui_widget.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "foundation/fast_array.h"
#include "foundation/fast_value_array.h"
#include "foundation/fixed_pool.h"

namespace gn {

class UIBatchSprite : public engine::ComponentOf<UIBatchSprite> {
 public:
  // One item as a sorter sees it: quads Start() to Count() - 1, quad q at
  // vertices 4q to 4q + 3.
  class IBatchSpritable {
   public:
    virtual ~IBatchSpritable() = default;
    virtual void SetOrder(int32_t order) = 0;
    virtual int32_t Order() const = 0;
    virtual int32_t Count() const = 0;
    virtual int32_t Start() const = 0;
    virtual engine::Vector2 GetPosition(int32_t idx) const = 0;
    virtual engine::Vector2 GetUV(int32_t idx) const = 0;
    virtual engine::Color32 GetColor(int32_t idx) const = 0;
    // Writes the vertices of quads Start() to Count() - 1 from the given
    // pointers on, as the getters give them (the sorter's fill).
    virtual void WriteQuads(engine::Vector3* verts, engine::Vector2* uvs, engine::Color32* cols) const {
      for (int32_t idx = 4 * Start(), end = 4 * Count(); idx < end; ++idx) {
        const engine::Vector2 p = GetPosition(idx);
        *verts++ = {p.x, p.y, 0};
        *uvs++ = GetUV(idx);
        *cols++ = GetColor(idx);
      }
    }
  };

  // A precomputed texture rectangle: a sprite's outer rectangle widened edge
  // by edge (atlas units), in texture coordinates after Reset.
  struct UVSet {
    int32_t Index = 0;
    int32_t xMinOffset = 0;
    int32_t xMaxOffset = 0;
    int32_t yMinOffset = 0;
    int32_t yMaxOffset = 0;
    engine::Rect UV;
    void Reset(const UIBatchSprite& batch);
  };

  // One quad; corners top-right, bottom-right, bottom-left, top-left.
  class DefaultSpriteCache : public IBatchSpritable {
   public:
    float deltaTime = 0;
    int32_t sprIdx = -1;
    engine::Vector2 pos[4];
    engine::Vector2 uv[4];
    engine::Color32 color{255, 255, 255, 255};

    void SetOrder(int32_t order) override { order_ = order; }
    int32_t Order() const override { return order_; }
    int32_t Count() const override { return 1; }
    int32_t Start() const override { return 0; }
    engine::Vector2 GetPosition(int32_t idx) const override { return pos[idx]; }
    engine::Vector2 GetUV(int32_t idx) const override { return uv[idx]; }
    engine::Color32 GetColor(int32_t) const override { return color; }
    void WriteQuads(engine::Vector3* verts, engine::Vector2* uvs, engine::Color32* cols) const override {
      for (int k = 0; k < 4; ++k) {
        verts[k] = {pos[k].x, pos[k].y, 0};
        uvs[k] = uv[k];
        cols[k] = color;
      }
    }

    // Inline: the play places thousands of quads a frame.
    void UpdatePosition(float x, float y, float w, float h, UIWidget::Pivot pivot) {
      const engine::Vector2 o = CalcPivotOffset(pivot);
      const float left = x + o.x * w;
      const float top = y + o.y * h;
      pos[0] = {left + w, top};
      pos[1] = {left + w, top - h};
      pos[2] = {left, top - h};
      pos[3] = {left, top};
    }
    void UpdatePosition(engine::Vector2 p, float w, float h, UIWidget::Pivot pivot) {
      UpdatePosition(p.x, p.y, w, h, pivot);
    }
    void UpdatePosition(float x, float y, engine::Vector2 size, UIWidget::Pivot pivot) {
      UpdatePosition(x, y, size.x, size.y, pivot);
    }
    void UpdatePosition(engine::Vector2 p, engine::Vector2 size, UIWidget::Pivot pivot) {
      UpdatePosition(p.x, p.y, size.x, size.y, pivot);
    }
    void UpdatePositionAndRotation(float x, float y, float w, float h, UIWidget::Pivot pivot,
                                   engine::Quaternion rotation);
    void UpdatePositionAndRotation(engine::Vector2 p, float w, float h, UIWidget::Pivot pivot, engine::Quaternion r) {
      UpdatePositionAndRotation(p.x, p.y, w, h, pivot, r);
    }
    void UpdatePositionAndRotation(float x, float y, engine::Vector2 s, UIWidget::Pivot pivot, engine::Quaternion r) {
      UpdatePositionAndRotation(x, y, s.x, s.y, pivot, r);
    }
    void UpdatePositionAndRotation(engine::Vector2 p, engine::Vector2 s, UIWidget::Pivot pivot, engine::Quaternion r) {
      UpdatePositionAndRotation(p.x, p.y, s.x, s.y, pivot, r);
    }
    void UpdateUV(const UIBatchSprite& batch, int32_t sprIdx);
    void UpdateUV(const UIBatchSprite& batch, int32_t sprIdx, int32_t xMinOffset, int32_t xMaxOffset,
                  int32_t yMinOffset, int32_t yMaxOffset);
    void UpdateColor(engine::Color32 c) { color = c; }

   private:
    void SetUVRect(const engine::Rect& r);
    int32_t order_ = 0;
  };

  using ItemPool = Ext::Collection::AntiGC::FixedPool<IBatchSpritable>;

  UIBatchSprite() = default;
  // A copy takes the settings; it makes its own pool when it starts.
  UIBatchSprite(const UIBatchSprite& other);

  engine::Ref<UIAtlas> Atlas;
  int32_t SpriteMaxCount = 1;
  std::vector<std::string> SpriteNames;
  std::string SpriteNamePrefix;
  UIWidget::Pivot SpriteDefaultPivot = UIWidget::Pivot::Center;
  Ext::Collection::AntiGC::FixedArray<std::string> SpriteNamesFinished{1};
  Ext::Collection::AntiGC::FixedValueArray<int32_t> SpriteIndexes{1};
  std::vector<UVSet> UVSets;
  std::unique_ptr<ItemPool> Pool;

  // ---- virtual operations ----
  virtual void OnMakePool();
  // Gives every item back and takes the sprites' texture rectangles afresh
  // (the atlas texture may have changed since the last frame).
  virtual void BeginUpdate() {
    Clear();
    RefreshSpriteUVs();
  }
  // Appends the items taken since the last BeginUpdate, in the order taken.
  virtual void EndUpdate(std::vector<IBatchSpritable*>& buffer);
  // The next free item with its order set; it keeps what it last held.
  virtual IBatchSpritable* RenderSprite(int32_t order);

  void Reset();
  void ChangeSpriteNames();
  void LoadIndexes();
  void ResetUVSets();
  UIAtlas* ChangeAtlas(UIAtlas* atlas);
  void Clear();
  int32_t SpriteRenderCount() const { return Pool ? Pool->Count() : 0; }
  // A sprite's texture rectangle, as of the last BeginUpdate, Reset or atlas
  // change.
  engine::Rect GetSpriteUV(int32_t sprIdx) const {
    if (sprIdx >= 0 && static_cast<size_t>(sprIdx) < spriteUVs_.size()) return spriteUVs_[static_cast<size_t>(sprIdx)];
    return CalcSpriteUV(sprIdx, 0, 0, 0, 0);
  }
  void RefreshSpriteUVs();
  engine::Rect CalcSpriteUV(int32_t sprIdx, int32_t xMinOffset, int32_t xMaxOffset, int32_t yMinOffset,
                            int32_t yMaxOffset) const;
  static engine::Vector2 CalcPivotOffset(UIWidget::Pivot pivot) { return UIWidget::BasePivotOffset(pivot); }

  void Start() override;
  void VisitRefs(engine::RefVisitor& v) override { v(Atlas); }

 protected:
  // Makes the pool with all SpriteMaxCount items made at once.
  void MakePool(ItemPool::TAllocator allocator);

 private:
  // The texture rectangle of each listed sprite: items change sprites every
  // frame, and the atlas lookup is far dearer than this copy.
  std::vector<engine::Rect> spriteUVs_;
};

// A batch whose items are strips of up to QuadCapacity quads.
class UIBatchPolySprite : public engine::ComponentOf<UIBatchPolySprite, UIBatchSprite> {
 public:
  class PolyCache : public IBatchSpritable {
   public:
    PolyCache(int32_t quadCapacity, int32_t uvCapacity)
        : pos(static_cast<size_t>(quadCapacity) * 4), uv(static_cast<size_t>(uvCapacity) * 4) {}
    float deltaTime = 0;
    int32_t sprIdx = -1;
    std::vector<engine::Vector2> pos;
    std::vector<engine::Vector2> uv;
    engine::Color32 color{255, 255, 255, 255};
    int32_t count = 0;
    int32_t start = 0;

    void SetOrder(int32_t order) override { order_ = order; }
    int32_t Order() const override { return order_; }
    int32_t Count() const override { return count; }
    int32_t Start() const override { return start; }
    engine::Vector2 GetPosition(int32_t idx) const override { return pos[static_cast<size_t>(idx)]; }
    engine::Vector2 GetUV(int32_t idx) const override { return uv[static_cast<size_t>(idx) % uv.size()]; }
    engine::Color32 GetColor(int32_t) const override { return color; }
    void WriteQuads(engine::Vector3* verts, engine::Vector2* uvs, engine::Color32* cols) const override {
      // The texture coordinates repeat every uv.size() vertices.
      const size_t uvCount = uv.size();
      size_t u = (4 * static_cast<size_t>(start)) % uvCount;
      for (size_t idx = 4 * static_cast<size_t>(start), end = 4 * static_cast<size_t>(count); idx < end; ++idx) {
        *verts++ = {pos[idx].x, pos[idx].y, 0};
        *uvs++ = uv[u];
        *cols++ = color;
        if (++u == uvCount) u = 0;
      }
    }

   private:
    int32_t order_ = 0;
  };

  int32_t QuadCapacity = 16;
  int32_t UVCapacity = 1;

  void OnMakePool() override;
  // The next free strip with its order set.
  PolyCache* RenderPoly(int32_t order) { return static_cast<PolyCache*>(RenderSprite(order)); }
};

}  // namespace gn
