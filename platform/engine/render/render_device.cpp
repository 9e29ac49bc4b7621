/*
 * Draws a DrawList through SDL's 2D renderer, into a memory surface or a window, and reads frames
 * back. Draw clears once and takes the cameras by depth; DrawCamera sorts the items a camera sees,
 * and DrawItemWith transforms their vertices on the CPU and passes the triangles to SDL. Texture
 * copies are cached by id and version between frames, and the scratch vectors are reused from one
 * item to the next. For a window, PumpEvents feeds input to the engine and Present shows the
 * frame. A pending drawStale_ callback runs before a frame is read back.
 */
#include "engine/render/render_device.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/device/application.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/time/clock.h"

namespace engine {

namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Clip-space position of a point: the 4D product that MultiplyPoint divides away.
struct Clip {
  float x, y, z, w;
};

// The divide is left to the caller, which needs w first: a w of zero or less marks a point that is
// not in front of a perspective camera.
Clip ToClip(const Matrix4x4& m, const Vector3& p) {
  return {m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3),
          m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3),
          m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3),
          m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3)};
}

// The factor is clamped to 0 to 1, so a tint can darken but not brighten and the result stays
// within a byte. 255 at 0.5 is 127.5, which rounds to 128.
uint8_t MulByte(uint8_t a, float b) {
  float v = static_cast<float>(a) * Mathf::Clamp01(b);
  return static_cast<uint8_t>(v + 0.5f);
}

// BlendMode::None would come out as ordinary blending here, but DrawCamera skips such materials
// before this is reached.
SDL_BlendMode ToSdl(BlendMode mode) { return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

}  // namespace

std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height, std::string* error) {
  if (width <= 0 || height <= 0) {
    SetError(error, "frame size must be positive");
    return nullptr;
  }
  // The destructor frees the handles that are set, so a failed step below can simply return.
  std::unique_ptr<RenderDevice> device(new RenderDevice());
  // RGBA32 means the bytes r, g, b, a in memory on either byte order, which lets SaveFrame read
  // the surface's rows as Color32.
  device->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!device->surface_) {
    SetError(error, std::string("cannot make the frame surface: ") + SDL_GetError());
    return nullptr;
  }
  device->renderer_ = SDL_CreateSoftwareRenderer(device->surface_);
  if (!device->renderer_) {
    SetError(error, std::string("cannot start the software renderer: ") + SDL_GetError());
    return nullptr;
  }
  return device;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateWindow(const std::string& title, int width, int height,
                                                         std::string* error) {
  if (width <= 0 || height <= 0) {
    SetError(error, "window size must be positive");
    return nullptr;
  }
  // SDL counts subsystem starts, so a successful one here has to be matched by one
  // SDL_QuitSubSystem.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    SetError(error, std::string("no display: ") + SDL_GetError());
    return nullptr;
  }
  // Without a display SDL falls back to its offscreen driver, whose window
  // nobody sees: that is no window unless it was asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // With SDL_VIDEODRIVER unset and the "offscreen" driver running, this refuses the window; with
  // the variable set to "offscreen" it goes on. The subsystem is stopped by hand because no device
  // exists yet to do it.
  if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy") &&
      !(asked && std::string_view(asked) == driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SetError(error, "no display");
    return nullptr;
  }
  std::unique_ptr<RenderDevice> device(new RenderDevice());
  // Set before the window is opened, so that the destructor stops the video subsystem even if a
  // later step fails.
  device->videoStarted_ = true;
  device->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (!device->window_) {
    SetError(error, std::string("cannot open the window: ") + SDL_GetError());
    return nullptr;
  }
  // Index -1 without flags leaves the choice of backend to SDL.
  device->renderer_ = SDL_CreateRenderer(device->window_, -1, 0);
  if (!device->renderer_) {
    SetError(error, std::string("cannot start the window's renderer: ") + SDL_GetError());
    return nullptr;
  }
  return device;
}

// SDL reports null while its video subsystem is not running, as when just a headless device is in
// use.
const char* RenderDevice::VideoDriverName() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver ? driver : "none";
}

