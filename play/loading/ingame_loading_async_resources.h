#pragma once
// The holder of the play screen's atlases: the engine scene
// "IngameLoadingAsyncResources" that the play's loading opens additively
// makes it. It keeps itself across scene loads, so that the play screen, built
// when the play scene opens after the loading, draws with the atlas the
// loading wrote the deck's pictures into; the loading record's Clear
// destroys it.

#include <atomic>
#include <memory>

#include "app/sprite_ui/core/ui_atlas.h"
#include "engine/core/component.h"
#include "engine/render/texture.h"

namespace gn {

class IngameLoadingAsyncResources : public engine::ComponentOf<IngameLoadingAsyncResources> {
 public:
  static constexpr const char* kSceneName = "IngameLoadingAsyncResources";

  // The seven atlases of the play screen; the fourth is the card atlas, whose
  // places "c00", "g00" ... and "collect_icon" receive the deck's pictures.
  engine::Ref<UIAtlas> IngameAtlas1;
  engine::Ref<UIAtlas> IngameAtlas2;
  engine::Ref<UIAtlas> IngameAtlas3;
  engine::Ref<UIAtlas> IngameAtlas4;
  engine::Ref<UIAtlas> IngameAtlas5;
  engine::Ref<UIAtlas> IngameAtlas6;
  engine::Ref<UIAtlas> IngameAtlas7;

  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override {
    v(IngameAtlas1);
    v(IngameAtlas2);
    v(IngameAtlas3);
    v(IngameAtlas4);
    v(IngameAtlas5);
    v(IngameAtlas6);
    v(IngameAtlas7);
  }

  // The engine scene's builder: the holder with the play atlas, its picture a
  // copy of its own so that what one play writes into it stays out of the
  // next. The generated art keeps every sprite of the play screen in that one
  // picture, so the seven atlases are the one atlas. Without the play atlas
  // the holder has no atlases (the loading then fails).
  static void BuildScene();
  // Registers the engine scene with BuildScene as its builder.
  static void RegisterScene();

  // The play atlas's picture decoded on a worker thread of its own: decoding
  // it takes longer than a frame. While a completed decode is held, the
  // builder finds the picture decoded and only copies it. The worker writes
  // only into this object; a loading that was left drops its share and the
  // worker lets the picture go when it ends.
  class PictureDecode {
   public:
    static std::shared_ptr<PictureDecode> Start();
    // Set last by the worker (release); read with acquire.
    bool IsCompleted() const { return completed_.load(std::memory_order_acquire); }

   private:
    std::shared_ptr<engine::Texture> picture_;
    std::atomic<bool> completed_{false};
  };
};

}  // namespace gn
