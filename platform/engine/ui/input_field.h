#pragma once
// A text input field. Touching it focuses it (the device keyboard would
// open); typed text and backspaces reach the focused field through
// TypeIntoFocused / BackspaceFocused (the window backend or a test calls
// them); Submit or touching elsewhere ends the editing. Its text component
// shows the text (dots for passwords), its placeholder shows while the text is
// empty, and a caret child ("<name> Input Caret") shows while focused. The
// character limit counts UTF-16 units; 0 means none.

#include <string>
#include <string_view>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

enum class InputContentType : int32_t { Standard = 0, Password = 7 };

class InputField : public ComponentOf<InputField, Selectable>, public PointerClickHandler {
 public:
  InputField() = default;
  InputField(const InputField& other);
  ~InputField() override;

  const std::string& text() const { return text_; }
  // Sets the text (cut to the limit); the change event follows when it changed.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  InputContentType contentType() const { return contentType_; }
  void SetContentType(InputContentType t);
  Text* textComponent() const { return textComponent_.get(); }
  void SetTextComponent(Text* t);
  Graphic* placeholder() const { return placeholder_.get(); }
  void SetPlaceholder(Graphic* g);

  bool isFocused() const;
  void ActivateInputField();
  void DeactivateInputField();  // ends the editing (onEndEdit)

  UIEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
  UIEvent<const std::string&>& onEndEdit() { return onEndEdit_; }

  // The focused field, none when no field is focused.
  static InputField* focused();
  static void TypeIntoFocused(std::string_view utf8);
  static void BackspaceFocused();
  static void SubmitFocused();

  void OnPointerClick(PointerEventData& data) override;
  void Update() override;
  void OnDisable() override;
  void VisitRefs(RefVisitor& v) override;

 private:
  void Set(std::string_view text, bool notify);
  void Show();
  GameObject* Caret();
  std::string text_;
  int characterLimit_ = 0;
  InputContentType contentType_ = InputContentType::Standard;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  Ref<GameObject> caret_;
  UIEvent<const std::string&> onValueChanged_;
  UIEvent<const std::string&> onEndEdit_;
};

}  // namespace engine
