#pragma once
// The app-wide busy spinner: a rotating ring with a shadow and a row of
// emblems lit one after the other. Two request channels, each an on/off switch
// (not a counter); the spinner shows while either is on and hides on the
// second late update after the last end, so an end followed at once by a new
// request does not flicker. Announced on key 7773.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/ui/kit/canvas/ui_cache.h"
#include "app/ui/view.h"
#include "data/cdn/www_file.h"
#include "engine/tasks/task.h"

namespace engine {
class Animation;
class CanvasGroup;
class Image;
}  // namespace engine

namespace gn {

class CancellableSignal;

// A plain component rather than a view: its static Active() would clash with
// the views' own Active().
class LoadingIndicator : public engine::ComponentOf<LoadingIndicator> {
 public:
  enum class RENDER : int32_t { Wait = 0, FadeIn = 1, Render = 2 };
  // One emblem slot: its handle, which plays its animation and shows or
  // hides it, and the alpha group of its picture.
  struct EmblemUnit {
    Ext::Quarn3D::UI::UICache e;
    engine::Ref<engine::CanvasGroup> c;
  };
  static constexpr int32_t SCREEN_LOCK = 7773;
  static constexpr float AlphaMax_Circle = 1.0f;
  static constexpr float AlphaMax_Shadow = 0.392f;

  // Channel one at once at full opacity; channel one smoothly; channel two
  // smoothly. The channel flags are kept also before an indicator exists (the
  // back key honours them), but only an indicator shows and announces.
  static void Active();
  static void ActiveWithSmooth();
  static void ActiveTwo();
  static void Complete();
  static void CompleteTwo();
  static bool IsOne();
  static bool IsTwo();
  // Whether the spinner shows (without an indicator: whether a channel is on).
  static bool IsActive();
  static void Purge();
  // The low graphics quality setting: while it is on the emblems stay dark.
  // Installed at start-up by the game's wiring; unset reads as not low.
  static std::function<bool()> IsLowQuality;
  // A frame task that builds the emblem row: one slot "lic_<i>" per picture
  // (made from cacheBase when missing), each picture loaded from the CDN into
  // the slot's child "Image"; when every load is done the slots are collected.
  // The signal is accepted and not consulted.
  static engine::Task OnLoadEmblems(std::shared_ptr<CancellableSignal> signal,
                                    std::vector<const WWWFile::DownloadPath*> orderList);
  // Takes the slots "lic_0", "lic_1" ... up to the first missing number.
  void CollectEmblems();
  static LoadingIndicator* Instance();

  RENDER RenderState() const { return renderState; }
  bool WillHide() const { return willHide; }
  float CircleAlpha() const;

  void Show();
  void Hide();
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<engine::Image> loading;
  float rotateSpeed = 10;
  std::vector<EmblemUnit> emblems;
  int32_t emblemIndex = 0;
  engine::Ref<engine::CanvasGroup> circleCanvasGroup;
  engine::Ref<engine::CanvasGroup> shadowCanvasGroup;
  float waitTime = 0.5f;
  float fadeInTime = 0.5f;
  float fadeStartAplha = 0;
  engine::Ref<engine::GameObject> cacheBase;

 private:
  void Start(bool smooth);
  void SetAlpha(float a);
  void SetTransparent();
  void PlayEmblem(bool play);
  static void Request(bool& channel, bool smooth);
  static void End(bool& channel);

  float rotate = 0;
  float startTime = 0;
  RENDER renderState = RENDER::Render;
  float startFadeInCircleAlpha = 0;
  float startFadeInShadowAlpha = 0;
  bool willHide = false;
  int32_t hideFrame = 0;
};

}  // namespace gn
