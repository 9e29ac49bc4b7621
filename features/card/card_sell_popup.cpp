/*
 * Builds the two sale popups in code and fills them from their parameters. The registered
 * templates create the widgets and store them in the popup's refs; OnBuild later writes the
 * parameter texts into those widgets. In the bundle popup, OnAwake connects each toggle to a
 * handler that turns the toggle's name into the chosen index of its group. The names, the order of
 * the labels and the index values therefore have to stay in step.
 */
#include "features/card/card_sell_popup.h"


#include "app/ui/popup_templates.h"
#include "engine/scene/resources.h"
#include "engine/ui/ui_builder.h"
#include "features/card/card_widget_templates.h"
#include "foundation/string_extension.h"

namespace gn {
namespace {

// The number in a toggle's name; -1 for a name that is not one.
int32_t IndexOfName(const engine::Toggle* toggle) {
  int32_t value = -1;
  // Covers a missing toggle as well. The result of the parse is used only when it succeeded, so a
  // half-read number never becomes an index.
  if (!toggle || !Ext::String::StringExtension::TryParseInt32(toggle->gameObject()->name(), value)) return -1;
  return value;
}

// Changing the choice in a group also raises an event for the toggle that goes off. Without the
// isOn test that event could put the old number back.
void OnToggle(engine::Toggle* toggle, int32_t& index) {
  if (!toggle || !toggle->isOn()) return;
  // A name that gives no index from 0 up leaves the former choice in place.
  if (const int32_t i = IndexOfName(toggle); i >= 0) index = i;
}

// Pairs widgets and values by position and stops at the shorter list. With three labels and two
// values the third label keeps the text it had, which is empty when fresh from the template.
void SetTexts(std::vector<engine::Ref<engine::Text>>& texts, const std::vector<std::string>& values) {
  for (size_t i = 0; i < texts.size() && i < values.size(); ++i)
    if (texts[i]) texts[i]->SetText(values[i]);
}

}  // namespace

// The plus sign is put in front whatever the value: 3000 becomes "+3,000" and 0 becomes "+0".
std::string CardSellPopup::PriceText(int32_t value) { return "+" + Ext::String::StringExtension::ToCommaSeparatedStringI(value); }

void CardSellPopup::OnBuild() {
  Popup::OnBuild();
  // The cast gives null both for absent parameters and for those of another popup; the widgets
  // then keep their template state. Holding the shared pointer keeps cardParam alive while the
  // view reads it through a plain pointer.
  auto p = std::dynamic_pointer_cast<Params>(GetParamShared());
  if (!p) return;
  if (CardLargeView* view = card.get()) {
    view->Refresh(&p->cardParam);
    view->ShowReflection();
  }
  if (price) price->SetText(PriceText(p->price));
}

// Passes on the base's refs before its own. A new Ref member has to be added to this list, or the
// visitor won't see it.
void CardSellPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(card, price);
}

void CardSellBundlePopup::OnBuild() {
  Popup::OnBuild();
  auto p = std::dynamic_pointer_cast<Params>(GetParamShared());
  if (!p) return;
  if (gradeSelect) gradeSelect->SetText(p->gradeSelect);
  if (gradeSub) gradeSub->SetText(p->gradeSub);
  if (limitedTheme) limitedTheme->SetText(p->limitedTheme);
  if (cardLevel) cardLevel->SetText(p->cardLevel);
  // The three lists must be in toggle order, since entry i labels the toggle whose name is i.
  SetTexts(gradeText, p->grade);
  SetTexts(limitedText, p->limited);
  SetTexts(levelText, p->level);
}

// The three handlers differ only in the index they write. Until one of them is called the indices
// stay at 0, the first choice of each group.
void CardSellBundlePopup::OnValueChangedGrade(engine::Toggle* toggle) { OnToggle(toggle, gradeIndex); }
void CardSellBundlePopup::OnValueChangedLimited(engine::Toggle* toggle) { OnToggle(toggle, limitedIndex); }
void CardSellBundlePopup::OnValueChangedLevel(engine::Toggle* toggle) { OnToggle(toggle, levelIndex); }

void CardSellBundlePopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(gradeSelect, gradeSub, limitedTheme, cardLevel, gradeToggle, limitedToggle, levelToggle, gradeText, limitedText,
    levelText);
}

// The toggle lists must be filled by the time this runs, because a toggle added later gets no
// listener.
void CardSellBundlePopup::OnAwake() {
  engine::Ref<CardSellBundlePopup> self(this);
  // Taking the handler as a member pointer lets one loop serve all three groups.
  auto bind = [&self](std::vector<engine::Ref<engine::Toggle>>& toggles, void (CardSellBundlePopup::*handler)(engine::Toggle*)) {
    for (auto& ref : toggles) {
      engine::Toggle* toggle = ref.get();
      if (!toggle) continue;
      engine::Ref<engine::Toggle> held(toggle);
      // The listener asks its Ref for the popup at each event and does nothing when that is null.
      // The bool is ignored because OnToggle reads the state from the toggle itself.
      toggle->onValueChanged().AddListener([self, held, handler](bool) {
        if (CardSellBundlePopup* pop = self.get()) (pop->*handler)(held.get());
      });
    }
  };
  bind(gradeToggle, &CardSellBundlePopup::OnValueChangedGrade);
  bind(limitedToggle, &CardSellBundlePopup::OnValueChangedLimited);
  bind(levelToggle, &CardSellBundlePopup::OnValueChangedLevel);
}

