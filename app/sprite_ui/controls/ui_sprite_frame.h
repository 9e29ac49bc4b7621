#pragma once
// A flip-book: shows the sprite whose place in the sorted list of the atlas's
// sprites with a name prefix is the number written into Current.

#include <optional>
#include <string>
#include <vector>

#include "app/sprite_ui/core/ui_sprite.h"
#include "engine/core/component.h"

namespace gn {

class UISpriteFrame : public engine::ComponentOf<UISpriteFrame> {
 public:
  std::string FramePrefix;
  float Current = 0;
  bool IsAutoResize = false;
  int32_t last = -1;
  engine::Ref<UISprite> sprite;
  std::optional<std::vector<std::string>> frameList;
  bool IsInited = false;

  void Init();
  void RebuildSpriteList();

  void Start() override {
    if (!IsInited) Init();
  }
  void LateUpdate() override { Step(); }
  void VisitRefs(engine::RefVisitor& v) override { v(sprite); }

 private:
  void Step();
  bool FindSprite();
};

}  // namespace gn
