/*
 * Helpers over engine objects: finding transforms by name, destroying, scene loading, releasing
 * assets, copying sprite pixels, forcing animations, hiding by offset, writing single position
 * components, and converting colours, paths and aspect ratios. Public functions that take an
 * object pointer test it with Alive, directly or in a helper they call, so a null or destroyed
 * object gives no change or a fixed answer. Overloads and variants funnel into one worker each,
 * which holds the actual rule. The only state kept between calls is the record of the last asset
 * release.
 */
#include "app/ui/kit/quarn_extension.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/device/application.h"
#include "engine/device/folders.h"
#include "engine/device/screen.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/clock.h"
#include "foundation/uri_helpers.h"

namespace gn::Ext::Quarn3D {
namespace {
// One second. A gap of exactly this length still counts as too soon.
constexpr int64_t kReleaseIntervalMicros = 1'000'000;

// Two clocks on purpose: `excutedTime` is the caller's time and is only reported back, while the
// monotonic moment decides whether a release is due. A jump in the caller's time cannot disturb
// the interval.
struct QuarnState {
  DateTime excutedTime = DateTime::MinValue;
  std::optional<int64_t> releasedAtMicros;  // monotonic moment of the last release
};
QuarnState& State() {
  static QuarnState state;
  return state;
}
engine::LoadSceneMode Mode(bool isAdditive) {
  return isAdditive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single;
}
bool Alive(const engine::Object* o) { return o && o->IsAlive(); }
// Compares case-sensitively. With `isPartial` an empty name matches every object. The transform
// must be non-null and alive, as it is used unchecked.
bool Matches(const engine::Transform* t, std::string_view name, bool isPartial) {
  const std::string& own = t->gameObject()->name();
  return isPartial ? own.find(name) != std::string::npos : own == name;
}
// Shared body of the four list-returning finders: `isPartial` picks the name test, `deep` picks
// the whole subtree instead of direct children.
std::vector<engine::Transform*> Collected(const engine::Transform* target, std::string_view name, bool isPartial,
                                          bool deep) {
  std::vector<engine::Transform*> out;
  out.reserve(32);
  if (deep) {
    QuarnExtension::CollectAll(target, name, out, isPartial);
  } else {
    QuarnExtension::Collect(target, name, out, isPartial);
  }
  return out;
}
// Null for a plain transform and for a null one, since dynamic_cast passes null through.
engine::RectTransform* AsRect(engine::Transform* t) { return dynamic_cast<engine::RectTransform*>(t); }
}  // namespace

// ---- finders ----

engine::Transform* QuarnExtension::FindTransform(const engine::Transform* x, std::string_view path) {
  return Alive(x) ? x->Find(path) : nullptr;
}
// The argument has to be checked here as well, before it is asked for its transform.
engine::Transform* QuarnExtension::FindTransform(const engine::GameObject* x, std::string_view path) {
  return Alive(x) ? FindTransform(x->transform(), path) : nullptr;
}
engine::Transform* QuarnExtension::FindTransform(const engine::Component* x, std::string_view path) {
  return Alive(x) ? FindTransform(x->transform(), path) : nullptr;
}

// Tests all direct children first, then descends into each in turn; the target itself is never
// tested. This is not strictly nearest first: with a/c/x and b/x under the target, searching for x
// returns a/c/x, because the whole of a is finished before b is entered.
engine::Transform* QuarnExtension::Search(const engine::Transform* target, std::string_view name, bool isPartial) {
  if (!Alive(target)) return nullptr;
  for (int i = 0; i < target->childCount(); ++i)
    if (Matches(target->GetChild(i), name, isPartial)) return target->GetChild(i);
  for (int i = 0; i < target->childCount(); ++i)
    if (engine::Transform* found = Search(target->GetChild(i), name, isPartial)) return found;
  return nullptr;
}

// Appends to `buffer` without clearing it, which lets CollectAll gather many levels into one list.
void QuarnExtension::Collect(const engine::Transform* target, std::string_view name,
                             std::vector<engine::Transform*>& buffer, bool isPatial) {
  if (!Alive(target)) return;
  for (int i = 0; i < target->childCount(); ++i)
    if (Matches(target->GetChild(i), name, isPatial)) buffer.push_back(target->GetChild(i));
}

// The matching children of a node come before anything deeper. Children that match are descended
// into as well, so nested matches are all listed.
void QuarnExtension::CollectAll(const engine::Transform* target, std::string_view name,
                                std::vector<engine::Transform*>& buffer, bool isPatial) {
  if (!Alive(target)) return;
  Collect(target, name, buffer, isPatial);
  for (int i = 0; i < target->childCount(); ++i) CollectAll(target->GetChild(i), name, buffer, isPatial);
}

// The Find forms stop at direct children and the Search forms cover every level below; the Partial
// forms accept a name that merely contains the text.
std::vector<engine::Transform*> QuarnExtension::FindAll(const engine::Transform* target, std::string_view name) {
  return Collected(target, name, false, false);
}
std::vector<engine::Transform*> QuarnExtension::FindPartialAll(const engine::Transform* target,
                                                               std::string_view name) {
  return Collected(target, name, true, false);
}
std::vector<engine::Transform*> QuarnExtension::SearchAll(const engine::Transform* target, std::string_view name) {
  return Collected(target, name, false, true);
}
std::vector<engine::Transform*> QuarnExtension::SearchPartialAll(const engine::Transform* target,
                                                                 std::string_view name) {
  return Collected(target, name, true, true);
}

// Joins names from the root down with slashes, leaving out the first `skipParent` ancestors. For
// root/panel/button, skipping 1 gives panel/button. The object's own name always remains, however
// large the number is.
std::string QuarnExtension::GetHirarchyPath(const engine::Transform* x, int skipParent) {
  if (!Alive(x)) return {};
  std::vector<const engine::Transform*> ancestors;
  for (const engine::Transform* p = x->parent(); p; p = p->parent()) ancestors.push_back(p);
  std::string path;
  // `ancestors` runs from the parent up; position 0 of the path is the root.
  for (int i = static_cast<int>(ancestors.size()) - 1, position = 0; i >= 0; --i, ++position) {
    if (position < skipParent) continue;
    path += ancestors[i]->gameObject()->name();
    path += '/';
  }
  return path + x->gameObject()->name();
}
std::string QuarnExtension::GetHirarchyPath(const engine::GameObject* x, int skipParent) {
  return Alive(x) ? GetHirarchyPath(x->transform(), skipParent) : std::string();
}

// ---- creating, destroying and scenes ----

void QuarnExtension::Destroy(engine::Object* obj) {
  if (Alive(obj)) engine::Object::Destroy(obj);
}

// The name is looked up as a path through FindTransform, so nothing happens when it leads nowhere.
void QuarnExtension::DestroyChild(engine::Transform* parent, std::string_view name) {
  engine::Transform* child = FindTransform(parent, name);
  if (child) engine::Object::DestroyImmediate(child->gameObject());
}

// Switches an inactive object on and straight off again, so that it can wake yet ends inactive as
// before. An object whose own flag is already on is left alone; otherwise the second step would
// switch it off.
void QuarnExtension::ForceAwake(engine::GameObject* object) {
  if (!Alive(object) || object->activeSelf()) return;
  object->SetActive(true);
  object->SetActive(false);
}

void QuarnExtension::Quit() { engine::Application::Quit(); }

void QuarnExtension::LoadScene(std::string_view sceneName, bool isAdditive) {
  engine::SceneManager::LoadScene(sceneName, Mode(isAdditive));
}
void QuarnExtension::LoadScene(int sceneBuildIndex, bool isAdditive) {
  engine::SceneManager::LoadScene(sceneBuildIndex, Mode(isAdditive));
}
engine::AsyncOperation QuarnExtension::LoadSceneAsync(std::string_view sceneName, bool isAdditive) {
  return engine::SceneManager::LoadSceneAsync(sceneName, Mode(isAdditive));
}
engine::AsyncOperation QuarnExtension::LoadSceneAsync(int sceneBuildIndex, bool isAdditive) {
  return engine::SceneManager::LoadSceneAsync(sceneBuildIndex, Mode(isAdditive));
}

// ---- assets ----

void QuarnExtension::UnloadUnusedAndGC(DateTime now) {
  auto& s = State();
  const int64_t at = engine::Clock::NowMicros();
  // The first call always passes, because the optional is empty until a release has happened. A
  // skipped call records neither time, so repeated calls cannot push the next release further
  // away.
  if (s.releasedAtMicros && at - *s.releasedAtMicros <= kReleaseIntervalMicros) return;
  s.releasedAtMicros = at;
  s.excutedTime = now;
  // The engine's release also drops what only collected references held.
  engine::Resources::UnloadUnusedAssets();
}

// DateTime::MinValue until the first release.
DateTime QuarnExtension::LastUnloadUnusedTime() { return State().excutedTime; }

// Works in two passes: first the materials whose main texture is listed are detached from it and
// the texture unloaded, then listed textures that are still loaded are unloaded directly.
void QuarnExtension::TexturesForcedUnloading(const std::vector<std::string>& names) {
  // A null texture is never listed, so materials without a main texture drop out here.
  auto listed = [&names](const engine::Texture* t) {
    return t && std::find(names.begin(), names.end(), t->name()) != names.end();
  };
  // Gathered first, so the walk over the loaded materials is over before any of them is changed.
  std::vector<engine::Material*> materials;
  for (engine::Material* m : engine::Material::LoadedMaterials())
    if (listed(m->mainTexture().get())) materials.push_back(m);
  for (engine::Material* m : materials) {
    // This copy of the pointer keeps the texture alive after the material lets go of it, until
    // Unload has used it.
    std::shared_ptr<engine::Texture> texture = m->mainTexture();
    if (!texture) continue;  // an earlier material shared and dropped it
    m->SetMainTexture(nullptr);
    Unload(texture.get());
  }
  for (engine::Texture* t : engine::Texture::LoadedTextures())
    if (listed(t)) Unload(t);
}

namespace {
// Shortest text that reads back as the same float, so 12.5 stays 12.5.
std::string Number(float v) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}
// The largest float has 39 digits before the point; with a sign, two decimals and the terminator
// that is 44 characters, which fits the buffer.
std::string Fixed2(float v) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
  return buffer;
}
std::string RectText(const engine::Rect& r) {
  return "(x:" + Fixed2(r.x) + ", y:" + Fixed2(r.y) + ", width:" + Fixed2(r.width) + ", height:" + Fixed2(r.height) +
         ")";
}
std::string VectorText(engine::Vector2 v) { return "(" + Fixed2(v.x) + ", " + Fixed2(v.y) + ")"; }
}  // namespace