// Reserves room for 8192 quads: 4 vertices each, two floats of depth and w per vertex, and 6
// indices per quad. Larger meshes still work, as the vectors grow.
RenderDevice::RenderDevice() {
  constexpr size_t kVertices = 32768;
  vertices_.reserve(kVertices);
  depthW_.reserve(kVertices * 2);
  indices_.reserve(kVertices * 3 / 2);
}

// The order matters: textures belong to the renderer, and the renderer draws into the surface or
// window, so owners go after what depends on them. The video subsystem stops last.
RenderDevice::~RenderDevice() {
  ReleaseUploads();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Asks the renderer for its output size each time, so a resized window is followed. Without a
// renderer the result is 0.
int RenderDevice::width() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int RenderDevice::height() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

// Returns SDL's copy of a texture, making or refreshing it if needed. The same version returns the
// cached copy, a new version rewrites its pixels, and a new size needs a new SDL texture because
// SDL fixes the size at creation. Null means there is nothing to sample, and DrawItemWith then
// draws vertex colours alone.
SDL_Texture* RenderDevice::Upload(const std::shared_ptr<Texture>& texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
  // This adds an entry for a new id. If its SDL texture cannot be made, the entry keeps an expired
  // source and DropDeadTextures erases it.
  Uploaded& u = uploaded_[texture->id()];
  if (u.texture && u.version == texture->version()) return u.texture;
  if (u.texture && (u.width != texture->width() || u.height != texture->height())) {
    SDL_DestroyTexture(u.texture);
    u.texture = nullptr;
  }
  if (!u.texture) {
    u.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture->width(),
                                  texture->height());
    if (!u.texture) return nullptr;
    u.width = texture->width();
    u.height = texture->height();
    u.source = texture;
  }
  // The backend wants rows from the top.
  const int w = texture->width(), h = texture->height();
  // With three rows, row 0 here takes row 2 of the texture and row 2 takes row 0. DrawItemWith
  // turns v over to match, so the two flips must change together.
  flipped_.resize(static_cast<size_t>(w) * h);
  auto pixels = texture->GetPixels32();
  for (int row = 0; row < h; ++row)
    std::memcpy(&flipped_[static_cast<size_t>(row) * w], &pixels[static_cast<size_t>(h - 1 - row) * w],
                static_cast<size_t>(w) * sizeof(Color32));
  SDL_UpdateTexture(u.texture, nullptr, flipped_.data(), w * static_cast<int>(sizeof(Color32)));
  // The filter mode is applied along with an upload, not on the path that returns a cached copy.
  SDL_SetTextureScaleMode(u.texture,
                          texture->filterMode() == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  u.version = texture->version();
  ++stats_.textureUploads;
  return u.texture;
}

// The cache does not keep a texture alive. Once the last owner lets go, its SDL copy is destroyed
// here; erase gives the next iterator, so that branch must not advance it again.
void RenderDevice::DropDeadTextures() {
  for (auto it = uploaded_.begin(); it != uploaded_.end();) {
    if (it->second.source.expired()) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = uploaded_.erase(it);
    } else {
      ++it;
    }
  }
}

