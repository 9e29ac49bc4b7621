/*
 * Registers a builder function for each popup name under the popup base path. A builder adds the
 * popup component to the root it is given, has BuildPopupFrame make the common frame, and then
 * adds or moves what differs. The create-user and date-of-birth flows open popups by these same
 * names without the base path, so a name changed here must change there too.
 */
#include "features/account/scenes/account_templates.h"

#include <string>

#include "app/ui/input_popup.h"
#include "app/ui/popup_templates.h"
#include "engine/scene/resources.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/account/flows/change_email_assist.h"
#include "features/account/flows/change_password_assist.h"
#include "features/account/flows/info_login_assist.h"
#include "features/account/flows/info_logout_assist.h"
#include "features/account/flows/leave_assist.h"
#include "features/account/flows/sign_up_assist.h"
#include "features/account/scenes/date_of_birth_assist.h"
#include "features/account/scenes/login_assist.h"
#include "features/account/scenes/title_login_assist.h"

namespace gn {
namespace {

namespace ui = engine::ui;
using engine::Color;

// The notice frame with a text field under the message and a hint line.
template <class P = InputPopup>
void BuildInput(engine::GameObject& root, bool twoButtons) {
  // P has to derive from InputPopup or offer the same members. contentsBase is read only after
  // BuildPopupFrame has run on the component.
  auto* pop = root.AddComponent<P>();
  BuildPopupFrame(root, *pop, twoButtons, 1);
  engine::GameObject* contents = pop->contentsBase.get();
  auto* base = ui::MakeChild(*contents, "InputBase", ui::Place::Center({520, 64}, {0, -20}));
  pop->inputBase = base;
  // This becomes entry 0, the index the flows pass to SetInputString.
  pop->input.push_back(ui::MakeInputField(*base, "Input0", ui::Place::Fill(), ui::Look::Of(Color(0.9f, 0.92f, 0.96f, 1)),
                                          {.size = 28, .color = Color(0.1f, 0.1f, 0.15f, 1)}, "")
                           .field);
  auto* verifyBase = ui::MakeChild(*contents, "VerifyBase", ui::Place::Center({560, 32}, {0, -66}));
  pop->verifyBase = verifyBase;
  pop->verify = ui::MakeText(*verifyBase, "Verify", ui::Place::Fill(), {.size = 20, .color = Color(1, 0.55f, 0.5f, 1)}, "");
  // The hint's box reaches up to -50 (-66 + 16) and the field's down to -52 (-20 - 32), so a hint
  // that took raycasts could catch a tap meant for the field's edge.
  pop->verify->SetRaycastTarget(false);
}

}  // namespace

void RegisterAccountTemplates() {
  const std::string base(Popup::basePath);
  engine::Resources::RegisterTemplate(base + "System/Popup_Input_1Btn",
                                      [](engine::GameObject& root) { BuildInput(root, false); });
  engine::Resources::RegisterTemplate(base + "System/Popup_Input_2Btn",
                                      [](engine::GameObject& root) { BuildInput(root, true); });
  engine::Resources::RegisterTemplate(base + "System/Popup_Confirm_2Btn", [](engine::GameObject& root) {
    auto* pop = root.AddComponent<Popup>();
    BuildPopupFrame(root, *pop, true, 3);
    // Three short lines between the title and the buttons: the frame's third
    // line would sit on the buttons.
    const float ys[] = {50, 4, -40};
    // Both bounds are needed: the frame decides how many lines exist, while ys has three entries.
    // At 40 high the rows keep gaps of 6 and 4 units.
    for (size_t i = 0; i < pop->messageText.size() && i < 3; ++i)
      if (engine::Text* line = pop->messageText[i].get())
        ui::SetPlace(*line->gameObject(), ui::Place::Center({560, 40}, {0, ys[i]}));
  });
  // Differs from the two-button input popup only in its component, whose OnCheckEmpty sets a
  // stricter rule for the OK button.
  engine::Resources::RegisterTemplate(base + DateOfBirthAssist::kPopupName,
                                      [](engine::GameObject& root) { BuildInput<DateOfBirthPopup>(root, true); });
  RegisterTitleLoginTemplate();
  RegisterLoginTemplate();
  RegisterSignUpTemplate();
  RegisterInfoLogoutTemplate();
  RegisterChangePasswordTemplate();
  RegisterLeaveTemplates();
  RegisterChangeEmailTemplate();
  RegisterInfoLoginTemplate();
}

}  // namespace gn
