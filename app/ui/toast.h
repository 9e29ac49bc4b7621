#pragma once
// A short message strip: shows a text for a time, then fades out in 0.2 s and
// calls back. A tap on a touchable toast starts the fade at once. Timed in
// unscaled time. A plain component: its static Active(text, ...) would clash
// with the views' own Active().
//
//   Toast::Active("Saved", Toast::Touchable, Toast::ShowTime, [] { ... });

#include <functional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/event_system.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace gn {

// It handles pointer down to become the press target of a touch on its strip:
// the event system sends pointer up only to the press target.
class Toast : public engine::ComponentOf<Toast>, public engine::PointerDownHandler, public engine::PointerUpHandler {
 public:
  using CompleteCallback = std::function<void()>;
  static constexpr float FadeTime = 0.2f;
  // The values callers pass to Active.
  static bool Touchable;
  static float ShowTime;

  // Shows the text; an earlier pending callback is replaced uncalled.
  // Without a toast object nothing happens.
  static void Active(std::string_view text, bool isTouchable, float timeLength, CompleteCallback callback = {});
  // A toast object exists and is showing.
  static bool IsActive();
  static Toast* Instance();

  // Starts the 0.2 s fade now.
  void Fade();
  // Hides the toast and calls the completion callback once.
  void Complete();
  // The release of a touch on the strip.
  virtual void OnPointerUp();
  void OnPointerUp(engine::PointerEventData&) override { OnPointerUp(); }
  void OnPointerDown(engine::PointerEventData&) override {}
  float Progress() const { return progress; }
  bool IsFading() const { return isFade; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void VisitRefs(engine::RefVisitor& v) override { v(background, label); }

  engine::Ref<engine::Image> background;
  engine::Ref<engine::Text> label;

 private:
  void SetAlpha(float alpha);
  bool isActive = false;
  bool isFade = false;
  bool isTouchable = false;
  float timeStart = 0;
  float timeLength = 0;
  float progress = 0;
  CompleteCallback completeCallback;
};

}  // namespace gn
