#include "features/account/flows/change_email_assist.h"

#include <memory>
#include <utility>

#include "app/shell/regex_utilities.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "client/response_code.h"
#include "engine/render/text_generator.h"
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
  ChangeEmailAssist::CompleteCallback callback;
  engine::Ref<ChangeEmailPopup> popup;
};
AssistState& S() {
  static AssistState state;
  return state;
}

std::string Text(int32_t code) { return ViewControl::Text(code); }

void Notice(int32_t icon, std::string message, int32_t ok, std::function<void()> closed) {
  auto p = std::make_shared<Popup::Params>();
  p->icon = Text(icon);
  p->title = Text(111002001);
  p->message = std::move(message);
  p->btnOkText = Text(ok);
  ViewControl::OpenPopup(ViewControl::kNotice1Btn, p, [closed = std::move(closed)](Popup*, Popup::Result&) {
    if (closed) closed();
  });
}

void Paint(engine::Text* header, bool red) {
  if (header != nullptr) header->SetColor(red ? Color(1, 0.25f, 0.25f, 1) : Color::white());
}

void ApplyCheck(InputPopup* popup) {
  auto* form = dynamic_cast<ChangeEmailPopup*>(popup);
  if (form == nullptr || form->Verify() == nullptr) return;
  const ChangeEmailAssist::Check c = ChangeEmailAssist::CheckEntry(popup->GetInputString(0), popup->GetInputString(1));
  Paint(form->HeaderNewEmail(), c.redNewEmail);
  Paint(form->HeaderPassword(), c.redPassword);
  popup->SetVerifyString(c.hint == 0 ? std::string() : Text(c.hint));
  popup->SetBtnOkEnable(c.valid);
}

// Back to the form with the password emptied.
void ShowAgain() {
  if (ChangeEmailPopup* popup = S().popup.get()) {
    popup->ClearResult();
    popup->SetInputString(1, "");
    popup->Show();
  }
}

void RequestChangeEmail(InputPopup* popup) {
  // The end-of-editing filters run again, so nothing unfiltered is sent.
  const std::string email = KelmaInputControl::EmailFiltering(popup->GetInputString(0));
  const std::string password = InputControl::Filtering(popup->GetInputString(1));
  if (email != popup->GetInputString(0)) popup->SetInputString(0, email);
  if (password != popup->GetInputString(1)) popup->SetInputString(1, password);
  if (!ChangeEmailAssist::CheckEntry(email, password).valid) return;
  popup->Hide();
  LoadingIndicator::Active();
  LoginControl::ChangeEmail(email, password, [email](int32_t code) {
    LoadingIndicator::Complete();
    if (!S().open) return;
    switch (code) {
      case ResponseCode::OK:
        return Notice(111101001, Text(111103001), 111104001, [] {
          if (ChangeEmailPopup* p = S().popup.get()) p->OnOk();
        });
      case ResponseCode::INVALID_EMAIL_EXPRESSION: return Notice(111201001, Text(111703002), 111204001, &ShowAgain);
      case ResponseCode::ALREADY_USED_AUTH_INFO:
        // "{0} {1}": the typed address as plain text, then the locale text.
        return Notice(111201001, engine::EscapeRichText(email) + " " + Text(111203002), 111204001, &ShowAgain);
      case ResponseCode::AUTH_PROVIDER_FAIL: return Notice(111201001, Text(111203001), 111204001, &ShowAgain);
      default:
        // A code the form does not list: the form again rather than a hidden one.
        ShowAgain();
    }
  });
}

// The current address, then the caption and field rows and the hint line.
void BuildChangeEmail(engine::GameObject& root) {
  auto* pop = root.AddComponent<ChangeEmailPopup>();
  BuildPopupFrame(root, *pop, false, 0);
  engine::GameObject* contents = pop->contentsBase.get();
  auto* base = ui::MakeChild(*contents, "InputBase", ui::Place::Center({600, 160}, {0, 20}));
  pop->inputBase = base;
  const ui::TextStyle caption{.size = 20, .color = Color::white()};
  const ui::TextStyle field{.size = 22, .color = Color(0.1f, 0.1f, 0.15f, 1)};
  const auto label = [](engine::GameObject& parent, const char* name, const ui::Place& place,
                        const ui::TextStyle& style) {
    engine::Text* t = ui::MakeText(parent, name, place, style, "");
    t->SetRaycastTarget(false);
    return t;
  };
  pop->headerEmail = label(*base, "HeaderEmail", ui::Place::Center({170, 42}, {-210, 48}), caption);
  pop->email = label(*base, "Email", ui::Place::Center({410, 42}, {90, 48}), {.size = 22, .color = Color(1, 0.9f, 0.5f, 1)});
  const char* headers[] = {"HeaderNewEmail", "HeaderPassword"};
  engine::Ref<engine::Text>* refs[] = {&pop->headerNewEmail, &pop->headerPassword};
  for (int i = 0; i < 2; ++i) {
    const float y = -48.0f * static_cast<float>(i);
    *refs[i] = label(*base, headers[i], ui::Place::Center({170, 42}, {-210, y}), caption);
    auto input = ui::MakeInputField(*base, "Input" + std::to_string(i), ui::Place::Center({410, 42}, {90, y}),
                                    ui::Look::Of(Color(0.9f, 0.92f, 0.96f, 1)), field, "");
    if (i == 1) input.field->SetContentType(engine::InputContentType::Password);
    pop->input.push_back(input.field);
  }
  auto* verifyBase = ui::MakeChild(*contents, "VerifyBase", ui::Place::Center({560, 26}, {0, -72}));
  pop->verifyBase = verifyBase;
  pop->verify = label(*verifyBase, "Verify", ui::Place::Fill(), {.size = 18, .color = Color(1, 0.55f, 0.5f, 1)});
}

}  // namespace

