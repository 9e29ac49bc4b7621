#pragma once
// The entry object: the one component of the first scene that lives for the
// whole run (until a soft restart replaces it). It turns the engine's events
// (creation, first frame, every frame, pause, quit, destruction) and the text
// messages of the native side into calls of SystemControl.

#include <cstdint>
#include <string_view>

#include "app/shell/scene_type.h"
#include "app/sprite_ui/core/ui_camera.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace gn {

class Startup : public engine::ComponentOf<Startup> {
 public:
  // The live entry object; null before one is created and after it is gone.
  static Startup* Instance();

  engine::Ref<UICamera> MainUICamera;
  SCENE_TYPE StartSceneType = SCENE_TYPE::Entry;
  // The shared background and foreground canvases (features switch their
  // pixel-perfect flag) and the object of the UI event system, whose drag
  // threshold SetDragThreshold sets. Set where the first scene is built.
  engine::Ref<engine::Canvas> backgroundCanvas;
  engine::Ref<engine::Canvas> foregroundCanvas;
  engine::Ref<engine::GameObject> eventSystem;
  int32_t DragVal = 20;
  int32_t SelectMusicDragVal = 5;
  bool IsSkipTutorial = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;
  // "OnMessage": a URI whose query may carry onPause=true or onPause=false,
  // read by the URI query reader (percent-decoding, quotes; a repeated key
  // makes the message unreadable). An unreadable message is logged once and
  // ignored.
  bool OnMessage(std::string_view method, std::string_view value) override;
  void VisitRefs(engine::RefVisitor& v) override {
    v(MainUICamera);
    v(backgroundCanvas);
    v(foregroundCanvas);
    v(eventSystem);
  }

  // Gives the UI texts the font of the stored language. Runs after every
  // scene load (the hook is registered by RegisterGame, once).
  static void SwitchFontToMatchLangaugeSetting();
  // Font switches run in this process.
  static int32_t FontSwitchCount();

  // The event system's drag threshold: SelectMusicDragVal or DragVal.
  void SetDragThreshold(bool isSelectMusicScene);

  // Closes the scene control, the asset control, the network control and the
  // core.
  static void Close();

 private:
  void StartUp();
};

}  // namespace gn
