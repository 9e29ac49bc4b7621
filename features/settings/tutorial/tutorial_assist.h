#pragma once
// The tutorial's steps in the lobby: the report of the first play, the
// group and profile choice with its card reward, and the closing question
// about the account. The callback runs exactly once; isReset true sends the
// lobby back to the title (for the media download, or to start afresh as a
// guest). A second Open while one runs completes the earlier caller with
// isReset false first.

#include <cstdint>
#include <functional>

namespace gn {

class TutorialAssist {
 public:
  using CompleteCallback = std::function<void(bool isReset)>;
  static constexpr const char* kRewardTag = "tutorialNormalCardPack30";

  static void Open(CompleteCallback callback);
  static void Close();
  static bool IsRunning();

  // The group and profile chooser of the profile step, opened without a
  // cancel choice; it calls back once whatever the player does. The game's
  // chooser installs itself here; until then the step goes straight on.
  static std::function<void(bool isCancellable, std::function<void()> done)> OpenChangeGroup;
};

}  // namespace gn
