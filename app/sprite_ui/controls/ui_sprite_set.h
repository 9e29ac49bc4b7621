#pragma once
// A pool of sprite widgets keyed by integer that a caller draws anew each
// frame between BeginUpdate and EndUpdate; sprites not drawn in a frame are
// hidden and go back to the pool. Widgets are made at start (and when the pool
// runs dry), never while drawing.

#include <cstdint>
#include <string>
#include <vector>

#include "app/sprite_ui/core/ui_atlas.h"
#include "app/sprite_ui/core/ui_panel.h"
#include "app/sprite_ui/core/ui_sprite.h"
#include "engine/core/component.h"
#include "foundation/cached_pool.h"

namespace gn {

class UISpriteSet : public engine::ComponentOf<UISpriteSet> {
 public:
  struct SpriteCache {
    int32_t key = 0;
    bool use = false;
    float deltaTime = 0;
    int32_t sprIdx = 0;
    engine::Ref<UISprite> sprite;
    bool operator==(const SpriteCache& o) const { return sprite.get() == o.sprite.get(); }
  };
  using Pool_t = Ext::Collection::AntiGC::CachedPool<SpriteCache>;

  UISpriteSet() = default;
  // A copy takes the settings; its pool is made when it starts.
  UISpriteSet(const UISpriteSet& o)
      : ComponentOf(o), Atlas(o.Atlas), Panel(o.Panel), ObjectBase(o.ObjectBase), SpriteMaxCount(o.SpriteMaxCount),
        SpriteNames(o.SpriteNames), SpriteNamePrefix(o.SpriteNamePrefix), SpritePivot(o.SpritePivot) {}

  engine::Ref<UIAtlas> Atlas;
  engine::Ref<UIPanel> Panel;
  engine::Ref<engine::GameObject> ObjectBase;
  int32_t SpriteMaxCount = 0;
  std::vector<std::string> SpriteNames;
  std::string SpriteNamePrefix;
  UIWidget::Pivot SpritePivot = UIWidget::Pivot::Center;
  Pool_t Pool;

  int32_t SpriteRenderCount() const { return Pool.Count(); }
  virtual void OnMakePool();
  void BeginUpdate();
  SpriteCache& GetSpriteCache(int32_t key);
  UISprite* RenderSprite(int32_t key, engine::Vector2 pos, float w, float h, int32_t sprIdx, int32_t depth);
  UISprite* RenderSpriteAutoAnim(int32_t key, engine::Vector2 pos, float w, float h, float fps, int32_t depth);
  void EndUpdate();
  engine::Rect CalcSpriteUV(int32_t sprIdx, int32_t xMinOffset, int32_t yMinOffset, int32_t xMaxOffset,
                            int32_t yMaxOffset);

  void Start() override;
  void VisitRefs(engine::RefVisitor& v) override { v(Atlas), v(Panel), v(ObjectBase); }

 private:
  SpriteCache MakeEntry();
  static void Place(UISprite* s, engine::Vector2 pos, float w, float h, int32_t depth);
};

}  // namespace gn
