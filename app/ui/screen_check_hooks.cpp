#include "app/ui/screen_check_hooks.h"

#include <string_view>
#include <vector>

#include "app/ui/flow_title.h"
#include "app/ui/kit/canvas/text_ext.h"
#include "app/ui/kit/quarn_extension.h"
#include "app/ui/popup.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/screen_check.h"
#include "engine/ui/text.h"

namespace gn {

namespace {

bool FitsByDesign(const engine::Text& text) {
  if (const auto* ext = dynamic_cast<const Ext::Quarn3D::UI::TextExt*>(&text); ext && ext->showLimit()) return true;
  // A marquee's copies run past their boxes inside the title's clipping room.
  const engine::Transform* parent = text.transform()->parent();
  return parent && parent->gameObject()->GetComponent<FlowTitle>();
}

// The locale codes are group × 100000 + part × 1000 + number: eight or nine digits.
bool IsTextCode(std::string_view s) {
  if (s.size() < 8 || s.size() > 9 || s.front() == '0') return false;
  return s.find_first_not_of("0123456789") == std::string_view::npos;
}

bool ShowsText(const engine::GameObject& root) {
  for (engine::Text* t : root.GetComponentsInChildren<engine::Text>())
    if (t->isActiveAndEnabled() && !t->text().empty() && t->color().a > 0.05f) return true;
  return false;
}

// An open popup's objects cover the scene (and the popups opened before it)
// on purpose.
bool CoversOnPurpose(const engine::GameObject& element, const engine::GameObject& over) {
  Popup* popup = over.GetComponentInParent<Popup>();
  if (!popup || !popup->IsOpened()) return false;
  for (const engine::Transform* t = element.transform(); t; t = t->parent())
    if (t == popup->transform()) return false;  // within the same popup: a real cover
  return true;
}

// A notice with the standard parts whose title, message and button texts
// are all empty: an empty frame with only an X. Popups without the parts
// (a card reveal, a picture) may show no text on purpose.
void PopupFindings(std::vector<engine::ScreenFinding>& out) {
  const engine::Scene scene = engine::SceneManager::GetActiveScene();
  for (Popup* popup : Popup::Opened()) {
    if (!popup->IsOpened() || !popup->gameObject()->activeInHierarchy()) continue;
    if (!popup->titleBase.get() && !popup->messageBase.get()) continue;
    engine::GameObject* base = popup->popupBase.get() ? popup->popupBase.get() : popup->gameObject();
    if (!base->activeInHierarchy() || QuarnExtension::IsHideTransform(base->transform())) continue;
    if (engine::GameObject* contents = popup->contentsBase.get();
        contents && (!contents->activeInHierarchy() || QuarnExtension::IsHideTransform(contents->transform())))
      continue;
    if (ShowsText(*base)) continue;
    out.push_back({engine::ScreenRule::MissingText, scene.IsValid() ? scene.name() : std::string(),
                   engine::ScreenCheck::PathOf(*popup->gameObject()),
                   "the popup shows no text at all: its title, message and button texts are missing"});
  }
}

}  // namespace

void RegisterScreenCheckHooks() {
  engine::ScreenCheckHooks hooks;
  hooks.textFitsByDesign = FitsByDesign;
  hooks.isTextCode = IsTextCode;
  hooks.moreFindings = PopupFindings;
  hooks.coversOnPurpose = CoversOnPurpose;
  engine::ScreenCheck::SetHooks(std::move(hooks));
}

}  // namespace gn
