#pragma once
// The tip line of the loading screens: shows one tip text after a delay and,
// with a display term, replaces it with the next tip every term. The texts
// come from the caller's callback; an empty text keeps the one on show.

#include <functional>
#include <string>
#include <string_view>

#include "app/ui/view.h"

namespace engine {
class Text;
}

namespace gn {

class TipView : public engine::ComponentOf<TipView, View> {
 public:
  using OnMessageCallback = std::function<std::string()>;

  // Shows the callback's first text, hides the view, and starts the task that
  // shows it after `delayTime` seconds and rotates the texts every
  // `displayTerm` seconds (never, for a term of 0 or less). No callback: nothing.
  void Setup(float delayTime, float displayTerm, OnMessageCallback callback);
  // Puts a text that is not empty into the text box and answers it; an empty
  // text changes nothing and answers none.
  const std::string* SetText(std::string_view text);
  // Ends the rotation at its next check and hides the view.
  void Stop();

  bool IsSetup() const { return isSetup; }
  std::string Text() const;

  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override { v(iconBase, icon, messageBase, message); }

  engine::Ref<engine::GameObject> iconBase;
  engine::Ref<engine::GameObject> icon;
  engine::Ref<engine::GameObject> messageBase;
  engine::Ref<engine::Text> message;

 private:
  bool isSetup = false;
  std::string shown_;
};

}  // namespace gn
