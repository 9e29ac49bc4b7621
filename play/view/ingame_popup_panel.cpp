/*
 * Builds the pause button, the pause menu with its leave confirmation, the resume countdown and
 * the game-over box, then makes them follow the play view's state every frame. Control runs in a
 * loop: a click calls a handler of the running view, and LateUpdate hands that view to Show, which
 * copies its flags onto the objects. The panel takes no game decisions and keeps only the
 * countdown's start and the last touch setting it passed on. Build has to run first, as it fills
 * the references that Show works on.
 */
#include "play/view/ingame_popup_panel.h"

#include <cmath>

#include "app/shell/scene_control.h"
#include "app/sprite_ui/controls/ui_button.h"
#include "app/sprite_ui/core/kit_collider.h"
#include "app/sprite_ui/core/ui_camera.h"
#include "platform/engine/time/time.h"
#include "play/render/kit_build.h"
#include "play/view/ingame_scene.h"
#include "play/view/ingame_view.h"

namespace gn {

namespace {

using engine::GameObject;
using engine::Vector2;
using kitbuild::Node;
using kitbuild::Sprite;

// Over every widget of the play screen, under the calibration's panels.
constexpr int32_t kDepth = 200;
const engine::Color kPressed(0.6f, 0.6f, 0.6f, 1);

// Accepts an empty reference and calls SetActive only on a change, so running it every frame does
// not switch an object again needlessly.
void ShowIf(const engine::Ref<GameObject>& go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

// A button whose click goes to the play view that runs.
GameObject* Button(const std::string& name, GameObject* parent, UIAtlas* atlas, const char* sprite, Vector2 pos,
                   void (IngameView::*onClick)()) {
  GameObject* go = Node(name, parent, pos);
  UISprite* picture = Sprite("Picture", go, atlas, sprite, {0, 0}, kDepth + 3);
  const engine::Vector3 size = picture->transform()->localScale();
  go->AddComponent<KitCollider>()->size = {size.x, size.y, 0};
  go->AddComponent<UIButton>()->tweenTarget = picture->gameObject();
  // The view is looked up at the click and not captured at build time, so the button follows
  // whichever view is current and does nothing when there is none.
  go->AddComponent<UIButtonMessage>()->onClick = [onClick](GameObject*) {
    if (IngameView::Instance) (IngameView::Instance->*onClick)();
  };
  return go;
}

// A popup's backing: a dimmed screen and a box.
GameObject* Backed(const std::string& name, GameObject* parent, UIAtlas* atlas, Vector2 box) {
  // Depths stack upward from here: dim at kDepth, box at +1, texts at +2 and button pictures at
  // +3. The popup is returned hidden.
  GameObject* go = Node(name, parent);
  Sprite("Dim", go, atlas, "white", {0, 0}, kDepth, {1000, 600})->SetColor(engine::Color(0, 0, 0, 0.55f));
  Sprite("Box", go, atlas, "popup_base", {0, 0}, kDepth + 1, box);
  go->SetActive(false);
  return go;
}

}  // namespace

IngamePopupPanel* IngamePopupPanel::Build(engine::Transform* parent, UIAtlas* atlas) {
  GameObject* root = GameObject::Create("PopupPanel", parent);
  auto* panel = root->AddComponent<IngamePopupPanel>();
  // Placed on the view's code rectangle each frame.
  panel->PauseButton = Sprite("BtnPause", root, atlas, "btn_pause", {0, 0}, kDepth - 1, {60, 60});

  // The menu's box holds its buttons (hidden while the leave confirmation
  // shows) and the leave confirmation.
  GameObject* menu = Backed("PopupPause", root, atlas, {420, 330});
  panel->PauseMenu = menu;
  GameObject* content = Node("PauseObj", menu);
  panel->PauseContent = content;
  panel->PauseMenuText = Sprite("Text", content, atlas, "Ingametext_en", {0, 110}, kDepth + 2);
  Button("BtnResume", content, atlas, "btn_resume", {0, 36}, &IngameView::OnClickResume);
  Button("BtnRetry", content, atlas, "btn_retry", {-95, -40}, &IngameView::OnClickRetry);
  Button("BtnSelectMusic", content, atlas, "btn_select_music", {95, -40}, &IngameView::OnClickSelectMusic);
  Button("BtnLobby", content, atlas, "btn_lobby", {0, -116}, &IngameView::OnClickLobbyCheck);

  // A child of the menu, so it can be seen only while the menu is open. LOBBYPOPUP turns PauseObj
  // off and EndObj on and leaves PopupPause alone, which swaps the buttons for this question
  // inside the same box.
  GameObject* confirm = Node("EndObj", menu);
  confirm->SetActive(false);
  panel->LeaveConfirm = confirm;
  Sprite("Text", confirm, atlas, "leave_confirm", {0, 40}, kDepth + 2);
  Button("BtnYes", confirm, atlas, "btn_lobby", {-90, -50}, &IngameView::OnClickLobby);
  Button("BtnNo", confirm, atlas, "btn_back", {90, -50}, &IngameView::OnBack);

  GameObject* countdown = Node("Countdown", root);
  countdown->SetActive(false);
  panel->Countdown = countdown;
  GameObject* digit = Node("Number", countdown);
  // One digit is enough, because the countdown runs from 3 and is never shown below 1.
  Sprite("0", digit, atlas, "num_3", {0, 0}, kDepth + 2, {72, 96});
  auto* number = digit->AddComponent<UINumber>();
  number->NumberSpriteNamePrefix = "num_";
  panel->CountdownNumber = number;

  GameObject* over = Backed("PopupGameOver", root, atlas, {600, 280});
  panel->GameOver = over;
  Sprite("Title", over, atlas, "gameover_title", {0, 70}, kDepth + 2);
  // Two layouts share the box, with and without the retry button; Show turns on exactly one of
  // them.
  GameObject* full = Node("Buttons0", over);
  Button("BtnRetry", full, atlas, "btn_retry", {-175, -60}, &IngameView::OnClickRetry);
  Button("BtnSelectMusic", full, atlas, "btn_select_music", {0, -60}, &IngameView::OnClickSelectMusic);
  Button("BtnLobby", full, atlas, "btn_lobby", {175, -60}, &IngameView::OnClickLobby);
  GameObject* noRetry = Node("Buttons1", over);
  Button("BtnSelectMusic", noRetry, atlas, "btn_select_music", {-90, -60}, &IngameView::OnClickSelectMusic);
  Button("BtnLobby", noRetry, atlas, "btn_lobby", {90, -60}, &IngameView::OnClickLobby);
  panel->GameOverButtons = {full, noRetry};
  return panel;
}

// Without a view every popup, the pause button and the countdown are hidden, and the touch setting
// is left as it is.
void IngamePopupPanel::Show(const IngameView* view, bool firstButtonSet) {
  const bool sync = view && view->IsSyncMode;
  if (PauseButton) {
    const bool shown = view && view->BtnPauseShown && !sync && !view->PopupPanelShown;
    ShowIf(engine::Ref<GameObject>(PauseButton->gameObject()), shown);
    if (shown) {
      // The rectangle is given by a corner while the sprite is placed by its middle, hence the
      // half sizes: x 380 with width 40 gives 400.
      const Rect2& r = view->BtnPauseCode;
      PauseButton->transform()->SetLocalPosition({r.x + r.width / 2, r.y + r.height / 2, 0});
      PauseButton->SetColor(view->BtnPausePressed ? kPressed : engine::Color(1, 1, 1, 1));
    }
  }
  ShowIf(PauseMenu, view && view->PopupPause.PopupPause);
  ShowIf(PauseContent, view && view->PopupPause.PauseObj);
  // An empty name keeps the sprite already shown, which is the one set in Build until the view
  // supplies another.
  if (view && PauseMenuText && !view->PopupPause.textObj.empty()) PauseMenuText->SetSpriteName(view->PopupPause.textObj);
  ShowIf(LeaveConfirm, view && view->PopupPause.EndObj);
  ShowIf(GameOver, view && view->PopupGameOverShown);
  ShowIf(GameOverButtons[0], firstButtonSet);
  ShowIf(GameOverButtons[1], !firstButtonSet);

  // The countdown shows the whole seconds left, from 3.
  const bool counting = view && view->PopupPauseContinueShown;
  // The start is taken only on the first counting frame; taking it every frame would hold the
  // number at 3. Unscaled time keeps the count running even if the game's time scale is zero.
  if (counting && !countdownShown_) countdownStart_ = engine::Time::unscaledTime();
  countdownShown_ = counting;
  ShowIf(Countdown, counting);
  if (counting && CountdownNumber) {
    // Rounded up, so with 3 seconds in total 2.6 left shows 3 and 0.5 left shows 1. The floor of 1
    // holds the last digit if the view ends the countdown late and keeps a negative value out of
    // the unsigned cast.
    const float left = kCountdownSeconds - (engine::Time::unscaledTime() - countdownStart_);
    CountdownNumber->SetValue(static_cast<uint32_t>(std::max(1.0f, std::ceil(left))));
  }

  // The calibration switches the kit's touches itself.
  if (view && !sync && view->TouchProcessing != touchProcessing_) {
    touchProcessing_ = view->TouchProcessing;
    UICamera::SetEnableProcessTouch(touchProcessing_);
  }
}

void IngamePopupPanel::LateUpdate() {
  // In a scene of another type, or with none, the cast gives null and the button set with retry is
  // chosen.
  const auto* scene = dynamic_cast<const IngameScene*>(SceneControl::SceneInstance());
  Show(IngameView::Instance, scene ? scene->GameOverButtonsFirstShown : true);
}

// Hands over each object reference the panel holds; a new reference field has to be added here
// too.
void IngamePopupPanel::VisitRefs(engine::RefVisitor& v) {
  v(PauseButton);
  v(PauseMenu);
  v(PauseContent);
  v(PauseMenuText);
  v(LeaveConfirm);
  v(Countdown);
  v(CountdownNumber);
  v(GameOver);
  for (auto& b : GameOverButtons) v(b);
}

}  // namespace gn