void RegisterCardSellPopupTemplates() {
  namespace ui = engine::ui;
  using engine::GameObject;
  engine::Resources::RegisterTemplate(
      std::string(Popup::basePath) + std::string(CardSellPopup::kResource), [](GameObject& root) {
        auto* pop = root.AddComponent<CardSellPopup>();
        BuildPopupFrame(root, *pop, true, 1);
        // Looked up once the frame is built; if there's no such child, the widgets go directly
        // under the root.
        engine::Transform* contents = root.transform()->Find("Contents");
        GameObject& parent = contents ? *contents->gameObject() : root;
        GameObject* holder = ui::MakeChild(parent, "Card", ui::Place::Center({160, 220}, {-230, 10}));
        GameObject* card =
            engine::Object::Instantiate(engine::Resources::Load(CardWidgetTemplateNames::kCardLarge), holder->transform());
        // If the card template yields no object, the popup's card ref stays empty and OnBuild
        // leaves the view out, while the price is still shown.
        if (card) {
          card->transform()->SetLocalScale({0.45f, 0.45f, 1});
          pop->card = card->GetComponent<CardLargeView>();
        }
        pop->price = ui::MakeText(parent, "Price", ui::Place::Center({260, 56}, {120, -40}),
                                  {.size = 34, .color = engine::Color(1, 0.85f, 0.3f, 1)}, "");
      });
  engine::Resources::RegisterTemplate(
      std::string(Popup::basePath) + std::string(CardSellBundlePopup::kResource), [](GameObject& root) {
        auto* pop = root.AddComponent<CardSellBundlePopup>();
        BuildPopupFrame(root, *pop, true, 0);
        engine::Transform* contents = root.transform()->Find("Contents");
        GameObject& parent = contents ? *contents->gameObject() : root;
        const ui::TextStyle header{.size = 22, .alignment = engine::TextAnchor::MiddleLeft};
        pop->gradeSelect = ui::MakeText(parent, "GradeSelect", ui::Place::Center({260, 34}, {-160, 90}), header, "");
        pop->gradeSub = ui::MakeText(parent, "GradeSub", ui::Place::Center({300, 34}, {140, 90}),
                                     {.size = 18, .alignment = engine::TextAnchor::MiddleRight}, "");
        pop->limitedTheme = ui::MakeText(parent, "LimitedTheme", ui::Place::Center({560, 34}, {0, 20}), header, "");
        pop->cardLevel = ui::MakeText(parent, "CardLevel", ui::Place::Center({560, 34}, {0, -50}), header, "");
        // One row of toggles per group, each toggle named by its index.
        auto row = [&](const char* name, float y, int count, std::vector<engine::Ref<engine::Toggle>>& toggles,
                       std::vector<engine::Ref<engine::Text>>& texts) {
          GameObject* group = ui::MakeChild(parent, name, ui::Place::Center({560, 36}, {0, y}));
          auto* toggleGroup = group->AddComponent<engine::ToggleGroup>();
          // Splits the 560 wide row evenly and centres toggle i in its share. Two toggles get 280
          // each, with centres at -140 and 140, and are 268 wide, which leaves a gap of 12 between
          // them.
          const float width = 560.0f / static_cast<float>(count);
          for (int i = 0; i < count; ++i) {
            // The name given here is what IndexOfName parses later, so it must remain a plain
            // number. Singling out toggle 0 agrees with the indices' starting value of 0.
            ui::ToggleParts t = ui::MakeToggle(
                *group, std::to_string(i),
                ui::Place::Center({width - 12, 34}, {-280 + width * (static_cast<float>(i) + 0.5f), 0}),
                ui::Look::Of(engine::Color(0.22f, 0.24f, 0.32f, 1)), ui::Look::Of(engine::Color(0.2f, 0.45f, 0.9f, 1)),
                {.size = 18}, "", toggleGroup, i == 0);
            // Toggle and label are added together, so both lists keep the same positions.
            toggles.emplace_back(t.toggle);
            texts.emplace_back(t.label);
          }
        };
        // The counts 3, 2 and 2 set how many entries of the matching parameter list can be shown;
        // further ones are dropped by SetTexts.
        row("GradeToggle", 55, 3, pop->gradeToggle, pop->gradeText);
        row("LimitedToggle", -15, 2, pop->limitedToggle, pop->limitedText);
        row("LevelToggle", -85, 2, pop->levelToggle, pop->levelText);
      });
}

}  // namespace gn