// `addPixels` is not an area but a set of edge shifts: its minimum is added to the sprite's lower
// edges, its maximum to the upper ones. A sprite at (10, 20) sized 30 by 40 with shifts of -2, -1
// and 2, 1 gives x from 8 to 42 and y from 19 to 61, a copy of 34 by 42.
std::shared_ptr<engine::Texture> QuarnExtension::ToTexture2D(const engine::Sprite& sprite, engine::Rect addPixels) {
  const std::shared_ptr<engine::Texture>& source = sprite.texture();
  engine::Rect r = sprite.rect();
  r = engine::Rect::MinMaxRect(r.xMin() + addPixels.xMin(), r.yMin(), r.xMax() + addPixels.xMax(), r.yMax());
  // Here the sprite's own texture is returned, shared rather than copied, so writing to the result
  // changes the source.
  if (source && r.width == static_cast<float>(source->width())) return source;
  r = engine::Rect::MinMaxRect(r.xMin(), r.yMin() + addPixels.yMin(), r.xMax(), r.yMax() + addPixels.yMax());
  try {
    if (!source) throw std::runtime_error("the sprite has no texture");
    // The casts drop fractions, and the checks below use these whole numbers, the same ones the
    // copy loop reads with.
    const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
    const int x = static_cast<int>(r.x), y = static_cast<int>(r.y);
    if (w <= 0 || h <= 0) throw std::runtime_error("the rectangle is empty");
    if (x < 0 || y < 0 || x + w > source->width() || y + h > source->height())
      throw std::runtime_error("the rectangle is outside the texture");
    auto copy = std::make_shared<engine::Texture>(w, h);
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col) copy->SetPixel(col, row, source->GetPixel(x + col, y + row));
    copy->Apply();
    return copy;
  } catch (const std::exception& e) {
    // Every standard exception from the copy, including the ones thrown above, leaves as one error
    // type carrying the sprite's name and the rectangle after the shifts.
    throw SpriteCopyError(sprite.name() + ", W:" + Number(r.width) + ", H:" + Number(r.height) + ", R:" + RectText(r) +
                          ", MIN:" + VectorText(r.min()) + ", MAX:" + VectorText(r.max()) + "\nE:" + e.what());
  }
}

