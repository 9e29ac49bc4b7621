/*
 * Asks for confirmation of a logout and hands the answer back to the opener. Open takes the
 * account kind from StoredType, puts it into the parameters and opens the popup, whose OnBuild
 * lets Refresh show the row of that kind. The callback waits in a static AssistState until the
 * popup closes or Close aborts it; either way the state is reset before the callback runs, so the
 * callback may open the confirmation again.
 */
#include "features/account/flows/info_logout_assist.h"

#include <memory>
#include <utility>

#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "data/locale_popup_control.h"
#include "engine/scene/resources.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/account/login/login_control.h"

namespace gn {
namespace {

namespace ui = engine::ui;
using engine::Color;
using Type = InfoLogoutPopup::ACCOUNT_LOGOUT_TYPE;

// The default value is the idle state. The kind is not kept here: the close callback captures it,
// and Close reads it afresh.
struct AssistState {
  bool open = false;
  InfoLogoutAssist::CompleteCallback callback;
  engine::Ref<Popup> popup;
};
AssistState& S() {
  static AssistState state;
  return state;
}

// The notice frame with one picture row per account kind above the buttons.
void BuildLogout(engine::GameObject& root) {
  auto* pop = root.AddComponent<InfoLogoutPopup>();
  BuildPopupFrame(root, *pop, true, 1);
  auto* rows = ui::MakeChild(*pop->contentsBase.get(), "Rows", ui::Place::Center({560, 48}, {0, -40}));
  // Each entry points at the popup field that is to receive its row, so one loop both builds the
  // rows and stores them.
  const struct {
    const char* name;
    engine::Ref<engine::GameObject>* ref;
    Color color;
    const char* mark;
  } kinds[] = {{"Regular", &pop->regular, Color(0.2f, 0.45f, 0.85f, 1), "@"},
               {"RegularGoogle", &pop->regularGoogle, Color(0.9f, 0.3f, 0.25f, 1), "G"},
               {"RegularFacebook", &pop->regularFacebook, Color(0.25f, 0.4f, 0.8f, 1), "f"},
               {"RegularApple", &pop->regularApple, Color(0.2f, 0.2f, 0.22f, 1), "A"}};
  for (const auto& kind : kinds) {
    // The rows all fill the same area and would overlap, so Refresh has to leave just one active.
    engine::GameObject* row = ui::MakeChild(*rows, kind.name, ui::Place::Fill());
    ui::MakeImage(*row, "Mark", ui::Place::Center({44, 44}, {-140, 0}), ui::Look::Of(kind.color));
    ui::MakeText(*row, "MarkText", ui::Place::Center({44, 44}, {-140, 0}), {.size = 26, .color = Color::white()},
                 kind.mark)
        ->SetRaycastTarget(false);
    *kind.ref = row;
  }
  // A child of the Regular row, so the text disappears with it when another kind is shown.
  pop->regularText = ui::MakeText(*pop->regular.get(), "RegularText", ui::Place::Center({260, 44}, {40, 0}),
                                  {.size = 24, .color = Color(0.9f, 0.92f, 1, 1)}, "");
  pop->regularText->SetRaycastTarget(false);
}

}  // namespace

void InfoLogoutPopup::OnBuild() {
  Popup::OnBuild();
  // The cast gives null for parameters of another class, and Refresh then leaves the rows as they
  // were built.
  Refresh(dynamic_cast<const Params*>(GetParam()));
}

void InfoLogoutPopup::Refresh(const Params* p) {
  if (p == nullptr) return;
  if (regularText) regularText->SetText(p->regularText);
  // The order must match ACCOUNT_LOGOUT_TYPE: for RegularFacebook, value 2, index 2 is switched on
  // and 0, 1 and 3 off.
  const engine::Ref<engine::GameObject>* rows[] = {&regular, &regularGoogle, &regularFacebook, &regularApple};
  for (int i = 0; i < 4; ++i)
    if (engine::GameObject* row = rows[i]->get()) row->SetActive(static_cast<int>(p->type) == i);
}

Type InfoLogoutAssist::StoredType() {
  if (LoginControl::IsMembership()) return Type::Regular;
  if (LoginControl::IsGoogle()) return Type::RegularGoogle;
  if (LoginControl::IsFacebook()) return Type::RegularFacebook;
  if (LoginControl::IsAppleAccount()) return Type::RegularApple;
  return Type::Regular;
}

void InfoLogoutAssist::Open(CompleteCallback callback) {
  // The new callback takes the slot before the open test. If a popup is already up, no second one
  // opens: the earlier caller is answered, and the popup on screen will answer the new one.
  auto earlier = std::exchange(S().callback, std::move(callback));
  if (S().open) {
    if (earlier) earlier(false, StoredType());
    return;
  }
  S().open = true;
  auto p = std::make_shared<InfoLogoutPopup::Params>();
  if (const auto* record = LocalePopupControl::Find(kPopupRecord)) {
    p->icon = record->Icon();
    p->title = record->Title();
    p->message = record->GetMessage(0);
    p->btnCancelText = record->GetButton(0);
    p->btnOkText = record->GetButton(1);
  }
  p->type = StoredType();
  // A guest is Regular as well, so the type alone can't decide this; a guest's row keeps an empty
  // text.
  if (LoginControl::IsMembership()) p->regularText = ViewControl::Text(114004014);
  // Copied into the close callback, so the answer names the kind that was shown even if the stored
  // account changes while the popup is up.
  const Type type = p->type;
  S().popup = ViewControl::OpenPopup(kPopupName, p, [type](Popup* closed, Popup::Result& result) {
    // The callback is taken out before the reset, which would destroy it, and called after it.
    auto done = std::move(S().callback);
    S() = AssistState{};
    if (done) done(closed != nullptr && result.isOk, type);
  });
}

// Emptying the state before Abort keeps a close callback run by Abort from answering too. The kind
// given here is that of the account stored at this moment.
void InfoLogoutAssist::Close() {
  Popup* popup = S().popup.get();
  auto done = std::move(S().callback);
  S() = AssistState{};
  if (popup != nullptr) popup->Abort();
  if (done) done(false, StoredType());
}

void RegisterInfoLogoutTemplate() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + InfoLogoutAssist::kPopupName, &BuildLogout);
}

}  // namespace gn
