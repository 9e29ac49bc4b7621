/*
 * Runs the nickname flow as a chain of popups: a notice, the entry, a confirmation over the hidden
 * entry, then creation or renaming. One static state serves the flow, and answers that arrive
 * later test its open flag or its entry popup before going on. Success closes the entry through
 * OnOk, and the entry's close callback then calls Complete, which ends the flow and tells the
 * caller. A server refusal leads back to the entry instead.
 */
#include "features/account/scenes/create_user_assist.h"

#include <memory>

#include "app/ui/input_popup.h"
#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "client/response_code.h"
#include "data/locale_control.h"
#include "engine/ui/input_field.h"
#include "features/account/login/login_control.h"
#include "features/account/player/input_control.h"
#include "features/account/player/user_control.h"
#include "features/league/league_control.h"
#include "foundation/string_extension.h"
#include "foundation/utf16.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

constexpr std::string_view kInput1Btn = "System/Popup_Input_1Btn";
constexpr std::string_view kConfirm2Btn = "System/Popup_Confirm_2Btn";

// Shared by the popup and server callbacks, which capture at most the nickname. The provider,
// platform and token wait here from Open until Create sends them.
struct AssistState {
  bool open = false;
  CreateUserAssist::CompleteCallback callback;
  AuthProvider provider = AuthProvider::GUEST;
  SNSPlatformType platform = SNSPlatformType::NONE;
  std::string idToken;
  engine::Ref<InputPopup> input;
  bool valid = false;
};
AssistState& S() {
  static AssistState state;
  return state;
}

std::string Text(int32_t code) { return ViewControl::Text(code); }