ChangeEmailAssist::Check ChangeEmailAssist::CheckEntry(const std::string& email, const std::string& password) {
  if (email.empty()) return {};
  if (!RegexUtilities::IsValidEmail(email)) return {111703002, true, false, false};
  if (password.empty()) return {};
  const auto length = static_cast<int32_t>(Utf16::Length(password));
  if (length >= LoginControl::PasswordMinLength() && length <= LoginControl::PasswordMaxLength())
    return {0, false, false, true};
  return {111703004, false, true, false};
}

void ChangeEmailAssist::Open(CompleteCallback callback) {
  auto earlier = std::exchange(S().callback, std::move(callback));
  if (S().open) {
    if (earlier) earlier(false);
    return;
  }
  S().open = true;
  const int32_t max = LoginControl::PasswordMaxLength();
  auto p = std::make_shared<ChangeEmailPopup::Params>();
  p->icon = Text(111001001);
  p->title = Text(111002001);
  p->btnOkText = Text(111004001);
  p->email = LoginControl::AccountCode();
  p->headerEmail = Text(111003001);
  p->headerNewEmail = Text(111003002);
  p->headerPassword = Text(111003003);
  p->isAutoDisableIfEmpty = true;
  p->defaultInputValues = {{0, "", Text(111803001)}, {max, "", Text(111803002)}};
  const InputPopup::InputCallback check = [](InputPopup* popup, const std::string&) { ApplyCheck(popup); };
  p->updateCallback = {check, check};
  p->endEditCallback = {[](InputPopup* popup, const std::string& text) {
                          const std::string filtered = KelmaInputControl::EmailFiltering(text);
                          if (filtered != text) popup->SetInputString(0, filtered);
                        },
                        [](InputPopup* popup, const std::string& text) {
                          const std::string filtered = InputControl::Filtering(text);
                          if (filtered != text) popup->SetInputString(1, filtered);
                        }};
  p->tryConfirmCallback = [](InputPopup* popup) {
    if (!CheckEntry(popup->GetInputString(0), popup->GetInputString(1)).valid) return true;
    RequestChangeEmail(popup);
    return false;
  };
  Popup* popup = ViewControl::OpenPopup(kPopupName, p, [](Popup* closed, Popup::Result& result) {
    auto done = std::move(S().callback);
    S() = AssistState{};
    if (done) done(closed != nullptr && result.isOk);
  });
  S().popup = dynamic_cast<ChangeEmailPopup*>(popup);
  if (S().popup.get() == nullptr && S().open) {
    auto done = std::move(S().callback);
    S() = AssistState{};
    if (done) done(false);
  }
}

void ChangeEmailAssist::Close() {
  ChangeEmailPopup* popup = S().popup.get();
  auto done = std::move(S().callback);
  S() = AssistState{};
  if (popup != nullptr) popup->Abort();
  if (done) done(false);
}

bool ChangeEmailAssist::IsOpened() { return S().open; }

void ChangeEmailPopup::OnBuild() {
  InputPopup::OnBuild();
  if (auto* p = dynamic_cast<Params*>(GetParam())) {
    if (email) {
      email->SetSupportRichText(false);
      email->SetText(p->email);
    }
    if (headerEmail) headerEmail->SetText(p->headerEmail);
    if (headerNewEmail) headerNewEmail->SetText(p->headerNewEmail);
    if (headerPassword) headerPassword->SetText(p->headerPassword);
  }
  Paint(HeaderNewEmail(), false);
  Paint(HeaderPassword(), false);
}

void RegisterChangeEmailTemplate() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + ChangeEmailAssist::kPopupName,
                                      &BuildChangeEmail);
}

}  // namespace gn
