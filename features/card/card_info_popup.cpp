/*
 * Registers a popup that is put together in code and shows four header and value pairs. The
 * template creates the text objects empty and stores them in the popup's refs; OnBuild then copies
 * the strings of the parameters into them.
 */
#include "features/card/card_info_popup.h"

#include "app/ui/popup_templates.h"
#include "engine/scene/resources.h"
#include "engine/ui/ui_builder.h"

namespace gn {

void CardInfoPopup::OnBuild() {
  Popup::OnBuild();
  // Parameters that are missing or of another type give null here, and the texts are left as they
  // are.
  auto p = std::dynamic_pointer_cast<Params>(GetParamShared());
  if (!p) return;
  // The table points into the parameters, which p keeps alive until the loop is done.
  const std::pair<engine::Ref<engine::Text>*, const std::string*> rows[] = {
      {&artistHeader, &p->artistHeader},     {&artist, &p->artist},         {&birthdayHeader, &p->birthdayHeader},
      {&birthday, &p->birthday},             {&debutDayHeader, &p->debutDayHeader}, {&debutDay, &p->debutDay},
      {&debutWorkHeader, &p->debutWorkHeader}, {&debutWork, &p->debutWork}};
  for (const auto& [text, value] : rows)
    if (engine::Text* t = text->get()) t->SetText(*value);
}

// A ref added to the class has to be listed here too, or the visitor will not see it.
void CardInfoPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(artistHeader, artist, birthdayHeader, birthday, debutDayHeader, debutDay, debutWorkHeader, debutWork);
}

void RegisterCardInfoPopupTemplate() {
  namespace ui = engine::ui;
  engine::Resources::RegisterTemplate(
      std::string(Popup::basePath) + std::string(CardInfoPopup::kResource), [](engine::GameObject& root) {
        auto* pop = root.AddComponent<CardInfoPopup>();
        BuildPopupFrame(root, *pop, false, 0);
        engine::Transform* contents = root.transform()->Find("Contents");
        // Without a "Contents" child the rows go directly under the root.
        engine::GameObject& parent = contents ? *contents->gameObject() : root;
        const ui::TextStyle head{.size = 20, .color = engine::Color(0.7f, 0.8f, 1, 1),
                                 .alignment = engine::TextAnchor::MiddleLeft};
        const ui::TextStyle value{.size = 22, .alignment = engine::TextAnchor::MiddleLeft};
        // Holds the addresses of the refs, so that the loop can assign each new text to its
        // member.
        engine::Ref<engine::Text>* pairs[][2] = {{&pop->artistHeader, &pop->artist},
                                                 {&pop->birthdayHeader, &pop->birthday},
                                                 {&pop->debutDayHeader, &pop->debutDay},
                                                 {&pop->debutWorkHeader, &pop->debutWork}};
        // Rows step down by 44, which puts them at 75, 31, -13 and -57.
        float y = 75;
        int row = 0;
        for (auto& pair : pairs) {
          const std::string n = std::to_string(row++);
          *pair[0] = ui::MakeText(parent, "Header" + n, ui::Place::Center({180, 36}, {-180, y}), head, "");
          *pair[1] = ui::MakeText(parent, "Value" + n, ui::Place::Center({360, 36}, {90, y}), value, "");
          y -= 44;
        }
      });
}

}  // namespace gn