void RenderDevice::Draw(DrawList& list) {
  // Drawing makes the frame current, so a redraw still waiting is dropped.
  drawStale_ = nullptr;
  ++drawnFrames_;
  // The counters describe a single frame and start again from zero.
  stats_ = {};
  // Cameras in ascending depth; equal depths keep their list order (insertion
  // sort over a handful of cameras, no allocation once warm).
  auto& cameras = list.cameras();
  cameraOrder_.clear();
  for (int i = 0; i < static_cast<int>(cameras.size()); ++i) {
    cameraOrder_.push_back(i);
    // The strict comparison keeps equal depths in list order: depths 1, 0, 1 give the order 1, 0,
    // 2. The camera being moved left is still i, so its depth is read through i and not through
    // its changing place.
    for (size_t j = cameraOrder_.size() - 1;
         j > 0 && cameras[static_cast<size_t>(cameraOrder_[j - 1])].depth > cameras[static_cast<size_t>(i)].depth; --j)
      std::swap(cameraOrder_[j - 1], cameraOrder_[j]);
  }
  const int w = width(), h = height();
  // One clear of the frame: black, or the solid colour of a first camera that
  // covers the whole frame (its own fill would paint every pixel again).
  Color32 clear(0, 0, 0, 255);
  int clearedBy = -1;
  for (int index : cameraOrder_) {
    RenderCamera& camera = cameras[static_cast<size_t>(index)];
    if (!camera.enabled) continue;
    // pixelRect scales by the target size, so the size has to be set first.
    camera.SetTargetSize(w, h);
    const Rect px = camera.pixelRect();
    if (px.width <= 0 || px.height <= 0) continue;
    // Skybox is filled with the background colour just like SolidColor.
    const bool solid =
        camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox;
    if (solid && px.x <= 0 && px.y <= 0 && px.xMax() >= static_cast<float>(w) && px.yMax() >= static_cast<float>(h)) {
      clear = camera.backgroundColor.ToColor32();
      clearedBy = index;
    }
    // The search ends at the first enabled camera with a viewport, even if it gives no colour. A
    // later camera's fill has to wait until the earlier ones have drawn, so it cannot be merged
    // into this clear.
    break;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);

  for (int index : cameraOrder_) {
    RenderCamera& camera = cameras[static_cast<size_t>(index)];
    if (!camera.enabled) continue;
    camera.SetTargetSize(w, h);
    DrawCamera(camera, index, list, index == clearedBy);
    ++stats_.cameras;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  // SDL queues its draw calls; the flush carries them out, so the frame is finished before dead
  // textures are destroyed.
  SDL_RenderFlush(renderer_);
  DropDeadTextures();
}

// Fills the camera's background if Draw has not done so, then draws the items it sees from back to
// front. cameraIndex is the place in the list, not in the depth order, because items name their
// camera by it.
void RenderDevice::DrawCamera(RenderCamera& camera, int cameraIndex, const DrawList& list, bool cleared) {
  const Rect px = camera.pixelRect();
  if (px.width <= 0 || px.height <= 0) return;
  const int frameHeight = camera.targetHeight();
  // The viewport in the backend's coordinates (origin at the top-left).
  const Rect viewport(px.x, static_cast<float>(frameHeight) - px.yMax(), px.width, px.height);
  // For a camera on the bottom half of a 100-pixel frame, yMax is 50 from the bottom, so the
  // rectangle starts at 100 - 50 = 50 from the top.
  SDL_Rect vp{static_cast<int>(viewport.x + 0.5f), static_cast<int>(viewport.y + 0.5f),
              static_cast<int>(viewport.width + 0.5f), static_cast<int>(viewport.height + 0.5f)};

  // Depth and Nothing both leave the earlier cameras' pixels in place; there is no depth buffer to
  // clear, as the draw order decides what is on top.
  if (!cleared && (camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox)) {
    Color32 c = camera.backgroundColor.ToColor32();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &vp);
  }

  const auto& items = list.items();
  keys_.clear();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const DrawItem& item = items[static_cast<size_t>(i)];
    // The count has to be above zero here because materials[0] is read below.
    if (!item.mesh || item.materialCount <= 0 || item.mesh->vertexCount() == 0) continue;
    // An item bound to a camera by index is drawn by that camera whatever its layer; with a
    // negative index the culling mask decides.
    if (item.camera >= 0 ? item.camera != cameraIndex : !Layers::Contains(camera.cullingMask, item.layer)) continue;
    Vector3 origin{item.localToWorld.Get(0, 3), item.localToWorld.Get(1, 3), item.localToWorld.Get(2, 3)};
    const Material* first = item.materials[0];
    // Distance is measured to the item's origin, not to its nearest vertex, unless the item brings
    // its own. A null first material sorts as queue 3000.
    keys_.push_back({item.sortingLayer, item.sortingOrder, first ? first->renderQueue() : 3000,
                     item.hasSortDistance ? item.sortDistance : camera.ViewDistance(origin), i});
  }
  // Layer, order and queue ascend, but distance descends: of two items at 12 and 5 the one at 12
  // is drawn first and the nearer one covers it. std::sort is not stable, so the index at the end
  // keeps ties in list order and stops them from flickering between frames.
  std::sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) {
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.index < b.index;
  });

  const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  for (const SortKey& key : keys_) {
    const DrawItem& item = items[static_cast<size_t>(key.index)];
    const int subMeshes = item.mesh->subMeshCount();
    // Materials past the last submesh draw that submesh again: three materials on two submeshes
    // draw 0, 1, 1. Submeshes without a material of their own are not drawn.
    for (int m = 0; m < item.materialCount; ++m) {
      const Material* material = item.materials[static_cast<size_t>(m)];
      if (!material || material->blendMode() == BlendMode::None) continue;
      DrawItemWith(viewProjection, viewport, item, *material, std::min(m, subMeshes - 1));
    }
  }
}

