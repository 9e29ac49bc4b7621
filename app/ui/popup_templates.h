#pragma once
// The popup templates the system opens and the persistent UI that shows them:
// the popup root with its foremost canvas, the loading indicator and the wait
// service's touch lock, each on a screen canvas drawn over the scenes.

namespace engine {
class GameObject;
}

namespace gn {

// Registers the templates "Prefabs/Popup/System/Popup_Notice_1Btn" (OK) and
// "Prefabs/Popup/System/Popup_Notice_2Btn" (Cancel, OK): icon, title, two
// message lines, the buttons, X and the dimming backdrop.
void RegisterPopupTemplates();

// Builds the persistent UI under a new object named "UI" (kept across scene
// loads) and answers it: "PopupCanvas" (sorting order 100) holding the node
// "PopupRoot" with its "ForemostCanvas" (200), "Fade" (90), "Toast" (250),
// "Wait" (300) and "LoadingIndicator" (310).
engine::GameObject* CreatePersistentUI();

}  // namespace gn