// ---- animations ----

void QuarnExtension::ForcePlay(engine::Animation* anim, bool rewind) {
  if (!Alive(anim)) return;
  anim->SetEnabled(true);
  if (rewind) anim->Rewind();
  // Sampled after the rewind, so the pose taken is the rewound one.
  anim->Sample();
  anim->Play();
}

// As above, but starting from a given time. The time is set on the state of the default clip
// before sampling; without a clip or a state for it, the time is ignored and playing starts all
// the same.
void QuarnExtension::ForcePlay(engine::Animation* anim, float time) {
  if (!Alive(anim)) return;
  anim->SetEnabled(true);
  if (anim->clip())
    if (engine::AnimationState* state = anim->GetState(anim->clip()->name())) state->SetTime(time);
  anim->Sample();
  anim->Play();
}

// Leaves the animation stopped and disabled, with automatic playing turned off too; ForcePlay
// enables the component again.
void QuarnExtension::ForceStop(engine::Animation* anim, bool rewind) {
  if (!Alive(anim)) return;
  anim->SetPlayAutomatically(false);
  // The start is played and sampled while the component has not yet been stopped or disabled.
  if (rewind) {
    anim->Rewind();
    anim->Play();
    anim->Sample();
  }
  anim->Stop();
  anim->SetEnabled(false);
}

