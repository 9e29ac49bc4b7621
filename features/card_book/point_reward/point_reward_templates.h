#pragma once
// The templates of the point-reward card choice, built in code: the popup
// "Custom/Popup_PointReward" with its theme cell, its card widget and the
// chosen-card view.

namespace gn {

// Registers (or replaces) the popup's template.
void RegisterPointRewardTemplates();

}  // namespace gn
