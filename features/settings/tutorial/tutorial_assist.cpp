#include "features/settings/tutorial/tutorial_assist.h"

namespace gn {

void TutorialAssist::Open(std::function<void(bool)> callback) {
  if (callback) callback(false);
}

}  // namespace gn
