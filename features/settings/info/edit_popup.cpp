/*
 * Builds and runs the popup that shows a player's nickname and picture with a button on each.
 * BuildEdit makes the widgets, OnAwake connects the buttons, and OnRefresh copies the values from
 * Params. A click only calls the opener's handler with the popup, and the opener can then show a
 * new value through RefreshNickname or RefreshProfile.
 */
#include "features/settings/info/edit_popup.h"

#include <string>
#include <utility>

#include "app/ui/popup_templates.h"
#include "engine/core/game_object.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/account/player/profile.h"

namespace gn {

void EditPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(nicknameTitle, profileTitle, nickname, profile, btnNickname, btnProfile);
}

// The button fields must be set by the time this runs, as bind skips a missing button. The
// listener holds a Ref and reads Params at each click, so it does nothing once the popup is gone
// or not open, or when no handler was given.
void EditPopup::OnAwake() {
  engine::Ref<EditPopup> self(this);
  const auto bind = [self](engine::Button* b, ClickHandler Params::*which) {
    if (!b) return;
    b->onClick().AddListener([self, which] {
      EditPopup* pop = self.get();
      if (!pop || !pop->IsOpened()) return;
      const auto* p = dynamic_cast<const Params*>(pop->GetParam());
      if (p && p->*which) (p->*which)(pop);
    });
  };
  bind(btnNickname.get(), &Params::onNickname);
  bind(btnProfile.get(), &Params::onProfile);
}

// Writes the Params values again each time, replacing whatever RefreshNickname or RefreshProfile
// showed since, unless Params was updated too.
void EditPopup::OnRefresh() {
  Popup::OnRefresh();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (!p) return;
  if (engine::Text* t = nicknameTitle.get()) t->SetText(p->nicknameTitle);
  if (engine::Text* t = profileTitle.get()) t->SetText(p->profileTitle);
  RefreshNickname(p->nickname);
  RefreshProfile(p->profilePath);
}

void EditPopup::RefreshNickname(const std::string& value) {
  if (engine::Text* t = nickname.get()) t->SetText(value);
}

void EditPopup::RefreshProfile(const std::shared_ptr<WWWFile::DownloadPath>& path) {
  if (Profile* face = profile.get()) face->UpdateFace(path);
}

namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

void BuildEdit(GameObject& root) {
  auto* pop = root.AddComponent<EditPopup>();
  // Must come first: it supplies the contents, title, message and button objects adjusted below.
  BuildPopupFrame(root, *pop, false, 1);
  GameObject& c = *pop->contentsBase.get();
  if (auto* rt = c.GetComponent<engine::RectTransform>()) rt->SetSizeDelta({760, 460});
  if (auto* rt = pop->titleBase->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({0, 190});
  if (auto* rt = pop->messageBase->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({0, 100});
  if (GameObject* ok = pop->btnOk.gameObject.get()) ok->SetActive(false);
  if (GameObject* x = pop->btnX.gameObject.get())
    if (auto* rt = x->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({345, 195});
  const auto label = [](GameObject& parent, std::string name, const Place& place, int size) {
    engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size}, "");
    t->SetRaycastTarget(false);
    // With rich text off, a nickname containing markup characters is shown as typed.
    t->SetSupportRichText(false);
    return t;
  };
  pop->nicknameTitle = label(c, "NicknameTitle", Place::Center({300, 36}, {-170, 60}), 22);
  // The nickname's frame is its button.
  auto nick = ui::MakeButton(c, "BtnNickname", Place::Center({320, 64}, {-170, -20}),
                             ui::Look::Of(Color(0.22f, 0.26f, 0.36f, 1)), {.size = 22}, "");
  pop->btnNickname = nick.button;
  // A child filling the button; with raycasts off, taps on the name reach the button.
  pop->nickname = label(*nick.button->gameObject(), "Nickname", Place::Fill(), 28);
  pop->profileTitle = label(c, "ProfileTitle", Place::Center({300, 36}, {170, 60}), 22);
  GameObject* face = ui::MakeChild(c, "Profile", Place::Center({110, 110}, {170, -20}));
  ui::AddImage(*face, ui::Look::Of(Color(0.3f, 0.3f, 0.35f, 1)));
  auto* profile = face->AddComponent<Profile>();
  profile->face = ui::MakeRawImage(*face, "Face", Place::Center({110, 110}), nullptr);
  profile->faceTexture = Profile::MakeEmptyFace();
  profile->imageWidth = 110;
  profile->imageHeight = 110;
  pop->profile = profile;
  // Fully transparent and as large as the face, so the picture itself acts as the button.
  pop->btnProfile = ui::MakeButton(*face, "BtnProfile", Place::Fill(), ui::Look::Of(Color(1, 1, 1, 0)), {}, "").button;
}

}  // namespace

void RegisterEditPopupTemplate() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + EditPopup::kPopup, &BuildEdit);
}

}  // namespace gn
