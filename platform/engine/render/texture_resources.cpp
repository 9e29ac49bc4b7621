#include "engine/render/texture_resources.h"

#include <map>
#include <string>

#include "engine/log/logger.h"
#include "engine/scene/resources.h"

namespace engine {

namespace {
struct Cache {
  std::map<std::string, std::weak_ptr<Texture>, std::less<>> textures;
};
Cache& State() {
  static Cache cache;
  return cache;
}
}  // namespace

std::shared_ptr<Texture> TextureResources::LoadTexture(std::string_view path) {
  auto& cache = State().textures;
  if (auto it = cache.find(path); it != cache.end())
    if (auto held = it->second.lock()) return held;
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
  texture->SetName(std::string(path));
  cache[std::string(path)] = texture;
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
