/*
 * Fills the popup that shows one picture with a name, and registers the template that builds its
 * objects. The template creates the profile view that OnBuild later finds by the path
 * "Contents/Profile", so the child names in both places must agree.
 */
#include "features/account/player/profile_equipment_popup.h"

#include "app/ui/popup_templates.h"
#include "engine/scene/resources.h"
#include "engine/ui/ui_builder.h"

namespace gn {

void ProfileEquipmentPopup::OnBuild() {
  Popup::OnBuild();
  // The cast is unchecked: whoever opens this popup must pass this class's own Params, or none.
  const auto* p = static_cast<Params*>(GetParam());
  engine::Transform* holder = transform()->Find("Contents/Profile");
  Profile* view = holder ? holder->gameObject()->GetComponent<Profile>() : nullptr;
  // Without a view or parameters the popup stays as the template left it, with an empty name.
  if (!view || !p) return;
  view->UpdateFace(p->profilePath);
  view->UpdateProfileName(p->artistName);
}

void RegisterProfileEquipmentTemplate() {
  namespace ui = engine::ui;
  engine::Resources::RegisterTemplate(
      std::string(Popup::basePath) + std::string(ProfileEquipmentPopup::kResource), [](engine::GameObject& root) {
        auto* pop = root.AddComponent<ProfileEquipmentPopup>();
        BuildPopupFrame(root, *pop, true, 1);
        engine::Transform* contents = root.transform()->Find("Contents");
        engine::GameObject& parent = contents ? *contents->gameObject() : root;
        // The picture sits between the question and the buttons, its name
        // beside it in up to two lines (a group's name and a member's).
        engine::GameObject* holder = ui::MakeChild(parent, "Profile", ui::Place::Center({96, 96}, {0, -34}));
        auto* view = holder->AddComponent<Profile>();
        view->face = ui::MakeChild(*holder, "Face", ui::Place::Center({96, 96}))->AddComponent<engine::RawImage>();
        // Width and height repeat the 96 by 96 of the face above; change them together.
        view->imageWidth = 96;
        view->imageHeight = 96;
        view->profileName =
            ui::MakeText(*holder, "Name", ui::Place::Center({220, 70}, {170, 0}), {.size = 22}, "");
      });
}

}  // namespace gn
