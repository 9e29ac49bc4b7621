#pragma once
// Popups with text fields (sign-up, login, nickname, e-mail, password, gift
// recipient) and popups with a group of toggles. The input popup attaches the
// caller's edit handlers at build and detaches them at close, can keep OK
// disabled while a field is empty, and asks a confirm check before OK closes.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "engine/ui/ui_event.h"

namespace engine {
class InputField;
class Toggle;
class ToggleGroup;
}  // namespace engine

namespace gn {

class InputPopup : public engine::ComponentOf<InputPopup, Popup> {
 public:
  struct DefaultInput {
    int32_t characterLimit = 0;
    std::string text;
    std::optional<std::string> placeHolder;
  };
  using InputCallback = std::function<void(InputPopup*, const std::string&)>;
  using ValidCheckCallback = std::function<bool(InputPopup*)>;

  struct Params : Popup::Params {
    bool isAutoDisableIfEmpty = false;
    std::vector<DefaultInput> defaultInputValues;
    std::vector<InputCallback> updateCallback;
    std::vector<InputCallback> endEditCallback;
    std::string verify;
    ValidCheckCallback tryConfirmCallback;
  };

  engine::InputField* GetInputField(int index) const;
  engine::InputField* Input() const { return GetInputField(0); }
  int InputCount() const { return static_cast<int>(input.size()); }
  void SetInputString(int index, std::string_view value);
  void SetInputString(std::string_view value) { SetInputString(0, value); }
  std::string GetInputString(int index) const;
  std::string InputString() const { return GetInputString(0); }
  void ClearInputFields();
  engine::Text* Verify() const { return verify.get(); }
  void SetVerifyString(std::string_view value);
  std::string VerifyString() const;
  bool VerifyVisible() const;
  void SetVerifyVisible(bool v);
  // OK is enabled exactly when no field is empty (the text is not used).
  virtual void OnCheckEmpty(const std::string& text);

  void OnBuild() override;
  bool OnClickOverride(engine::GameObject* tapped) override;
  void OnClose() override;
  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(inputBase, input, verifyBase, verify);
  }

  engine::Ref<engine::GameObject> inputBase;
  std::vector<engine::Ref<engine::InputField>> input;
  engine::Ref<engine::GameObject> verifyBase;
  engine::Ref<engine::Text> verify;

 private:
  using ListenerId = engine::UIEvent<const std::string&>::ListenerId;
  Params* InputParams() const { return dynamic_cast<Params*>(GetParam()); }
  std::vector<std::optional<ListenerId>> updateCallbackArray;
  std::vector<std::optional<ListenerId>> endEditCallbackArray;
  std::vector<std::optional<ListenerId>> emptyCheckArray;
};

class TogglePopup : public engine::ComponentOf<TogglePopup, Popup> {
 public:
  // Switches toggle onNum on; the group switches the others off. An index
  // outside the toggles throws std::out_of_range.
  void ResetToggle(int onNum);
  void OnBuild() override;
  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(toggles, group);
  }

  std::vector<engine::Ref<engine::Toggle>> toggles;
  engine::Ref<engine::ToggleGroup> group;
};

}  // namespace gn
