#pragma once
// The full-screen help of a topic, shown once per device the first time the
// player reaches its feature: the topic's pictures are loaded one after the
// other under the loading indicator, then shown one by one in
// "Custom/Popup_Full_Help"; when it closes in any way the topic is marked as
// seen ("help_full_<topic>" = "True", device-wide). A topic already seen, or
// help switched off, completes at once. The callback runs exactly once; a
// second Open while a help runs completes the earlier caller first.

#include <functional>
#include <memory>
#include <vector>

#include "app/ui/popup.h"
#include "features/settings/help/help_control.h"

namespace gn {

class HelpAssist {
 public:
  using CompleteCallback = std::function<void()>;
  static constexpr const char* kPopup = "Custom/Popup_Full_Help";

  static void Open(HelpControl::STATE state, CompleteCallback callback);
  // Drops the running help, its pictures and its callback (the caller is
  // going away with its scene).
  static void Close();
  static bool IsRunning();

  // The seen mark of a topic: "True" or "False", absent "False".
  static bool GetCompleted(HelpControl::STATE state);
  static void SetCompleted(HelpControl::STATE state, bool value);
};

// The pictures of a full help, one at a time: each button touch shows the
// next one and the touch on the last closes; the back key closes as X.
class FullHelpPopup : public engine::ComponentOf<FullHelpPopup, Popup> {
 public:
  struct Params : Popup::Params {
    std::vector<std::shared_ptr<engine::Texture>> textures;
  };
  engine::Vector2 imageScale{1, 1};
  int32_t stepIndex = 0;

  void OnBuild() override;
  bool OnClickOverride(engine::GameObject* tapped) override;

 private:
  void ShowStep();
};

void RegisterHelpTemplates();

}  // namespace gn
