// The two rehearsal popups built in code on the notice frame.

#include <string>

#include "app/ui/popup_templates.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/select_music/scene/rehearsal_popups.h"

namespace gn {
namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;
using Toggles = RehearsalOptionView::Toggles;

// kDim colours secondary text such as descriptions; kOff and kOn are the two looks of a toggle.
const Color kDim(0.75f, 0.8f, 0.9f, 1);
const Color kOff(0.22f, 0.25f, 0.33f, 1);
const Color kOn(0.55f, 0.38f, 0.85f, 1);

// Makes a text that starts empty. It takes no raycasts, so a label lying over a control does not
// swallow the taps meant for it.
engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter, Color color = Color::white()) {
  engine::Text* t = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color, .alignment = align}, "");
  t->SetRaycastTarget(false);
  return t;
}

// A row of the options: the header on the left and two toggles "0" and "1"
// in one group; their labels are handed back.
void OptionRow(GameObject& view, const char* name, float y, engine::Ref<engine::Text>& header, Toggles& toggles,
               engine::Ref<engine::Text>& label0, engine::Ref<engine::Text>& label1) {
  GameObject* row = ui::MakeChild(view, name, Place::Center({720, 44}, {0, y}));
  // Each row gets a group of its own, so a choice in one row does not disturb the others, not even
  // in the same view.
  auto* group = row->AddComponent<engine::ToggleGroup>();
  header = Label(*row, "Header", Place::Center({260, 44}, {-220, 0}), 22, engine::TextAnchor::MiddleLeft);
  // Pointers to the caller's references, so the loop can fill both by index.
  engine::Ref<engine::Text>* labels[] = {&label0, &label1};
  for (int i = 0; i < 2; ++i) {
    // The toggles are centred at x = 50 and 240. Being 170 wide they cover -35 to 135 and 155 to
    // 325, which leaves a gap of 20 and stays inside the row's right edge at 360.
    ui::ToggleParts parts = ui::MakeToggle(*row, std::to_string(i), Place::Center({170, 42}, {50.0f + 190 * i, 0}),
                                           ui::Look::Of(kOff), ui::Look::Of(kOn), {.size = 20}, "", group);
    // Appended in order, so with a list that came in empty the position equals the toggle's name:
    // toggle 0 belongs to label0 and toggle 1 to label1.
    toggles.emplace_back(parts.toggle);
    *labels[i] = parts.label;
  }
}

// A view's object fills the whole contents, so the y of a row counts from the centre of the
// contents whichever view it is in. The rows of all views therefore share one column of positions.
GameObject* ViewObject(GameObject& contents, const char* name) {
  return ui::MakeChild(contents, name, Place::Fill());
}

