/*
 * Runs the change-password form from opening to answer. Open fills the popup's texts and
 * callbacks; typing goes through ApplyCheck, which paints what CheckEntry decides, and OK goes to
 * RequestChangePassword, which hides the form, sends the request and ends in a notice or in the
 * form shown again. One static AssistState holds the caller's callback and the popup, so one flow
 * runs at a time. It is emptied before the caller is answered, whether the popup closes itself or
 * Close aborts it. Field 0 is the current password, 1 the new one and 2 its repetition.
 */
#include "features/account/flows/change_password_assist.h"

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
#include "foundation/utf16.h"

namespace gn {
namespace {

namespace ui = engine::ui;
using engine::Color;

struct AssistState {
  bool open = false;
  ChangePasswordAssist::CompleteCallback callback;
  engine::Ref<ChangePasswordPopup> popup;
};
AssistState& S() {
  static AssistState state;
  return state;
}

std::string Text(int32_t code) { return ViewControl::Text(code); }

// Opens a one-button notice and runs closed once it is dismissed. closed may be empty, and calling
// an empty std::function throws, hence the test inside the lambda.
void Notice(int32_t icon, int32_t message, int32_t ok, std::function<void()> closed) {
  auto p = std::make_shared<Popup::Params>();
  p->icon = Text(icon);
  p->title = Text(111302001);
  p->message = Text(message);
  p->btnOkText = Text(ok);
  ViewControl::OpenPopup(ViewControl::kNotice1Btn, p, [closed = std::move(closed)](Popup*, Popup::Result&) {
    if (closed) closed();
  });
}

void Paint(engine::Text* header, bool red) {
  if (header != nullptr) header->SetColor(red ? Color(1, 0.25f, 0.25f, 1) : Color::white());
}

// Sets all three headers from a fresh check, so one that was red turns white again once its rule
// holds. Hint 0 becomes an empty string here rather than a lookup of text 0.
void ApplyCheck(InputPopup* popup) {
  auto* form = dynamic_cast<ChangePasswordPopup*>(popup);
  if (form == nullptr || form->Verify() == nullptr) return;
  const ChangePasswordAssist::Check c = ChangePasswordAssist::CheckEntry(
      popup->GetInputString(0), popup->GetInputString(1), popup->GetInputString(2));
  Paint(form->HeaderPassword(), c.redPassword);
  Paint(form->HeaderNewPassword(), c.redNewPassword);
  Paint(form->HeaderRetypePassword(), c.redRetypePassword);
  popup->SetVerifyString(c.hint == 0 ? std::string() : Text(c.hint));
  popup->SetBtnOkEnable(c.valid);
}

// Back to the form with the current password emptied.
void ShowAgain() {
  if (ChangePasswordPopup* popup = S().popup.get()) {
    popup->SetInputString(0, "");
    popup->Show();
  }
}

void RequestChangePassword(InputPopup* popup) {
  // The end-of-editing filter runs again, so nothing unfiltered is sent.
  for (int i = 0; i < 3; ++i) {
    const std::string filtered = InputControl::Filtering(popup->GetInputString(i));
    if (filtered != popup->GetInputString(i)) popup->SetInputString(i, filtered);
  }
  // Read after the filter loop, since filtering may have shortened the texts. With a minimum of
  // six, a six-character password that loses one character fails the check below, and then the
  // form stays up and nothing is sent.
  const std::string current = popup->GetInputString(0), fresh = popup->GetInputString(1);
  if (!ChangePasswordAssist::CheckEntry(current, fresh, popup->GetInputString(2)).valid) return;
  popup->Hide();
  LoadingIndicator::Active();
  LoginControl::ChangePassword(current, fresh, [](int32_t code) {
    // The indicator goes off before the open test, or it would stay on when Close ended the flow
    // while the request was out.
    LoadingIndicator::Complete();
    if (!S().open) return;
    if (code == ResponseCode::OK)
      return Notice(111401001, 111403001, 111404001, [] {
        // Confirming the form is what ends the flow: the close callback given in Open then passes
        // the result to the caller.
        if (ChangePasswordPopup* p = S().popup.get()) p->OnOk();
      });
    if (code == ResponseCode::AUTH_PROVIDER_FAIL) return Notice(111501001, 111503001, 111504001, &ShowAgain);
    // A code the form does not list: the form again rather than a hidden one.
    ShowAgain();
  });
}

// The notice frame with three caption and field rows and the hint line.
void BuildChangePassword(engine::GameObject& root) {
  auto* pop = root.AddComponent<ChangePasswordPopup>();
  BuildPopupFrame(root, *pop, false, 0);
  engine::GameObject* contents = pop->contentsBase.get();
  auto* base = ui::MakeChild(*contents, "InputBase", ui::Place::Center({600, 160}, {0, 20}));
  pop->inputBase = base;
  const ui::TextStyle caption{.size = 20, .color = Color::white()};
  const ui::TextStyle field{.size = 22, .color = Color(0.1f, 0.1f, 0.15f, 1)};
  const char* headers[] = {"HeaderPassword", "HeaderNewPassword", "HeaderRetypePassword"};
  engine::Ref<engine::Text>* refs[] = {&pop->headerPassword, &pop->headerNewPassword, &pop->headerRetypePassword};
  for (int i = 0; i < 3; ++i) {
    // The rows sit at y 48, 0 and -48 and are 42 high, which leaves 6 between them. A caption
    // spans x -295 to -85 and its field -85 to 295, inside the 600 wide base.
    const float y = 48.0f - 48.0f * static_cast<float>(i);
    engine::Text* header = ui::MakeText(*base, headers[i], ui::Place::Center({210, 42}, {-190, y}), caption, "");
    header->SetRaycastTarget(false);
    *refs[i] = header;
    auto input = ui::MakeInputField(*base, "Input" + std::to_string(i), ui::Place::Center({380, 42}, {105, y}),
                                    ui::Look::Of(Color(0.9f, 0.92f, 0.96f, 1)), field, "");
    input.field->SetContentType(engine::InputContentType::Password);
    // Pushed in row order, because the callbacks address the fields by this index.
    pop->input.push_back(input.field);
  }
  auto* verifyBase = ui::MakeChild(*contents, "VerifyBase", ui::Place::Center({560, 26}, {0, -72}));
  pop->verifyBase = verifyBase;
  pop->verify = ui::MakeText(*verifyBase, "Verify", ui::Place::Fill(), {.size = 18, .color = Color(1, 0.55f, 0.5f, 1)}, "");
  pop->verify->SetRaycastTarget(false);
}

}  // namespace

// Walks the entries in form order and stops at the first one that is empty or breaks a rule. An
// empty entry returns the default Check: no hint and no red, but not valid either, so a
// half-filled form shows no complaint while OK stays off. With limits of 6 and 20, "abcdef",
// "abc", "abc" stops at the new password with hint 111703007 and one red header.
ChangePasswordAssist::Check ChangePasswordAssist::CheckEntry(const std::string& current, const std::string& fresh,
                                                             const std::string& again) {
  const int32_t min = LoginControl::PasswordMinLength(), max = LoginControl::PasswordMaxLength();
  // Both limits are themselves accepted lengths. The count comes from Utf16::Length and not from
  // the string's byte size, which differs for non-ASCII text.
  const auto outside = [min, max](const std::string& text) {
    const auto length = static_cast<int32_t>(Utf16::Length(text));
    return length < min || length > max;
  };
  Check c;
  if (current.empty()) return c;
  if (outside(current)) return {111703005, true, false, false, false};
  if (fresh.empty()) return c;
  if (outside(fresh)) return {111703007, false, true, false, false};
  if (again.empty()) return c;
  if (fresh != again) return {111703006, false, true, true, false};
  if (outside(again)) return {111703007, false, true, true, false};
  c.valid = true;
  return c;
}

void ChangePasswordAssist::Open(CompleteCallback callback) {
  // The new caller takes the slot in either case. If a form is already up, it stays and will
  // answer the new caller, while the earlier one gets false now.
  auto earlier = std::exchange(S().callback, std::move(callback));
  if (S().open) {
    if (earlier) earlier(false);
    return;
  }
  S().open = true;
  const int32_t max = LoginControl::PasswordMaxLength();
  auto p = std::make_shared<ChangePasswordPopup::Params>();
  p->icon = Text(111301001);
  p->title = Text(111302001);
  p->btnOkText = Text(111304001);
  p->headerPassword = Text(111303001);
  p->headerNewPassword = Text(111303002);
  p->headerRetypePassword = Text(111303003);
  p->isAutoDisableIfEmpty = true;
  // The maximum also serves as the fields' character limit; a text that is too short is left to
  // CheckEntry.
  p->defaultInputValues = {{max, "", Text(111803002)}, {max, "", Text(111803002)}, {max, "", Text(111803002)}};
  const InputPopup::InputCallback check = [](InputPopup* popup, const std::string&) { ApplyCheck(popup); };
  p->updateCallback = {check, check, check};
  const auto filter = [](int index) {
    // index is copied into the returned lambda, which outlives this call.
    return [index](InputPopup* popup, const std::string& text) {
      const std::string filtered = InputControl::Filtering(text);
      if (filtered != text) popup->SetInputString(index, filtered);
    };
  };
  p->endEditCallback = {filter(0), filter(1), filter(2)};
  p->tryConfirmCallback = [](InputPopup* popup) {
    if (!CheckEntry(popup->GetInputString(0), popup->GetInputString(1), popup->GetInputString(2)).valid) return true;
    RequestChangePassword(popup);
    // Leaves the form undecided while the request runs; the success notice confirms it later
    // through OnOk.
    return false;
  };
  Popup* popup = ViewControl::OpenPopup(kPopupName, p, [](Popup* closed, Popup::Result& result) {
    // The callback is taken out, the state emptied and the call made last, so a caller that opens
    // the form again from its callback finds a free slot and its new state is not wiped
    // afterwards.
    auto done = std::move(S().callback);
    S() = AssistState{};
    if (done) done(closed != nullptr && result.isOk);
  });
  S().popup = dynamic_cast<ChangePasswordPopup*>(popup);
}

void ChangePasswordAssist::Close() {
  ChangePasswordPopup* popup = S().popup.get();
  // The callback leaves the state before Abort, so a close callback run by Abort finds nobody to
  // answer and the caller hears false once, from the last line.
  auto done = std::move(S().callback);
  S() = AssistState{};
  if (popup != nullptr) popup->Abort();
  if (done) done(false);
}

bool ChangePasswordAssist::IsOpened() { return S().open; }

void ChangePasswordPopup::OnBuild() {
  InputPopup::OnBuild();
  auto* p = dynamic_cast<Params*>(GetParam());
  // Without this popup's own Params the captions stay empty, as the template built them.
  if (p == nullptr) return;
  if (headerPassword) headerPassword->SetText(p->headerPassword);
  if (headerNewPassword) headerNewPassword->SetText(p->headerNewPassword);
  if (headerRetypePassword) headerRetypePassword->SetText(p->headerRetypePassword);
  for (engine::Text* header : {HeaderPassword(), HeaderNewPassword(), HeaderRetypePassword()}) Paint(header, false);
}

void RegisterChangePasswordTemplate() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + ChangePasswordAssist::kPopupName,
                                      &BuildChangePassword);
}

}  // namespace gn
