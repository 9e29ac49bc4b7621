#pragma once
// The view that rotates tip texts on a loading screen: after a delay it shows
// itself and, every display term, asks its callback for the next tip. Stop
// ends the rotation at its next check and hides the view. The icon and its
// background come from the screen's layout.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/ui/view.h"
#include "engine/core/object.h"
#include "engine/tasks/task.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace gn {

class TipView : public engine::ComponentOf<TipView, View> {
 public:
  // The next tip text; an empty text keeps the tip on show.
  using OnMessageCallback = std::function<std::string()>;

  // Seconds before the view shows, seconds each tip stays (0 or less: the
  // first tip stays). Nothing happens without a callback.
  void Setup(float delayTime, float displayTerm, OnMessageCallback callback);
  // Puts a non-empty text into the text box and answers it; none for an empty one.
  std::optional<std::string> SetText(std::string_view text);
  void Stop();
  bool IsSetup() const { return isSetup; }

  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override { v(iconBase, icon, messageBase, message); }

  engine::Ref<engine::GameObject> iconBase;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::GameObject> messageBase;
  engine::Ref<engine::Text> message;

 private:
  static engine::Task Rotate(engine::Ref<TipView> self, float delayTime, float displayTerm,
                             OnMessageCallback callback);
  bool isSetup = false;
};

}  // namespace gn
