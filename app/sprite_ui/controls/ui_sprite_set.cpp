/*
 * Keeps a pool of sprite entries that are looked up by integer key. Start completes the names and
 * fills the pool. In each frame the caller runs BeginUpdate, which clears the use marks, then the
 * render calls, which find or allocate an entry through GetSpriteCache and mark it, and last
 * EndUpdate, which gives the unmarked entries back.
 */
#include "app/sprite_ui/controls/ui_sprite_set.h"

#include <stdexcept>

#include "app/sprite_ui/core/kit_widget_factory.h"
#include "app/sprite_ui/core/krtx_math.h"
#include "engine/time/time.h"
#include "foundation/format.h"

namespace gn {

void UISpriteSet::Start() {
  // The prefix is written into SpriteNames in place, so \"fx_\" and \"010\" become \"fx_010\". A
  // name added after Start must already carry the prefix.
  if (!SpriteNamePrefix.empty())
    for (std::string& n : SpriteNames) n = SpriteNamePrefix + n;
  OnMakePool();
}

void UISpriteSet::OnMakePool() {
  Pool.Purge();
  // The allocator captures this, which is why the copy constructor leaves Pool out: a copied one
  // would make its sprites for the source object. It has to be in place before Reserve asks for
  // entries.
  Pool.SetAllocator([this](Pool_t&) { return MakeEntry(); });
  Pool.Reserve(SpriteMaxCount);
}

UISpriteSet::SpriteCache UISpriteSet::MakeEntry() {
  engine::GameObject* parent = Panel ? Panel->gameObject() : gameObject();
  // Without an atlas the list is an empty temporary that the reference keeps alive, so a missing
  // atlas and an empty one both end in the throw below.
  const auto& list = Atlas ? Atlas->spriteList() : std::vector<UIAtlas::SpritePtr>{};
  if (list.empty()) throw std::out_of_range("UISpriteSet: the atlas holds no sprite");
  UISprite* s = KitWidgetFactory::AddSprite(parent, Atlas.get(), list.front()->name);
  s->gameObject()->SetName(Format("{0}_s{1:D3}", gameObject()->name(), Pool.Count()));
  s->SetPivot(SpritePivot);
  s->gameObject()->SetActive(false);
  s->transform()->SetParent(ObjectBase ? ObjectBase->transform() : parent->transform(), false);
  SpriteCache c;
  c.sprite = s;
  return c;
}

void UISpriteSet::BeginUpdate() {
  // The sprites stay visible here; a key that is drawn in every frame is therefore never switched
  // off and on.
  for (auto* n = Pool.First(); n; n = n->Next()) n->Value().use = false;
}

UISpriteSet::SpriteCache& UISpriteSet::GetSpriteCache(int32_t key) {
  // A key drawn twice in one frame finds the same entry, so the second call moves the first call's
  // sprite instead of showing two.
  for (auto* n = Pool.First(); n; n = n->Next())
    if (n->Value().key == key) {
      n->Value().use = true;
      return n->Value();
    }
  auto* node = Pool.AllocLast();
  SpriteCache& c = node->Value();
  // Entries are hidden when they are made and when EndUpdate returns them, so whichever one the
  // pool hands out has to be shown again.
  if (c.sprite) c.sprite->gameObject()->SetActive(true);
  c.use = true;
  c.key = key;
  return c;
}

void UISpriteSet::Place(UISprite* s, engine::Vector2 pos, float w, float h, int32_t depth) {
  s->transform()->SetLocalPosition({pos.x, pos.y, 1});
  // The size goes into the scale, so w and h multiply the widget's own dimensions.
  s->transform()->SetLocalScale({w, h, 1});
  s->SetDepth(depth);
}

UISprite* UISpriteSet::RenderSprite(int32_t key, engine::Vector2 pos, float w, float h, int32_t sprIdx,
                                    int32_t depth) {
  SpriteCache& c = GetSpriteCache(key);
  c.sprIdx = sprIdx;
  UISprite* s = c.sprite.get();
  if (!s) return nullptr;
  // An index outside SpriteNames makes at throw std::out_of_range.
  s->SetSpriteName(SpriteNames.at(static_cast<size_t>(sprIdx)));
  Place(s, pos, w, h, depth);
  return s;
}

UISprite* UISpriteSet::RenderSpriteAutoAnim(int32_t key, engine::Vector2 pos, float w, float h, float fps,
                                            int32_t depth) {
  SpriteCache& c = GetSpriteCache(key);
  if (SpriteNames.size() < 2)
    throw std::runtime_error(Format("ERROR: spriteset animate error. sprite len = {0}", SpriteNames.size()));
  UISprite* s = c.sprite.get();
  if (fps > 0) {
    const float frame = 1.0f / fps;
    c.deltaTime += engine::Time::deltaTime();
    if (c.deltaTime > frame) {  // one step at most per call
      // The remainder is kept, not zeroed: at 10 fps a frame lasts 0.1 s, so 0.35 becomes 0.25 and
      // the following calls step again until the backlog is gone. With fps at zero or below the
      // animation stands still.
      c.deltaTime -= frame;
      c.sprIdx = (c.sprIdx + 1) % static_cast<int32_t>(SpriteNames.size());
      if (s) s->SetSpriteName(SpriteNames[static_cast<size_t>(c.sprIdx)]);
    }
  }
  if (s) Place(s, pos, w, h, depth);
  return s;
}

void UISpriteSet::EndUpdate() {
  auto* n = Pool.Last();
  while (n) {
    // The neighbour is fetched first because Remove takes the node out of the list being walked.
    auto* prev = n->Previous();
    if (!n->Value().use) {
      if (n->Value().sprite) n->Value().sprite->gameObject()->SetActive(false);
      Pool.Remove(n);
    }
    n = prev;
  }
}

engine::Rect UISpriteSet::CalcSpriteUV(int32_t sprIdx, int32_t xMinOffset, int32_t yMinOffset, int32_t xMaxOffset,
                                       int32_t yMaxOffset) {
  // Atlas must be set. A name the atlas does not know gives an empty rectangle, to which the
  // offsets are still added.
  auto sp = Atlas->GetSprite(SpriteNames.at(static_cast<size_t>(sprIdx)));
  engine::Rect r = sp ? sp->outer : engine::Rect{};
  const float xMin = r.xMin() + xMinOffset, yMin = r.yMin() + yMinOffset;
  const float xMax = r.xMax() + xMaxOffset, yMax = r.yMax() + yMaxOffset;
  // The offsets move the edges, not the size: edges 4 and 8 with offsets 1 and -1 become 5 and 7,
  // a width of 2.
  r = {xMin, yMin, xMax - xMin, yMax - yMin};
  // Only pixel coordinates need converting by the texture size; without a texture the pixel
  // rectangle is returned.
  if (Atlas->coordinates() == UIAtlas::Coordinates::Pixels) {
    if (auto tex = Atlas->texture()) r = KRTXMath::ConvertToTexCoords(r, tex->width(), tex->height());
  }
  return r;
}

}  // namespace gn
