/*
 * Lets pooled images choose a sprite, and animated ones a clip, by plain index. An image cache
 * finds the sprite list through its pool on each request, so caches hold just an index, while each
 * animated cache refers to its own clips component. The index setters ignore a repeated value.
 */
#include "app/ui/kit/canvas/image_pool.h"

#include "app/ui/kit/quarn_extension.h"
#include "engine/core/game_object.h"

namespace gn::Ext::Quarn3D::UI::Pool {
namespace {

// A component in text form: its object's name and type, or "null".
std::string ComponentText(const engine::Component* c, const char* type) {
  if (!c) return "null";
  return (c->gameObject() ? c->gameObject()->name() : std::string()) + " (" + type + ")";
}

const char* BoolText(bool b) { return b ? "True" : "False"; }

}  // namespace

// The cast gives null for a cache outside any pool or in a pool of another kind.
SpritesComponent* ImageCache::SharedSprites() const {
  auto* imagePool = dynamic_cast<ImagePool*>(GetPool());
  return imagePool ? imagePool->Sprites() : nullptr;
}

// Without a shared list the index isn't stored, so the same value can be set again once there is
// one. With a list it is stored even when no sprite is found, and repeating it then does nothing.
void ImageCache::SetSpriteIndex(int32_t value) {
  SpritesComponent* shared = SharedSprites();
  if (!shared || value == spriteIndex) return;
  spriteIndex = value;
  // An index outside the list or a graphic that is not an image shows nothing new.
  engine::Image* image = Image();
  SpriteCache* entry = shared->GetSpriteCache(value);
  if (image && entry) image->SetSprite(entry->sprite);
}

std::string ImageCache::ToString() const {
  return "{" + Quarn3D::PoolCache::ToString() + ", SharedSprites:" + ComponentText(SharedSprites(), "SpritesComponent") +
         ", SpriteIndex:" + std::to_string(spriteIndex) + "}";
}

// An index outside the clips is stored here as well, but the default clip stays unchanged.
void AnimatedImageCache::SetAnimationIndex(int32_t value) {
  if (!anims || value == animIndex) return;
  animIndex = value;
  anims->SetClip(value);
}

// The validity check must come first: it covers missing clips and a missing animation before Ani()
// is dereferenced.
bool AnimatedImageCache::Play() const {
  return AnimationClips::IsValid(anims.get()) && anims->Ani()->isPlaying();
}

void AnimatedImageCache::SetPlay(bool value) {
  if (!AnimationClips::IsValid(anims.get())) return;
  if (value)
    QuarnExtension::ForcePlay(anims->Ani(), true);
  else
    QuarnExtension::ForceStop(anims->Ani(), false);
}

// Nests the text of the base class, so the sprite details come before the animation ones.
std::string AnimatedImageCache::ToString() const {
  return "{" + ImageCache::ToString() + ", Anims:" + ComponentText(anims.get(), "AnimationClips") +
         ", AnimationIndex:" + std::to_string(animIndex) + ", Play:" + BoolText(Play()) + "}";
}

std::string ImagePool::ToString() const {
  return "{" + Quarn3D::Pool::ToString() + ", Sprites:" + ComponentText(sprites.get(), "SpritesComponent") + "}";
}

}  // namespace gn::Ext::Quarn3D::UI::Pool
