#pragma once
// Engine helpers of the UI kit: finders by path, name and component kind,
// object creation, scene loads, the release of unused resources at most once
// a second, moving nodes out of view and back, transform setters and small
// value conversions.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ui/kit/quarn_web_request_from_json.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/core/transform.h"
#include "engine/device/android_bridge.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/async_operation.h"
#include "engine/ui/animation.h"
#include "foundation/date_time.h"

namespace gn::Ext::Quarn3D {

// A sprite whose pixels cannot be copied into a texture of their own.
class SpriteCopyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class QuarnExtension {
 public:
  // ---- finders ----
  static engine::Transform* FindTransform(const engine::Transform* x, std::string_view path);
  static engine::Transform* FindTransform(const engine::GameObject* x, std::string_view path);
  static engine::Transform* FindTransform(const engine::Component* x, std::string_view path);
  template <class X>
  static engine::GameObject* FindObject(X* x, std::string_view path) {
    engine::Transform* t = FindTransform(x, path);
    return t ? t->gameObject() : nullptr;
  }

  // The component of kind T on `x` itself (empty path) or on its descendant at `path`.
  template <class T>
  static T* FindComponent(const engine::GameObject* x, std::string_view path = {}) {
    if (!Alive(x)) return nullptr;
    if (path.empty()) return x->GetComponent<T>();
    engine::Transform* t = x->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
  }
  template <class T>
  static T* FindComponent(const engine::Component* x, std::string_view path = {}) {
    return Alive(x) ? FindComponent<T>(x->gameObject(), path) : nullptr;
  }
  template <class T>
  static T* FindComponentInChildren(const engine::GameObject* x, std::string_view path = {}) {
    if (!Alive(x)) return nullptr;
    if (path.empty()) return x->GetComponentInChildren<T>();
    engine::Transform* t = x->transform()->Find(path);
    return t ? t->gameObject()->GetComponentInChildren<T>() : nullptr;
  }
  template <class T>
  static T* FindComponentInChildren(const engine::Component* x, std::string_view path = {}) {
    return Alive(x) ? FindComponentInChildren<T>(x->gameObject(), path) : nullptr;
  }

  // The component of kind T nearest the root among `x` and its ancestors.
  template <class T>
  static T* GetComponentInParentRoot(const engine::Transform* x) {
    T* found = nullptr;
    for (const engine::Transform* t = Alive(x) ? x : nullptr; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) found = c;
    return found;
  }
  template <class T>
  static T* GetComponentInParentRoot(const engine::GameObject* x) {
    return Alive(x) ? GetComponentInParentRoot<T>(x->transform()) : nullptr;
  }
  template <class T>
  static T* GetComponentInParentRoot(const engine::Component* x) {
    return Alive(x) ? GetComponentInParentRoot<T>(x->transform()) : nullptr;
  }

  // The shallowest components of kind T: a node carrying one is not looked below.
  template <class T>
  static std::vector<T*> GetComponentsInFirstChildren(const engine::Transform* x, bool childrenOnly,
                                                      bool includeInactive) {
    std::vector<T*> out;
    if (!Alive(x)) return out;
    if (childrenOnly) {
      for (int i = 0; i < x->childCount(); ++i) FirstChildren(x->GetChild(i), includeInactive, out);
    } else {
      FirstChildren(x, includeInactive, out);
    }
    return out;
  }
  template <class T>
  static std::vector<T*> GetComponentsInFirstChildren(const engine::GameObject* x, bool childrenOnly,
                                                      bool includeInactive) {
    return GetComponentsInFirstChildren<T>(Alive(x) ? x->transform() : nullptr, childrenOnly, includeInactive);
  }
  template <class T>
  static std::vector<T*> GetComponentsInFirstChildren(const engine::Component* x, bool childrenOnly,
                                                      bool includeInactive) {
    return GetComponentsInFirstChildren<T>(Alive(x) ? x->transform() : nullptr, childrenOnly, includeInactive);
  }

  // First descendant by name; a direct child wins over a deeper match.
  static engine::Transform* Search(const engine::Transform* target, std::string_view name, bool isPartial = false);
  static engine::Transform* SearchPartial(const engine::Transform* target, std::string_view name) {
    return Search(target, name, true);
  }
  static std::vector<engine::Transform*> FindAll(const engine::Transform* target, std::string_view name);
  static std::vector<engine::Transform*> FindPartialAll(const engine::Transform* target, std::string_view name);
  static std::vector<engine::Transform*> SearchAll(const engine::Transform* target, std::string_view name);
  static std::vector<engine::Transform*> SearchPartialAll(const engine::Transform* target, std::string_view name);
  static void Collect(const engine::Transform* target, std::string_view name, std::vector<engine::Transform*>& buffer,
                      bool isPatial);
  static void CollectAll(const engine::Transform* target, std::string_view name,
                         std::vector<engine::Transform*>& buffer, bool isPatial);
  static std::string GetHirarchyPath(const engine::Transform* x, int skipParent = 0);
  static std::string GetHirarchyPath(const engine::GameObject* x, int skipParent = 0);

