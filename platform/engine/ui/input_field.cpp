/*
 * Edits one line of input at a time through a single focus shared by all fields. A click focuses a
 * field and points the device's keyboard at static callbacks, which look up the focused field on
 * each call. Text changes go through Set, which cuts to the limit, stores, refreshes the display
 * and then notifies. Submitting, disabling the field, focusing another one or touching elsewhere
 * ends the editing through DeactivateInputField.
 */
#include "engine/ui/input_field.h"

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/input/input.h"
#include "engine/render/render_pipeline.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"

namespace engine {

namespace {

struct FocusState {
  Ref<InputField> focused;
};
FocusState& State() {
  static FocusState state;
  return state;
}

// Length of a UTF-8 sequence starting with this byte (1 for a stray byte).
size_t SequenceLength(unsigned char b) {
  // Tested from the highest lead byte down; continuation bytes (0x80 to 0xBF) fall through to 1,
  // so a scan always moves forward.
  if (b >= 0xF0) return 4;
  if (b >= 0xE0) return 3;
  if (b >= 0xC0) return 2;
  return 1;
}

// The longest prefix of text within `limit` UTF-16 units (0: no limit), on character boundaries.
std::string_view CutToLimit(std::string_view text, int limit) {
  if (limit <= 0) return text;
  size_t i = 0;
  int units = 0;
  while (i < text.size()) {
    // A sequence broken off at the end of the text is clamped to the bytes that are there.
    const size_t len = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
    const int need = len == 4 ? 2 : 1;  // beyond the BMP: a surrogate pair
    // Stops before a character that would not fit whole: with limit 2, "a😀" keeps just "a", since
    // the emoji needs two units.
    if (units + need > limit) break;
    units += need;
    i += len;
  }
  return text.substr(0, i);
}

size_t CharacterCount(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); i += SequenceLength(static_cast<unsigned char>(text[i]))) ++n;
  return n;
}

}  // namespace

// The caret and the listeners of both events are not copied; a copy makes its own caret when first
// focused.
InputField::InputField(const InputField& other)
    : ComponentOf<InputField, Selectable>(other),
      text_(other.text_),
      characterLimit_(other.characterLimit_),
      contentType_(other.contentType_),
      textComponent_(other.textComponent_),
      placeholder_(other.placeholder_) {}

// Gives up the focus without raising onEndEdit, so no listener runs during destruction.
InputField::~InputField() {
  if (State().focused.get() == this) State().focused = nullptr;
}

void InputField::VisitRefs(RefVisitor& v) {
  Selectable::VisitRefs(v);
  v(textComponent_, placeholder_);
}

void InputField::SetText(std::string_view text) { Set(text, true); }
void InputField::SetTextWithoutNotify(std::string_view text) { Set(text, false); }

void InputField::Set(std::string_view text, bool notify) {
  text = CutToLimit(text, characterLimit_);
  if (text == text_) {
    Show();
    return;
  }
  text_.assign(text);
  // Stored and shown before the event, so a listener that reads the field or its label finds the
  // new text.
  Show();
  if (notify) onValueChanged_.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = limit < 0 ? 0 : limit;
  // Cuts the present text to a tighter limit, with a change event if that shortens it.
  Set(text_, true);
}

void InputField::SetContentType(InputContentType t) {
  contentType_ = t;
  Show();
}

void InputField::SetTextComponent(Text* t) {
  textComponent_ = t;
  Show();
}

void InputField::SetPlaceholder(Graphic* g) {
  placeholder_ = g;
  Show();
}

void InputField::Show() {
  if (Text* t = textComponent_.get()) {
    if (contentType_ == InputContentType::Password)
      t->SetText(std::string(CharacterCount(text_), '*'));
    else
      t->SetText(text_);
  }
  if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

GameObject* InputField::Caret() {
  if (GameObject* c = caret_.get()) return c;
  GameObject* c = GameObject::Create(gameObject()->name() + " Input Caret", transform());
  auto* rt = c->AddComponent<RectTransform>();
  // With the anchors at 0.1 and 0.9 and no extra height, the caret spans 80% of the field: 48
  // units in a field 60 high.
  rt->SetSizeDelta({2, 0});
  rt->SetAnchorMin({0, 0.1f});
  rt->SetAnchorMax({0, 0.9f});
  c->AddComponent<Image>()->SetRaycastTarget(false);
  caret_ = c;
  return c;
}

bool InputField::isFocused() const { return State().focused.get() == this; }

void InputField::ActivateInputField() {
  if (!IsInteractable() || !isActiveAndEnabled()) return;
  InputField* current = State().focused.get();
  if (current == this) return;
  // The old field finishes first, so its caret is hidden and its onEndEdit raised before this one
  // takes the focus.
  if (current) current->DeactivateInputField();
  State().focused = this;
  Caret()->SetActive(true);
  // A window's keyboard types into the focused field.
  if (RenderDevice* device = RenderPipeline::device())
    device->SetTextInputSink({TypeIntoFocused, BackspaceFocused, SubmitFocused});
}

void InputField::DeactivateInputField() {
  if (!isFocused()) return;
  // Cleared before the event, so a listener sees the field unfocused, and ending it again from
  // there does nothing.
  State().focused = nullptr;
  if (GameObject* c = caret_.get()) c->SetActive(false);
  onEndEdit_.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::Update() {
  // A touch that begins outside the focused field ends its editing.
  if (!isFocused()) return;
  for (int32_t i = 0; i < Input::TouchCount(); ++i) {
    const Touch& t = Input::GetTouch(i);
    if (t.phase != TouchPhase::Began) continue;
    Graphic* hit = GraphicRaycaster::RaycastTop(t.position);
    // A hit on a child, such as the label, keeps the focus; hitting nothing counts as outside.
    if (!hit || !hit->transform()->IsChildOf(transform())) {
      DeactivateInputField();
      return;
    }
  }
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

InputField* InputField::focused() { return State().focused.get(); }

void InputField::TypeIntoFocused(std::string_view utf8) {
  if (InputField* f = focused()) f->SetText(f->text_ + std::string(utf8));
}

void InputField::BackspaceFocused() {
  InputField* f = focused();
  if (!f || f->text_.empty()) return;
  // Steps back over continuation bytes (10xxxxxx) to the character's first byte: "ab한" is 5 bytes,
  // i goes from 4 to 2, and "ab" remains.
  size_t i = f->text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(f->text_[i]) & 0xC0) == 0x80) --i;
  const std::string shorter = f->text_.substr(0, i);
  f->SetText(shorter);
}

void InputField::SubmitFocused() {
  if (InputField* f = focused()) f->DeactivateInputField();
}

}  // namespace engine
