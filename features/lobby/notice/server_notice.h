#pragma once
// The server-notice ticker: one strip along the top edge of the screen, above
// every screen, that, each frame it is free, asks the notice store for the
// next text and runs it across with its animation. It starts a text only
// while switched on (a scene's start-up done), with no popup covering the
// screen, outside the title, loading and play scenes, without the loading
// indicator or the web view; a running text waits hidden while a popup or
// the web view opens over it.

#include <string>
#include <string_view>

#include "app/shell/scene_type.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animation;
class GameObject;
class Text;
}  // namespace engine

namespace gn {

class ServerNotice : public engine::ComponentOf<ServerNotice> {
 public:
  static constexpr const char* kObjectName = "ServerNotice";
  static constexpr int kSortingOrder = 1000;

  // The ticker (null when none was built or it was destroyed).
  static ServerNotice* Instance();
  // Sets the instance's switch, if there is one.
  static void SwitchNotice(bool isOn);
  // Builds the ticker under the parent (the persistent "Game" object): a
  // canvas of its own above the screens, the notice strip with its text and
  // the clip that carries the text across.
  static ServerNotice* Build(engine::GameObject& parent);

  // Whether popups cover the screen: with the store among the loaded popups,
  // more than one open popup; else any.
  static bool CheckPopup();
  // Whether the strip must not show now: popups cover the screen, or the
  // in-app web page shows.
  static bool IsCovered();
  // The scenes in which a notice may run.
  static bool IsTickerScene(SCENE_TYPE scene);

  // Shows or hides the strip when its state differs.
  void Active(bool isOn);
  // Runs one text: marks the ticker busy until its clip has played out.
  void ShowNotice(std::string_view text);
  void Close();

  bool IsSetNotice() const { return isSetNotice; }
  bool IsRunning() const { return isActive; }
  const std::string& Label() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(noticeObj, label, anim); }

  engine::Ref<engine::GameObject> noticeObj;
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Animation> anim;

 private:
  bool isSetNotice = false;
  bool isActive = false;
};

}  // namespace gn
