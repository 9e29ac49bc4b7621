/*
 * Hooks the kit's two steps into the engine's frame: an Early hook that steps the active roots and
 * then starts the panels, and a Render hook that updates the panels and then prepares their draw
 * calls.
 */
#include "app/sprite_ui/core/kit_frame.h"

#include "app/sprite_ui/core/ui_panel.h"
#include "app/sprite_ui/core/ui_root.h"
#include "engine/engine.h"

namespace gn {

namespace {
struct FrameState {
  bool installed = false;
};
FrameState& State() {
  static FrameState state;
  return state;
}
}  // namespace

void KitFrame::Install() {
  auto& st = State();
  if (st.installed || !engine::Engine::IsRunning()) return;
  st.installed = true;
  engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { BeginFrame(); }, 50);
  engine::Engine::AddFrameHook(engine::FramePhase::Render, [] { PanelPass(); }, -100);
  // Clears the flag along with the hooks; if it stayed set, Install would return early in the next
  // engine run.
  engine::Engine::AddShutdownHook([] { State().installed = false; });
}

void KitFrame::BeginFrame() {
  const auto& roots = UIRoot::list();
  for (int32_t i = 0; i < roots.size(); ++i)
    if (UIRoot* r = roots[i].get(); r && r->isActiveAndEnabled()) r->FrameStep();
  const auto& panels = UIRoot::Panels();
  for (int32_t i = 0; i < panels.size(); ++i)
    if (UIPanel* p = panels[i].get()) p->FrameStart();
}

void KitFrame::PanelPass() {
  const auto& panels = UIRoot::Panels();
  for (int32_t i = 0; i < panels.size(); ++i)
    if (UIPanel* p = panels[i].get()) p->UpdatePass();
  // A second loop, so that no draw call prepares its materials until all panels are updated.
  for (int32_t i = 0; i < panels.size(); ++i)
    if (UIPanel* p = panels[i].get())
      for (int32_t d = 0; d < p->drawCalls().size(); ++d)
        if (UIDrawCall* dc = p->drawCalls()[d].get()) dc->OnWillRenderObject();
}

}  // namespace gn
