/*
 * Runs the flow that turns an account without membership into an e-mail member. Open keeps one
 * callback in a shared state and shows either a notice or the form; the form's text passes
 * CheckEntry and the input filters, then goes out through LoginControl::ChangeAuth. A good answer
 * leads through the card book, a success notice and the reward popup before the form closes as OK,
 * while a refusal brings the hidden form back with its text. Complete and Close both empty the
 * shared state before they answer the caller, so each callback is answered once.
 * RegisterSignUpTemplate ties the builder to the name under which the form is opened.
 */
#include "features/account/flows/sign_up_assist.h"

#include <any>
#include <memory>
#include <utility>
#include <vector>

#include "app/shell/regex_utilities.h"
#include "app/ui/kit/canvas/ui_cache_refs.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "client/response_code.h"
#include "engine/render/text_generator.h"
#include "engine/scene/resources.h"
#include "engine/ui/selectable.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/account/login/login_control.h"
#include "features/account/player/input_control.h"
#include "features/card_book/card_book_control.h"
#include "features/reward/provide_control.h"
#include "foundation/utf16.h"
#include "native/audio/sound_fx.h"

namespace gn {
namespace {

namespace ui = engine::ui;
using engine::Color;

// State of the one flow that can run at a time. The open flag is kept apart from the popup because
// a member's notice also counts as an open flow, yet leaves popup null.
struct AssistState {
  bool open = false;
  SignUpAssist::CompleteCallback callback;
  engine::Ref<SignUpPopup> popup;
};
AssistState& S() {
  static AssistState state;
  return state;
}

std::string Text(int32_t code) { return ViewControl::Text(code); }

// Takes the callback out and resets the state before calling it, so the caller already sees
// IsOpened() false and may call Open again from inside its callback. A second Complete finds no
// callback and answers nobody.
void Complete(bool isOk) {
  auto done = std::move(S().callback);
  S() = AssistState{};
  if (done) done(isOk);
}

// Icon, title and button are text codes, but the message is finished text, so a caller can put it
// together from parts. An empty closed function is allowed.
Popup* Notice(int32_t icon, int32_t title, std::string message, int32_t ok, std::function<void(bool)> closed) {
  auto p = std::make_shared<Popup::Params>();
  p->icon = Text(icon);
  p->title = Text(title);
  p->message = std::move(message);
  p->btnOkText = Text(ok);
  return ViewControl::OpenPopup(ViewControl::kNotice1Btn, p,
                                [closed = std::move(closed)](Popup*, Popup::Result& result) {
                                  if (closed) closed(result.isOk);
                                });
}

// Fits a callback without arguments to Notice, for notices where OK and any other way of closing
// lead to the same next step.
std::function<void(bool)> Ignoring(std::function<void()> closed) {
  return [closed = std::move(closed)](bool) {
    if (closed) closed();
  };
}

// Back in the entry step with the typed text kept, after a handled failure.
void BackToEntry() {
  // Show undoes the Hide done before the request, and OnNo switches to Step2 with the cancel
  // sound. The input fields are not touched, which is what keeps the text. If the popup is already
  // gone, nothing happens.
  if (SignUpPopup* popup = S().popup.get()) {
    popup->Show();
    popup->OnNo();
  }
}

// Runs once the server has accepted the credentials. The callback gets false if the card book
// registration fails, and true only after both the success notice and the reward step have ended.
// The grants are captured by value, because the caller's reference does not last until the later
// answers arrive.
void RequestChangeAuthStep2(const std::vector<RecentProvide>& grants, std::function<void(bool)> callback) {
  LoadingIndicator::Active();
  CardBookControl::RegistWithProvideList(
      grants,
      [grants, callback](int32_t code) {
        LoadingIndicator::Complete();
        if (code != ResponseCode::OK) return callback(false);
        SignUpAssist::OpenSignupSuccessPopup([grants, callback] {
          // Clear comes before AddRewards so that the reward step starts from these grants.
          // AddRewards takes std::any elements, hence the copy through iterators.
          ProvideControl::Clear();
          ProvideControl::AddRewards(std::vector<std::any>(grants.begin(), grants.end()), "", -1);
          ProvideControl::Param param;
          param.type = ProvideControl::TYPE::All;
          param.icon = Text(120101001);
          param.title = Text(120102001);
          param.message = Text(15);
          param.okText = Text(120104001);
          ProvideControl::Open(param, [callback](bool) { callback(true); }, "");
        });
      },
      "", false);
}

void OnChangeAnswer(int32_t code, const std::vector<RecentProvide>& grants, const std::string& email) {
  LoadingIndicator::Complete();
  // The flow can be closed while the request is under way. The indicator is ended before this
  // test, since it was switched on for the request whatever became of the form.
  if (!S().open) return;
  switch (code) {
    case ResponseCode::OK:
      return RequestChangeAuthStep2(grants, [](bool ok) {
        // The popup is fetched from the state again instead of being captured, as it may have gone
        // during the registration, the notice or the rewards.
        SignUpPopup* popup = S().popup.get();
        if (popup == nullptr) return;
        // OnOk closes the form as OK, which reaches the close callback set in OpenSignUpPopup and
        // from there Complete(true).
        if (ok) return popup->OnOk();
        BackToEntry();
      });
    case ResponseCode::INVALID_EMAIL_EXPRESSION:
      SignUpAssist::OpenServerErrorPopup(&BackToEntry);
      return;
    case ResponseCode::ALREADY_USED_AUTH_INFO:
      SignUpAssist::OpenEmailDuplicatedPopup(email, &BackToEntry);
      return;
    case ResponseCode::AUTH_PROVIDER_FAIL:
      SignUpAssist::OpenEmailInvalidPopup(&BackToEntry);
      return;
    default:
      // A code the form does not list (the routing has shown its own popup,
      // or nothing was sent): the entry step again rather than a hidden form.
      BackToEntry();
  }
}

// Hides the form behind the request; the end-of-editing filters run again
// first, so nothing uncut or unfiltered is sent.
void RequestChangeMembership(InputPopup* popup) {
  const std::string email = KelmaInputControl::EmailFiltering(popup->GetInputString(0));
  const std::string password = InputControl::Filtering(popup->GetInputString(1));
  const std::string again = InputControl::Filtering(popup->GetInputString(2));
  // Filtered text is written back, so the fields show exactly what is checked and sent.
  if (email != popup->GetInputString(0)) popup->SetInputString(0, email);
  if (password != popup->GetInputString(1)) popup->SetInputString(1, password);
  if (again != popup->GetInputString(2)) popup->SetInputString(2, again);
  // Filtering can shorten the text, so the earlier check no longer counts: with a minimum of 6, a
  // password cut from six characters to five fails here, and the form returns to the entry step
  // without a request.
  if (!SignUpAssist::CheckEntry(email, password, again).valid) return BackToEntry();
  // Hidden and not closed: closing would end the flow and lose the typed text that BackToEntry
  // needs after a refusal.
  popup->Hide();
  LoadingIndicator::Active();
  // The address travels with the callback because the address-used notice quotes it.
  LoginControl::ChangeAuth(AuthProvider::MEMBERSHIP, SNSPlatformType::NONE, email, password,
                           [email](int32_t code, const std::vector<RecentProvide>& grants) {
                             OnChangeAnswer(code, grants, email);
                           });
}

void OpenSignUpPopup() {
  const int32_t maxLength = LoginControl::PasswordMaxLength();
  auto p = std::make_shared<SignUpPopup::Params>();
  p->icon = Text(110401001);
  p->title = Text(110402001);
  p->giftTitle = Text(110403001);
  p->saveData = Text(110403002);
  p->cardPack = Text(40105001);
  p->description = Text(110403004);
  p->okText = Text(110404001);
  p->skipText = Text(110404002);
  p->inputTitle = Text(110503001);
  p->headerEmail = Text(110503002);
  p->headerPassword = Text(110503003);
  p->headerRetypePassword = Text(110503004);
  p->nextText = Text(110504001);
  p->confirmTitle = Text(110603001);
  p->confirmMessage0 = Text(110603002);
  p->confirmMessage1 = Text(110603003);
  p->yesText = Text(110604001);
  p->noText = Text(110604002);
  p->isAutoDisableIfEmpty = true;
  p->btnOkVisible = false;  // the steps have buttons of their own
  // One entry per field, in the order address, password, password again; the first number is the
  // character limit. The address has 0, which sets no limit, and both passwords have the maximum,
  // so with a maximum of 20 a 21st character cannot be typed.
  p->defaultInputValues = {{0, "", Text(111803001)}, {maxLength, "", Text(111803002)}, {maxLength, "", Text(111803002)}};
  // The same check serves all three fields. It ignores the text it is handed and reads every
  // field, because a change in one can make the others right or wrong: correcting the first
  // password may remove a difference shown after typing the second.
  const InputPopup::InputCallback check = [](InputPopup* popup, const std::string&) {
    auto* signUp = dynamic_cast<SignUpPopup*>(popup);
    if (signUp == nullptr || signUp->Verify() == nullptr) return;
    const SignUpAssist::Check c =
        SignUpAssist::CheckEntry(popup->GetInputString(0), popup->GetInputString(1), popup->GetInputString(2));
    popup->SetVerifyString(c.hint == 0 ? std::string() : Text(c.hint));
    signUp->btnNext.SetInteractable(c.valid);
  };
  p->updateCallback = {check, check, check};
  // Builds the filter for one field; the address has a filter of its own. The field is set only
  // when filtering changed something.
  const auto filterInto = [](int index, bool email) {
    return [index, email](InputPopup* popup, const std::string& text) {
      const std::string filtered = email ? KelmaInputControl::EmailFiltering(text) : InputControl::Filtering(text);
      if (filtered != text) popup->SetInputString(index, filtered);
    };
  };
  p->endEditCallback = {filterInto(0, true), filterInto(1, false), filterInto(2, false)};
  // Answers whether the click may go on to close the popup. False keeps it alive, since from then
  // on RequestChangeMembership either hides it for the request or puts it back to the entry step.
  p->tryConfirmCallback = [](InputPopup* popup) {
    const bool valid =
        SignUpAssist::CheckEntry(popup->GetInputString(0), popup->GetInputString(1), popup->GetInputString(2)).valid;
    if (!valid) return true;  // closes without a request
    RequestChangeMembership(popup);
    return false;
  };
  // Closing the form by skip, back, X or success ends the flow here. After SignUpAssist::Close the
  // state is already empty, so a late call answers nobody.
  Popup* popup = ViewControl::OpenPopup(SignUpAssist::kPopupName, p, [](Popup* closed, Popup::Result& result) {
    Complete(closed != nullptr && result.isOk);
  });
  S().popup = dynamic_cast<SignUpPopup*>(popup);
  // Without this a form that failed to open would leave the flow marked open and its caller
  // waiting.
  if (popup == nullptr) Complete(false);
}

// The three steps on the notice frame: the gift description, the entry rows
// (caption, field) with the hint line and Next, the confirmation with the
// address and No / Yes.
void BuildSignUp(engine::GameObject& root) {
  auto* pop = root.AddComponent<SignUpPopup>();
  // The frame has to be built first, because it supplies the contentsBase that the parts below are
  // attached to.
  BuildPopupFrame(root, *pop, false, 0);
  engine::GameObject* contents = pop->contentsBase.get();
  const ui::TextStyle caption{.size = 20, .color = Color(0.85f, 0.88f, 0.95f, 1)};
  const ui::TextStyle field{.size = 22, .color = Color(0.1f, 0.1f, 0.15f, 1)};
  const ui::TextStyle body{.size = 22, .color = Color(0.92f, 0.94f, 1, 1)};
  const auto label = [](engine::GameObject& parent, const char* name, const ui::Place& place,
                        const ui::TextStyle& style) {
    engine::Text* t = ui::MakeText(parent, name, place, style, "");
    // Labels take no raycasts, so they do not catch taps meant for the controls around them.
    t->SetRaycastTarget(false);
    return t;
  };
  const Color blue(0.2f, 0.55f, 0.95f, 1), grey(0.45f, 0.48f, 0.55f, 1);
  const auto button = [](engine::GameObject& parent, const char* name, const ui::Place& place, Color color) {
    return ButtonCache(MakePopupButton(parent, name, place, ui::Look::Of(color), 26));
  };

  auto* description = ui::MakeChild(*contents, "DescriptionBase", ui::Place::Center({600, 260}, {0, -20}));
  pop->descriptionBase = description;
  pop->giftText = label(*description, "Gift", ui::Place::Center({560, 40}, {0, 100}), body);
  pop->saveText = label(*description, "Save", ui::Place::Center({560, 40}, {0, 64}), caption);
  pop->packText = label(*description, "Pack", ui::Place::Center({560, 40}, {0, 30}), caption);
  pop->descriptionText = label(*description, "Description", ui::Place::Center({560, 60}, {0, -10}), caption);
  pop->skip = button(*description, "BtnSkip", ui::Place::Center({220, 64}, {-130, -96}), grey);
  pop->step1Ok = button(*description, "BtnOkStep1", ui::Place::Center({220, 64}, {130, -96}), blue);

  auto* base = ui::MakeChild(*contents, "InputBase", ui::Place::Center({600, 200}, {0, 10}));
  pop->inputBase = base;
  const auto look = ui::Look::Of(Color(0.9f, 0.92f, 0.96f, 1));
  pop->inputTitleText = label(*base, "InputTitle", ui::Place::Center({560, 40}, {0, 66}), caption);
  const char* headers[] = {"HeaderEmail", "HeaderPassword", "HeaderRetypePassword"};
  // Runs parallel to the names above: entry i of both belongs to row i, and to field i of the
  // input list.
  engine::Ref<engine::Text>* headerRefs[] = {&pop->headerEmail, &pop->headerPassword, &pop->headerRetypePassword};
  for (int i = 0; i < 3; ++i) {
    // Row centres fall at 18, -30 and -78. They are 48 apart and 42 high, which leaves a gap of 6
    // between rows.
    const float y = 18.0f - 48.0f * static_cast<float>(i);
    *headerRefs[i] = label(*base, headers[i], ui::Place::Center({210, 42}, {-190, y}), caption);
    auto input = ui::MakeInputField(*base, "Input" + std::to_string(i), ui::Place::Center({380, 42}, {105, y}), look,
                                    field, "");
    if (i > 0) input.field->SetContentType(engine::InputContentType::Password);
    // The order of pushing fixes the indices used all over this flow: 0 is the address, 1 the
    // password, 2 its repetition.
    pop->input.push_back(input.field);
  }
  auto* verifyBase = ui::MakeChild(*contents, "VerifyBase", ui::Place::Center({560, 26}, {0, -98}));
  pop->verifyBase = verifyBase;
  pop->verify = label(*verifyBase, "Verify", ui::Place::Fill(), {.size = 18, .color = Color(1, 0.55f, 0.5f, 1)});
  // Next hangs on the contents and not on InputBase, so hiding the entry rows does not hide it;
  // SetState switches it separately.
  pop->btnNext = button(*contents, "BtnNext", ui::Place::Center({240, 52}, {0, -136}), blue);

  auto* confirm = ui::MakeChild(*contents, "ConfirmBase", ui::Place::Center({600, 280}, {0, -10}));
  pop->confirmBase = confirm;
  pop->confirmTitleText = label(*confirm, "ConfirmTitle", ui::Place::Center({560, 44}, {0, 80}), body);
  pop->emailText = label(*confirm, "Email", ui::Place::Center({560, 44}, {0, 36}), {.size = 26, .color = Color(1, 0.9f, 0.5f, 1)});
  pop->confirmMessage0Text = label(*confirm, "ConfirmMessage0", ui::Place::Center({560, 36}, {0, -6}), caption);
  pop->confirmMessage1Text = label(*confirm, "ConfirmMessage1", ui::Place::Center({560, 36}, {0, -40}), caption);
  pop->no = button(*confirm, "BtnNo", ui::Place::Center({220, 64}, {-130, -106}), grey);
  // The name "BtnYes" is compared in OnClickOverride. Under another name the click would close the
  // form without sending a request.
  pop->yes = button(*confirm, "BtnYes", ui::Place::Center({220, 64}, {130, -106}), blue);
}

}  // namespace

// The first rule that fails decides. An unfinished entry gives hint 0 with valid false, so Next
// stays off but the player is not told of a mistake while still typing. With a good address, "abc"
// and "abcdef" give 111703003 for the difference, although the first is also too short; "abcde"
// twice gives 111703004 when the minimum is 6.
SignUpAssist::Check SignUpAssist::CheckEntry(const std::string& email, const std::string& password,
                                             const std::string& again) {
  if (email.empty()) return {0, false};
  if (!RegexUtilities::IsValidEmail(email)) return {111703002, false};
  if (password.empty() || again.empty()) return {0, false};
  if (password != again) return {111703003, false};
  const int32_t min = LoginControl::PasswordMinLength(), max = LoginControl::PasswordMaxLength();
  // Counted in UTF-16 units and not in the bytes of the string, so an accented letter stored as
  // two bytes counts as one.
  const auto length = static_cast<int32_t>(Utf16::Length(password));
  if (length >= min && length <= max) return {0, true};
  return {111703004, false};
}

void SignUpAssist::Open(CompleteCallback callback) {
  // The new callback is stored before the earlier one is answered, so the state already belongs to
  // the new caller when the earlier one runs. While a flow is open, the popup on screen is kept
  // and no second one is opened.
  auto earlier = std::exchange(S().callback, std::move(callback));
  if (S().open) {
    if (earlier) earlier(false);
    return;
  }
  S().open = true;
  // For a member the result is simply how the notice was closed, so its OK button gives the caller
  // true although no sign-up took place.
  if (LoginControl::IsMembership()) {
    Notice(112401001, 112402001, Text(112403001), 112404001, [](bool isOk) { Complete(isOk); });
    return;
  }
  OpenSignUpPopup();
}

// The popup and the callback are taken out before the reset, and the reset comes before Abort, so
// a close callback set off by Abort finds an empty state and cannot answer the caller a second
// time. The caller hears false last, when the form has been dealt with.
void SignUpAssist::Close() {
  SignUpPopup* popup = S().popup.get();
  auto done = std::move(S().callback);
  S() = AssistState{};
  if (popup != nullptr) popup->Abort();
  if (done) done(false);
}

bool SignUpAssist::IsOpened() { return S().open; }

Popup* SignUpAssist::OpenServerErrorPopup(std::function<void()> closed) {
  return Notice(111201001, 110402001, Text(110803001), 111204001, Ignoring(std::move(closed)));
}

Popup* SignUpAssist::OpenSignupSuccessPopup(std::function<void()> closed) {
  return Notice(110401001, 110402001, Text(110703001), 110704001, Ignoring(std::move(closed)));
}

// Shows the same text that CheckEntry hints for a malformed address, here for an
// AUTH_PROVIDER_FAIL answer.
Popup* SignUpAssist::OpenEmailInvalidPopup(std::function<void()> closed) {
  return Notice(111201001, 110402001, Text(111703002), 111204001, Ignoring(std::move(closed)));
}

// Notice text is read as rich text, so markup typed into the address would otherwise change how
// the notice looks. Only the address is escaped; the locale text keeps its own markup.
Popup* SignUpAssist::OpenEmailDuplicatedPopup(const std::string& email, std::function<void()> closed) {
  // "{0} {1}": the address as plain text, then the locale text.
  std::string message = engine::EscapeRichText(email) + " " + Text(111203002);
  return Notice(111201001, 110402001, std::move(message), 111204001, Ignoring(std::move(closed)));
}

// Listeners belong to the instance (a copy of the template has none).
void SignUpPopup::OnAwake() {
  InputPopup::OnAwake();
  // The listeners hold a Ref and not the bare pointer, so a click that arrives after the popup is
  // destroyed finds null and does nothing.
  const engine::Ref<SignUpPopup> self(this);
  const auto bind = [self](ButtonCache& button, void (SignUpPopup::*handler)()) {
    if (engine::Button* b = button.button.get())
      b->onClick().AddListener([self, handler] {
        if (SignUpPopup* p = self.get()) (p->*handler)();
      });
  };
  bind(step1Ok, &SignUpPopup::OnOkStep1);
  bind(skip, &SignUpPopup::OnSkip);
  bind(btnNext, &SignUpPopup::OnNext);
  bind(no, &SignUpPopup::OnNo);
  // Yes goes through the common click handling, which asks the confirm check.
  if (engine::Button* b = yes.button.get())
    b->onClick().AddListener([self] {
      if (SignUpPopup* p = self.get()) p->OnClick(p->yes.gameObject.get());
    });
}

void SignUpPopup::OnBuild() {
  InputPopup::OnBuild();
  Params* p = SignUpParams();
  if (p == nullptr) return;
  if (giftText) giftText->SetText(p->giftTitle);
  if (saveText) saveText->SetText(p->saveData);
  if (packText) packText->SetText(p->cardPack);
  // Nothing has been typed yet, so Next starts off; the check on each change switches it on.
  btnNext.SetInteractable(false);
  // The form starts at the entry step. Step1 is built and can be set, but is not entered from
  // here.
  SetState(STATE::Step2);
}

void SignUpPopup::SetState(STATE state) {
  state_ = state;
  Params* p = SignUpParams();
  // All parts are hidden first and the chosen step then shows its own, so two steps are never
  // visible together, whichever step came before.
  for (engine::GameObject* part : {descriptionBase.get(), inputBase.get(), verifyBase.get(), confirmBase.get()})
    if (part != nullptr) part->SetActive(false);
  if (engine::GameObject* next = btnNext.gameObject.get()) next->SetActive(state == STATE::Step2);
  if (p == nullptr) return;
  switch (state) {
    case STATE::Step1:
      if (descriptionBase) descriptionBase->SetActive(true);
      if (descriptionText) descriptionText->SetText(p->description);
      step1Ok.SetText(p->okText);
      skip.SetText(p->skipText);
      break;
    case STATE::Step2:
      if (inputBase) inputBase->SetActive(true);
      // An empty hint keeps its line hidden.
      SetVerifyVisible(!VerifyString().empty());
      if (inputTitleText) inputTitleText->SetText(p->inputTitle);
      if (headerEmail) headerEmail->SetText(p->headerEmail);
      if (headerPassword) headerPassword->SetText(p->headerPassword);
      if (headerRetypePassword) headerRetypePassword->SetText(p->headerRetypePassword);
      btnNext.SetText(p->nextText);
      break;
    case STATE::Step3:
      if (confirmBase) confirmBase->SetActive(true);
      if (emailText) {
        // Rich text is switched off so that the address appears exactly as typed, which is the
        // point of confirming it. It is read from the field on each entry to this step, so a
        // correction made after No is picked up.
        emailText->SetSupportRichText(false);
        emailText->SetText(GetInputString(0));
      }
      if (confirmTitleText) confirmTitleText->SetText(p->confirmTitle);
      if (confirmMessage0Text) confirmMessage0Text->SetText(p->confirmMessage0);
      if (confirmMessage1Text) confirmMessage1Text->SetText(p->confirmMessage1);
      yes.SetText(p->yesText);
      no.SetText(p->noText);
      break;
  }
}

void SignUpPopup::OnOkStep1() {
  SoundFx::Play(Popup::DecideSound);
  SetState(STATE::Step2);
}

void SignUpPopup::OnSkip() {
  SoundFx::Play(Popup::CancelSound);
  Close();
}

void SignUpPopup::OnNext() {
  // The click event can be invoked even while the button is off, so the state is tested here
  // again.
  if (!btnNext.Interactable()) return;
  SoundFx::Play(Popup::SelectSound);
  SetState(STATE::Step3);
}

// Also the way back for BackToEntry and for the back key on the confirmation, so a handled refusal
// plays the cancel sound too.
void SignUpPopup::OnNo() {
  SoundFx::Play(Popup::CancelSound);
  SetState(STATE::Step2);
}

// Looks at every field and not at the text passed in, since one filled field says nothing about
// the others. A field whose reference is gone does not count as empty.
void SignUpPopup::OnCheckEmpty(const std::string& /*text*/) {
  bool filled = true;
  for (auto& ref : input)
    if (engine::InputField* f = ref.get(); f && f->text().empty()) filled = false;
  btnNext.SetInteractable(filled);
}

// True lets the click go on and close the popup, false holds it open. Without parameters or a
// confirm callback there is nothing to ask, so Yes closes as well.
bool SignUpPopup::OnClickOverride(engine::GameObject* tapped) {
  if (state_ != STATE::Step3 || tapped == nullptr || tapped->name() != "BtnYes") return true;
  Params* p = SignUpParams();
  return p == nullptr || !p->tryConfirmCallback || p->tryConfirmCallback(this);
}

// The back key goes back one step from the confirmation; on the entry step it acts as X and ends
// the flow as not OK.
void SignUpPopup::OnBack() {
  switch (state_) {
    case STATE::Step3: return OnNo();
    case STATE::Step1: return OnSkip();
    case STATE::Step2: return OnX();
  }
}

void RegisterSignUpTemplate() {
  // Registered under the base path plus the name, while OpenSignUpPopup passes the name alone;
  // both use kPopupName so they stay in step.
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + SignUpAssist::kPopupName, &BuildSignUp);
}

}  // namespace gn
