#pragma once
// The full-screen colour cover of scene transitions. A fade-in uncovers the
// screen and removes the cover; a fade-out covers it and leaves it covered
// (and IsActive) until Close(), so the next scene can load behind it. While
// the cover is up, key 7772 on the broadcast bus says so. Fades run in
// unscaled time.
//
//   Fade::Out(Color::black(), 0.5f, [] { LoadNextScene(); });
//   ... the next scene's opening step: Fade::Close();

#include <cstdint>
#include <functional>

#include "app/ui/view.h"
#include "engine/core/math.h"

namespace engine {
class Image;
}

namespace gn {

class Fade : public engine::ComponentOf<Fade, View> {
 public:
  enum class STATE : int32_t { None = 0, FadeIn = 1, FadeOut = 2 };
  using OnDoneCallback = std::function<void()>;
  static constexpr int32_t SCREEN_LOCK = 7772;

  // From the colour to clear, and from clear to the colour (its alpha unused);
  // depth is the fill's local z. Without a fade object nothing happens.
  static void In(engine::Color color, float timeLength, OnDoneCallback callback = {}, float depth = 0);
  static void Out(engine::Color color, float timeLength, OnDoneCallback callback = {}, float depth = 0);
  // Removes the cover; the callback is dropped uncalled.
  static void Close();
  // Ends the fade at once and calls the callback.
  static void Complete();
  // Freezes the cover as it is, no callback.
  static void Stop();
  static bool IsActive();
  // Notifies key 7772 with the value on every set.
  static void SetIsActive(bool active);
  static void SetActive(bool active) { SetIsActive(active); }
  static bool IsRunning();
  static STATE State();
  static float TimeStart();
  static float TimeLength();
  static const OnDoneCallback& Callback();
  static Fade* Instance();
  static void Purge();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;
  void VisitRefs(engine::RefVisitor& v) override { v(fill); }

  engine::Ref<engine::Image> fill;

 private:
  static void Start(engine::Color color, float alpha, STATE state, float timeLength, OnDoneCallback callback,
                    float depth);
  void Step();
  bool willHide = false;
  int32_t hideFrame = 0;
};

}  // namespace gn