// ---- offset hide ----

namespace {
// Moves one axis of the local position by the hide offset. `axis` 0 is x, 1 is y.
void Offset(engine::Transform* t, int axis, bool hide) {
  if (!Alive(t)) return;
  engine::Vector3 p = t->localPosition();
  float& v = axis == 0 ? p.x : p.y;
  // Whether an object is hidden is read from its position alone; no flag is stored. An object
  // legitimately placed at or beyond the threshold therefore counts as hidden.
  const bool hidden = v >= QuarnExtension::kHiddenFrom;
  // Makes repeated calls harmless: hiding twice adds the offset once, and showing a visible object
  // does not move it.
  if (hide == hidden) return;
  v += hide ? QuarnExtension::kHideOffset : -QuarnExtension::kHideOffset;
  t->SetLocalPosition(p);
}
// A null or destroyed transform counts as hidden.
bool IsOffset(const engine::Transform* t, int axis) {
  if (!Alive(t)) return true;
  engine::Vector3 p = t->localPosition();
  return (axis == 0 ? p.x : p.y) >= QuarnExtension::kHiddenFrom;
}
}  // namespace

// This trio shifts y and the Ver2 trio shifts x. They do not see each other's offset, so an object
// must be shown by the same trio that hid it.
void QuarnExtension::HideTransform(engine::Transform* transform) { Offset(transform, 1, true); }
void QuarnExtension::ShowTransform(engine::Transform* transform) { Offset(transform, 1, false); }
bool QuarnExtension::IsHideTransform(const engine::Transform* transform) { return IsOffset(transform, 1); }
void QuarnExtension::HideTransformVer2(engine::Transform* transform) { Offset(transform, 0, true); }
void QuarnExtension::ShowTransformVer2(engine::Transform* transform) { Offset(transform, 0, false); }
bool QuarnExtension::IsHideTransformVer2(const engine::Transform* transform) { return IsOffset(transform, 0); }

// ---- transforms ----

namespace {
// Writes the named components of the local position (the anchored position
// of a rect transform for x and y); nullopt components stay.
void SetLocal(engine::Transform* t, std::optional<float> x, std::optional<float> y, std::optional<float> z) {
  if (!Alive(t)) return;
  // The anchored position has no z. Once a z is given, a rect transform is written through its
  // local position, x and y included.
  if (engine::RectTransform* r = AsRect(t); r && !z) {
    engine::Vector2 a = r->anchoredPosition();
    r->SetAnchoredPosition({x.value_or(a.x), y.value_or(a.y)});
    return;
  }
  engine::Vector3 p = t->localPosition();
  t->SetLocalPosition({x.value_or(p.x), y.value_or(p.y), z.value_or(p.z)});
}
// World coordinates need no rect case; components not named are read back and written unchanged.
void SetWorld(engine::Transform* t, std::optional<float> x, std::optional<float> y, std::optional<float> z) {
  if (!Alive(t)) return;
  engine::Vector3 p = t->position();
  t->SetPosition({x.value_or(p.x), y.value_or(p.y), z.value_or(p.z)});
}
void SetAnchored(engine::RectTransform* t, std::optional<float> x, std::optional<float> y) {
  if (!Alive(t)) return;
  engine::Vector2 a = t->anchoredPosition();
  t->SetAnchoredPosition({x.value_or(a.x), y.value_or(a.y)});
}
}  // namespace

