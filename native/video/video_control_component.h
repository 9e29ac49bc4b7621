#pragma once
// The background movie's component on "Game/BackgroundSystemCanvas/Layout/
// VideoPlayer": it owns the VideoControl with its two players and display,
// runs the control's hooks on the engine's, shows the display's texture on
// the object's raw image, and keeps the video surface sized to the screen.
// The first scene makes it (Create) and draws its canvas through the
// backgrounds' camera, behind every scene.

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "native/video/video_control.h"

namespace gn {

class VideoControlComponent : public engine::ComponentOf<VideoControlComponent> {
 public:
  static constexpr const char* kPath = "BackgroundSystemCanvas/Layout/VideoPlayer";
  // The canvas sorts below every screen of the game.
  static constexpr int kSortingOrder = -1000;

  // Makes the canvas, its layout and the video object under the root.
  static VideoControlComponent* Create(engine::GameObject& game);
  // The graphics-quality setting (low: the movies stay stopped), installed
  // by the game's start-up; unset, movies play.
  static inline std::function<bool()> IsLowQuality;

  VideoControlComponent() = default;
  // A copy makes its own control and players when it wakes.
  VideoControlComponent(const VideoControlComponent& other) : ComponentOf(other) {}

  VideoControl* control() const { return control_.get(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(image_); }

 private:
  // Sizes the surface to the screen: the design size widened to the screen's
  // shape with the horizontal side free (as the scene's canvases are).
  void FitToScreen();

  std::unique_ptr<VideoControl> control_;
  engine::Ref<engine::RawImage> image_;
  int32_t lastW_ = -1;
  int32_t lastH_ = -1;
};

}  // namespace gn
