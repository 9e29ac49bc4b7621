/*
 * Loads pictures by resource path and shares one texture among the callers that hold it.
 * LoadTexture looks in a mutex-guarded map of weak pointers, finds and decodes the file without
 * the lock, then takes the lock again to store the result. LoadSprite wraps that texture in a new
 * sprite on each call.
 */
#include "engine/render/texture_resources.h"

#include <map>
#include <mutex>
#include <string>

#include "engine/log/logger.h"
#include "engine/scene/resources.h"

namespace engine {

namespace {
struct Cache {
  std::mutex mutex;  // the map only: a picture decodes outside the lock
  // Weak pointers let a texture die with its last holder; the expired entry stays until its path
  // loads again. std::less<> allows lookup by string_view.
  std::map<std::string, std::weak_ptr<Texture>, std::less<>> textures;
};
Cache& State() {
  static Cache cache;
  return cache;
}
}  // namespace

std::shared_ptr<Texture> TextureResources::LoadTexture(std::string_view path) {
  Cache& state = State();
  {
    std::lock_guard lock(state.mutex);
    if (auto it = state.textures.find(path); it != state.textures.end())
      if (auto held = it->second.lock()) return held;
  }
  auto file = Resources::FindFile(path);
  if (!file) {
    Logger::Log(LogType::Warning, "no picture at " + std::string(path));
    return nullptr;
  }
  std::string error;
  auto texture = Texture::LoadFile(file->string(), &error);
  if (!texture) {
    Logger::Log(LogType::Warning, "unreadable picture " + std::string(path) + ": " + error);
    return nullptr;
  }
  // Replaces the file path that LoadFile set as the name.
  texture->SetName(std::string(path));
  std::lock_guard lock(state.mutex);
  // Another thread may have decoded the same picture meanwhile: keep its copy.
  std::weak_ptr<Texture>& slot = state.textures[std::string(path)];
  if (auto held = slot.lock()) return held;
  slot = texture;
  return texture;
}

std::shared_ptr<Sprite> TextureResources::LoadSprite(std::string_view path) {
  auto texture = LoadTexture(path);
  if (!texture) return nullptr;
  auto sprite = Sprite::Create(texture, Rect(0, 0, static_cast<float>(texture->width()),
                                             static_cast<float>(texture->height())));
  sprite->SetName(std::string(path));
  return sprite;
}

}  // namespace engine
