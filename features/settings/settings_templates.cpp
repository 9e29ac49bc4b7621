// The settings popups' templates, built in code on the notice frame: the
// cache-clearing question, the quit question with its banner, the earphone
// delay with its test strip, and the language choice.
#include <string>

#include "app/ui/popup_templates.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/physics2d.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/settings/bluetooth_assist.h"
#include "features/settings/clear_data_assist.h"
#include "features/settings/exit_assist.h"
#include "features/settings/language_popup.h"

namespace gn {
namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

// The text starts empty and is no raycast target, so a press on a label goes through to whatever
// lies beneath it. A language row depends on this: its label covers the full row and would
// otherwise take the presses meant for the row's button.
engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size,
                    Color color = Color::white()) {
  engine::Text* text = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color}, "");
  text->SetRaycastTarget(false);
  return text;
}

// Does nothing when the object has no RectTransform. The positions given to the parts are offsets
// from the centre, so a new size calls for new positions as well.
void Resize(GameObject& contents, engine::Vector2 size) {
  if (auto* rt = contents.GetComponent<engine::RectTransform>()) rt->SetSizeDelta(size);
}

// A button cache without an object is skipped, so a caller can place a button without first
// checking that it exists.
void Move(const ButtonCache& button, engine::Vector2 position) {
  if (GameObject* go = button.gameObject.get())
    if (auto* rt = go->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition(position);
}

engine::Button* SmallButton(GameObject& parent, std::string name, const Place& place, std::string_view text) {
  GameObject* go = MakePopupButton(parent, std::move(name), place, ui::Look::Of(Color(0.3f, 0.45f, 0.8f, 1)), 36, text);
  return go->GetComponent<engine::Button>();
}

void BuildClearCache(GameObject& root) {
  auto* pop = root.AddComponent<ClearDataPopup>();
  // The frame has to be built before contentsBase is read, because the popup's own parts are hung
  // under that object. The other builders keep the same order.
  BuildPopupFrame(root, *pop, false);
  GameObject* contents = pop->contentsBase.get();
  // The size line between the message and Delete: its label ending at the
  // middle, the size beginning there. Each box is taller than one line of its
  // text, or the line would not be drawn.
  pop->clearText = Label(*contents, "ClearText", Place::Center({300, 40}, {-160, -62}), 20, Color(0.75f, 0.8f, 0.9f, 1));
  pop->clearText->SetAlignment(engine::TextAnchor::MiddleRight);
  // With the box 280 wide and centred at 150, the size starts at x = 10. The label's box, 300 wide
  // around -160, ends at -10, which leaves a gap of 20 between the two texts. Changing one width
  // means shifting that box's centre by half the change to keep the gap.
  pop->clearMemoryText = Label(*contents, "MemorySize", Place::Center({280, 40}, {150, -62}), 20);
  pop->clearMemoryText->SetAlignment(engine::TextAnchor::MiddleLeft);
}

void BuildExit(GameObject& root) {
  auto* pop = root.AddComponent<ExitPopup>();
  BuildPopupFrame(root, *pop, true);
  GameObject* contents = pop->contentsBase.get();
  Resize(*contents, {640, 520});
  if (auto* rt = pop->titleBase->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({0, 210});
  if (auto* rt = pop->messageBase->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({0, 120});
  // In a frame of 640 by 520 the edges lie at 320 and 260, so the close button's centre is 30 in
  // from the right and from the top.
  Move(pop->btnX, {290, 230});
  Move(pop->btnOk, {130, -200});
  Move(pop->btnCancel, {-130, -200});
  // The banner is 200 high around y = -40 and so covers 60 down to -140, between the message at
  // 120 and the buttons at -200.
  GameObject* imageBase = ui::MakeChild(*contents, "ImageBase", Place::Center({560, 200}, {0, -40}));
  pop->imageBase = imageBase;
  pop->image = ui::MakeRawImage(*imageBase, "Image", Place::Fill(), nullptr);
  // The button sits on the image's own object, so the whole banner is the press area. The image
  // has no texture yet at this point.
  pop->imageButton = pop->image->gameObject()->AddComponent<engine::Button>();
}

void BuildBluetooth(GameObject& root) {
  auto* pop = root.AddComponent<BluetoothPopup>();
  BuildPopupFrame(root, *pop, true);
  GameObject* contents = pop->contentsBase.get();
  Resize(*contents, {760, 560});
  if (auto* rt = pop->titleBase->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({0, 230});
  // The frame's message is hidden because this popup shows its text in contentsLabel, a box of its
  // own above the test strip.
  pop->messageBase->SetActive(false);
  Move(pop->btnX, {350, 250});
  Move(pop->btnOk, {130, -220});
  Move(pop->btnCancel, {-130, -220});
  pop->contentsLabel = Label(*contents, "Contents", Place::Center({700, 80}, {0, 160}), 22, Color(0.8f, 0.85f, 0.95f, 1));

  // The test strip: a masked lane, the notes moving left through it and the
  // marker they touch.
  GameObject* lane = ui::MakeImage(*contents, "Lane", Place::Center({700, 90}, {0, 40}),
                                   ui::Look::Of(Color(0.05f, 0.06f, 0.1f, 1)))->gameObject();
  lane->AddComponent<engine::RectMask2D>();  // the notes show only inside the lane
  // The strip has no size and sits at the lane's centre, so the notes under it are placed from
  // that point. Being a child of the lane, it is clipped by the lane's mask.
  GameObject* strip = ui::MakeChild(*lane, "Contents", Place::Center({0, 0}, {0, 0}));
  GameObject* note = ui::MakeImage(*strip, "Note", Place::Center({60, 24}), ui::Look::Of(Color(0.95f, 0.75f, 0.25f, 1)))
                         ->gameObject();
  // The tag comes from the view's own constant, so the builder and the view cannot drift apart on
  // its spelling.
  note->SetTag(BluetoothSyncView::kNoteTag);
  // Collider and picture have the same size on the note and on the marker, so contact matches what
  // the player sees. With half widths of 30 and 3, the two overlap while their centres are less
  // than 33 apart.
  note->AddComponent<engine::BoxCollider2D>()->SetSize({60, 24});
  note->SetActive(false);
  // The marker hangs on the lane and not on the strip, so it stays in place when the strip moves.
  // At x = -200 in a lane reaching from -350 to 350, it leaves a note coming from the right 550 to
  // travel before the marker's centre.
  GameObject* marker = ui::MakeImage(*lane, "Marker", Place::Center({6, 80}, {-200, 0}),
                                     ui::Look::Of(Color(0.3f, 0.9f, 0.6f, 1)))->gameObject();
  marker->AddComponent<engine::BoxCollider2D>()->SetSize({6, 80});
  auto* view = marker->AddComponent<BluetoothSyncView>();
  view->note = note;
  view->contents = strip;
  pop->syncNoteView = view;

  // The buttons' inner edges are at -124 and 124, and the time label between them reaches from
  // -100 to 100, so 24 stays free on each side.
  pop->minusButton = SmallButton(*contents, "BtnMinus", Place::Center({72, 72}, {-160, -90}), "-");
  pop->plusButton = SmallButton(*contents, "BtnPlus", Place::Center({72, 72}, {160, -90}), "+");
  pop->timeLabel = Label(*contents, "Time", Place::Center({200, 60}, {0, -90}), 40);
}

void BuildLanguage(GameObject& root) {
  auto* pop = root.AddComponent<LanguagePopup>();
  BuildPopupFrame(root, *pop, false);
  GameObject* contents = pop->contentsBase.get();
  Resize(*contents, {640, 600});
  if (auto* rt = pop->messageBase->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({0, 170});
  Move(pop->btnOk, {0, -240});
  Move(pop->btnX, {290, 270});
  GameObject* list = ui::MakeChild(*contents, "Languages", Place::Center({560, 300}, {0, -20}));
  for (int i = 0; i < LanguagePopup::kButtonCount; ++i) {
    // Rows are 64 high and 72 apart, which leaves 8 between them: the centres are at 110, 38, -34
    // and -106. The list reaches down to -150, so four rows fit, while a fifth at -178 would hang
    // out below.
    GameObject* go = ui::MakeChild(*list, "Language" + std::to_string(i), Place::Center({480, 64}, {0, 110 - 72.0f * i}));
    // The image is fully transparent and is there to give the row's button an area that can be
    // pressed, since the faces and labels above it let presses through.
    ui::AddImage(*go, ui::Look::Of(Color(1, 1, 1, 0)));
    LanguagePopup::Language& l = pop->languageButtons[static_cast<size_t>(i)];
    l.button = go->AddComponent<engine::Button>();
    // Both faces fill the row and lie over each other. They are kept as normalObj and selectedObj,
    // so a row can change its look by switching objects instead of recolouring.
    for (bool selected : {false, true}) {
      GameObject* face = ui::MakeImage(*go, selected ? "Selected" : "Normal", Place::Fill(),
                                       ui::Look::Of(selected ? Color(0.2f, 0.55f, 0.95f, 1) : Color(0.3f, 0.32f, 0.4f, 1)))
                             ->gameObject();
      face->GetComponent<engine::Image>()->SetRaycastTarget(false);
      ui::MakeChild(*face, "Mark", Place::Center({24, 24}, {-200, 0}));
      Label(*face, "Label", Place::Fill(), 28);
      (selected ? l.selectedObj : l.normalObj) = face;
    }
  }
}

}  // namespace

// Each key joins the popups' base path with the popup's own kPopup constant, so renaming a popup
// there carries over to its registration. The builders receive a bare root and add the popup
// component themselves.
void RegisterSettingsTemplates() {
  const std::string base(Popup::basePath);
  engine::Resources::RegisterTemplate(base + ClearDataAssist::kPopup, &BuildClearCache);
  engine::Resources::RegisterTemplate(base + ExitAssist::kPopup, &BuildExit);
  engine::Resources::RegisterTemplate(base + BluetoothAssist::kPopup, &BuildBluetooth);
  engine::Resources::RegisterTemplate(base + LanguagePopup::kPopup, &BuildLanguage);
}

}  // namespace gn
