/*
 * Runs the nickname change as a chain of popups and server calls that share one state behind S().
 * The input form stays open for the whole flow: it is hidden while the server checks the name, the
 * player confirms and the change is sent, then it is shown again empty or closed as OK. Server
 * answers arrive later, when the flow may have ended, so they test S().open before going on. An
 * ending takes the callback out of the state and resets the state before calling it, so a caller
 * is answered once.
 */
#include "features/account/flows/change_nickname_assist.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/shell/api_except_control.h"
#include "app/ui/input_popup.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "client/response_code.h"
#include "engine/render/text_generator.h"
#include "features/account/login/login_control.h"
#include "features/account/player/input_control.h"
#include "features/account/player/user_control.h"
#include "features/store/store_assist.h"
#include "foundation/string_extension.h"
#include "foundation/utf16.h"
#include "services/tracking/tracking_control.h"

namespace gn {
namespace {

constexpr int32_t kStoreDiamondTab = 2;

struct AssistState {
  bool open = false;
  std::string nickname;  // the one the flow was opened with
  ChangeNicknameAssist::CompleteCallback callback;
  // Steps fetch the form from here and test it for null instead of capturing it in their
  // callbacks.
  engine::Ref<InputPopup> popup;
};
AssistState& S() {
  static AssistState state;
  return state;
}

std::string Text(int32_t code) { return ViewControl::Text(code); }

bool HasChanger() { return UserControl::NicknameChanger() >= 1; }

// The state is reset before the callback runs, so a callback that opens the flow again starts from
// an empty state and its new flow is not wiped afterwards.
void Complete(bool isOk, const std::string& nickname) {
  auto done = std::move(S().callback);
  S() = AssistState{};
  if (done) done(isOk, nickname);
}

// The popup's result is ignored: `closed` runs whichever way the notice is left.
void Notice(std::string message, std::function<void()> closed) {
  auto p = std::make_shared<Popup::Params>();
  p->icon = Text(124201001);
  p->title = Text(124202001);
  p->message = std::move(message);
  p->btnOkText = Text(124204001);
  ViewControl::OpenPopup(ViewControl::kNotice1Btn, p, [closed = std::move(closed)](Popup*, Popup::Result&) {
    if (closed) closed();
  });
}

void OpenBadNicknamePopup(std::function<void()> closed) { Notice(Text(124203001), std::move(closed)); }

// "{0} {1}": the typed nickname as plain text, then the locale text.
void OpenDuplicatedPopup(const std::string& nickname, std::function<void()> closed) {
  Notice(engine::EscapeRichText(nickname) + " " + Text(124203002), std::move(closed));
}

// The form again with an empty field.
void ShowAgain() {
  // A flow that has ended leaves no popup in the state, so a notice closed after that shows
  // nothing.
  if (InputPopup* popup = S().popup.get()) {
    popup->ClearResult();
    popup->SetInputString(0, "");
    popup->Show();
  }
}

// Any other refusal: the flow ends unchanged and the routing's unrecoverable
// popup restarts the game when it closes.
void Irreducible() {
  InputPopup* popup = S().popup.get();
  // Copied, because Complete takes a reference and resets the state this string lives in.
  const std::string nickname = S().nickname;
  Complete(false, nickname);
  if (popup != nullptr) popup->Abort();
  ApiExceptControl::Except(0, {});
}

// The answer of the confirmation and the change: true closes the form as OK,
// false shows it again empty.
void Answer(bool changed) {
  if (!S().open) return;
  if (!changed) return ShowAgain();
  // Success does not call Complete here: OnOk closes the form, and the close callback set in Open
  // answers with the name still in the field.
  if (InputPopup* popup = S().popup.get()) popup->OnOk();
}

// A name that passed the check can still be refused by the change itself, so both refusals are
// handled here again.
void RequestChangeNickname(const std::string& name) {
  LoadingIndicator::Active();
  UserControl::ChangeNickname(name, [name](int32_t code) {
    // Ended before the open test, so the indicator goes away even if the flow was closed while the
    // request ran.
    LoadingIndicator::Complete();
    if (!S().open) return;
    if (code == ResponseCode::OK) return Answer(true);
    if (code == ResponseCode::BAD_NICKNAME) return OpenBadNicknamePopup([] { Answer(false); });
    if (code == ResponseCode::DUPLICATE_NICKNAME) return OpenDuplicatedPopup(name, [] { Answer(false); });
    Irreducible();
  });
}

// Without a changer and short of the price: the shortage notice, then the
// store's diamond page; back to an empty field once the store closes.
void OnConfirmed(const std::string& name) {
  // One changer is enough whatever the balance. Without one, and with a price of 50 for example,
  // 49 diamonds lead to the notice while exactly 50 go on to the request.
  if (!HasChanger() && UserControl::Diamond() < UserControl::NicknameChangeDiamondCost()) {
    ViewControl::OpenDiamondShortagePopup([] {
      TrackingControl::TrackEvent("04_flow", "shopDiamond", "lackDiamond", {}, "quantity", 1);
      // Leaving the store does not resume the change, even if the balance now suffices: the name
      // must be typed, checked and confirmed again.
      StoreAssist::Open(kStoreDiamondTab, [] { Answer(false); }, {}, PaymentCategory::MAX);
    });
    return;
  }
  RequestChangeNickname(name);
}

void OpenConfirmPopup(const std::string& name) {
  auto p = std::make_shared<Popup::Params>();
  p->icon = Text(41301001);
  p->title = Text(41302001);
  // The name is player input and is escaped, otherwise markup typed into it would be drawn as
  // formatting.
  p->messageList = {Text(41303001), engine::EscapeRichText(name), Text(41303002)};
  p->btnOkText = Text(HasChanger() ? 41304001 : 41304003);
  p->btnCancelText = Text(41304002);
  ViewControl::OpenPopup(ChangeNicknameAssist::kConfirmName, p, [name](Popup*, Popup::Result& result) {
    if (!S().open) return;
    if (!result.isOk) return Answer(false);
    OnConfirmed(name);
  });
}

// The form is hidden and not closed, because its field must keep the name until the close callback
// reads it, and a refusal shows the same form again.
void RequestValidNickname(InputPopup* popup) {
  const std::string name = popup->GetInputString(0);
  popup->Hide();
  LoadingIndicator::Active();
  UserControl::ValidNickname(name, [name](int32_t code) {
    LoadingIndicator::Complete();
    if (!S().open) return;
    if (code == ResponseCode::OK) return OpenConfirmPopup(name);
    if (code == ResponseCode::BAD_NICKNAME) return OpenBadNicknamePopup(&ShowAgain);
    if (code == ResponseCode::DUPLICATE_NICKNAME) return OpenDuplicatedPopup(name, &ShowAgain);
    Irreducible();
  });
}

void ApplyCheck(InputPopup* popup) {
  if (popup->Verify() == nullptr) return;
  const ChangeNicknameAssist::Check c = ChangeNicknameAssist::CheckEntry(popup->GetInputString(0));
  popup->SetVerifyString(c.hint == 0 ? std::string() : Text(c.hint));
  popup->SetBtnOkEnable(c.valid);
}

}  // namespace

// Lengths are UTF-16 units, not bytes: three Hangul syllables count 3, not 9. With limits of 2 and
// 12, 13 units still pass and 14 get the length hint. Length is tested before white space, so a
// single space gets the length hint. An empty field disables OK without a hint.
ChangeNicknameAssist::Check ChangeNicknameAssist::CheckEntry(const std::string& text) {
  if (text.empty()) return {0, false};
  const auto length = static_cast<int32_t>(Utf16::Length(text));
  if (length < LoginControl::NicknameMinLength() || length > LoginControl::NicknameMaxLength() + 1)
    return {113303001, false};
  if (Ext::String::StringExtension::IsSpace(text)) return {113303002, false};
  return {0, true};
}

std::string ChangeNicknameAssist::Trim(const std::string& text) {
  // A negative limit would become a huge size_t and switch the cut off, hence the floor of 0.
  const auto max = static_cast<size_t>(std::max(0, LoginControl::NicknameMaxLength()));
  const std::string cut = Utf16::Length(text) >= max ? Utf16::Truncate(text, max) : text;
  // The filter sees only what the cut left, so units it takes out are not made up for by those cut
  // off.
  return InputControl::Filtering(cut);
}

void ChangeNicknameAssist::Open(const std::string& nickname, CompleteCallback callback) {
  // A second Open creates no second form. The running one stays at its step and keeps the
  // placeholder of the first nickname; only the callback and the nickname answered on an unchanged
  // end are replaced.
  auto earlier = std::exchange(S().callback, std::move(callback));
  const std::string earlierName = std::exchange(S().nickname, nickname);
  if (S().open) {
    if (earlier) earlier(false, earlierName);
    return;
  }
  S().open = true;
  auto p = std::make_shared<InputPopup::Params>();
  p->icon = Text(41201001);
  p->title = Text(41202001);
  p->message = Text(41203001);
  p->btnOkText = Text(HasChanger() ? 41204001 : 41204003);
  p->btnCancelText = Text(41204002);
  p->isAutoDisableIfEmpty = true;
  p->defaultInputValues = {{LoginControl::NicknameMaxLength() + 1, "", nickname}};
  p->updateCallback = {[](InputPopup* popup, const std::string&) { ApplyCheck(popup); }};
  p->endEditCallback = {[](InputPopup* popup, const std::string& text) {
    const std::string trimmed = Trim(text);
    if (trimmed != text) popup->SetInputString(0, trimmed);
  }};
  // Returning false keeps the form from closing on this press; Answer closes it once the change
  // has succeeded.
  p->tryConfirmCallback = [](InputPopup* popup) {
    if (!CheckEntry(popup->GetInputString(0)).valid) return true;
    // The end-of-editing cut and filter run again, so nothing uncut or
    // unfiltered is sent; what no longer passes stays in the form.
    const std::string trimmed = Trim(popup->GetInputString(0));
    if (trimmed != popup->GetInputString(0)) popup->SetInputString(0, trimmed);
    if (CheckEntry(trimmed).valid) RequestValidNickname(popup);
    return false;
  };
  Popup* popup = ViewControl::OpenPopup(kPopupName, p, [](Popup* closed, Popup::Result& result) {
    auto* input = dynamic_cast<InputPopup*>(closed);
    const bool ok = input != nullptr && result.isOk;
    Complete(ok, ok ? input->GetInputString(0) : S().nickname);
  });
  S().popup = dynamic_cast<InputPopup*>(popup);
  // Without an input form nothing could ever end the flow, so it is answered here, unless the
  // close callback has already done so.
  if (S().popup.get() == nullptr && S().open) Complete(false, nickname);
}

// Resetting before Abort leaves the form's close callback nothing to call, so the caller is
// answered once, by the last line. With no flow running nobody is answered.
void ChangeNicknameAssist::Close() {
  InputPopup* popup = S().popup.get();
  const std::string nickname = S().nickname;
  auto done = std::move(S().callback);
  S() = AssistState{};
  if (popup != nullptr) popup->Abort();
  if (done) done(false, nickname);
}

bool ChangeNicknameAssist::IsOpened() { return S().open; }

}  // namespace gn
