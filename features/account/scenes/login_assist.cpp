/*
 * Runs the membership login as one flow at a time, held in a single static state. Start fills the
 * popup's parameters and opens it; the field callbacks filter and check the entry, and OK sends
 * the login while the popup stays open, hidden. The server's answer then either finishes through
 * the popup's OnOk, restarts the game, or shows the popup again for another try. Closing the popup
 * resets the state and answers the caller.
 */
#include "features/account/scenes/login_assist.h"

#include <memory>
#include <utility>

#include "app/shell/api_except_control.h"
#include "app/shell/regex_utilities.h"
#include "app/shell/system_control.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "client/response_code.h"
#include "data/cdn/urls_control.h"
#include "data/extra_resource_control.h"
#include "data/locale_control.h"
#include "engine/scene/resources.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/account/login/login_control.h"
#include "features/account/player/input_control.h"
#include "foundation/utf16.h"
#include "native/audio/sound_fx.h"
#include "services/uri/uri_execute_control.h"

namespace gn {
namespace {

namespace ui = engine::ui;
using engine::Color;

// The callback belongs to the current caller and is moved out before it is called, so one caller
// is answered at most once. The popup is held as a Ref, and its users check it for null, since it
// may be gone when a login answer or a notice's close arrives.
struct AssistState {
  bool open = false;
  bool isRestart = false;
  bool isAnother = false;
  LoginAssist::CompleteCallback callback;
  engine::Ref<LoginPopup> popup;
};
AssistState& S() {
  static AssistState state;
  return state;
}

std::string Text(int32_t code) { return ViewControl::Text(code); }

// The result is ignored: however the notice is closed, the closed function runs.
void Notice(int32_t icon, int32_t title, int32_t message, int32_t ok, std::function<void()> closed) {
  auto p = std::make_shared<Popup::Params>();
  p->icon = Text(icon);
  p->title = Text(title);
  p->message = Text(message);
  p->btnOkText = Text(ok);
  ViewControl::OpenPopup(ViewControl::kNotice1Btn, p,
                         [closed = std::move(closed)](Popup*, Popup::Result&) { closed(); });
}

void OnLoginAnswer(int32_t code) {
  // The indicator started by SendLogin is taken down before the open check, so it also goes away
  // when the flow was closed during the request.
  LoadingIndicator::Complete();
  if (!S().open) return;
  if (code == ResponseCode::OK) {
    if (S().isRestart)
      return Notice(124301001, 124302001, 124303001, 124304001, [] {
        // The restart ends the flow without an answer to its caller; the
        // restart closes the popup without its result, so the flow is
        // forgotten here and the next opening starts afresh.
        S() = AssistState{};
        SystemControl::Reset();
      });
    return Notice(110201001, 110202001, 110203001, 110204001, [] {
      // The caller is not answered here; the popup's OnOk takes it from there, and the result
      // handler given in Start calls the callback.
      if (auto* popup = S().popup.get()) popup->OnOk();
    });
  }
  if (code == ResponseCode::NOT_EXIST_USER || code == ResponseCode::AUTH_PROVIDER_FAIL) {
    return Notice(110301001, S().isAnother ? 111602001 : 110302001, 110303001, 110304001, [] {
      if (auto* popup = S().popup.get()) {
        // The password alone is cleared, the email stays for the next try. The popup was hidden in
        // SendLogin, so it has to be shown again.
        popup->SetInputString(1, "");
        popup->Show();
      }
    });
  }
  // Any other refusal: the routing's unrecoverable popup, whose close restarts.
  ApiExceptControl::Except(0, {});
}

void SendLogin(InputPopup* popup) {
  // The end-of-editing filters run again, so nothing unfiltered is sent.
  const std::string email = KelmaInputControl::EmailFiltering(popup->GetInputString(0));
  const std::string password = InputControl::Filtering(popup->GetInputString(1));
  // The request below reads the fields again, not these locals, so the filtered text must be
  // written back first.
  if (email != popup->GetInputString(0)) popup->SetInputString(0, email);
  if (password != popup->GetInputString(1)) popup->SetInputString(1, password);
  // Filtering may have shortened the text, so an entry that passed on the OK tap can fail here.
  // This comes before Hide, which leaves the popup in view with its hint.
  if (!LoginAssist::CheckEntry(email, password).valid) return;
  popup->Hide();
  LoadingIndicator::Active();
  LoginControl::Login(AuthProvider::MEMBERSHIP, SNSPlatformType::NONE, popup->GetInputString(0),
                      popup->GetInputString(1), false,
                      [](int32_t code, const std::optional<LoginControl::ProvideList>&) { OnLoginAnswer(code); });
}

// Spanish has its own resource entry. Without an entry or an address, nothing follows the tap but
// the sound.
void ForgotPassword(LoginPopup*) {
  SoundFx::Play(Popup::SelectSound);
  const int16_t code = LocaleControl::LanguageBuiltInType() == Language::esES ? 9000 : 1102;
  const ExtraResourceControl::Data* entry = ExtraResourceControl::Find(code);
  if (entry == nullptr) return;
  const std::string url = URLsControl::FindUrl(entry->Url()).value_or(std::string());
  // The in-app view only for an https page of the game's own web hosts;
  // any other address goes to the system browser.
  if (!url.empty()) UriExecuteControl::OpenUrlSafe(url, !ViewControl::IsGameWebAddress(url), 0.5f);
}

void Start(bool isRestart, bool isAnother, LoginAssist::CompleteCallback callback) {
  // Opened again while it runs: the earlier caller gets false; the shown
  // popup goes on for the new one.
  auto earlier = std::exchange(S().callback, std::move(callback));
  // These are set before the early return, so the answer to a login already under way follows the
  // latest caller's flags.
  S().isRestart = isRestart;
  S().isAnother = isAnother;
  if (S().open) {
    // Called last, when the new callback is already stored, so the earlier caller may use the flow
    // again from inside its callback.
    if (earlier) earlier(false);
    return;
  }
  S().open = true;
  auto p = std::make_shared<LoginPopup::Params>();
  p->icon = Text(isAnother ? 111601001 : 110101001);
  p->title = Text(isAnother ? 111602001 : 110102001);
  p->btnOkText = Text(isAnother ? 111604001 : 110104001);
  p->headerEmail = Text(110103001);
  p->headerPassword = Text(110103002);
  p->isAutoDisableIfEmpty = true;
  // Index 0 is the email and 1 the password, here and in both callback lists below. This must
  // match the order in which BuildLogin adds the input fields.
  p->defaultInputValues = {{0, "", Text(111803001)}, {LoginControl::PasswordMaxLength(), "", Text(111803002)}};
  p->isKorean = LocaleControl::LanguageBuiltInType() == Language::koKR;
  p->onClickedForgotPwHandler = &ForgotPassword;
  // Shared by both fields, so it ignores the text passed in and reads the two of them: OK depends
  // on the pair, whichever was edited.
  const InputPopup::InputCallback check = [](InputPopup* popup, const std::string&) {
    const LoginAssist::Check c = LoginAssist::CheckEntry(popup->GetInputString(0), popup->GetInputString(1));
    popup->SetVerifyString(c.hint == 0 ? std::string() : Text(c.hint));
    popup->SetBtnOkEnable(c.valid);
  };
  p->updateCallback = {check, check};
  p->endEditCallback = {[](InputPopup* popup, const std::string& text) {
                          const std::string filtered = KelmaInputControl::EmailFiltering(text);
                          // Written back just when the filter changed something, which leaves a
                          // clean entry untouched.
                          if (filtered != text) popup->SetInputString(0, filtered);
                        },
                        [](InputPopup* popup, const std::string& text) {
                          const std::string filtered = InputControl::Filtering(text);
                          if (filtered != text) popup->SetInputString(1, filtered);
                        }};
  // Always refuses the confirmation, even for a valid entry, because success is known only once
  // the server has answered.
  p->tryConfirmCallback = [](InputPopup* popup) {
    if (LoginAssist::CheckEntry(popup->GetInputString(0), popup->GetInputString(1)).valid) SendLogin(popup);
    return false;  // the popup stays open behind the login
  };
  Popup* popup = ViewControl::OpenPopup(LoginAssist::kPopupName, p, [](Popup* closed, Popup::Result& result) {
    const bool ok = closed != nullptr && result.isOk;
    // The callback is moved out and the state reset before the call. A caller that opens the login
    // again from its callback thus starts a new flow, which a later reset would wipe out.
    auto done = std::move(S().callback);
    S() = AssistState{};
    if (done) done(ok);
  });
  S().popup = dynamic_cast<LoginPopup*>(popup);
}

// Each field with its caption on its left, the password rule of each
// language under them, then the hint line, all between the title and OK.
void BuildLogin(engine::GameObject& root) {
  auto* pop = root.AddComponent<LoginPopup>();
  BuildPopupFrame(root, *pop, false, 0);
  // Read after BuildPopupFrame, which is given the popup to fill in.
  engine::GameObject* contents = pop->contentsBase.get();
  // The offsets count from the contents' centre. The rows lie 26 above and below this base at 34,
  // so the email is centred at 60 and the password at 8. At 44 high the password row ends at -14,
  // the rules cover -24 to -48, and the hint starts at -50.
  auto* base = ui::MakeChild(*contents, "InputBase", ui::Place::Center({600, 110}, {0, 34}));
  pop->inputBase = base;
  const ui::TextStyle caption{.size = 20, .color = Color(0.85f, 0.88f, 0.95f, 1)};
  const ui::TextStyle field{.size = 24, .color = Color(0.1f, 0.1f, 0.15f, 1)};
  const auto look = ui::Look::Of(Color(0.9f, 0.92f, 0.96f, 1));
  const auto label = [](engine::GameObject& parent, const char* name, const ui::Place& place,
                        const ui::TextStyle& style, std::string_view text) {
    engine::Text* t = ui::MakeText(parent, name, place, style, text);
    t->SetRaycastTarget(false);  // a tap goes to what lies under
    return t;
  };
  pop->headerEmail = label(*base, "HeaderEmail", ui::Place::Center({170, 44}, {-210, 26}), caption, "");
  // The position in this list is the index used with GetInputString and SetInputString, so the
  // email must be added before the password.
  pop->input.push_back(ui::MakeInputField(*base, "Input0", ui::Place::Center({410, 44}, {90, 26}), look, field, "").field);
  pop->headerPassword = label(*base, "HeaderPassword", ui::Place::Center({170, 44}, {-210, -26}), caption, "");
  auto password = ui::MakeInputField(*base, "Input1", ui::Place::Center({410, 44}, {90, -26}), look, field, "");
  password.field->SetContentType(engine::InputContentType::Password);
  pop->input.push_back(password.field);
  const ui::TextStyle rule{.size = 16, .color = Color(0.7f, 0.75f, 0.85f, 1)};
  // The three rule texts fill the same place on top of each other; LoginPopup::OnBuild leaves one
  // of them active.
  auto* rules = ui::MakeChild(*contents, "PasswordRules", ui::Place::Center({410, 24}, {90, -36}));
  pop->objPasswordKr = label(*rules, "PasswordKr", ui::Place::Fill(), rule, "6~20자")->gameObject();
  pop->objPasswordEn = label(*rules, "PasswordEn", ui::Place::Fill(), rule, "6~20文字")->gameObject();
  pop->objPasswordTw = label(*rules, "PasswordTw", ui::Place::Fill(), rule, "6~20字")->gameObject();
  // Fully transparent, so just its label is seen; it sits in the caption column, level with the
  // rules.
  auto forgot = ui::MakeButton(*contents, "BtnForgotPw", ui::Place::Center({170, 26}, {-210, -36}),
                               ui::Look::Of(Color(0, 0, 0, 0)), rule, "?");
  pop->btnForgotPw = forgot.button;
  auto* verifyBase = ui::MakeChild(*contents, "VerifyBase", ui::Place::Center({560, 24}, {0, -62}));
  pop->verifyBase = verifyBase;
  pop->verify = label(*verifyBase, "Verify", ui::Place::Fill(), {.size = 18, .color = Color(1, 0.55f, 0.5f, 1)}, "");
}

}  // namespace

void LoginPopup::OnAwake() {
  InputPopup::OnAwake();
  // The listener holds a Ref instead of a bare this, so a click arriving after the popup is gone
  // does nothing.
  const engine::Ref<LoginPopup> self(this);
  if (engine::Button* forgot = btnForgotPw.get())
    forgot->onClick().AddListener([self] {
      if (LoginPopup* p = self.get()) p->OnClickedForgotPw();
    });
}

void LoginPopup::OnBuild() {
  InputPopup::OnBuild();
  auto* p = dynamic_cast<Params*>(GetParam());
  // With parameters of another type the captions stay empty and the rule texts as they were built.
  if (p == nullptr) return;
  if (headerEmail) headerEmail->SetText(p->headerEmail);
  if (headerPassword) headerPassword->SetText(p->headerPassword);
  const auto language = static_cast<int32_t>(LocaleControl::LanguageBuiltInType());
  // Value 0 selects the Korean text and 2 the Taiwanese one; any other value falls to
  // objPasswordEn. For 1, that one is active and the other two are off.
  if (objPasswordTw) objPasswordTw->SetActive(language == 2);
  if (objPasswordEn) objPasswordEn->SetActive(language != 0 && language != 2);
  if (objPasswordKr) objPasswordKr->SetActive(language == 0);
}

void LoginPopup::OnClickedForgotPw() {
  auto* p = dynamic_cast<Params*>(GetParam());
  if (p != nullptr && p->onClickedForgotPwHandler) p->onClickedForgotPwHandler(this);
}

// The result pairs a hint's text code, 0 for none, with whether OK may be used. An empty field is
// invalid without a hint, so nothing is complained about before the player has typed; the email is
// judged first, and its hint hides any about the password.
LoginAssist::Check LoginAssist::CheckEntry(const std::string& email, const std::string& password) {
  if (email.empty()) return {0, false};
  if (!RegexUtilities::IsValidEmail(email)) return {111703002, false};
  if (password.empty()) return {0, false};
  // Counted in UTF-16 units, not bytes: a Hangul syllable counts 1 though it takes three bytes in
  // UTF-8, and an emoji outside the basic plane counts 2. Both limits are inclusive.
  const auto length = static_cast<int32_t>(Utf16::Length(password));
  if (length >= LoginControl::PasswordMinLength() && length <= LoginControl::PasswordMaxLength()) return {0, true};
  return {111703004, false};
}

void LoginAssist::OpenLogin(bool isRestart, CompleteCallback callback) { Start(isRestart, false, std::move(callback)); }
void LoginAssist::OpenAnotherLogin(bool isRestart, CompleteCallback callback) {
  Start(isRestart, true, std::move(callback));
}

// Popup and callback are taken out before the reset clears them. Should Abort run the popup's
// result handler, that handler finds no callback, so the caller still gets a single false, after
// the popup was told to go. Without an open flow this does nothing visible.
void LoginAssist::Close() {
  auto* popup = S().popup.get();
  auto done = std::move(S().callback);
  S() = AssistState{};
  if (popup != nullptr) popup->Abort();
  if (done) done(false);
}

bool LoginAssist::IsOpened() { return S().open; }

// Has to run before the first opening, since it ties the popup's resource path to BuildLogin.
void RegisterLoginTemplate() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + LoginAssist::kPopupName, &BuildLogin);
}

}  // namespace gn
