/*
 * Runs the account-kind choice, one popup at a time, with its state in a single static
 * AssistState. Open stores the callback, fills the texts from the popup record and opens the
 * template built by BuildSelectAccount. OnLoaded then binds the popup's Toggle event, so a toggle
 * turned on travels from OnToggle through the event into the stored type. When the popup closes,
 * Complete resets the state and answers the caller with that type; Close does the same from
 * outside and aborts the popup.
 */
#include "features/account/flows/info_login_assist.h"

#include <memory>
#include <utility>
#include <vector>

#include "app/ui/popup_templates.h"
#include "app/ui/view_control.h"
#include "data/asset/asset_control.h"
#include "data/locale_popup_control.h"
#include "engine/scene/resources.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "native/audio/sound_fx.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

namespace ui = engine::ui;
using engine::Color;
using Type = InfoLoginPopup::ACCOUNT_LOGIN_TYPE;

// A default-constructed value is the idle state, and finishing assigns one. The chosen type is
// kept here and not read from the popup, so it can still be answered when the popup reference is
// empty.
struct AssistState {
  bool open = false;
  Type type = Type::Regular;
  InfoLoginAssist::CompleteCallback callback;
  engine::Ref<InfoLoginPopup> popup;
};
AssistState& S() {
  static AssistState state;
  return state;
}

// The callback is moved out and the state reset before the call, so a callback that opens the
// choice again starts from idle and is not taken for a second Open. The type comes by value
// because the reset wipes the stored one.
void Complete(bool isOk, Type type) {
  if (InfoLoginPopup* popup = S().popup.get()) popup->RemoveEvent(InfoLoginPopup::ACCOUNT_POPUP::Toggle);
  auto done = std::move(S().callback);
  S() = AssistState{};
  if (done) done(isOk, type);
}

void OnToogle(Type type) {
  SoundFx::Play(AssetControl::SOUND_SELECT);
  S().type = type;
}

void OnLoaded(Popup* popup) {
  auto* choice = dynamic_cast<InfoLoginPopup*>(popup);
  S().popup = choice;
  // A popup of another class leaves the reference empty and the event unbound; the answer then
  // carries the type that Open stored.
  if (choice == nullptr) return;
  choice->BindEvent(InfoLoginPopup::ACCOUNT_POPUP::Toggle, [](int32_t, std::any payload) {
    // The pointer form of any_cast gives null for a payload of another type instead of throwing,
    // so such an event is ignored.
    if (const Type* type = std::any_cast<Type>(&payload)) OnToogle(*type);
  });
}

// The message lines, then one row per kind (a toggle with its mark and
// name) in a group, above Cancel and OK.
void BuildSelectAccount(engine::GameObject& root) {
  auto* pop = root.AddComponent<InfoLoginPopup>();
  BuildPopupFrame(root, *pop, true, 2);
  auto* rows = ui::MakeChild(*pop->contentsBase.get(), "Toggles", ui::Place::Center({560, 100}, {0, -56}));
  auto* group = rows->AddComponent<engine::ToggleGroup>();
  pop->group = group;
  // The row order must follow ACCOUNT_LOGIN_TYPE, since OnToggle casts a toggle's index to the
  // kind: the third row, index 2, is RegularFacebook. The first label is blank because OnBuild
  // writes it from the parameters.
  const struct {
    const char* name;
    const char* label;
    Color color;
    float x, y;
  } kinds[] = {{"Regular", "", Color(0.3f, 0.6f, 0.95f, 1), -140, 24},
               {"RegularGoogle", "Google", Color(0.9f, 0.3f, 0.25f, 1), 140, 24},
               {"RegularFacebook", "Facebook", Color(0.25f, 0.4f, 0.8f, 1), -140, -26},
               {"RegularApple", "Apple", Color(0.2f, 0.2f, 0.22f, 1), 140, -26}};
  for (const auto& kind : kinds) {
    ui::ToggleParts parts =
        ui::MakeToggle(*rows, kind.name, ui::Place::Center({260, 44}, {kind.x, kind.y}), ui::Look::Of(kind.color),
                       ui::Look::Of(Color(1, 0.85f, 0.3f, 0.55f)), {.size = 22, .color = Color::white()}, kind.label,
                       group);
    pop->toggles.push_back(parts.toggle);
    if (pop->toggles.size() == 1) pop->regularText = parts.label;
  }
}

}  // namespace