// An empty brace pair stands for a component to leave as it is, which a plain 0 could not express.
void QuarnExtension::SetLocalPositionX(engine::Transform* t, float x) { SetLocal(t, x, {}, {}); }
void QuarnExtension::SetLocalPositionY(engine::Transform* t, float y) { SetLocal(t, {}, y, {}); }
void QuarnExtension::SetLocalPositionZ(engine::Transform* t, float z) { SetLocal(t, {}, {}, z); }
void QuarnExtension::SetLocalPositionXY(engine::Transform* t, float x, float y) { SetLocal(t, x, y, {}); }
void QuarnExtension::SetLocalPositionYZ(engine::Transform* t, float y, float z) { SetLocal(t, {}, y, z); }
void QuarnExtension::SetLocalPositionXZ(engine::Transform* t, float x, float z) { SetLocal(t, x, {}, z); }
void QuarnExtension::SetWorldPositionX(engine::Transform* t, float x) { SetWorld(t, x, {}, {}); }
void QuarnExtension::SetWorldPositionY(engine::Transform* t, float y) { SetWorld(t, {}, y, {}); }
void QuarnExtension::SetWorldPositionZ(engine::Transform* t, float z) { SetWorld(t, {}, {}, z); }
void QuarnExtension::SetWorldPositionXY(engine::Transform* t, float x, float y) { SetWorld(t, x, y, {}); }
void QuarnExtension::SetWorldPositionYZ(engine::Transform* t, float y, float z) { SetWorld(t, {}, y, z); }
void QuarnExtension::SetWorldPositionXZ(engine::Transform* t, float x, float z) { SetWorld(t, x, {}, z); }
void QuarnExtension::SetAnchoredPositionX(engine::RectTransform* t, float x) { SetAnchored(t, x, {}); }
void QuarnExtension::SetAnchoredPositionY(engine::RectTransform* t, float y) { SetAnchored(t, {}, y); }
void QuarnExtension::SetAnchoredPositionXY(engine::RectTransform* t, float x, float y) { SetAnchored(t, x, y); }

// The size delta is set as a pair, so the other side is read back first.
void QuarnExtension::SetSizeDeltaWidth(engine::RectTransform* t, float x) {
  if (Alive(t)) t->SetSizeDelta({x, t->sizeDelta().y});
}
void QuarnExtension::SetSizeDeltaHeight(engine::RectTransform* t, float y) {
  if (Alive(t)) t->SetSizeDelta({t->sizeDelta().x, y});
}

// The scalar and three-float forms end in the vector form, which makes the Alive check. The
// factors apply to the current value, so calling twice with 2 scales by 4.
void QuarnExtension::MultiplyLocalScale(engine::Transform* t, float scalar) {
  MultiplyLocalScale(t, engine::Vector3{scalar, scalar, scalar});
}
void QuarnExtension::MultiplyLocalScale(engine::Transform* t, engine::Vector3 v) {
  if (!Alive(t)) return;
  t->SetLocalScale(ScaleXYZ(t->localScale(), v.x, v.y, v.z));
}
void QuarnExtension::MultiplyLocalPosition(engine::Transform* t, float scalar) {
  MultiplyLocalPosition(t, engine::Vector3{scalar, scalar, scalar});
}
void QuarnExtension::MultiplyLocalPosition(engine::Transform* t, engine::Vector3 v) {
  if (!Alive(t)) return;
  t->SetLocalPosition(ScaleXYZ(t->localPosition(), v.x, v.y, v.z));
}

void QuarnExtension::MultiplyLocalScale(engine::Transform* t, float x, float y, float z) {
  MultiplyLocalScale(t, engine::Vector3{x, y, z});
}
void QuarnExtension::MultiplyLocalPosition(engine::Transform* t, float x, float y, float z) {
  MultiplyLocalPosition(t, engine::Vector3{x, y, z});
}
void QuarnExtension::MultiplyWorldPosition(engine::Transform* t, float x, float y, float z) {
  MultiplyWorldPosition(t, engine::Vector3{x, y, z});
}

// Scales the distance from the world origin, whereas the local form works on the position relative
// to the parent.
void QuarnExtension::MultiplyWorldPosition(engine::Transform* t, float scalar) {
  MultiplyWorldPosition(t, engine::Vector3{scalar, scalar, scalar});
}
void QuarnExtension::MultiplyWorldPosition(engine::Transform* t, engine::Vector3 v) {
  if (!Alive(t)) return;
  t->SetPosition(ScaleXYZ(t->position(), v.x, v.y, v.z));
}

