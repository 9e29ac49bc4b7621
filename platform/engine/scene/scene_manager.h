#pragma once
// Scenes registered by name (with a build index in registration order) and a
// builder that makes their root objects; loading them, single (every object
// not kept with DontDestroyOnLoad is destroyed) or additive, at once or in the
// background.
//
//   SceneManager::RegisterScene("LobbyScene", [](engine::Scene) {
//     auto* root = engine::GameObject::Create("LobbyScene");
//     root->AddComponent<LobbyView>();
//   });
//
// Objects made while a builder runs go into the scene being built; their
// hooks (Awake, OnEnable) run once the builder is done. With a single load the
// new scene becomes the active one before those hooks run.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/async_operation.h"
#include "engine/scene/scene.h"

namespace engine {

class SceneManager {
 public:
  using Builder = std::function<void(Scene scene)>;
  using LoadedListener = std::function<void(Scene scene, LoadSceneMode mode)>;
  using ListenerId = uint64_t;

  // Registers (or replaces) a scene; returns its build index.
  static int RegisterScene(std::string name, Builder build);
  static int sceneCountInBuildSettings();

  // Loads now. An unknown scene logs an error and changes nothing.
  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads in the background: the operation reaches progress 0.9 at the end of
  // the frame it was asked in and is done, the scene loaded, at the end of the
  // next frame. An unknown scene logs an error and returns an empty handle.
  static AsyncOperation LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static AsyncOperation LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

  static Scene GetActiveScene();
  // Where new root objects go; false for a scene that is not loaded.
  static bool SetActiveScene(Scene scene);
  // The loaded scenes (the kept scene not counted).
  static int sceneCount();
  static Scene GetSceneAt(int index);
  static Scene GetSceneByName(std::string_view name);

  // Listeners called after every load, with the scene and the mode.
  static ListenerId AddSceneLoaded(LoadedListener listener);
  static void RemoveSceneLoaded(ListenerId id);
};

}  // namespace engine
