#pragma once
// The music selection's side of the rehearsal: the standard/rehearsal switch
// (refused during the list's sort cool time; the caution before the first
// switch to rehearsal of a day; the switch carried out under a black fade)
// and the rehearsal start popup, whose option handlers store each choice at
// once, also when the popup is then cancelled.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/locale_codes.h"
#include "engine/tasks/task.h"
#include "features/select_music/scene/rehearsal_popups.h"
#include "features/select_music/scene/rehearsal_toggle.h"

namespace gn {

class RehearsalSettings {
 public:
  static constexpr int32_t kCautionPopupCode = PopupCodes::REHEARSAL_CAUTION;
  static constexpr float kFadeSeconds = 0.3f;

  using Sound = std::function<void(const std::string&)>;
  struct Hooks {
    std::function<bool()> isCoolTime;          // the list's sort animation cool time
    std::function<void(bool isOn)> onChanged;  // the state the switch took: on is standard
  };

  // The switch from the stored mode (on for standard, empty texts), with the
  // start and change handlers.
  static void Setup(RehearsalToggle& toggle, Hooks hooks);
  // The switch's start handler for the requested state.
  static void OnChangeStart(RehearsalToggle& toggle, const Hooks& hooks, bool isOn,
                            RehearsalToggle::Continuation carryOut);
  // Under the black cover: 0.3 s, the switch carried out, 0.3 s, the cover
  // lifted over 0.3 s.
  static engine::Task RehearsalFade(RehearsalToggle::Continuation carryOut);

  // The rehearsal start popup; `done` learns whether it closed with OK.
  static std::shared_ptr<RehearsalConfigPopup::Params> ConfigParams(Sound playSound);
  static void OpenConfig(Sound playSound, std::function<void(bool ok)> done);
};

}  // namespace gn
