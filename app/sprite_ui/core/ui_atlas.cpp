/*
 * Stores named sprite areas with their material and lets one atlas stand in for another. Accessors
 * first walk to the end of the replacement chain and work on that atlas, so an atlas with a
 * replacement leaves its own data untouched. Changes of material, pixel size or replacement end in
 * MarkAsDirty, which makes the sprites of related atlases take their atlas again. Changes to the
 * sprite list or the unit do not.
 */
#include "app/sprite_ui/core/ui_atlas.h"

#include <algorithm>
#include <cctype>

#include "app/sprite_ui/core/krtx_math.h"
#include "app/sprite_ui/core/ui_sprite.h"
#include "engine/core/game_object.h"
#include "foundation/ascii.h"
#include "foundation/debug_x.h"

namespace gn {

const UIAtlas* UIAtlas::Last() const {
  const UIAtlas* a = this;
  // The chain never loops: SetReplacement breaks a loop back to this atlas.
  for (int guard = 0; a->mReplacement && guard < 64; ++guard) a = a->mReplacement.get();
  // The walk above ends after 64 links at the latest, whatever the chain looks like.
  return a;
}
UIAtlas* UIAtlas::Last() { return const_cast<UIAtlas*>(static_cast<const UIAtlas*>(this)->Last()); }

const UIAtlas::MaterialPtr& UIAtlas::spriteMaterial() const { return Last()->material_; }

void UIAtlas::SetSpriteMaterial(MaterialPtr m) {
  UIAtlas* last = Last();
  // A first material is stored without marking sprites dirty; replacing an existing one marks
  // them.
  if (!last->material_) {
    last->material_ = std::move(m);
  } else if (last->material_ != m) {
    last->material_ = std::move(m);
    MarkAsDirty();
  }
}

const std::vector<UIAtlas::SpritePtr>& UIAtlas::spriteList() const { return Last()->sprites_; }
void UIAtlas::SetSpriteList(std::vector<SpritePtr> list) { Last()->sprites_ = std::move(list); }

UIAtlas::SpritePtr UIAtlas::AddSprite(Sprite sprite) {
  auto p = std::make_shared<Sprite>(std::move(sprite));
  Last()->sprites_.push_back(p);
  return p;
}

UIAtlas::Coordinates UIAtlas::coordinates() const { return Last()->mCoordinates; }

void UIAtlas::SetCoordinates(Coordinates c) {
  UIAtlas* last = Last();
  if (last->mCoordinates == c) return;
  std::shared_ptr<engine::Texture> tex = texture();
  // Conversion needs the texture's size. Without a texture the unit stays as it was, so the
  // rectangles and mCoordinates keep agreeing.
  if (!tex) {
    Ext::DebugX::LogError("Can't switch coordinates until the atlas material has a valid texture");
    return;
  }
  last->mCoordinates = c;
  // The records are changed in place, so holders of a SpritePtr see the converted rectangles too.
  for (auto& s : last->sprites_) {
    if (c == Coordinates::TexCoords) {
      s->outer = KRTXMath::ConvertToTexCoords(s->outer, tex->width(), tex->height());
      s->inner = KRTXMath::ConvertToTexCoords(s->inner, tex->width(), tex->height());
    } else {
      s->outer = KRTXMath::ConvertToPixels(s->outer, tex->width(), tex->height(), true);
      s->inner = KRTXMath::ConvertToPixels(s->inner, tex->width(), tex->height(), true);
    }
  }
}

float UIAtlas::pixelSize() const { return Last()->mPixelSize; }

void UIAtlas::SetPixelSize(float s) {
  UIAtlas* last = Last();
  // The comparison uses the clamped value: 10 is stored as 4, and a later 5 changes nothing and
  // marks nothing dirty.
  float v = std::clamp(s, 0.25f, 4.0f);
  if (last->mPixelSize == v) return;
  last->mPixelSize = v;
  MarkAsDirty();
}

void UIAtlas::SetReplacement(UIAtlas* r) {
  // An atlas cannot replace itself; passing this one clears the replacement.
  if (r == this) r = nullptr;
  if (mReplacement.get() == r) return;
  // If r already points back here, that link is cut first, so the two never refer to each other.
  if (r && r->replacement() == this) r->mReplacement.Reset();
  mReplacement = r;
  MarkAsDirty();
}

std::shared_ptr<engine::Texture> UIAtlas::texture() const {
  const MaterialPtr& m = spriteMaterial();
  return m ? m->mainTexture() : nullptr;
}

UIAtlas::SpritePtr UIAtlas::GetSprite(std::string_view name) const {
  if (name.empty()) {
    Ext::DebugX::LogWarning("Expected a valid name, found nothing");
    return nullptr;
  }
  // With duplicate names the first record wins.
  for (const auto& s : spriteList())
    if (!s->name.empty() && s->name == name) return s;
  return nullptr;
}

int32_t UIAtlas::FindSpriteIndex(std::string_view name) const {
  // Unlike GetSprite, an empty name gives -1 without a warning.
  if (name.empty()) return -1;
  const auto& list = spriteList();
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i]->name.empty() && list[i]->name == name) return static_cast<int32_t>(i);
  return -1;
}