// Draws one submesh with one material in a single SDL call. The early returns leave out work that
// would not show, and such an item is not counted in the stats.
void RenderDevice::DrawItemWith(const Matrix4x4& viewProjection, const Rect& viewport,
                                const DrawItem& item, const Material& material, int subMesh) {
  const Mesh& mesh = *item.mesh;
  const auto& triangles = mesh.triangles(subMesh);
  if (triangles.size() < 3) return;
  const Matrix4x4 mvp = viewProjection * item.localToWorld;
  const auto& positions = mesh.vertices();
  const auto& uvs = mesh.uv();
  const auto& colors = mesh.colors32();
  const size_t n = positions.size();
  const Color tint = material.color();

  // Vertices to pixels (top-left origin), with their depth and w kept in
  // parallel scratch for the triangle tests below.
  vertices_.resize(n);
  // Vertex i keeps its depth at 2i and its w at 2i + 1.
  depthW_.resize(n * 2);
  for (size_t i = 0; i < n; ++i) {
    Clip c = ToClip(mvp, positions[i]);
    // A w of 0 gives 0 instead of infinity; the w test below drops the triangles that use such a
    // vertex.
    float invW = c.w != 0 ? 1.0f / c.w : 0.0f;
    float nx = c.x * invW, ny = c.y * invW;
    SDL_Vertex& v = vertices_[i];
    // In a viewport 200 wide, nx of -1, 0 and 1 land at 0, 100 and 200 from its left edge. For y
    // the sign is turned, so ny = 1 is the top.
    v.position.x = viewport.x + (nx * 0.5f + 0.5f) * viewport.width;
    v.position.y = viewport.y + (0.5f - ny * 0.5f) * viewport.height;
    // Meshes may have fewer colours or uvs than positions: missing colours count as white and
    // missing uvs as zero.
    Color32 vc = i < colors.size() ? colors[i] : Color32(255, 255, 255, 255);
    v.color = {MulByte(vc.r, tint.r), MulByte(vc.g, tint.g), MulByte(vc.b, tint.b), MulByte(vc.a, tint.a)};
    Vector2 uv = i < uvs.size() ? uvs[i] : Vector2{};
    v.tex_coord.x = uv.x;
    // Upload stores the top row first, while uv counts from the bottom.
    v.tex_coord.y = 1.0f - uv.y;
    depthW_[i * 2] = c.z * invW;
    depthW_[i * 2 + 1] = c.w;
  }

  // Triangles that reach behind the camera or lie wholly outside the depth
  // range are dropped; indices outside the vertex arrays are skipped.
  indices_.clear();
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    // This has to come before depthW_ is read, since the indices are used to address it.
    if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(a) >= n || static_cast<size_t>(b) >= n ||
        static_cast<size_t>(c) >= n)
      continue;
    const float wa = depthW_[static_cast<size_t>(a) * 2 + 1], wb = depthW_[static_cast<size_t>(b) * 2 + 1],
                wc = depthW_[static_cast<size_t>(c) * 2 + 1];
    // One vertex at or behind the camera drops the whole triangle. Nothing is cut at the near
    // plane, so a large triangle that passes the camera disappears as a unit.
    if (wa <= 1e-6f || wb <= 1e-6f || wc <= 1e-6f) continue;
    const float za = depthW_[static_cast<size_t>(a) * 2], zb = depthW_[static_cast<size_t>(b) * 2],
                zc = depthW_[static_cast<size_t>(c) * 2];
    // A triangle goes only if its three corners lie beyond the same end of the range. Depths -1.5,
    // -1.2 and 0.3 keep it, and it is then drawn in full.
    if ((za < -1 && zb < -1 && zc < -1) || (za > 1 && zb > 1 && zc > 1)) continue;
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
  }
  if (indices_.empty()) return;

  // The item's and the material's clip rectangles, taken to the screen, cut by the viewport.
  float x0 = viewport.x, y0 = viewport.y, x1 = viewport.xMax(), y1 = viewport.yMax();
  // Narrows the clip area to the screen box around a rectangle given in the item's local space at
  // z = 0. A turned rectangle is clipped by its bounding box: a square of side 10 turned by 45
  // degrees lets through a box about 14 wide. Calling it twice leaves the overlap of both
  // rectangles.
  auto cut = [&](const Rect& r) {
    const Vector3 corners[4] = {{r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0},
                                {r.xMax(), r.yMax(), 0}};
    // The starting values lie far outside the screen, so the first corner replaces them.
    float cx0 = 1e30f, cy0 = 1e30f, cx1 = -1e30f, cy1 = -1e30f;
    for (const Vector3& corner : corners) {
      Clip c = ToClip(mvp, corner);
      float invW = c.w != 0 ? 1.0f / c.w : 0.0f;
      float sx = viewport.x + (c.x * invW * 0.5f + 0.5f) * viewport.width;
      float sy = viewport.y + (0.5f - c.y * invW * 0.5f) * viewport.height;
      cx0 = std::min(cx0, sx);
      cy0 = std::min(cy0, sy);
      cx1 = std::max(cx1, sx);
      cy1 = std::max(cy1, sy);
    }
    x0 = std::max(x0, cx0);
    y0 = std::max(y0, cy0);
    x1 = std::min(x1, cx1);
    y1 = std::min(y1, cy1);
  };
  if (item.hasClipRect) cut(item.clipRect);
  if (material.hasClipRect()) cut(material.clipRect());
  if (x1 <= x0 || y1 <= y0) return;
  // w and h hold the right and bottom edges until the next two lines turn them into sizes.
  // Rounding edges and not sizes lets neighbours meet without a gap: 0 to 10.4 and 10.4 to 20
  // become 0 to 10 and 10 to 20.
  SDL_Rect clip{static_cast<int>(x0 + 0.5f), static_cast<int>(y0 + 0.5f), static_cast<int>(x1 + 0.5f),
                static_cast<int>(y1 + 0.5f)};
  clip.w -= clip.x;
  clip.h -= clip.y;
  if (clip.w <= 0 || clip.h <= 0) return;
  SDL_RenderSetClipRect(renderer_, &clip);

  // The upload comes after the clip tests, so an item clipped away costs no texture upload.
  SDL_Texture* texture = Upload(material.mainTexture());
  const SDL_BlendMode blend = ToSdl(material.blendMode());
  // SDL keeps the blend mode on the texture, which materials with different modes may share, so it
  // is set before each draw. The renderer's own mode on the next line serves triangles without a
  // texture.
  if (texture) SDL_SetTextureBlendMode(texture, blend);
  SDL_SetRenderDrawBlendMode(renderer_, blend);
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(n), indices_.data(),
                     static_cast<int>(indices_.size()));
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int>(indices_.size() / 3);
}

