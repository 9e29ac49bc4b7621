#pragma once
// One check mark of a group of mutually exclusive marks: the group's buttons
// report the clicked object, and the switch whose object it is shows its own
// mark and hides the others'.

#include <vector>

#include "app/ui/view.h"
#include "engine/core/game_object.h"

namespace gn::Ext::Quarn3D::UI {

class ToggleSwitch : public engine::ComponentOf<ToggleSwitch, View> {
 public:
  void OnClickToggle(engine::GameObject* go);

  void VisitRefs(engine::RefVisitor& v) override {
    View::VisitRefs(v);
    v(checkMarkSelf);
    v(checkMark);
  }

  engine::Ref<engine::GameObject> checkMarkSelf;
  std::vector<engine::Ref<engine::GameObject>> checkMark;
};

}  // namespace gn::Ext::Quarn3D::UI