std::vector<std::string> UIAtlas::GetListOfSprites() const {
  std::vector<std::string> out;
  for (const auto& s : spriteList())
    if (!s->name.empty()) out.push_back(s->name);
  return out;
}

std::vector<std::string> UIAtlas::GetListOfSprites(std::string_view match) const {
  if (match.empty()) return GetListOfSprites();
  std::string lowerMatch = LowerAscii(match);
  // A full match, ignoring case, returns that single name even if other names contain the text.
  for (const auto& s : spriteList())
    if (!s->name.empty() && LowerAscii(s->name) == lowerMatch) return {s->name};
  std::vector<std::string> keywords;
  size_t start = 0;
  while (start <= lowerMatch.size()) {
    size_t end = lowerMatch.find(' ', start);
    if (end == std::string::npos) end = lowerMatch.size();
    // Empty pieces from repeated spaces are skipped: "btn  red" gives "btn" and "red", which match
    // "Red_Btn_Big" in either order.
    if (end > start) keywords.push_back(lowerMatch.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::string> out;
  for (const auto& s : spriteList()) {
    if (s->name.empty()) continue;
    std::string lower = LowerAscii(s->name);
    // A search text of spaces alone leaves no keywords, and all_of is true for an empty range, so
    // it lists the named sprites in full.
    bool all = std::all_of(keywords.begin(), keywords.end(),
                           [&](const std::string& k) { return lower.find(k) != std::string::npos; });
    if (all) out.push_back(s->name);
  }
  return out;
}

// An atlas counts as referencing itself, because the walk starts at this one.
bool UIAtlas::References(const UIAtlas* atlas) const {
  if (!atlas) return false;
  const UIAtlas* a = this;
  for (int guard = 0; a && guard < 64; ++guard, a = a->mReplacement.get())
    if (a == atlas) return true;
  return false;
}

// Related means that one chain leads to the other atlas. Two atlases that merely share a
// replacement are not related.
bool UIAtlas::CheckIfRelated(const UIAtlas* a, const UIAtlas* b) {
  if (!a || !b) return false;
  return a == b || a->References(b) || b->References(a);
}

void UIAtlas::MarkAsDirty() {
  for (UISprite* sprite : engine::Object::FindObjectsOfType<UISprite>()) {
    UIAtlas* atlas = sprite->atlas();
    if (!CheckIfRelated(this, atlas)) continue;
    // Clearing the atlas first makes the sprite go through a change although it ends with the
    // atlas it had.
    sprite->SetAtlas(nullptr);
    sprite->SetAtlas(atlas);
  }
}

}  // namespace gn
