// The timing calibration's objects, laid out in code: the step panels with
// their texts in three languages and their buttons, the result display and
// the eight markers with their timing labels.

#include "app/sprite_ui/controls/ui_button.h"
#include "app/sprite_ui/core/kit_collider.h"
#include "app/sprite_ui/core/ui_panel.h"
#include "app/sprite_ui/sprites/ui_number.h"
#include "foundation/format.h"
#include "play/render/kit_build.h"
#include "play/view/ingame_auto_sync.h"

namespace gn {

namespace {

using engine::GameObject;
using engine::Vector2;
using kitbuild::Node;
using kitbuild::Sprite;

// Over every widget of the play screen.
constexpr int32_t kDepth = 300;
constexpr float kMarkerGap = 80;

// One level above kDepth and one below the button pictures, so a text stays under a button it
// overlaps. The object is returned rather than the sprite because callers switch texts on and off
// as objects.
GameObject* Text(const std::string& name, GameObject* parent, UIAtlas* atlas, const char* sprite, Vector2 pos) {
  return Sprite(name, parent, atlas, sprite, pos, kDepth + 1)->gameObject();
}

// A button: its picture, a collider of the picture's size, and the click.
GameObject* Button(const std::string& name, GameObject* parent, UIAtlas* atlas, const char* sprite, Vector2 pos,
                   IngameAutoSync* sync, void (IngameAutoSync::*onClick)(), KitCollider** collider = nullptr) {
  // The node carries the collider and the click, and the picture is its first child. BuildAutoSync
  // relies on that order when it fetches Step1TouchText with GetChild(0), so nothing may be added
  // before the picture.
  GameObject* go = Node(name, parent, pos);
  UISprite* picture = Sprite("Picture", go, atlas, sprite, {0, 0}, kDepth + 2);
  // The picture's local scale is read as its size and becomes the touch box.
  const engine::Vector3 size = picture->transform()->localScale();
  auto* box = go->AddComponent<KitCollider>();
  box->size = {size.x, size.y, 0};
  // Lets the caller keep or resize the box; without a pointer the box keeps the picture's size.
  if (collider) *collider = box;
  go->AddComponent<UIButton>()->tweenTarget = picture->gameObject();
  auto* message = go->AddComponent<UIButtonMessage>();
  // The click tests its reference before calling through the member pointer, so an empty reference
  // makes the click do nothing.
  message->onClick = [self = engine::Ref<IngameAutoSync>(sync), onClick](GameObject*) {
    if (self) (self.get()->*onClick)();
  };
  return go;
}

// Seconds with a sign: "-", the whole part, ".", two digits of hundredths.
void Seconds(GameObject* parent, UIAtlas* atlas, Vector2 pos, float digit, engine::Ref<GameObject>& sign,
             engine::Ref<UINumber>& whole, engine::Ref<UINumber>& hundredths) {
  // Offsets are multiples of the digit width around the dot at x 0. With digit 24 the sign is at
  // -38.4, the whole part at -14.4, the tens of the hundredths at 14.4 and their units at 38.4.
  GameObject* base = Node("Seconds", parent, pos);
  sign = Sprite("Sign", base, atlas, "sync_minus", {-digit * 1.6f, 0}, kDepth + 2, {digit * 0.6f, digit * 1.3f})
             ->gameObject();
  auto number = [&](const char* name, float x, int digits) {
    GameObject* go = Node(name, base, {x, 0});
    // Place 0 is the units digit at the node's own x, and each higher place goes one digit width
    // to the left.
    for (int place = 0; place < digits; ++place)
      Sprite(std::to_string(place), go, atlas, "num_0", {-digit * static_cast<float>(place), 0}, kDepth + 2,
             {digit - 2, digit * 1.3f});
    auto* n = go->AddComponent<UINumber>();
    n->NumberSpriteNamePrefix = "num_";
    // The hundredths need their leading zero: 0.05 s has to read ".05", since a lone 5 after the
    // dot would read as half a second.
    n->FillZero = digits == 2 ? 2 : 0;
    return n;
  };
  whole = number("Whole", -digit * 0.6f, 1);
  Sprite("Dot", base, atlas, "sync_dot", {0, -digit * 0.5f}, kDepth + 2, {digit * 0.3f, digit * 0.3f});
  hundredths = number("Hundredths", digit * 1.6f, 2);
}

}  // namespace

// The controller is added before any button is built because each button captures it. Everything
// hangs under the holder, and the step panels are returned hidden until a step is shown.
IngameAutoSync* BuildAutoSync(engine::Transform* parent, UIAtlas* atlas) {
  GameObject* holder = GameObject::Create("IngameAutoSync", parent);
  auto* sync = holder->AddComponent<IngameAutoSync>();
  sync->Panel = holder->AddComponent<UIPanel>();

  auto languageTexts = [&](std::array<engine::Ref<GameObject>, 3>& set, GameObject* panel, const char* sprite,
                           Vector2 pos) {
    const char* suffix[] = {"", "_Kr", "_Tw"};
    for (size_t i = 0; i < set.size(); ++i)
      set[i] = Text(Format("Text{0}", suffix[i]), panel, atlas, sprite, pos);
  };

  GameObject* step1 = Node("Step1", holder);
  sync->Step1 = step1;
  Text("Title", step1, atlas, "sync_title", {0, 120});
  languageTexts(sync->Step1TouchSync, step1, "sync_text_1", {0, 70});
  KitCollider* touchBox = nullptr;
  GameObject* touch = Button("Step1Touch", step1, atlas, "sync_touch", {0, -40}, sync, &IngameAutoSync::OnTouchToStart,
                             &touchBox);
  sync->Step1Touch = touch;
  // This replaces the picture-sized box that Button has just set, so it has to come after that
  // call.
  touchBox->size = {600, 400, 0};  // the whole middle of the screen starts
  sync->Step1TouchText = touch->transform()->GetChild(0)->gameObject();

  // Without a button here the kit's touches can stay off while this panel shows, which it does for
  // steps 3 and 7.
  GameObject* step3 = Node("Step3", holder);
  sync->Step3 = step3;
  Text("Wait", step3, atlas, "sync_wait", {0, 120});

  GameObject* step41 = Node("Step4_1", holder);
  sync->Step4_1 = step41;
  Text("Nice", step41, atlas, "sync_nice", {0, 150});
  languageTexts(sync->Step4_1Text, step41, "sync_text_41", {0, 100});
  Button("BtnReplay", step41, atlas, "sync_btn_apply", {-110, -40}, sync, &IngameAutoSync::OnReplayAndSyncApply);
  Button("BtnReset", step41, atlas, "sync_btn_reset", {110, -40}, sync, &IngameAutoSync::OnReset);

  GameObject* step42 = Node("Step4_2", holder);
  sync->Step4_2 = step42;
  Text("Bad", step42, atlas, "sync_bad", {0, 150});
  languageTexts(sync->Step4_2Text, step42, "sync_text_42", {0, 100});
  Button("BtnReset", step42, atlas, "sync_btn_reset", {-110, -40}, sync, &IngameAutoSync::OnReset);
  KitCollider* skip = nullptr;
  // Skipping after a bad result and going on after a good one share OnNext, so a change there
  // affects both panels.
  Button("BtnSkip", step42, atlas, "sync_btn_skip", {110, -40}, sync, &IngameAutoSync::OnNext, &skip);
  sync->Step4_2SkipBoxCollider = skip;

  GameObject* step8 = Node("Step8", holder);
  sync->Step8 = step8;
  Text("Great", step8, atlas, "sync_great", {0, 150});
  languageTexts(sync->Step8Text, step8, "sync_text_8", {0, 100});
  KitCollider* next = nullptr;
  Button("BtnNext", step8, atlas, "sync_btn_next", {0, -40}, sync, &IngameAutoSync::OnNext, &next);
  sync->Step8BoxCollider = next;

  // A child of the holder and not of a step panel, so the result is switched on its own and does
  // not vanish with a panel.
  GameObject* total = Node("TotalSync", holder, {0, 40});
  sync->TotalSync = total;
  Text("Label", total, atlas, "sync_total", {-120, 0});
  // TotalSyncPos receives the whole seconds and TotalSyncNeg the hundredths, not a positive and a
  // negative number; the minus is an object of its own. The markers' TimingPos and TimingNeg are
  // filled the same way.
  Seconds(total, atlas, {60, 0}, 24, sync->TotalSyncSign, sync->TotalSyncPos, sync->TotalSyncNeg);

  GameObject* markers = Node("SyncNotes", holder);
  for (int32_t i = 0; i < IngameAutoSync::kMarkerCount; ++i) {
    IngameAutoSync::SyncNote& m = sync->SyncNotes[static_cast<size_t>(i)];
    // Centres the row on x 0: marker 0 gets (0 - 3.5) * 80 = -280 and marker 7 gets 280.
    const float x = (static_cast<float>(i) - (IngameAutoSync::kMarkerCount - 1) * 0.5f) * kMarkerGap;
    // Pictures and timing label are children of this base, so moving the base moves the whole
    // marker.
    GameObject* base = Node(Format("SyncNote{0}", i), markers, {x, sync->SyncStart_});
    m.Base = base;
    m.Note = Sprite("Note", base, atlas, "sync_marker", {0, 0}, kDepth + 1)->gameObject();
    m.Stop = Sprite("Stop", base, atlas, "sync_stop", {0, 0}, kDepth + 1)->gameObject();
    m.Check = Sprite("Check", base, atlas, "sync_check", {0, 0}, kDepth + 1)->gameObject();
    GameObject* timing = Node("Timing", base, {0, 30});
    m.Timing = timing;
    Seconds(timing, atlas, {0, 0}, 12, m.TimingSign, m.TimingPos, m.TimingNeg);
    // Hide covers only the note, stop and check pictures, so the label is switched off separately.
    m.Hide();
    timing->SetActive(false);
  }
  // The markers' parent is not in this list and stays active; the markers are invisible because
  // each one's parts were hidden above.
  for (GameObject* panel : {step1, step3, step41, step42, step8, total}) panel->SetActive(false);
  return sync;
}

}  // namespace gn
