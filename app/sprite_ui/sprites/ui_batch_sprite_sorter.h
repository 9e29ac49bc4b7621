#pragma once
// The widget that writes the items of one or more batch sprites into its
// panel's mesh: one widget with its atlas's material, so everything it draws
// is one draw call of that atlas. Its render list is refilled every frame,
// optionally ordered by the items' keys (equal keys keep the order they were
// appended in, so overlapping items never swap from one frame to the next).

#include <cstdint>
#include <utility>
#include <vector>

#include "app/sprite_ui/core/ui_atlas.h"
#include "app/sprite_ui/core/ui_widget.h"
#include "app/sprite_ui/sprites/ui_batch_sprite.h"

namespace gn {

class UIBatchSpriteSorter : public engine::ComponentOf<UIBatchSpriteSorter, UIWidget> {
 public:
  using IBatchSpritable = UIBatchSprite::IBatchSpritable;

  // Three-way comparison of order keys.
  struct Comparer {
    int Compare(const IBatchSpritable* x, const IBatchSpritable* y) const {
      return x->Order() < y->Order() ? -1 : x->Order() > y->Order() ? 1 : 0;
    }
  };

  UIBatchSpriteSorter() = default;
  // A copy takes the settings; its render list is made when it starts.
  UIBatchSpriteSorter(const UIBatchSpriteSorter& other);

  engine::Ref<UIAtlas> Atlas;
  engine::Vector2 ClippingSize{1, 1};
  bool IsSorting = false;
  int32_t RectangleMaxNum = 0;
  Comparer cp;

  // The frame's render list; absent (nullptr) before the widget starts.
  std::vector<IBatchSpritable*>* SpriteRenderOrder() { return hasList_ ? &list_ : nullptr; }

  MaterialPtr material() override;
  void OnApplyTransform(const engine::Matrix4x4& worldToPanel, bool generateNormals) override;
  engine::Vector2 relativeSize() const override { return ClippingSize; }
  void OnStart() override;
  void OnFill(KitList<engine::Vector3>& verts, KitList<engine::Vector2>& uvs,
              KitList<engine::Color32>& cols) override;
  int32_t CalcVertexCapacity() const override { return RectangleMaxNum * 4; }

  void SetAtlas(UIAtlas* atlas);
  void BeginUpdate();
  std::vector<IBatchSpritable*>& UpdateRenderingOrder();
  void EndUpdate();

  void VisitRefs(engine::RefVisitor& v) override;

 private:
  void MakeList();
  // Key ranges up to this are sorted by counting, wider ones by comparison.
  static constexpr int64_t kMaxCountedRange = 4096;
  std::vector<IBatchSpritable*> list_;
  // Keys (order key above, list position below) sorted in place: a stable
  // order without the temporary buffer of a library stable sort.
  std::vector<std::pair<int64_t, IBatchSpritable*>> sortKeys_;
  // The counting sort's buckets and output, kept across frames.
  std::vector<size_t> counts_;
  std::vector<int32_t> orders_;
  std::vector<IBatchSpritable*> sorted_;
  bool hasList_ = false;
};

}  // namespace gn
