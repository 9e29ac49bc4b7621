#pragma once
// The in-game notice banner: one object over every screen, on a canvas of
// its own (sorting order 1000), that each frame starts a banner when the
// scene allows it (not the first, entry, title or play scene), the tutorial
// is done, none is running, the loading indicator is off and a notice is
// queued. A banner gathers the notices of one second (without the touch
// lock), shows up to three lines with the clip of that many lines and plays
// it to the end; the rest wait for the next banner.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/shell/scene_type.h"
#include "app/ui/view.h"
#include "engine/tasks/task.h"

namespace engine {
class Animation;
class AnimationClip;
class Text;
}  // namespace engine

namespace gn {

class LocalNoticeItemView : public engine::ComponentOf<LocalNoticeItemView, View> {
 public:
  void SetText(const std::string& titleText, const std::string& subTitleText);
  void VisitRefs(engine::RefVisitor& v) override { v(title, subTitle); }
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> subTitle;
};

class LocalNotice : public engine::ComponentOf<LocalNotice, View> {
 public:
  static constexpr int32_t kSortingOrder = 1000;
  static constexpr const char* kObjectName = "LocalNotice";

  static LocalNotice* Instance();
  // The banner follows the notice setting.
  static void SwitchNotice();
  // Builds the banner under `parent` and makes it the instance.
  static LocalNotice* Build(engine::GameObject& parent);

  // One frame's check with the scene and tutorial state of the frame:
  // starts a banner when everything allows it.
  void Step(SCENE_TYPE scene, bool tutorialCompleted);
  static bool IsNoticeScene(SCENE_TYPE scene);
  void Active(bool isOn);
  void Close();
  void ShowNotice();
  bool IsAnimPlaying() const { return isAnimPlaying; }
  bool IsSetNotice() const { return isSetNotice; }
  // The clip last played (-1 before the first banner).
  int32_t PlayedClip() const { return playedClip_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(noticeObj, anim, items); }

  engine::Ref<engine::GameObject> noticeObj;
  engine::Ref<engine::Animation> anim;
  // Clip i shows i + 1 lines.
  std::vector<std::shared_ptr<engine::AnimationClip>> animClips;
  std::vector<engine::Ref<LocalNoticeItemView>> items;

 private:
  engine::Task Play(std::shared_ptr<bool> alive);

  bool isAnimPlaying = false;
  bool isSetNotice = true;
  int32_t playedClip_ = -1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  engine::TaskHandle routine;
};

}  // namespace gn
