#pragma once
// The card book's screens, built in code: the scene "CardBookScene" with its
// view, and the popups "Custom/Popup_CardBook_All" and
// "Custom/Popup_CardBook_Detail".

namespace engine {
class GameObject;
namespace ui {
struct Place;
}
}  // namespace engine

namespace gn {

class CardBookStatusView;

// Registers (or replaces) the scene's builder and the popup templates.
void RegisterCardBookTemplates();
// The scene's root "CardBookScene" with its view, as the scene load makes it.
void BuildCardBookSceneRoot();
// A grade badge child of `parent` (the information popup shows one too).
CardBookStatusView* BuildCardBookStatus(engine::GameObject& parent, const engine::ui::Place& place);

}  // namespace gn