// The frame has to be built first: it provides the base objects and buttons that the lines below
// resize, move and use as parent.
void BuildConfig(GameObject& root) {
  auto* pop = root.AddComponent<RehearsalConfigPopup>();
  BuildPopupFrame(root, *pop, true, 1);
  // Below the notice ticker's band at the top of the screen.
  const engine::Vector2 size{780, 490};
  // The other positions derive from this size. Half of it is 390 by 245, so title and icon sit at
  // y = 205, the X button at (358, 213), and Cancel and OK at y = -189, below the last row at
  // -112.
  ui::RectOf(*pop->contentsBase)->SetSizeDelta(size);
  ui::RectOf(*pop->contentsBase)->SetAnchoredPosition({0, -65});
  ui::RectOf(*pop->titleBase)->SetAnchoredPosition({0, size.y / 2 - 40});
  ui::RectOf(*pop->iconBase)->SetAnchoredPosition({0, size.y / 2 - 40});
  ui::RectOf(*pop->btnX.gameObject)->SetAnchoredPosition({size.x / 2 - 32, size.y / 2 - 32});
  ui::RectOf(*pop->btnCancel.gameObject)->SetAnchoredPosition({-130, -size.y / 2 + 56});
  ui::RectOf(*pop->btnOk.gameObject)->SetAnchoredPosition({130, -size.y / 2 + 56});
  // The option rows take up the place of the message.
  if (pop->messageBase) pop->messageBase->SetActive(false);
  GameObject& contents = *pop->contentsBase;

  GameObject* deck = ViewObject(contents, "DeckView");
  auto* deckView = deck->AddComponent<RehearsalDeckView>();
  // Toggle 0 is labelled by deckMy and toggle 1 by deckSpecial; swapping the last two arguments
  // would swap the texts but not the toggles.
  OptionRow(*deck, "Deck", 150, deckView->deckHeader, deckView->toggles, deckView->deckMy, deckView->deckSpecial);
  deckView->deckDec = Label(*deck, "Description", Place::Center({720, 34}, {0, 112}), 17,
                            engine::TextAnchor::MiddleLeft, kDim);
  pop->DeckView = deckView;

  GameObject* bonus = ViewObject(contents, "BonusView");
  auto* bonusView = bonus->AddComponent<RehearsalBonusView>();
  // In this row and the three after it toggle 0 is the "on" choice and toggle 1 the "off" choice,
  // so index 0 does not mean off.
  OptionRow(*bonus, "Release", 62, bonusView->releaseHeader, bonusView->releaseToggles, bonusView->releaseOn,
            bonusView->releaseOff);
  OptionRow(*bonus, "Birthday", 14, bonusView->birthdayHeader, bonusView->birthdayToggles, bonusView->birthdayOn,
            bonusView->birthdayOff);
  bonusView->bonusDec = Label(*bonus, "Description", Place::Center({720, 34}, {0, -22}), 17,
                              engine::TextAnchor::MiddleLeft, kDim);
  pop->BonusView = bonusView;

  GameObject* se = ViewObject(contents, "SoundEffectView");
  auto* seView = se->AddComponent<RehearsalSoundEffectView>();
  OptionRow(*se, "SoundEffect", -66, seView->seHeader, seView->toggles, seView->seOn, seView->seOff);
  pop->SEView = seView;

  GameObject* hud = ViewObject(contents, "ConditionView");
  auto* hudView = hud->AddComponent<RehearsalConditionView>();
  OptionRow(*hud, "HUD", -112, hudView->hudHeader, hudView->toggles, hudView->hudOn, hudView->hudOff);
  pop->HUDView = hudView;
  // The buttons stay above the option views.
  pop->btnCancel.gameObject->transform()->SetAsLastSibling();
  // Later siblings are drawn over earlier ones, and the views that fill the contents were added
  // after the frame's buttons. These calls have to come after the last view is made.
  pop->btnOk.gameObject->transform()->SetAsLastSibling();
  pop->btnX.gameObject->transform()->SetAsLastSibling();
}

void BuildCaution(GameObject& root) {
  auto* pop = root.AddComponent<RehearsalCautionPopup>();
  BuildPopupFrame(root, *pop, true, 2);
  // Message line 1 is the check box's label, not a line of the body; the
  // body takes three lines.
  if (pop->messageText.size() > 1) {
    // Hidden before the resize, which drops the popup's reference to it.
    if (engine::Text* second = pop->messageText[1].get()) second->gameObject()->SetActive(false);
    pop->messageText.resize(1);
  }
  // The body text may be missing, in which case the frame's layout is left as it is.
  if (engine::Text* body = pop->messageText.empty() ? nullptr : pop->messageText[0].get()) {
    body->SetFontSize(22);
    ui::RectOf(*body->gameObject())->SetSizeDelta({580, 110});
    ui::RectOf(*body->gameObject())->SetAnchoredPosition({0, 24});
  }
  GameObject& contents = *pop->contentsBase;
  GameObject* row = ui::MakeChild(contents, "DayCheck", Place::Center({420, 44}, {0, -52}));
  // Unlike the option rows this toggle gets no group, so it can be switched on and off by itself.
  // The box ends at x = -172 and its label starts at -150.
  ui::ToggleParts box = ui::MakeToggle(*row, "Box", Place::Center({36, 36}, {-190, 0}), ui::Look::Of(kOff),
                                       ui::Look::Of(kOn), {.size = 20}, "");
  pop->dayCheck = box.toggle;
  pop->DayCheckText = Label(*row, "Label", Place::Center({360, 40}, {30, 0}), 20, engine::TextAnchor::MiddleLeft, kDim);
}

}  // namespace

// Only hands over the builders by name; no popup is built here. It has to run before either popup
// is opened by its name.
void RegisterRehearsalTemplates() {
  const std::string base(Popup::basePath);
  engine::Resources::RegisterTemplate(base + RehearsalCautionPopup::kName, &BuildCaution);
  engine::Resources::RegisterTemplate(base + RehearsalConfigPopup::kName, &BuildConfig);
}

}  // namespace gn
