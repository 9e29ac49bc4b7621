#pragma once
// Start-up of the profile flows: the templates of the picture lists, the
// purchase popups and the membership popup, and the tutorial's hook that
// opens the group choice without a way back.

namespace gn {

void RegisterProfileFlows();

}  // namespace gn
