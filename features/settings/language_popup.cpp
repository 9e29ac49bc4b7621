/*
 * Runs a popup in which touching a button picks a language and changes the fonts of existing texts
 * right away. OnBuild takes the starting choice from the parameters and draws it with Refresh. A
 * touch goes to OnSelect, which swaps the fonts and passes the button's index to the caller's
 * updateCallback. OnSelect does not set nextLanguage itself: the callback has to call Refresh for
 * the choice to move. OK then compares nextLanguage with prevLanguage, and OnClose gives the fonts
 * back to Startup.
 */
#include "features/settings/language_popup.h"

#include "app/shell/startup.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/transform.h"
#include "engine/render/font.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace gn {
namespace {

// The buttons in the order a touch is matched against them.
constexpr int kMatchOrder[] = {1, 0, 2, 3, 4, 5, 6};
// Refresh hides these last. Button 0 is among them but is still needed, because its position is
// where button 2 goes.
constexpr int kHiddenButtons[] = {0, 3, 4, 5, 6};

// Gives the part after the last slash, so "Fonts/NotoSansCJKjp-Regular" becomes
// "NotoSansCJKjp-Regular" and a bare name comes back whole. The result is a view into the argument
// and must not outlive it.
std::string_view FontNameOf(std::string_view resource) {
  const size_t slash = resource.rfind('/');
  return slash == std::string_view::npos ? resource : resource.substr(slash + 1);
}

// The label of one of a button's two objects: the text of its second child.
engine::Text* LabelOf(engine::GameObject* obj) {
  if (!obj) return nullptr;
  engine::Transform* t = obj->transform();
  if (t->childCount() < 2) return nullptr;
  return t->GetChild(1)->gameObject()->GetComponent<engine::Text>();
}

void SetActive(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (engine::GameObject* o = obj.get()) o->SetActive(on);
}

// A font resource that is there, else the empty name.
std::string LoadFont(const char* resource) { return engine::FontLibrary::IsKnown(resource) ? resource : ""; }

}  // namespace

void LanguagePopup::Result::Clear() {
  Popup::Result::Clear();
  isChanged = false;
  language = -1;
}

void LanguagePopup::OnAwake() {
  engine::Ref<LanguagePopup> self(this);
  for (Language& l : languageButtons)
    if (engine::Button* b = l.button.get()) {
      engine::Ref<engine::GameObject> obj(b->gameObject());
      // The popup is looked up through the Ref at each touch, and a touch that finds it null does
      // nothing.
      b->onClick().AddListener([self, obj] {
        if (LanguagePopup* pop = self.get()) pop->OnSelect(obj.get());
      });
    }
}

void LanguagePopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  // Without Params of this popup's own type both languages are -1, which counts as no choice:
  // isSelected is then false and Refresh turns OK off.
  prevLanguage = nextLanguage = p ? p->language : static_cast<int16_t>(-1);
  isSelected = prevLanguage != -1;
  jpFont = LoadFont(kJpFont);
  twFont = LoadFont(kTwFont);
  SetLabels();
  Refresh(nextLanguage, "");
}

void LanguagePopup::SetLabels() {
  for (const auto& [index, label] : {std::pair{1, strJapan}, std::pair{2, strTaiwan}})
    for (engine::GameObject* obj : {languageButtons[index].normalObj.get(), languageButtons[index].selectedObj.get()})
      if (engine::Text* text = LabelOf(obj)) text->SetText(label);
}

void LanguagePopup::Refresh(int16_t language, const std::string& message) {
  nextLanguage = language;
  for (Language& l : languageButtons) {
    SetActive(l.normalObj, true);
    SetActive(l.selectedObj, false);
  }
  auto* zero = languageButtons[0].button.get();
  auto* two = languageButtons[2].button.get();
  if (zero) zero->gameObject()->SetActive(false);
  if (zero && two) {
    auto* from = zero->gameObject()->GetComponent<engine::RectTransform>();
    auto* to = two->gameObject()->GetComponent<engine::RectTransform>();
    if (from && to) to->SetAnchoredPosition(from->anchoredPosition());
  }
  if (isSelected) {
    // The range check keeps -1 and other indexes outside 0 to 6 away from the array; no button is
    // then marked as selected.
    if (language >= 0 && language < kButtonCount) SetActive(languageButtons[static_cast<size_t>(language)].selectedObj, true);
    if (!message.empty()) SetMessageString(0, message);
    SetBtnOkEnable(true);
  } else {
    SetBtnOkEnable(false);
    SetBtnXVisible(false);
  }
  for (int i : kHiddenButtons)
    if (engine::Button* b = languageButtons[static_cast<size_t>(i)].button.get()) b->gameObject()->SetActive(false);
  if (engine::GameObject* title = titleBase.get())
    if (auto* rt = title->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition(kTitlePosition);
}

void LanguagePopup::OnSelect(engine::GameObject* touched) {
  // Set before the callback runs, because the Refresh called from there reads it to decide whether
  // OK is enabled.
  isSelected = true;
  for (int i : kMatchOrder) {
    engine::Button* b = languageButtons[static_cast<size_t>(i)].button.get();
    if (!b || b->gameObject() != touched) continue;
    const auto language = static_cast<STATE>(i);
    if (language == STATE::enUS || language == STATE::koKR || language == STATE::esES)
      SwitchFontToMatchLangaugeOption(language);
    const auto* p = dynamic_cast<const Params*>(GetParam());
    if (p && p->updateCallback) p->updateCallback(this, static_cast<int16_t>(i));
    return;
  }
}

// Touches just the texts that use the other language's font: for esES those in kJpFont get twFont,
// for other values those in kTwFont get jpFont. Texts in a third font, or with none set, keep what
// they have.
void LanguagePopup::SwitchFontToMatchLangaugeOption(STATE language) {
  const bool toTw = language == STATE::esES;
  const std::string_view from = FontNameOf(toTw ? kJpFont : kTwFont);
  const std::string& to = toTw ? twFont : jpFont;
  for (engine::Text* text : engine::Object::FindObjectsOfTypeAll<engine::Text>()) {
    if (text->font().empty() || FontNameOf(text->font()) != from) continue;
    text->SetFont(to);
  }
  SetLabels();
}

bool LanguagePopup::OnClickOverride(engine::GameObject* tapped) {
  // The cast relies on AllocResultType creating this class's Result. Opened with 1 and refreshed
  // to 2, OK reports isChanged true and language 2; a tap on something else reports false and -1.
  auto& r = static_cast<Result&>(GetResult());
  if (tapped && tapped == btnOk.gameObject.get()) {
    r.isChanged = nextLanguage != prevLanguage;
    r.language = nextLanguage;
  } else {
    r.isChanged = false;
    r.language = -1;
  }
  return true;
}

void LanguagePopup::OnClose() { Startup::SwitchFontToMatchLangaugeSetting(); }

}  // namespace gn
