#pragma once
// What the package carries, by resource path (no extension, '/' separated):
// - templates: object trees built in code by a registered builder, under a
//   path such as "System/Popup_Notice_1Btn"; Load returns the template (an
//   inactive, scene-less tree) and Object::Instantiate makes live copies;
// - text and binary assets: files under the resources root folder, found by
//   path with any extension ("Data/build" reads "Data/build.txt" or
//   "Data/build.json").
//
//   Resources::RegisterTemplate("System/Popup_Notice_1Btn", [](engine::GameObject& root) {
//     root.AddComponent<engine::RectTransform>()->SetSizeDelta({600, 400});
//     root.AddComponent<NoticePopup>();
//     engine::GameObject::Create("Title", root.transform());
//   });
//   auto* popup = engine::Object::Instantiate(Resources::Load("System/Popup_Notice_1Btn"));

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

// The contents of one asset file.
class TextAsset {
 public:
  explicit TextAsset(std::string data) : data_(std::move(data)) {}
  const std::string& text() const { return data_; }
  std::span<const uint8_t> bytes() const {
    return {reinterpret_cast<const uint8_t*>(data_.data()), data_.size()};
  }

 private:
  std::string data_;
};

class Resources {
 public:
  // The builder gets the template's root (named after the path's last part)
  // and adds components and children to it.
  using TemplateBuilder = std::function<void(GameObject& root)>;

  // The folder of asset files; by default "resources" beside the executable.
  // It is kept across engine restarts.
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();

  // Registers (or replaces) the builder of a template.
  static void RegisterTemplate(std::string path, TemplateBuilder build);
  static bool HasTemplate(std::string_view path);
  // The template, built at its first load; null when none is registered (or
  // its builder failed, which is logged).
  static GameObject* Load(std::string_view path);
  template <class T>
  static T* Load(std::string_view path);

  // The file of an asset: root/path exactly, or root/path.<ext>. Null for a
  // missing file or a path that leaves the root (absolute, "..").
  static std::optional<std::filesystem::path> FindFile(std::string_view path);
  // An asset's contents, cached while someone holds them; null when missing.
  static std::shared_ptr<const TextAsset> LoadTextAsset(std::string_view path);
  // Drops cached assets that nothing holds any more.
  static void UnloadUnusedAssets();
};

}  // namespace engine

#include "engine/core/game_object.h"

template <class T>
T* engine::Resources::Load(std::string_view path) {
  GameObject* root = Load(path);
  return root ? root->GetComponent<T>() : nullptr;
}