  // ---- creating, destroying and scenes ----
  template <class T>
  static T* CreateObject(std::string name, engine::Transform* parent, engine::Vector3 localPos,
                         engine::Vector3 localScale, engine::Quaternion localRot) {
    engine::GameObject* go = engine::GameObject::Create(std::move(name), parent);
    engine::Transform* t = go->transform();
    t->SetLocalPosition(localPos);
    t->SetLocalScale(localScale);
    t->SetLocalRotation(localRot);
    return go->AddComponent<T>();
  }
  template <class T>
  static T* CreateObject(std::string name, engine::Transform* parent = nullptr, engine::Vector3 localPos = {},
                         engine::Vector3 localScale = {1, 1, 1}) {
    return CreateObject<T>(std::move(name), parent, localPos, localScale, engine::Quaternion{});
  }
  template <class T>
  static T* CreateObject(std::string name, engine::Vector3 localPos, engine::Vector3 localScale = {1, 1, 1}) {
    return CreateObject<T>(std::move(name), nullptr, localPos, localScale, engine::Quaternion{});
  }
  template <class T>
  static T* CreateObject(std::string name, engine::Quaternion localRot) {
    return CreateObject<T>(std::move(name), nullptr, {}, {1, 1, 1}, localRot);
  }
  template <class T>
  static T* CreateObject(std::string name, engine::Transform* parent, engine::Quaternion localRot) {
    return CreateObject<T>(std::move(name), parent, {}, {1, 1, 1}, localRot);
  }

  static void Destroy(engine::Object* obj);
  static void DestroyChild(engine::Transform* parent, std::string_view name);
  static void ForceAwake(engine::GameObject* object);
  static void Quit();
  static void LoadScene(std::string_view sceneName, bool isAdditive);
  static void LoadScene(int sceneBuildIndex, bool isAdditive);
  static engine::AsyncOperation LoadSceneAsync(std::string_view sceneName, bool isAdditive);
  static engine::AsyncOperation LoadSceneAsync(int sceneBuildIndex, bool isAdditive);

  // ---- assets ----
  // Releases the resources nothing references at most once a second. The
  // interval is measured on the engine's monotonic clock, so a correction of
  // the wall time never holds releases back; `now` is kept as the release's
  // moment for callers that ask for it.
  static void UnloadUnusedAndGC(DateTime now);
  static DateTime LastUnloadUnusedTime();
  // Frees one asset's memory when it exists (textures: their pixels).
  template <class T>
  static void Unload(T* asset) {
    if (asset) asset->Unload();
  }
  // Every material whose main texture has one of the names loses it and that
  // texture is unloaded; then every texture with one of the names is unloaded.
  static void TexturesForcedUnloading(const std::vector<std::string>& texturesNamesToUnloading_);
  // A texture of the sprite's rectangle with its edges moved by `addPixels`
  // (x edges first; when the width is then the texture's own, the texture
  // itself). Throws SpriteCopyError when the rectangle cannot be copied.
  static std::shared_ptr<engine::Texture> ToTexture2D(const engine::Sprite& sprite, engine::Rect addPixels);

  // ---- animations ----
  // Nothing for a missing animation. Enables it, rewinds (when asked) or sets
  // the default clip's time, applies that frame now and plays the default clip.
  static void ForcePlay(engine::Animation* anim, bool rewind);
  static void ForcePlay(engine::Animation* anim, float time);
  // Stops automatic playing; with `rewind` shows the first frame; then stops
  // and disables the component. A missing animation is left alone.
  static void ForceStop(engine::Animation* anim, bool rewind);

  // ---- offset hide ----
  static void HideTransform(engine::Transform* transform);
  static void ShowTransform(engine::Transform* transform);
  static bool IsHideTransform(const engine::Transform* transform);
  static void HideTransformVer2(engine::Transform* transform);
  static void ShowTransformVer2(engine::Transform* transform);
  static bool IsHideTransformVer2(const engine::Transform* transform);

