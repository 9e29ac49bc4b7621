#pragma once
// The tutorial: the player's step (kept in the player state), whether it is
// completed, the start of the first play (the timing-calibration play) and
// the report of a step to the server.

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "client/model/protocol_enums.h"

namespace gn {

class TutorialControl {
 public:
  static constexpr const char* CLASSNAME = "TutorialControl";
  // The result code and the grant records; no records when the report failed.
  using Grants = std::optional<std::vector<std::any>>;
  using TntorialStepCompleteCallback = std::function<void(int32_t result, const Grants& grants)>;

  static void Open();
  static void Close();
  static bool IsOpened();
  // Through the player state: -1 (and writes ignored) while it is closed.
  static int32_t Step();
  static void SetStep(int32_t step);
  static bool IsCompleted() { return Step() > 0; }

  // With no step done: locks the back key for the tutorial, fades to black
  // over 1 s and answers true; when the fade is done the title is left, the
  // coming play is the tutorial's AutoSync play and the play's loading scene
  // opens. With a step done it answers false and does nothing. Without a
  // current scene it throws "PlayTutorialAutoSync:BAD_LOGIC".
  static bool PlayTutorialAutoSync();

  // Reports the step; on success the grants are registered in the card book
  // and the callback gets the registration's code with the grant records;
  // on failure the request's code and no records.
  static void TutorialStepComplete(int32_t step, TntorialStepCompleteCallback callback);
};

}  // namespace gn