void InfoLoginPopup::OnAwake() {
  TogglePopup::OnAwake();
  // The listeners hold a reference and test it on each call instead of capturing the bare this
  // pointer; the index is copied, as it stands for the kind.
  const engine::Ref<InfoLoginPopup> self(this);
  for (size_t i = 0; i < toggles.size(); ++i)
    if (engine::Toggle* t = toggles[i].get())
      t->onValueChanged().AddListener([self, i](bool on) {
        if (InfoLoginPopup* p = self.get()) p->OnToggle(static_cast<int32_t>(i), on);
      });
}

void InfoLoginPopup::OnBuild() {
  TogglePopup::OnBuild();
  // Indexed like the toggles. Regular is shown whatever the switches say; Apple needs its switch
  // and kIsIPhone, which is a constant false here, so its row stays hidden.
  const bool shown[] = {true, GameControl::GoogleLoginValue, GameControl::FacebookLoginValue,
                        GameControl::AppleLoginValue && InfoLoginAssist::kIsIPhone};
  for (size_t i = 0; i < toggles.size() && i < 4; ++i)
    if (engine::Toggle* t = toggles[i].get()) t->gameObject()->SetActive(shown[i]);
  if (auto* p = dynamic_cast<Params*>(GetParam())) {
    if (regularText) regularText->SetText(p->regularText);
    type = p->type;
  }
}

void InfoLoginPopup::OnToggle(int32_t index, bool isOn) {
  // Ignoring the off change leaves the last kind turned on in place when a toggle is merely
  // switched off.
  if (!isOn) return;
  type = static_cast<ACCOUNT_LOGIN_TYPE>(index);
  RaiseEvent(ACCOUNT_POPUP::Toggle, std::any(type));
}

void InfoLoginAssist::Open(CompleteCallback callback, bool isSign) {
  // The new callback and type go in before the open test, so a popup already on screen will answer
  // the new caller. If the first caller's user had turned on Google, that caller gets false with
  // RegularGoogle and the stored type is Regular again.
  auto earlier = std::exchange(S().callback, std::move(callback));
  const Type earlierType = std::exchange(S().type, Type::Regular);
  if (S().open) {
    if (earlier) earlier(false, earlierType);
    return;
  }
  S().open = true;
  auto p = std::make_shared<InfoLoginPopup::Params>();
  if (const auto* record = LocalePopupControl::Find(kPopupRecord)) {
    const LocalePopupData& m = record->model();
    // A missing entry or a code of 0 becomes an empty string: with buttons {4}, Cancel gets the
    // text of 4 and OK an empty one.
    const auto text = [](const std::vector<int32_t>& codes, size_t i) {
      return i < codes.size() && codes[i] != 0 ? ViewControl::Text(codes[i]) : std::string();
    };
    p->icon = m.icon != 0 ? ViewControl::Text(m.icon) : std::string();
    p->title = m.title != 0 ? ViewControl::Text(m.title) : std::string();
    if (isSign)
      p->message = text(m.messages, 0);
    else
      p->messageList = {text(m.messages, 0), ViewControl::Text(114004026)};
    p->btnCancelText = text(m.buttons, 0);
    p->btnOkText = text(m.buttons, 1);
  }
  p->regularText = ViewControl::Text(114004018);
  p->type = Type::Regular;
  Popup* popup = ViewControl::OpenPopup(
      kPopupName, p, [](Popup* closed, Popup::Result& result) { Complete(closed != nullptr && result.isOk, S().type); },
      &OnLoaded);
  // If no popup came up the caller is still answered. The open test prevents a second answer when
  // the close callback has already run Complete.
  if (popup == nullptr && S().open) Complete(false, Type::Regular);
}

// The state is emptied before Abort, so a close callback run by Abort finds no callback to call
// and the caller is answered once, at the end. With nothing open, this does nothing visible.
void InfoLoginAssist::Close() {
  InfoLoginPopup* popup = S().popup.get();
  const Type type = S().type;
  auto done = std::move(S().callback);
  if (popup != nullptr) popup->RemoveEvent(InfoLoginPopup::ACCOUNT_POPUP::Toggle);
  S() = AssistState{};
  if (popup != nullptr) popup->Abort();
  if (done) done(false, type);
}

bool InfoLoginAssist::IsOpened() { return S().open; }

void RegisterInfoLoginTemplate() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + InfoLoginAssist::kPopupName,
                                      &BuildSelectAccount);
}

}  // namespace gn