// A headless frame has nowhere to be shown. SDL leaves the back buffer undefined after presenting,
// which is one reason why Draw clears the whole frame.
void RenderDevice::Present() {
  if (window_) SDL_RenderPresent(renderer_);
}

namespace {

// The engine-clock time of a window event: the clock now, less the time
// since the event's own SDL timestamp (milliseconds since SDL started).
int64_t EventMicros(uint32_t timestamp) {
  const int64_t now = Clock::NowMicros();
  const uint32_t ticks = SDL_GetTicks();
  // A missing stamp or one ahead of the tick count means now; the second test also keeps the
  // unsigned subtraction from wrapping. With ticks at 1200 and a stamp of 1190, the event is
  // placed 10,000 microseconds before now.
  if (timestamp == 0 || timestamp > ticks) return now;
  return now - static_cast<int64_t>(ticks - timestamp) * 1000;
}

// The key code of an SDL key, KeyCode::None for a key the game has no code for.
KeyCode ToKeyCode(SDL_Keycode sym) {
  if (sym > 0 && sym < 128) {
    const auto code = static_cast<KeyCode>(sym);
    // Printable keys share their codes (SDL and the engine both use ASCII).
    if ((sym >= 'a' && sym <= 'z') || (sym >= '0' && sym <= '9')) return code;
    // The cast alone does not show that the engine has a name for the key, so punctuation and
    // control keys pass by list; '!' for example gives None.
    switch (code) {
      case KeyCode::Backspace: case KeyCode::Tab: case KeyCode::Return: case KeyCode::Escape:
      case KeyCode::Space: case KeyCode::Quote: case KeyCode::Comma: case KeyCode::Minus:
      case KeyCode::Period: case KeyCode::Slash: case KeyCode::Semicolon: case KeyCode::Equals:
      case KeyCode::LeftBracket: case KeyCode::Backslash: case KeyCode::RightBracket:
      case KeyCode::BackQuote: case KeyCode::Delete:
        return code;
      default:
        return KeyCode::None;
    }
  }
  // SDL numbers the arrow keys far above ASCII, so they are mapped by name.
  switch (sym) {
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    default: return KeyCode::None;
  }
}

}  // namespace

