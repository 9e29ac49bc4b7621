#pragma once
// The sprite kit's fixed places in the engine's frame, so that the kit's order
// does not depend on the order components started in:
//   start of the frame (after input): every root scales its world and marks
//   its panels ready, and ready panels take their matrix afresh;
//   after all late updates, before the draw pass: every enabled panel runs its
//   update pass, then every draw call prepares its materials.
// Widgets run their own frame step in their LateUpdate, so all of them have
// run before any panel passes.

namespace gn {

class KitFrame {
 public:
  // Idempotent while the engine runs; the engine's shutdown removes the hooks.
  static void Install();
  // The two steps, for tests that drive them by hand.
  static void BeginFrame();
  static void PanelPass();
};

}  // namespace gn