  // ---- transforms ----
  // On a rect transform these move the anchored position.
  static void SetLocalPositionX(engine::Transform* t, float x);
  static void SetLocalPositionY(engine::Transform* t, float y);
  static void SetLocalPositionZ(engine::Transform* t, float z);
  static void SetLocalPositionXY(engine::Transform* t, float x, float y);
  static void SetLocalPositionYZ(engine::Transform* t, float y, float z);
  static void SetLocalPositionXZ(engine::Transform* t, float x, float z);
  static void SetWorldPositionX(engine::Transform* t, float x);
  static void SetWorldPositionY(engine::Transform* t, float y);
  static void SetWorldPositionZ(engine::Transform* t, float z);
  static void SetWorldPositionXY(engine::Transform* t, float x, float y);
  static void SetWorldPositionYZ(engine::Transform* t, float y, float z);
  static void SetWorldPositionXZ(engine::Transform* t, float x, float z);
  static void SetAnchoredPositionX(engine::RectTransform* t, float x);
  static void SetAnchoredPositionY(engine::RectTransform* t, float y);
  static void SetAnchoredPositionXY(engine::RectTransform* t, float x, float y);
  static void SetSizeDeltaWidth(engine::RectTransform* t, float x);
  static void SetSizeDeltaHeight(engine::RectTransform* t, float y);
  static void MultiplyLocalScale(engine::Transform* t, float scalar);
  static void MultiplyLocalScale(engine::Transform* t, engine::Vector3 v3d);
  static void MultiplyLocalPosition(engine::Transform* t, float scalar);
  static void MultiplyLocalPosition(engine::Transform* t, engine::Vector3 v3d);
  static void MultiplyWorldPosition(engine::Transform* t, float scalar);
  static void MultiplyWorldPosition(engine::Transform* t, engine::Vector3 v3d);
  static void MultiplyLocalScale(engine::Transform* t, float x, float y, float z);
  static void MultiplyLocalPosition(engine::Transform* t, float x, float y, float z);
  static void MultiplyWorldPosition(engine::Transform* t, float x, float y, float z);
  // Only the named components are multiplied.
  static void MultiplyLocalScaleX(engine::Transform* t, float x) { MultiplyLocalScale(t, x, 1, 1); }
  static void MultiplyLocalScaleY(engine::Transform* t, float y) { MultiplyLocalScale(t, 1, y, 1); }
  static void MultiplyLocalScaleZ(engine::Transform* t, float z) { MultiplyLocalScale(t, 1, 1, z); }
  static void MultiplyLocalScaleXY(engine::Transform* t, float x, float y) { MultiplyLocalScale(t, x, y, 1); }
  static void MultiplyLocalScaleYZ(engine::Transform* t, float y, float z) { MultiplyLocalScale(t, 1, y, z); }
  static void MultiplyLocalScaleXZ(engine::Transform* t, float x, float z) { MultiplyLocalScale(t, x, 1, z); }
  static void MultiplyLocalPositionX(engine::Transform* t, float x) { MultiplyLocalPosition(t, x, 1, 1); }
  static void MultiplyLocalPositionY(engine::Transform* t, float y) { MultiplyLocalPosition(t, 1, y, 1); }
  static void MultiplyLocalPositionZ(engine::Transform* t, float z) { MultiplyLocalPosition(t, 1, 1, z); }
  static void MultiplyLocalPositionXY(engine::Transform* t, float x, float y) { MultiplyLocalPosition(t, x, y, 1); }
  static void MultiplyLocalPositionYZ(engine::Transform* t, float y, float z) { MultiplyLocalPosition(t, 1, y, z); }
  static void MultiplyLocalPositionXZ(engine::Transform* t, float x, float z) { MultiplyLocalPosition(t, x, 1, z); }
  static void MultiplyWorldPositionX(engine::Transform* t, float x) { MultiplyWorldPosition(t, x, 1, 1); }
  static void MultiplyWorldPositionY(engine::Transform* t, float y) { MultiplyWorldPosition(t, 1, y, 1); }
  static void MultiplyWorldPositionZ(engine::Transform* t, float z) { MultiplyWorldPosition(t, 1, 1, z); }
  static void MultiplyWorldPositionXY(engine::Transform* t, float x, float y) { MultiplyWorldPosition(t, x, y, 1); }
  static void MultiplyWorldPositionYZ(engine::Transform* t, float y, float z) { MultiplyWorldPosition(t, 1, y, z); }
  static void MultiplyWorldPositionXZ(engine::Transform* t, float x, float z) { MultiplyWorldPosition(t, x, 1, z); }