// Empties SDL's event queue into the engine's input, screen and application state. Without a
// window it does nothing.
void RenderDevice::PumpEvents() {
  if (!window_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        Application::Quit();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // A touch screen's finger also comes as the mouse: its finger events carry it.
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        // Other buttons are ignored. Positions are passed on as SDL gives them, with y growing
        // downwards.
        if (e.button.button == SDL_BUTTON_LEFT)
          Input::MouseButton(0, e.type == SDL_MOUSEBUTTONDOWN, static_cast<float>(e.button.x),
                             static_cast<float>(e.button.y), EventMicros(e.button.timestamp));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::MouseMotion(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                           EventMicros(e.motion.timestamp));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // The mouse's own synthetic touches are the mouse's; finger
        // positions are fractions of the window.
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        const auto kind = e.type == SDL_FINGERDOWN   ? Input::FingerEvent::Down
                          : e.type == SDL_FINGERUP ? Input::FingerEvent::Up
                                                   : Input::FingerEvent::Move;
        // A finger at x = 0.25 on an output 800 pixels wide is reported at 200.
        Input::ScreenFinger(static_cast<int64_t>(e.tfinger.fingerId), kind, e.tfinger.x * static_cast<float>(width()),
                            e.tfinger.y * static_cast<float>(height()), EventMicros(e.tfinger.timestamp));
        break;
      }
      case SDL_MOUSEWHEEL: {
        // With a flipped wheel SDL reports opposite signs; turning them back gives wheel_ one
        // meaning on either setting. The amounts are summed because several wheel events can
        // arrive in one pump.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        wheel_ = wheel_ + Vector2{flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)};
        break;
      }
      case SDL_TEXTINPUT:
        if (textSink_.text) textSink_.text(e.text.text);
        break;
      case SDL_KEYDOWN:
        // Text editing comes before the repeat test below, so holding backspace goes on deleting
        // while the game's keys ignore repeats.
        if (e.key.keysym.sym == SDLK_BACKSPACE && textSink_.backspace) textSink_.backspace();
        if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && textSink_.submit)
          textSink_.submit();
        [[fallthrough]];
      case SDL_KEYUP: {
        if (e.key.repeat) break;
        // The back key, and the keys the game holds as fingers (its lanes).
        const KeyCode key = ToKeyCode(e.key.keysym.sym);
        // Escape passes even though it has no finger index; other keys need one, so ordinary
        // typing does not reach the game as key input.
        if (key != KeyCode::Escape && Input::KeyFingerIndex(key) < 0) break;
        if (e.type == SDL_KEYDOWN)
          Input::InjectKeyDown(key, EventMicros(e.key.timestamp));
        else
          Input::InjectKeyUp(key, EventMicros(e.key.timestamp));
        break;
      }
      case SDL_WINDOWEVENT:
        // SDL sends this for resizes by the user and by the program. The size comes from the
        // renderer's output, not the event, so it is in the pixels that Draw uses.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          Screen::SetSize(width(), height());
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          Application::NotifyFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
        }
        break;
      default:
        break;
    }
  }
}

