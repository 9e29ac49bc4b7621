#pragma once
// The inventory screen built in code: the scene root "InventoryScene" with
// its canvas, the inventory view, its panels, the deck page and card cell
// templates, and its camera.

namespace gn {

void BuildInventorySceneRoot();
// Registers the engine scene "InventoryScene" (after the card widgets).
void RegisterInventoryScene();

}  // namespace gn
