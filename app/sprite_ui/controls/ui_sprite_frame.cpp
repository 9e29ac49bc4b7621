/*
 * Turns the number in Current into a sprite name. The atlas names that start with FramePrefix are
 * cached in frameList, and Step, run from LateUpdate, shows the entry at the truncated index. Step
 * reads only that cache, so RebuildSpriteList must be called again after the prefix or the atlas
 * changes.
 */
#include "app/sprite_ui/controls/ui_sprite_frame.h"

#include <algorithm>

namespace gn {

bool UISpriteFrame::FindSprite() {
  if (!sprite) sprite = gameObject()->GetComponent<UISprite>();
  return static_cast<bool>(sprite);
}

void UISpriteFrame::Init() {
  IsInited = true;
  RebuildSpriteList();
}

void UISpriteFrame::RebuildSpriteList() {
  if (!FindSprite()) return;
  if (!frameList) frameList.emplace();
  frameList->clear();
  if (UIAtlas* atlas = sprite->atlas()) {
    for (const auto& s : atlas->spriteList())
      if (s && s->name.starts_with(FramePrefix)) frameList->push_back(s->name);
    // Frame names of one prefix differ in zero-padded numbers: character order
    // puts them in number order.
    std::sort(frameList->begin(), frameList->end());
  }
  // Forgetting the last index makes Step apply the name again although Current has not moved,
  // since the rebuilt list may hold another name there.
  last = -1;
  Step();
}

void UISpriteFrame::Step() {
  if (!isActiveAndEnabled() || !FindSprite()) return;
  const int32_t n = static_cast<int32_t>(Current);  // toward zero
  if (n == last) return;
  if (frameList && n >= 0 && n < static_cast<int32_t>(frameList->size())) {
    sprite->SetSpriteName((*frameList)[static_cast<size_t>(n)]);
    if (IsAutoResize) sprite->MakePixelPerfect();
  }
  // This is recorded for an index out of range too: the old sprite stays, and the next valid index
  // still counts as a change.
  last = n;
}

}  // namespace gn