// The callback runs from a local copy with the member already empty. Draw empties the member too,
// which would otherwise destroy the callback while it runs, and a read made inside the callback
// finds nothing pending and does not start it again.
void RenderDevice::DrawIfStale() const {
  if (!drawStale_) return;
  auto draw = drawStale_;
  drawStale_ = nullptr;
  draw();
}

// Fills `out` with the current frame, resizing it to fit. On a false result no pixels have been
// copied, though `out` may already have its new size.
bool RenderDevice::ReadPixels(Texture& out) const {
  DrawIfStale();
  const int w = width(), h = height();
  if (w <= 0 || h <= 0) return false;
  if (out.width() != w || out.height() != h) out.Resize(w, h);
  // Taken after Resize, so that it spans the new size.
  auto pixels = out.MutablePixels();
  // Rows come from the top; the texture keeps them from the bottom.
  std::vector<Color32> top(static_cast<size_t>(w) * h);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, top.data(), w * 4) != 0) return false;
  for (int row = 0; row < h; ++row)
    std::memcpy(&pixels[static_cast<size_t>(h - 1 - row) * w], &top[static_cast<size_t>(row) * w],
                static_cast<size_t>(w) * 4);
  out.Apply();
  return true;
}

// Starts from an empty texture, which the other overload resizes to the frame. Null means that the
// frame could not be read.
std::shared_ptr<Texture> RenderDevice::ReadPixels() const {
  auto t = std::make_shared<Texture>(0, 0);
  if (!ReadPixels(*t)) return nullptr;
  return t;
}

bool RenderDevice::SaveFrame(const std::string& path, std::string* error) {
  // Rows are packed from the top, as the backend keeps them. Headless, they
  // are packed straight from the frame's surface once the texture copies are
  // let go; a window's frame is read back into one copy first.
  DrawIfStale();
  std::vector<uint8_t> png;
  if (!isWindow() && surface_ != nullptr) {
    // This frees memory before the encoder needs its own. The cache is empty afterwards, so the
    // next Draw uploads again the textures it uses.
    ReleaseUploads();
    // The surface is read directly and not through SDL_RenderReadPixels, so queued drawing has to
    // reach it first.
    SDL_RenderFlush(renderer_);
    if (SDL_LockSurface(surface_) != 0) {
      SetError(error, std::string("cannot read the frame: ") + SDL_GetError());
      return false;
    }
    const auto* pixels = static_cast<const uint8_t*>(surface_->pixels);
    const size_t pitch = static_cast<size_t>(surface_->pitch);
    // Rows are found by pitch, as SDL may pad them beyond w * 4 bytes. The pointers lead into the
    // locked surface, so encoding has to finish before the unlock.
    png = Texture::EncodePNG(surface_->w, surface_->h, [&](int row) {
      return reinterpret_cast<const Color32*>(pixels + static_cast<size_t>(row) * pitch);
    });
    SDL_UnlockSurface(surface_);
  } else {
    const int w = width(), h = height();
    std::vector<Color32> top;
    if (w > 0 && h > 0) top.resize(static_cast<size_t>(w) * h);
    // An empty frame is reported as an error here too, before SDL is asked to read it.
    if (top.empty() || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, top.data(), w * 4) != 0) {
      SetError(error, std::string("cannot read the frame: ") + SDL_GetError());
      return false;
    }
    png = Texture::EncodePNG(w, h, [&](int row) { return &top[static_cast<size_t>(row) * w]; });
  }
  return Texture::WritePNG(path, png, error);
}

// Needs the renderer to be alive, as the destructor's order ensures. Clearing the map as well
// keeps Upload from handing out a destroyed texture.
void RenderDevice::ReleaseUploads() {
  for (auto& [id, u] : uploaded_)
    if (u.texture) SDL_DestroyTexture(u.texture);
  uploaded_.clear();
}

}  // namespace engine
