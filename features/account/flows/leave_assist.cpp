/*
 * Runs the dialog for leaving the service: a member passes a warning and enters the password
 * twice, a guest enters the nickname. Open stores the callback and OpenPopup fills the form; while
 * the user types, the checks set the hint and the OK button. OK leads to TryConfirm, which filters
 * the fields, hides the form and sends the request. OnLeaveAnswer then shows a notice whose
 * closing either finishes the form with OK or returns to the entry step. The caller is answered
 * when the form closes or Close is called, not when the request is answered.
 */
#include "features/account/flows/leave_assist.h"

#include <memory>
#include <utility>

#include "app/ui/loading_indicator.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "client/response_code.h"
#include "engine/scene/resources.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/account/login/login_control.h"
#include "features/account/player/input_control.h"
#include "features/account/player/user_control.h"
#include "foundation/utf16.h"

namespace gn {
namespace {

namespace ui = engine::ui;
using engine::Color;

// The regular flag stays fixed while a form is up and selects the check, the request and the
// failure notice. The default value is the idle state.
struct AssistState {
  bool open = false;
  bool regular = false;
  LeaveAssist::CompleteCallback callback;
  engine::Ref<InputPopup> popup;
};
AssistState& S() {
  static AssistState state;
  return state;
}

std::string Text(int32_t code) { return ViewControl::Text(code); }

// Taking the callback out and resetting first lets the callback open the dialog again as if
// nothing had run.
void Complete(bool isOk) {
  auto done = std::move(S().callback);
  S() = AssistState{};
  if (done) done(isOk);
}

// The close callback ignores the notice's result, so closed runs the same way whichever way the
// notice ends; it may be empty.
Popup* Notice(int32_t icon, int32_t title, int32_t message, int32_t ok, std::function<void()> closed) {
  auto p = std::make_shared<Popup::Params>();
  p->icon = Text(icon);
  p->title = Text(title);
  p->message = Text(message);
  p->btnOkText = Text(ok);
  return ViewControl::OpenPopup(ViewControl::kNotice1Btn, p, [closed = std::move(closed)](Popup*, Popup::Result&) {
    if (closed) closed();
  });
}

Popup* OpenSucceedPopup(std::function<void()> closed) {
  return Notice(112001001, 112002001, 112003001, 112004001, std::move(closed));
}
Popup* OpenAuthFailedPopup(std::function<void()> closed) {
  return Notice(112101001, 112102001, 112103001, 112104001, std::move(closed));
}
Popup* OpenGuestAuthFailedPopup(std::function<void()> closed) {
  return Notice(112301001, 112302001, 112303001, 112304001, std::move(closed));
}

void Paint(engine::Text* header, bool red) {
  if (header != nullptr) header->SetColor(red ? Color(1, 0.25f, 0.25f, 1) : Color::white());
}

// The form again on its entry step with every field empty and no result.
void ShowEntryAgain() {
  InputPopup* popup = S().popup.get();
  // The form can be gone by the time the notice closes; there is nothing to bring back then.
  if (popup == nullptr) return;
  // Drops the result of the click that started the request, so it can't count for the next close.
  popup->ClearResult();
  popup->Show();
  // A member returns to the password step, not to the warning. The guest form is a plain
  // InputPopup without steps, so the cast gives null there.
  if (auto* regular = dynamic_cast<LeaveRegularPopup*>(popup)) regular->ShowStep(2);
  for (int i = 0; i < popup->InputCount(); ++i) popup->SetInputString(i, "");
}

void OnLeaveAnswer(int32_t code) {
  // Comes before the open test because the answer may arrive after Close, and the indicator has to
  // go in that case too.
  LoadingIndicator::Complete();
  if (!S().open) return;
  // The form is still alive but hidden. It gets its OK when the success notice closes, and that
  // close is what answers the caller with true.
  if (code == ResponseCode::OK)
    return static_cast<void>(OpenSucceedPopup([] {
      if (InputPopup* popup = S().popup.get()) popup->OnOk();
    }));
  if (code == ResponseCode::AUTH_PROVIDER_FAIL) {
    if (S().regular) return static_cast<void>(OpenAuthFailedPopup(&ShowEntryAgain));
    return static_cast<void>(OpenGuestAuthFailedPopup(&ShowEntryAgain));
  }
  // A code the form does not list (the routing has shown its own popup, or
  // nothing was sent): the entry again rather than a hidden form.
  ShowEntryAgain();
}

// The end-of-editing filter of every field, run again before a request.
void FilterAll(InputPopup* popup) {
  // A field is written back just when filtering changed it, so text that already passes is not set
  // again.
  for (int i = 0; i < popup->InputCount(); ++i) {
    const std::string text = popup->GetInputString(i);
    const std::string filtered = InputControl::Filtering(text);
    if (filtered != text) popup->SetInputString(i, filtered);
  }
}

void RequestLeaveRegular(InputPopup* popup) {
  // The form is hidden, not closed: its text is still read below, and ShowEntryAgain can bring it
  // back after a failure. One field is enough for the request, as the check has found both
  // passwords equal.
  popup->Hide();
  LoadingIndicator::Active();
  UserControl::Leave(true, popup->GetInputString(0), &OnLeaveAnswer);
}

void RequestLeaveGuest(InputPopup* popup) {
  popup->Hide();
  // Exactly the nickname, letter case included; nothing is sent otherwise.
  if (popup->GetInputString(0) != UserControl::Nickname()) {
    OpenGuestAuthFailedPopup(&ShowEntryAgain);
    return;
  }
  LoadingIndicator::Active();
  UserControl::Leave(false, LoginControl::LoginAccessToken(), &OnLeaveAnswer);
}

void ApplyRegularCheck(InputPopup* popup) {
  auto* form = dynamic_cast<LeaveRegularPopup*>(popup);
  // A form of another class or one without a hint line is left as it is, OK button included.
  if (form == nullptr || form->Verify() == nullptr) return;
  const LeaveAssist::Check c = LeaveAssist::CheckRegular(popup->GetInputString(0), popup->GetInputString(1));
  // Both headers take the same colour, since a mismatch can't be pinned on one of the two fields.
  Paint(form->HeaderPassword(), c.red);
  Paint(form->HeaderRetypePassword(), c.red);
  // Hint 0 stands for no hint and clears the line; it is not looked up as a text code.
  popup->SetVerifyString(c.hint == 0 ? std::string() : Text(c.hint));
  popup->SetBtnOkEnable(c.valid);
}

void ApplyGuestCheck(InputPopup* popup) {
  if (popup->Verify() == nullptr) return;
  const LeaveAssist::Check c = LeaveAssist::CheckGuest(popup->GetInputString(0));
  popup->SetVerifyString(c.hint == 0 ? std::string() : Text(c.hint));
  popup->SetBtnOkEnable(c.valid);
}

// Uses the same checks that steer the OK button, so the button and the confirmation can't disagree
// about the same text.
bool IsValidEntry(InputPopup* popup) {
  return S().regular ? LeaveAssist::CheckRegular(popup->GetInputString(0), popup->GetInputString(1)).valid
                     : LeaveAssist::CheckGuest(popup->GetInputString(0)).valid;
}

// Not valid: the popup closes (OK is disabled then, so this does not happen
// in use). Valid: the filters run again, and what still passes is sent.
bool TryConfirm(InputPopup* popup) {
  if (!IsValidEntry(popup)) return true;
  FilterAll(popup);
  // Filtering may have altered the fields. If it shortened one password and not the other, they no
  // longer match: the form stays open and nothing is sent.
  if (!IsValidEntry(popup)) return false;
  if (S().regular)
    RequestLeaveRegular(popup);
  else
    RequestLeaveGuest(popup);
  // False keeps the form from closing while the request runs; OnLeaveAnswer decides what happens
  // to it.
  return false;
}

void OpenPopup(bool regular) {
  // Set before the form opens, because TryConfirm and OnLeaveAnswer read it from the state.
  S().regular = regular;
  // Held by the base type so that the settings after the branches apply to both forms, while each
  // branch can still fill its own class; LeaveRegularPopup::OnBuild casts back to it.
  std::shared_ptr<InputPopup::Params> params;
  InputPopup::InputCallback check;
  if (regular) {
    auto p = std::make_shared<LeaveRegularPopup::Params>();
    p->icon = Text(111901001);
    p->title = Text(111902001);
    p->btnOkText = Text(111904001);
    p->btnCancelText = Text(111904002);
    p->warringMsg = Text(111903001);
    p->inputMsg = Text(111903002);
    p->email = LoginControl::AccountCode();
    p->headerEmail = Text(111903003);
    p->headerPassword = Text(111903004);
    p->headerRetypePassword = Text(111903005);
    const int32_t max = LoginControl::PasswordMaxLength();
    // One entry per field, password first and retyped password second, both with the same length
    // limit.
    p->defaultInputValues = {{max, "", Text(111903006)}, {max, "", Text(111903006)}};
    check = [](InputPopup* popup, const std::string&) { ApplyRegularCheck(popup); };
    params = p;
  } else {
    auto p = std::make_shared<InputPopup::Params>();
    p->icon = Text(112201001);
    p->title = Text(112202001);
    p->message = Text(112203001);
    p->btnOkText = Text(112204001);
    p->btnCancelText = Text(112204002);
    p->defaultInputValues = {{LoginControl::NicknameMaxLength(), "", Text(112203002)}};
    check = [](InputPopup* popup, const std::string&) { ApplyGuestCheck(popup); };
    params = p;
  }
  params->isAutoDisableIfEmpty = true;
  params->backBtnIsOk = false;
  // The edit callback receives the popup and the text but not which field it came from, so a
  // separate filter is made for each index.
  const auto filter = [](int index) {
    return [index](InputPopup* popup, const std::string& text) {
      const std::string filtered = InputControl::Filtering(text);
      if (filtered != text) popup->SetInputString(index, filtered);
    };
  };
  // Has to match the number of fields that BuildRegular and BuildGuest create. The check is the
  // same for both password fields because it reads the two together.
  const int count = regular ? 2 : 1;
  for (int i = 0; i < count; ++i) {
    params->updateCallback.push_back(check);
    params->endEditCallback.push_back(filter(i));
  }
  params->tryConfirmCallback = &TryConfirm;
  Popup* popup = ViewControl::OpenPopup(regular ? LeaveAssist::kRegularPopup : LeaveAssist::kGuestPopup, params,
                                        [](Popup* closed, Popup::Result& result) {
                                          Complete(closed != nullptr && result.isOk);
                                        });
  S().popup = dynamic_cast<InputPopup*>(popup);
  // Without a usable form the caller is answered with false at once. The open test avoids a second
  // answer if the close callback has already run.
  if (S().popup.get() == nullptr && S().open) Complete(false);
}

engine::Text* Label(engine::GameObject& parent, const char* name, const ui::Place& place, const ui::TextStyle& style) {
  engine::Text* t = ui::MakeText(parent, name, place, style, "");
  t->SetRaycastTarget(false);
  return t;
}

engine::InputField* PasswordField(engine::GameObject& parent, const std::string& name, const ui::Place& place) {
  auto input = ui::MakeInputField(parent, name, place, ui::Look::Of(Color(0.9f, 0.92f, 0.96f, 1)),
                                  {.size = 22, .color = Color(0.1f, 0.1f, 0.15f, 1)}, "");
  input.field->SetContentType(engine::InputContentType::Password);
  return input.field;
}

// The warning group, then the entry group: a line, the address and the two
// password rows, with the hint line under them.
void BuildRegular(engine::GameObject& root) {
  auto* pop = root.AddComponent<LeaveRegularPopup>();
  BuildPopupFrame(root, *pop, true, 0);
  engine::GameObject* contents = pop->contentsBase.get();
  const ui::TextStyle body{.size = 22, .color = Color(0.92f, 0.94f, 1, 1)};
  const ui::TextStyle caption{.size = 20, .color = Color::white()};
  // Shares its area with the entry group below, so ShowStep keeps just one of the two active.
  auto* warring = ui::MakeChild(*contents, "WarringBase", ui::Place::Center({600, 170}, {0, 10}));
  pop->warringBase = warring;
  pop->warringText = Label(*warring, "Warring", ui::Place::Fill(), body);

  auto* base = ui::MakeChild(*contents, "InputBase", ui::Place::Center({600, 180}, {0, 16}));
  pop->inputBase = base;
  pop->inputText = Label(*base, "InputMessage", ui::Place::Center({580, 34}, {0, 70}), body);
  // The headers take their longest text (the retyped password's) on one
  // line beside their fields.
  pop->headerEmail = Label(*base, "HeaderEmail", ui::Place::Center({210, 38}, {-190, 32}), caption);
  pop->email = Label(*base, "Email", ui::Place::Center({380, 38}, {105, 32}), {.size = 22, .color = Color(1, 0.9f, 0.5f, 1)});
  pop->headerPassword = Label(*base, "HeaderPassword", ui::Place::Center({210, 40}, {-190, -10}), caption);
  // The order of these two pushes fixes the indexes: GetInputString(0) is the password and
  // GetInputString(1) the retyped one.
  pop->input.push_back(PasswordField(*base, "Input0", ui::Place::Center({380, 40}, {105, -10})));
  pop->headerRetypePassword = Label(*base, "HeaderRetypePassword", ui::Place::Center({210, 40}, {-190, -56}), caption);
  pop->input.push_back(PasswordField(*base, "Input1", ui::Place::Center({380, 40}, {105, -56})));
  // Placed outside the entry group because ShowStep switches it separately: an empty hint hides
  // this line while the fields stay.
  auto* verifyBase = ui::MakeChild(*contents, "VerifyBase", ui::Place::Center({560, 26}, {0, -76}));
  pop->verifyBase = verifyBase;
  pop->verify = Label(*verifyBase, "Verify", ui::Place::Fill(), {.size = 18, .color = Color(1, 0.55f, 0.5f, 1)});
}

// The message line, the nickname field and the hint line.
void BuildGuest(engine::GameObject& root) {
  // The plain InputPopup is enough here: there is no warning step, and the message line comes from
  // the frame.
  auto* pop = root.AddComponent<InputPopup>();
  BuildPopupFrame(root, *pop, true, 1);
  engine::GameObject* contents = pop->contentsBase.get();
  auto* base = ui::MakeChild(*contents, "InputBase", ui::Place::Center({520, 60}, {0, -20}));
  pop->inputBase = base;
  pop->input.push_back(ui::MakeInputField(*base, "Input0", ui::Place::Fill(), ui::Look::Of(Color(0.9f, 0.92f, 0.96f, 1)),
                                          {.size = 26, .color = Color(0.1f, 0.1f, 0.15f, 1)}, "")
                           .field);
  auto* verifyBase = ui::MakeChild(*contents, "VerifyBase", ui::Place::Center({560, 30}, {0, -66}));
  pop->verifyBase = verifyBase;
  pop->verify = Label(*verifyBase, "Verify", ui::Place::Fill(), {.size = 20, .color = Color(1, 0.55f, 0.5f, 1)});
}

}  // namespace

// The first failing test decides. One field still empty gives no hint and no red, as the user is
// not done; "abc" and "abd" give 111703003 in red; equal texts outside the length limits give
// 111703004 in red. With a minimum of 6, "abc" typed twice ends there.
LeaveAssist::Check LeaveAssist::CheckRegular(const std::string& password, const std::string& again) {
  if (password.empty() || again.empty()) return {0, false, false};
  if (password != again) return {111703003, true, false};
  const auto inside = [](const std::string& text) {
    // Counted with Utf16::Length and not with the string's size; both limits are themselves
    // allowed.
    const auto length = static_cast<int32_t>(Utf16::Length(text));
    return length >= LoginControl::PasswordMinLength() && length <= LoginControl::PasswordMaxLength();
  };
  if (inside(password) && inside(again)) return {0, false, true};
  return {111703004, true, false};
}

// Judges the form of the text alone; whether it is the user's nickname is decided in
// RequestLeaveGuest. Length comes before the space test: with limits of 2 and 10, "a" gives
// 113303001 and "a b", three long, gives 113303002. Red is not used here.
LeaveAssist::Check LeaveAssist::CheckGuest(const std::string& nickname) {
  if (nickname.empty()) return {0, false, false};
  const auto length = static_cast<int32_t>(Utf16::Length(nickname));
  if (length < LoginControl::NicknameMinLength() || length > LoginControl::NicknameMaxLength())
    return {113303001, false, false};
  // Only the space itself: other white space is left to the nickname compare.
  if (nickname.find(' ') != std::string::npos) return {113303002, false, false};
  return {0, false, true};
}

void LeaveAssist::Open(bool isRegualr, CompleteCallback callback) {
  // While a form is up, a second call replaces the callback and nothing else: the form stays, with
  // the kind it was opened for, and the earlier caller gets false.
  auto earlier = std::exchange(S().callback, std::move(callback));
  if (S().open) {
    if (earlier) earlier(false);
    return;
  }
  S().open = true;
  OpenPopup(isRegualr);
}

// The state is emptied before Abort, so a close callback run by Abort has no one left to answer. A
// request still under way then finds the dialog not open and merely ends the loading indicator.
void LeaveAssist::Close() {
  InputPopup* popup = S().popup.get();
  auto done = std::move(S().callback);
  S() = AssistState{};
  if (popup != nullptr) popup->Abort();
  if (done) done(false);
}

bool LeaveAssist::IsOpened() { return S().open; }

void LeaveRegularPopup::OnBuild() {
  InputPopup::OnBuild();
  if (auto* p = dynamic_cast<Params*>(GetParam())) {
    if (warringText) warringText->SetText(p->warringMsg);
    if (inputText) inputText->SetText(p->inputMsg);
    if (email) {
      // With rich text off, an address that contains markup characters is shown as it is written.
      email->SetSupportRichText(false);
      email->SetText(p->email);
    }
    if (headerEmail) headerEmail->SetText(p->headerEmail);
    if (headerPassword) headerPassword->SetText(p->headerPassword);
    if (headerRetypePassword) headerRetypePassword->SetText(p->headerRetypePassword);
  }
  // The headers start out white, without the red of an earlier check.
  Paint(HeaderPassword(), false);
  Paint(HeaderRetypePassword(), false);
  ShowStep(1);
}

// Step 1 is the warning, step 2 the entry. OK is on for the warning and off on entering step 2,
// until a check finds the fields valid. The hint line needs both step 2 and a text.
void LeaveRegularPopup::ShowStep(int32_t value) {
  step = value;
  SetBtnOkEnable(step == 1);
  if (warringBase) warringBase->SetActive(step == 1);
  if (inputBase) inputBase->SetActive(step == 2);
  if (verifyBase) verifyBase->SetActive(step == 2 && !VerifyString().empty());
}

// True lets the click close the popup, false keeps it open. On the warning, Cancel therefore
// closes, while OK moves on to the entry; from step 2 on, the base class handles clicks.
bool LeaveRegularPopup::OnClickOverride(engine::GameObject* tapped) {
  if (step != 1) return InputPopup::OnClickOverride(tapped);
  if (!IsOK()) return true;
  // The OK given to the warning must not remain as the form's result, or it could pass for a
  // confirmed leave.
  ClearResult();
  ShowStep(2);
  return false;
}

// Both names need the base path in front, the same prefix that the other popup templates are
// registered with.
void RegisterLeaveTemplates() {
  const std::string base(Popup::basePath);
  engine::Resources::RegisterTemplate(base + LeaveAssist::kRegularPopup, &BuildRegular);
  engine::Resources::RegisterTemplate(base + LeaveAssist::kGuestPopup, &BuildGuest);
}

}  // namespace gn