// Plain text in a popup: markup in a nickname is shown as written.
std::string Plain(const std::string& text) {
  std::string out;
  // Going byte by byte is enough, since in UTF-8 no byte of a longer character equals '<'. "<b>"
  // becomes '<', the break, then "b>".
  for (const char c : text) {
    if (c == '<') {
      out += "<\u200B";  // a zero-width break keeps a tag from forming
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The callback is taken out first and called last, after the state is closed, so it sees
// IsOpened() false and may open a new flow without having it closed again.
void Complete(bool created) {
  auto callback = std::move(S().callback);
  CreateUserAssist::Close();
  if (callback) callback(created);
}

void OpenEntry();

// A refusal's notice; then the entry again, empty.
void Refused(const std::string& message) {
  auto p = std::make_shared<Popup::Params>();
  p->icon = Text(124201001);
  p->title = Text(124202001);
  p->message = message;
  p->btnOkText = Text(124204001);
  ViewControl::OpenPopup(ViewControl::kNotice1Btn, p, [](Popup*, Popup::Result&) {
    // Close clears input, so a notice answered after the flow has ended shows nothing.
    if (auto* input = S().input.get()) {
      input->SetInputString(0, "");
      input->Show();
    }
  });
}

void Succeeded(bool renamed) {
  GameControl::SetPlayCount(0);
  // Clearing the flag matters after a rename: while it is set, Confirm renames instead of creating
  // an account.
  if (renamed) LoginControl::SetResetCard(false);
  if (auto* input = S().input.get()) input->OnOk();
}

void Create(const std::string& nickname) {
  // An account the device cannot keep would be made on the server and be
  // lost at once: the storage failure is told first; its OK tries again.
  if (const auto store = LoginControl::AccountStorageFailure()) {
    ViewControl::OpenClientStorageErrorPopup(0, *store, [nickname](Popup*, Popup::Result& result) {
      if (!S().open) return;
      // Starts over with the same nickname, so the storage is checked again before anything is
      // sent.
      if (result.isOk) return Create(nickname);
      // Declining brings the entry back with the typed name still in it, whereas a server refusal
      // empties it.
      if (auto* input = S().input.get()) input->Show();
    });
    return;
  }
  LoadingIndicator::Active();
  LoginControl::CreateAuthentication(S().provider, S().platform, S().idToken, nickname, LocaleControl::LanguageCode(),
                                     [nickname](int32_t code) {
                                       // Comes before the open check, so that the indicator ends
                                       // even when the flow was closed during the request.
                                       LoadingIndicator::Complete();
                                       if (!S().open) return;
                                       const int32_t message = CreateUserAssist::ResultMessage(code);
                                       if (message == 0) return Succeeded(false);
                                       if (code == ResponseCode::DUPLICATE_NICKNAME)
                                         return Refused(Plain(nickname) + " " + Text(message));
                                       Refused(Text(message));
                                     });
}

// Used instead of Create when the reset flag is set: the account exists and only its nickname
// changes.
void Rename(const std::string& nickname) {
  LoadingIndicator::Active();
  UserControl::ChangeNickname(nickname, [nickname](int32_t code) {
    LoadingIndicator::Complete();
    if (!S().open) return;
    if (code == ResponseCode::OK) {
      // The first indicator is already completed, so the league request gets its own pair. Success
      // is declared once the rank has arrived too.
      LoadingIndicator::Active();
      LeagueControl::GetRank([](int32_t league) {
        LoadingIndicator::Complete();
        if (league == ResponseCode::OK && S().open) Succeeded(true);
      });
      return;
    }
    if (code == ResponseCode::DUPLICATE_NICKNAME) return Refused(Plain(nickname) + " " + Text(124203002));
    // This choice is separate from ResultMessage: AUTH_INFO_CREATE_FAIL gives 110803001 here but
    // 110313001 after a creation.
    Refused(Text(code == ResponseCode::BAD_NICKNAME ? 124203001 : 110803001));
  });
}

void Confirm(const std::string& nickname) {
  // Hidden rather than closed, because closing the entry would run its callback and end the flow.
  if (auto* input = S().input.get()) input->Hide();
  auto p = std::make_shared<Popup::Params>();
  p->icon = Text(20901001);
  p->title = Text(20902001);
  // Three entries for the three lines of the confirmation template, with the nickname alone on the
  // middle one.
  p->messageList = {Text(20903001), Plain(nickname), Text(20903002)};
  p->btnOkText = Text(20904001);
  p->btnCancelText = Text(20904002);
  ViewControl::OpenPopup(kConfirm2Btn, p, [nickname](Popup*, Popup::Result& result) {
    if (!S().open) return;
    if (!result.isOk) {
      if (auto* input = S().input.get()) input->Show();
      return;
    }
    if (LoginControl::ResetCard()) {
      Rename(nickname);
    } else {
      Create(nickname);
    }
  });
}

void OpenEntry() {
  auto p = std::make_shared<InputPopup::Params>();
  p->icon = Text(21001001);
  p->title = Text(21002001);
  p->message = Text(21003001);
  p->btnOkText = Text(21004001);
  p->isAutoDisableIfEmpty = true;
  p->recycle = false;
  // One above the longest name, the same upper bound that CheckNickname accepts.
  p->defaultInputValues = {{LoginControl::NicknameMaxLength() + 1, "", Text(111803003)}};
  p->updateCallback = {[](InputPopup* popup, const std::string& text) {
    const CreateUserAssist::Check check = CreateUserAssist::CheckNickname(text);
    S().valid = check.valid;
    // An empty text has hint 0, so the line is cleared while OK stays disabled.
    popup->SetVerifyString(check.hint == 0 ? std::string() : Text(check.hint));
    popup->SetBtnOkEnable(check.valid);
  }};
  p->endEditCallback = {[](InputPopup* popup, const std::string& text) {
    const std::string finished = CreateUserAssist::FinishNickname(text);
    if (finished != text) popup->SetInputString(0, finished);
  }};
  p->tryConfirmCallback = [](InputPopup* popup) {
    // The cut and the filter run again on OK, so that no longer or
    // unfiltered name reaches the server.
    const std::string finished = CreateUserAssist::FinishNickname(popup->InputString());
    if (finished != popup->InputString()) popup->SetInputString(0, finished);
    // Filtering can leave too little: where only letters are allowed, "M--" passes the check while
    // typing but is cut down to "M", which is below a minimum of 2.
    if (!CreateUserAssist::CheckNickname(finished).valid) return false;
    Confirm(finished);
    return false;  // the entry stays open behind the confirmation
  };
  Popup* popup = ViewControl::OpenPopup(kInput1Btn, p, [](Popup* closed, Popup::Result& result) {
    // A null popup is left to the test after OpenPopup, which reports the failed opening. After
    // Close the flag is off and nothing is reported.
    if (closed == nullptr || !S().open) return;
    Complete(result.isOk);
  });
  S().input = dynamic_cast<InputPopup*>(popup);
  if (popup == nullptr) Complete(false);
}

}  // namespace

CreateUserAssist::Check CreateUserAssist::CheckNickname(const std::string& text) {
  if (text.empty()) return {0, false};
  const auto length = static_cast<int32_t>(Utf16::Length(text));
  // Tested before white space, so a single space gets the length hint and not the white-space one.
  if (length < LoginControl::NicknameMinLength() || length > LoginControl::NicknameMaxLength() + 1)
    return {113303001, false};
  if (Ext::String::StringExtension::IsSpace(text)) return {113303002, false};
  return {0, true};
}

// The order shows in the result: with 12 as the longest, "Mina Mina Mina" is cut to "Mina Mina Mi"
// and filtered to "MinaMinaMi", 10 units. Filtering first would keep all 12 letters.
std::string CreateUserAssist::FinishNickname(const std::string& text) {
  const auto max = static_cast<size_t>(LoginControl::NicknameMaxLength());
  std::string cut = Utf16::Length(text) >= max ? Utf16::Truncate(text, max) : text;
  return InputControl::Filtering(cut);
}

int32_t CreateUserAssist::ResultMessage(int32_t code) {
  switch (code) {
    case ResponseCode::OK:
    // An account that already exists counts as made, so the flow goes on as after OK.
    case ResponseCode::DUPLICATE_ACCOUNT: return 0;
    case ResponseCode::AUTH_INFO_CREATE_FAIL: return 110313001;
    case ResponseCode::BAD_NICKNAME: return 124203001;
    case ResponseCode::DUPLICATE_NICKNAME: return 124203002;
    default: return 110803001;
  }
}

void CreateUserAssist::Open(CompleteCallback callback, AuthProvider provider, SNSPlatformType snsPlatform,
                            const std::string& idToken) {
  // The state is filled before the notice opens, because the notice's callback and the later steps
  // read it.
  S().open = true;
  S().callback = std::move(callback);
  S().provider = provider;
  S().platform = snsPlatform;
  S().idToken = idToken;
  auto p = std::make_shared<Popup::Params>();
  p->icon = Text(20101001);
  p->title = Text(20102001);
  p->message = Text(20103001);
  p->btnOkText = Text(20104001);
  Popup* notice = ViewControl::OpenPopup(ViewControl::kNotice1Btn, p, [](Popup* closed, Popup::Result& result) {
    if (!S().open) return;
    if (closed != nullptr && result.isOk) {
      OpenEntry();
    } else {
      Complete(false);
    }
  });
  (void)notice;
}

// Tells the caller nothing; only Complete runs the callback. With the flag off and input null,
// late answers no longer move the flow.
void CreateUserAssist::Close() {
  S().open = false;
  S().input = nullptr;
}
bool CreateUserAssist::IsOpened() { return S().open; }

}  // namespace gn