// The size goes into the local scale, not into a rect transform's size delta.
void QuarnExtension::SetSize(engine::Transform* trans, engine::Vector2 newSize) {
  if (Alive(trans)) trans->SetLocalScale({newSize.x, newSize.y, 0});
}
// Checked before the call because the other axis is read from the transform to build the argument.
void QuarnExtension::SetWidth(engine::Transform* trans, float newSize) {
  if (Alive(trans)) SetSize(trans, {newSize, trans->localScale().y});
}
void QuarnExtension::SetHeight(engine::Transform* trans, float newSize) {
  if (Alive(trans)) SetSize(trans, {trans->localScale().x, newSize});
}

// ---- values and paths ----

engine::Color32 QuarnExtension::ToColor32(std::optional<std::string_view> hexString) {
  // No string at all gives code 0, with every channel 0, while a string that cannot be read
  // throws.
  if (!hexString) return ToColor32(uint32_t{0});
  std::string_view text = *hexString;
  uint32_t code = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code, 16);
  // The whole text must be consumed: a 0x or # prefix, a trailing character or a value beyond 32
  // bits is refused. Fewer than eight digits are accepted and fill from the low end, so FF sets
  // alpha alone.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument("not a 32-bit hexadecimal colour: " + std::string(text));
  return ToColor32(code);
}

// Red sits in the highest byte and alpha in the lowest: 0xFF0033FF gives 255, 0, 51, 255. Each
// cast keeps just the low eight bits of the shifted code.
engine::Color32 QuarnExtension::ToColor32(uint32_t colorCode) {
  return {static_cast<uint8_t>(colorCode >> 24), static_cast<uint8_t>(colorCode >> 16),
          static_cast<uint8_t>(colorCode >> 8), static_cast<uint8_t>(colorCode)};
}

float QuarnExtension::Floor(float f, int digits) {
  const float scale = std::pow(10.0f, static_cast<float>(digits));
  return std::floor(f * scale) / scale;
}

std::optional<std::string> QuarnExtension::ToBuiltInPath(std::optional<std::string_view> filePath) {
  if (!filePath) return std::nullopt;
  std::string_view path = *filePath;
  const std::string& builtIn = engine::Folders::BuiltInPath();
  // A path already in the built-in folder is returned unchanged.
  if (!builtIn.empty() && path.find(builtIn) != std::string_view::npos) return std::string(path);
  for (const std::string& folder : {engine::Folders::DataPath(), engine::Folders::TemporaryPath()}) {
    // Searching for an empty folder name would succeed at position 0 in any path, so it is passed
    // over.
    if (folder.empty()) continue;
    size_t at = path.find(folder);
    // Everything up to and including the folder is replaced, also text in front of it. With a data
    // folder /data and a built-in folder /app, /data/ui/a.png becomes /app/ui/a.png.
    if (at != std::string_view::npos) return builtIn + std::string(path.substr(at + folder.size()));
  }
  return std::nullopt;
}

// A path that cannot be mapped is passed on as an empty string, so the caller gets no separate
// sign of failure.
std::string QuarnExtension::ToBuiltInUrl(std::optional<std::string_view> filePath) {
  std::optional<std::string> path = ToBuiltInPath(filePath);
  return Ext::String::MakeFileUri::Rebuild(path ? *path : std::string(), true);
}

// ---- screen aspect ----

engine::Vector2 QuarnExtension::ScreenSize() {
  // Converted to float so that the aspect ratio is not cut to a whole number.
  return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

// Enlarges one axis, never shrinking the other, until the size has the screen's aspect. A 100 by
// 100 size on a 200 by 100 screen has a = 1 and s = 2, giving scale (2, 1); 200 by 100 on a square
// screen gives (1, 2).
engine::Vector2 QuarnExtension::CalcExpandAspectScale(engine::Vector2 size) {
  engine::Vector2 screen = ScreenSize();
  const float a = size.x / size.y;
  const float s = screen.x / screen.y;
  return a < s ? engine::Vector2{s / a, 1} : engine::Vector2{1, a / s};
}

// The result has the screen's proportions, not its pixel size: 200 by 100 on a square screen
// becomes 200 by 200.
engine::Vector2 QuarnExtension::CalcExpandAspectSize(engine::Vector2 size) {
  engine::Vector2 scale = CalcExpandAspectScale(size);
  return {size.x * scale.x, size.y * scale.y};
}

}  // namespace gn::Ext::Quarn3D
