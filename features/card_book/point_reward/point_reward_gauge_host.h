#pragma once
// The store's point gauge in its panel: made once under the panel, drawn from
// the point-reward state (the display lists rebuilt first when a reward has
// started or ended), and answering the gauge's events: the title's help
// notice, each reward's detail text, and a fresh point fetch when a reward
// has ended.

namespace engine {
class GameObject;
}

namespace gn {

class PointRewardItemView;

// Shows the gauge in `panel` (making it on first use); none without a panel.
PointRewardItemView* HostPointRewardGauge(engine::GameObject* panel);

}  // namespace gn
