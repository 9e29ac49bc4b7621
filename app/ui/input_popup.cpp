/*
 * Wires the fields of an input popup to its caller for the time between build and close. OnBuild
 * empties and shows the fields, attaches the empty check and the caller's handlers, then fills in
 * the defaults; OnClose undoes this in the opposite spirit, listeners first and texts last. The
 * three id arrays run parallel to the field list, so slot i belongs to field i and an unset id
 * means nothing was attached there. The toggle popup just starts from its first toggle.
 */
#include "app/ui/input_popup.h"

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace gn {

engine::InputField* InputPopup::GetInputField(int index) const {
  if (index < 0 || index >= InputCount()) return nullptr;
  return input[static_cast<size_t>(index)].get();
}

void InputPopup::SetInputString(int index, std::string_view value) {
  if (engine::InputField* f = GetInputField(index)) f->SetText(value);
}

std::string InputPopup::GetInputString(int index) const {
  engine::InputField* f = GetInputField(index);
  return f ? f->text() : std::string();
}

// Hides the field objects; their texts stay as they are. OnBuild shows the existing fields again
// one by one.
void InputPopup::ClearInputFields() {
  for (auto& ref : input)
    if (engine::InputField* f = ref.get()) f->gameObject()->SetActive(false);
}

void InputPopup::SetVerifyString(std::string_view value) {
  if (engine::Text* t = verify.get()) t->SetText(value);
  SetVerifyVisible(!value.empty());
}

std::string InputPopup::VerifyString() const {
  engine::Text* t = verify.get();
  return t ? std::string(t->text()) : std::string();
}

bool InputPopup::VerifyVisible() const {
  engine::GameObject* o = verifyBase.get();
  return o && o->activeSelf();
}

void InputPopup::SetVerifyVisible(bool v) {
  if (engine::GameObject* o = verifyBase.get()) o->SetActive(v);
}

// Empty references are skipped, so they can't hold OK back. With no fields at all the result is
// enabled.
void InputPopup::OnCheckEmpty(const std::string& /*text*/) {
  bool filled = true;
  for (auto& ref : input)
    if (engine::InputField* f = ref.get(); f && f->text().empty()) filled = false;
  SetBtnOkEnable(filled);
}

void InputPopup::OnBuild() {
  Popup::OnBuild();
  Params* p = InputParams();
  SetVerifyString(p ? p->verify : std::string());
  ClearInputFields();
  const bool autoDisable = p && p->isAutoDisableIfEmpty;
  // Sized to the fields, not to the ones that get a listener, because OnClose finds the field
  // again by the same index.
  emptyCheckArray.assign(input.size(), std::nullopt);
  for (size_t i = 0; i < input.size(); ++i) {
    engine::InputField* f = input[i].get();
    if (!f) continue;
    // Emptied before the listeners below are added, so they don't hear this change.
    f->SetText("");
    f->gameObject()->SetActive(true);
    if (autoDisable)
      emptyCheckArray[i] = f->onValueChanged().AddListener([this](const std::string& t) { OnCheckEmpty(t); });
  }
  if (!p) return;
  // Handler i goes to field i. An empty handler or one beyond the last field keeps an unset id,
  // which the detach in OnClose skips.
  auto attach = [this](const std::vector<InputCallback>& handlers, std::vector<std::optional<ListenerId>>& ids,
                       bool endEdit) {
    ids.assign(handlers.size(), std::nullopt);
    for (size_t i = 0; i < handlers.size(); ++i) {
      engine::InputField* f = GetInputField(static_cast<int>(i));
      if (!handlers[i] || !f) continue;
      auto& event = endEdit ? f->onEndEdit() : f->onValueChanged();
      ids[i] = event.AddListener([this, h = handlers[i]](const std::string& t) { h(this, t); });
    }
  };
  // Attached before the defaults are written, so an update handler also hears a default text that
  // changes its field.
  attach(p->updateCallback, updateCallbackArray, false);
  attach(p->endEditCallback, endEditCallbackArray, true);
  for (size_t i = 0; i < p->defaultInputValues.size(); ++i) {
    engine::InputField* f = GetInputField(static_cast<int>(i));
    if (!f) continue;
    const DefaultInput& d = p->defaultInputValues[i];
    f->SetCharacterLimit(d.characterLimit);
    f->SetText(d.text);
    if (auto* placeholder = dynamic_cast<engine::Text*>(f->placeholder()); placeholder && d.placeHolder)
      placeholder->SetText(*d.placeHolder);
  }
  // Sets the starting state of OK: fields without a default have raised no change event since the
  // listener was added.
  if (autoDisable) OnCheckEmpty({});
}

// True lets the click close the popup, false keeps it open. Only OK is put to the caller's check;
// other buttons pass.
bool InputPopup::OnClickOverride(engine::GameObject* /*tapped*/) {
  if (!IsOK()) return true;
  Params* p = InputParams();
  return p && p->tryConfirmCallback ? p->tryConfirmCallback(this) : true;
}

// Detaching comes before emptying, otherwise the caller's handlers would hear the fields being
// cleared.
void InputPopup::OnClose() {
  auto detach = [this](std::vector<std::optional<ListenerId>>& ids, bool endEdit) {
    for (size_t i = 0; i < ids.size(); ++i) {
      engine::InputField* f = GetInputField(static_cast<int>(i));
      if (!ids[i] || !f) continue;
      (endEdit ? f->onEndEdit() : f->onValueChanged()).RemoveListener(*ids[i]);
    }
    ids.clear();
  };
  detach(updateCallbackArray, false);
  detach(endEditCallbackArray, true);
  detach(emptyCheckArray, false);
  for (auto& ref : input)
    if (engine::InputField* f = ref.get()) f->SetText("");
}

// A negative index turns into a huge size_t and throws from at() like one past the end. An empty
// reference at a valid index does nothing.
void TogglePopup::ResetToggle(int onNum) {
  engine::Toggle* t = toggles.at(static_cast<size_t>(onNum)).get();
  if (!t) return;
  t->SetIsOn(true);
  if (engine::ToggleGroup* g = group.get()) g->NotifyToggleOn(t);
}

// Needs at least one toggle in the list, since index 0 is range-checked.
void TogglePopup::OnBuild() {
  Popup::OnBuild();
  ResetToggle(0);
}

}  // namespace gn