  // Copies of a vector with the named components multiplied.
  static engine::Vector2 ScaleX(engine::Vector2 v, float x) { return {v.x * x, v.y}; }
  static engine::Vector2 ScaleY(engine::Vector2 v, float y) { return {v.x, v.y * y}; }
  static engine::Vector2 ScaleXY(engine::Vector2 v, float x, float y) { return {v.x * x, v.y * y}; }
  static engine::Vector3 ScaleX(engine::Vector3 v, float x) { return {v.x * x, v.y, v.z}; }
  static engine::Vector3 ScaleY(engine::Vector3 v, float y) { return {v.x, v.y * y, v.z}; }
  static engine::Vector3 ScaleZ(engine::Vector3 v, float z) { return {v.x, v.y, v.z * z}; }
  static engine::Vector3 ScaleXY(engine::Vector3 v, float x, float y) { return {v.x * x, v.y * y, v.z}; }
  static engine::Vector3 ScaleYZ(engine::Vector3 v, float y, float z) { return {v.x, v.y * y, v.z * z}; }
  static engine::Vector3 ScaleXZ(engine::Vector3 v, float x, float z) { return {v.x * x, v.y, v.z * z}; }
  static engine::Vector3 ScaleXYZ(engine::Vector3 v, float x, float y, float z) {
    return {v.x * x, v.y * y, v.z * z};
  }

  static void SetSize(engine::Transform* trans, engine::Vector2 newSize);
  static void SetWidth(engine::Transform* trans, float newSize);
  static void SetHeight(engine::Transform* trans, float newSize);

  // ---- values and paths ----
  // Eight hexadecimal digits read red, green, blue, alpha; throws
  // std::invalid_argument when the text is not a hexadecimal number of at most
  // 32 bits. An absent text reads as 0.
  static engine::Color32 ToColor32(std::optional<std::string_view> hexString);
  static engine::Color32 ToColor32(uint32_t colorCode);
  static float Floor(float f, int digits);
  static std::optional<std::string> ToBuiltInPath(std::optional<std::string_view> filePath);
  static std::string ToBuiltInUrl(std::optional<std::string_view> filePath);

  // A Java array of the class `elemClassJava`, one element constructed from
  // each value, through the Android bridge (which throws where Java is absent).
  template <class T>
  static engine::JavaObject ArrayToJava(const std::vector<T>& values, std::string_view elemClassJava) {
    using Bridge = engine::AndroidBridge;
    const engine::JavaObject elemClass =
        Bridge::CallStatic<engine::JavaObject>("java.lang.Class", "forName", std::string(elemClassJava));
    const engine::JavaObject array = Bridge::CallStatic<engine::JavaObject>(
        "java.lang.reflect.Array", "newInstance", elemClass, static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
      const engine::JavaObject element = Bridge::NewObject(elemClassJava, values[i]);
      Bridge::CallStatic("java.lang.reflect.Array", "set", array, static_cast<int32_t>(i), element);
    }
    return array;
  }
  static engine::JavaObject StringArrayToJava(const std::vector<std::string>& values) {
    return ArrayToJava(values, "java.lang.String");
  }

  // ---- JSON POST (see QuarnJsonRequest) ----
  using HeaderType = QuarnJsonRequest::HeaderType;
  using RequestData = QuarnJsonRequest::RequestData;
  using ResponseData = QuarnJsonRequest::ResponseData;
  static engine::Task QuarnWebRequestFromJson(RequestData data, HeaderType headerType) {
    return QuarnJsonRequest::QuarnWebRequestFromJson(std::move(data), headerType);
  }
  static void SetRequestHeader(engine::WebRequest& www, HeaderType headerType) {
    QuarnJsonRequest::SetRequestHeader(www, headerType);
  }

  // ---- screen aspect ----
  static engine::Vector2 ScreenSize();
  static engine::Vector2 CalcExpandAspectScale(engine::Vector2 size);
  static engine::Vector2 CalcExpandAspectSize(engine::Vector2 size);

  static constexpr float kHideOffset = 1'100'000.0f;
  static constexpr float kHiddenFrom = 1'000'000.0f;

 private:
  static bool Alive(const engine::Object* o) { return o && o->IsAlive(); }
  template <class T>
  static void FirstChildren(const engine::Transform* node, bool includeInactive, std::vector<T*>& out) {
    if (!Alive(node) || (!includeInactive && !node->gameObject()->activeSelf())) return;
    if (T* c = node->gameObject()->GetComponent<T>()) {
      out.push_back(c);
      return;
    }
    for (int i = 0; i < node->childCount(); ++i) FirstChildren(node->GetChild(i), includeInactive, out);
  }
};

}  // namespace gn::Ext::Quarn3D

// Named by its short name in the application shell.
namespace gn {
using Ext::Quarn3D::QuarnExtension;
}  // namespace gn
