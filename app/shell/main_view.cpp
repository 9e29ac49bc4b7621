/*
 * Both public calls go through one walk over the panels found under the view's own object,
 * differing only in the flag passed.
 */
#include "app/shell/main_view.h"

#include "app/sprite_ui/core/ui_camera.h"
#include "app/sprite_ui/core/ui_panel.h"
#include "engine/core/game_object.h"

namespace gn {
namespace {
void SetPanels(MainView& view, bool enabled) {
  for (UIPanel* panel : view.gameObject()->GetComponentsInChildren<UIPanel>(true)) panel->SetEnabled(enabled);
}
}  // namespace

void MainView::ShowPanels() { SetPanels(*this, true); }
void MainView::HidePanels() { SetPanels(*this, false); }

}  // namespace gn
