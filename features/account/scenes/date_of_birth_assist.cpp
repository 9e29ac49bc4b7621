/*
 * Asks for a date of birth in a text popup and answers true once UserControl::CheckDateOfBirth
 * accepts the entry and the popup closes with OK. A refused date keeps the same popup, emptied,
 * for another try. One static state holds the callback and the popup; both the popup's closing and
 * Close reset it before calling the callback, which may therefore open the assist again.
 */
#include "features/account/scenes/date_of_birth_assist.h"

#include <memory>
#include <utility>

#include "app/ui/view_control.h"
#include "engine/ui/input_field.h"
#include "features/account/player/user_control.h"
#include "foundation/utf16.h"
#include "native/audio/sound_fx.h"

namespace gn {
namespace {

struct AssistState {
  bool open = false;
  DateOfBirthAssist::CompleteCallback callback;
  engine::Ref<InputPopup> popup;
};
AssistState& S() {
  static AssistState state;
  return state;
}

std::string Text(int32_t code) { return ViewControl::Text(code); }

// A refused date: the notice over the hidden popup, then the popup again, empty.
void Refused(InputPopup* popup) {
  popup->Hide();
  auto p = std::make_shared<Popup::Params>();
  p->title = Text(123302001);
  p->message = Text(21700226);
  p->btnOkText = Text(123304001);
  ViewControl::OpenPopup(ViewControl::kNotice1Btn, p, [](Popup*, Popup::Result&) {
    // Taken from the state and not captured, so that nothing is shown if Close ran while the
    // notice was up.
    if (auto* again = S().popup.get()) {
      again->SetInputString(0, "");
      again->Show();
    }
  });
}

}  // namespace

void DateOfBirthPopup::OnCheckEmpty(const std::string& /*text*/) {
  engine::InputField* field = Input();
  // Reads the field itself and asks for kMinCharacters UTF-16 units, not just any text. Without a
  // field, OK is disabled.
  SetBtnOkEnable(field != nullptr && Utf16::Length(field->text()) >= kMinCharacters);
}

void DateOfBirthAssist::Open(CompleteCallback callback) {
  // Opened again while it runs: the earlier caller gets its answer (false)
  // and the shown popup goes on for the new one.
  auto earlier = std::exchange(S().callback, std::move(callback));
  if (S().open) {
    if (earlier) earlier(false);
    return;
  }
  S().open = true;
  auto p = std::make_shared<InputPopup::Params>();
  p->title = Text(123302001);
  p->message = Text(21700224);
  p->btnOkText = Text(123304001);
  p->btnCancelText = Text(41304002);
  p->verify = Text(21700227);
  p->isAutoDisableIfEmpty = true;
  p->defaultInputValues = {{0, "", Text(21700225)}};
  p->tryConfirmCallback = [](InputPopup* popup) {
    SoundFx::Play(Popup::SelectSound);
    // True lets the popup close with OK; false keeps it for the next try.
    if (UserControl::CheckDateOfBirth(popup->InputString())) return true;
    Refused(popup);
    return false;
  };
  Popup* popup = ViewControl::OpenPopup(kPopupName, p, [](Popup* closed, Popup::Result& result) {
    const bool ok = closed != nullptr && result.isOk;
    auto done = std::move(S().callback);
    S() = AssistState{};
    if (done) done(ok);
  });
  S().popup = dynamic_cast<InputPopup*>(popup);
}

void DateOfBirthAssist::Close() {
  auto* popup = S().popup.get();
  // The callback is taken and the state cleared before Abort, so a close callback run by it finds
  // nothing to call and the caller is answered once, below.
  auto done = std::move(S().callback);
  S() = AssistState{};
  if (popup != nullptr) popup->Abort();
  if (done) done(false);
}

bool DateOfBirthAssist::IsOpened() { return S().open; }

}  // namespace gn
