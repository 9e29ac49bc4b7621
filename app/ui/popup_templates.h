#pragma once
// The popup templates the system opens and the persistent UI that shows them:
// the popup root with its foremost canvas, the loading indicator and the wait
// service's touch lock, each on a screen canvas drawn over the scenes.

#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {
class GameObject;
namespace ui {
struct Look;
struct Place;
}  // namespace ui
}  // namespace engine

namespace gn {

class Popup;

// Registers the popup templates under "Prefabs/Popup/": the notices
// "System/Popup_Notice_1Btn" (OK) and "System/Popup_Notice_2Btn" (Cancel, OK)
// with icon, title, two message lines, the buttons, X and the dimming
// backdrop; the errors and the debug popup on the same frame; the feature
// popups "Custom/Popup_Inventory_Full", "Custom/Popup_Refund",
// "Custom/Popup_Store_Buy", "Custom/Popup_Info_Membership" and
// "Custom/Popup_CardBook_GradeUp"; and, in builds whose server is
// selectable, "System/Popup_Server".
void RegisterPopupTemplates();

// The notice frame on a template's root for its popup: a 640 x 360 panel in
// the middle of the screen with `lines` message lines and one or two buttons.
void BuildPopupFrame(engine::GameObject& root, Popup& popup, bool twoButtons, int lines = 2);

// A button laid out as the kit's button handle finds it: the button (with a
// clear image that takes the touches) on the object, and below it "Base/Box"
// (the face, in `look`), "Base/Disabled" (the grey cover, off) and
// "Base/Text" (the label, `labelSize` units high).
engine::GameObject* MakePopupButton(engine::GameObject& parent, std::string name, const engine::ui::Place& place,
                                    const engine::ui::Look& look, int labelSize = 28, std::string_view text = "");

// The same button with its price at its right end, as the kit's button
// handle finds it: "Base/Price" (the price's plate, `priceWidth` wide and
// the button's height) and "Base/Price/Text" (the price, `labelSize` units
// high); the button's own label takes the room left of it.
engine::GameObject* MakePriceButton(engine::GameObject& parent, std::string name, const engine::ui::Place& place,
                                    const engine::ui::Look& look, float priceWidth, int labelSize = 20,
                                    std::string_view text = "");

// Builds the persistent UI under a new object named "UI" (kept across scene
// loads) and answers it: "PopupCanvas" (sorting order 100) holding the node
// "PopupRoot" with its "ForemostCanvas" (200), "Fade" (90), "Toast" (250),
// "Wait" (300) and "LoadingIndicator" (310).
engine::GameObject* CreatePersistentUI();

}  // namespace gn
