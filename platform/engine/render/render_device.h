#pragma once
// The draw target and its one draw pass per frame. Two backends share the same
// drawing code (SDL2's renderer, every triangle list through SDL_RenderGeometry):
//   headless - SDL2's software renderer on a memory surface; needs no display.
//   window   - an SDL2 window with its renderer; needs a display.
// Any frame can be read back or written as a PNG file.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/texture.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;

namespace engine {

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int triangles = 0;
  int textureUploads = 0;  // textures sent to the backend this frame
};

class RenderDevice {
 public:
  // None (error set) when the backend cannot start.
  static std::unique_ptr<RenderDevice> CreateHeadless(int width, int height, std::string* error = nullptr);
  static std::unique_ptr<RenderDevice> CreateWindow(const std::string& title, int width, int height,
                                                    std::string* error = nullptr);
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  // The window system SDL draws windows with ("x11", ...); "none" before a window opened.
  static const char* VideoDriverName();

  bool isWindow() const { return window_ != nullptr; }
  // The window, for the app's event loop (size changes, input); none headless.
  SDL_Window* sdlWindow() const { return window_; }
  // The frame size in pixels (a window's drawable size follows its resizing).
  int width() const;
  int height() const;

  // The frame's draw pass: clears to black, then every enabled camera in
  // ascending depth (equal depths in list order) clears its viewport by its
  // clear flags and draws the items of its culling mask, sorted. The frame is
  // cleared once: when the first camera fills the whole frame with a solid
  // colour, that colour is the clear.
  void Draw(DrawList& list);
  // A frame that was not drawn (headless and not captured) is stale: the
  // next read of the pixels first calls `drawStale`, which draws it.
  void MarkStale(void (*drawStale)()) { drawStale_ = drawStale; }
  bool stale() const { return drawStale_ != nullptr; }
  // Frames drawn since the device was made.
  int64_t drawnFrames() const { return drawnFrames_; }
  // Shows the frame in the window; nothing for the headless backend.
  void Present();
  // The window's events to the engine: the mouse as touches, the escape key
  // as the back key, size changes to the screen, focus and closing to the
  // application. Nothing for the headless backend.
  void PumpEvents();
  // The mouse wheel's turns since the last call (x right, y away from the
  // user), then zero; the event system reads it each frame.
  Vector2 TakeWheelDelta() {
    Vector2 d = wheel_;
    wheel_ = {};
    return d;
  }
  // Where typed text, backspace and return keys of the window go (a text field).
  struct TextInputSink {
    std::function<void(std::string_view)> text;
    std::function<void()> backspace;
    std::function<void()> submit;
  };
  void SetTextInputSink(TextInputSink sink) { textSink_ = std::move(sink); }

  // The last frame's pixels (rows from the bottom), drawn first when stale.
  bool ReadPixels(Texture& out) const;
  std::shared_ptr<Texture> ReadPixels() const;
  // Writes the last frame as a PNG file. Headless, the backend's copies of
  // the textures that frame drew are let go once it is drawn (a run draws
  // only the frames it captures, and they can be far apart), and the file is
  // packed straight from the frame's own pixels.
  bool SaveFrame(const std::string& path, std::string* error = nullptr);
  // Lets go of the backend's copies of every texture (uploaded again when
  // next drawn).
  void ReleaseUploads();

  const RenderStats& stats() const { return stats_; }

 private:
  // Room in the scratch buffers for a busy frame from the start, so that a
  // frame busier than any before it does not grow them mid-play.
  RenderDevice();
  struct Uploaded {
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    int width = 0;
    int height = 0;
    std::weak_ptr<Texture> source;
  };
  struct SortKey {
    int sortingLayer;
    int sortingOrder;
    int queue;
    float distance;
    int index;
  };

  SDL_Texture* Upload(const std::shared_ptr<Texture>& texture);
  void DrawCamera(RenderCamera& camera, int cameraIndex, const DrawList& list, bool cleared);
  void DrawIfStale() const;
  void DrawItemWith(const Matrix4x4& viewProjection, const Rect& viewport,
                    const DrawItem& item, const Material& material, int subMesh);
  void DropDeadTextures();

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool videoStarted_ = false;
  std::unordered_map<uint64_t, Uploaded> uploaded_;
  // Scratch buffers kept across frames.
  std::vector<int> cameraOrder_;
  std::vector<SortKey> keys_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<float> depthW_;  // ndc z and clip w per vertex
  std::vector<Color32> flipped_;
  RenderStats stats_;
  int64_t drawnFrames_ = 0;
  mutable void (*drawStale_)() = nullptr;
  TextInputSink textSink_;
  Vector2 wheel_;
};

}  // namespace engine
