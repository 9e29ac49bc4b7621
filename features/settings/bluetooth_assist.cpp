/*
 * Carries the earphone delay from the stored setting into a popup and back. The popup edits its
 * own copy of the time, and the setting is written only when the popup closes with OK and the Save
 * event reaches OnSave. The running instance lives in the State behind S(), whose generation
 * number ties each popup callback to the Open that made it. The plus and minus buttons move the
 * strip's marker together with the shown time.
 */
#include "features/settings/bluetooth_assist.h"

#include <algorithm>
#include <utility>

#include "app/ui/toast.h"
#include "app/ui/view_control.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "foundation/csharp_math.h"
#include "foundation/format.h"
#include "native/audio/bgm_player.h"
#include "native/audio/sound_fx.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

// The single running instance. Open and Close raise generation, so a callback holding an older
// number does nothing.
struct State {
  bool opened = false;
  uint64_t generation = 0;
  BluetoothAssist::CompleteCallback completeCallback;
  engine::Ref<Popup> popup;
};

State& S() {
  static State state;
  return state;
}

// Answers at most once: the callback is moved out and the state cleared before the call, so
// IsOpened is already false inside the callback.
void Finish(bool isOk) {
  State& s = S();
  BluetoothAssist::CompleteCallback callback = std::exchange(s.completeCallback, nullptr);
  s.opened = false;
  s.popup = nullptr;
  if (callback) callback(isOk);
  BgmPlayer::SetIsBluetoothSync(false);
}

// One step of the delay, in the precision the value is kept in: the sum in
// single precision, rounded to two decimals (half to even) in double.
float StepTime(float time, float delta) {
  // Rounding keeps the error of 0.05f from adding up over the steps: 0.95 plus 0.05 lands on
  // exactly 1, which the limit check in OnPlus relies on.
  const float sum = time + delta;
  return static_cast<float>(CSharp::Round(static_cast<double>(sum), 2));
}

// The listener looks the popup up at each click, so a click after the popup is gone does nothing.
// An unset button is skipped.
void AddListener(const engine::Ref<engine::Button>& button, engine::Ref<BluetoothPopup> self,
                 void (BluetoothPopup::*handler)()) {
  if (engine::Button* b = button.get())
    b->onClick().AddListener([self, handler] {
      if (BluetoothPopup* pop = self.get()) (pop->*handler)();
    });
}

}  // namespace

bool BluetoothAssist::IsOpened() { return S().opened; }

void BluetoothAssist::Open(CompleteCallback callback) {
  State& s = S();
  if (s.opened) {
    // Taken before Finish, which clears s.popup. The generation is raised before Close so that the
    // earlier popup's result handler cannot touch the new instance.
    Popup* earlier = s.popup.get();
    ++s.generation;
    Finish(false);
    if (earlier) earlier->Close();
  }
  s.opened = true;
  s.completeCallback = std::move(callback);
  const uint64_t generation = ++s.generation;

  auto p = std::make_shared<BluetoothPopup::Params>();
  p->icon = ViewControl::Text(21700300);
  p->title = ViewControl::Text(40404102);
  p->contentsText = ViewControl::Text(40404104);
  p->btnOkText = ViewControl::Text(40404106);
  p->btnCancelText = ViewControl::Text(40404105);
  p->bluetoothTime = GameControl::BluetoothEarphonesDelayTime();
  // A fresh strip each time: its notes and marker are placed when it starts.
  p->recycle = false;
  s.popup = ViewControl::OpenPopup(
      kPopup, std::move(p),
      [generation](Popup* pop, Popup::Result& r) {
        if (S().generation != generation) return;
        if (r.isOk) {
          if (pop) pop->RaiseEvent(BluetoothPopup::EventType::Save);
          Toast::Active(ViewControl::Text(40404103), Toast::Touchable, Toast::ShowTime);
        }
        Finish(r.isOk);
      },
      [generation](Popup*) {
        if (S().generation == generation) BgmPlayer::SetIsBluetoothSync(true);
      });
  // Without a popup no close would ever come, so the caller is answered false here, unless a
  // callback already ended or replaced this opening during the call.
  if (!s.popup && s.generation == generation && s.opened) Finish(false);
}

// Ends the instance without an answer: the generation moves on before the popup closes, so its
// result handler returns early.
void BluetoothAssist::Close() {
  State& s = S();
  ++s.generation;
  s.completeCallback = nullptr;
  s.opened = false;
  if (Popup* pop = s.popup.get()) pop->Close();
  s.popup = nullptr;
  BgmPlayer::SetIsBluetoothSync(false);
}

// ---- the test strip ----

void BluetoothSyncView::Start() { Init(INIT_COUNT); }

void BluetoothSyncView::Init(int32_t count) {
  engine::GameObject* strip = contents.get();
  engine::GameObject* tmpl = note.get();
  if (strip && tmpl) {
    for (int32_t i = 0; i < count; ++i) {
      engine::GameObject* copy = engine::Object::Instantiate(tmpl, strip->transform());
      copy->SetActive(true);
      copy->transform()->SetLocalPosition({NOTE_START_TRANSFORM_X + NOTE_PADDING * static_cast<float>(i), 0, 0});
      active.emplace_back(copy);
    }
  }
  // Steps of 0.05 s, counted as the stored value shows them in hundredths.
  const float hundredths = GameControl::BluetoothEarphonesDelayTime() * 100.0f;
  // A stored 0.35 gives 35 hundredths, so 7 steps, and the marker moves 63 units right.
  const int32_t steps = static_cast<int32_t>(hundredths) / 5;
  engine::Transform* t = transform();
  engine::Vector3 pos = t->localPosition();
  pos.x += STEP_UNITS * static_cast<float>(steps);
  t->SetLocalPosition(pos);
}

void BluetoothSyncView::Update() {
  if (IsBluetoothSettingSound) Step(engine::Time::smoothDeltaTime());
}

// After one second at rest the strip moves left at 0.065 * 3000 = 195 units a second, so notes 194
// units apart pass about 0.995 s apart. Going from 13.29 back to 3.34 takes off 9.95 s, about 1940
// units or ten notes, so the picture hardly shifts.
void BluetoothSyncView::Step(float deltaTime) {
  move += deltaTime;
  if (move < START_STAY_UPDATE) return;
  percent = (move - START_STAY_UPDATE) * MOVE_SPEED;
  const float share = std::clamp(percent, 0.0f, 1.0f);
  if (engine::GameObject* strip = contents.get())
    strip->transform()->SetLocalPosition(startTransform + (endTransform - startTransform) * share);
  // Ten note distances back, so the stream of notes looks endless.
  if (move >= LOOP_LIMIT_MOVE) move = LOOP_START_MOVE;
}

void BluetoothSyncView::OnTriggerEnter2D(engine::BoxCollider2D& other) {
  if (other.gameObject()->tag() == kNoteTag) SoundFx::playBluetoothSync(kTickSound, 0.7f);
}

// ---- the popup ----

void BluetoothPopup::OnAwake() {
  engine::Ref<BluetoothPopup> self(this);
  AddListener(minusButton, self, &BluetoothPopup::OnMinus);
  AddListener(plusButton, self, &BluetoothPopup::OnPlus);
}

void BluetoothPopup::OnBuild() {
  Popup::OnBuild();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  if (engine::Text* t = contentsLabel.get()) t->SetText(p ? p->contentsText : std::string());
  bluetoothTime = p ? p->bluetoothTime : 0.0f;
  ShowTime();
  SetSyncNoteView(true);
  RemoveEvent(EventType::Save);
  BindEvent(EventType::Save, [this] { OnSave(); });
}

void BluetoothPopup::ShowTime() {
  if (engine::Text* t = timeLabel.get()) t->SetText(FormatValue(FormatArg(bluetoothTime), "0.00"));
}

void BluetoothPopup::MoveMarker(float units) {
  if (BluetoothSyncView* view = syncNoteView.get()) {
    engine::Transform* t = view->transform();
    engine::Vector3 pos = t->localPosition();
    pos.x += units;
    t->SetLocalPosition(pos);
  }
}

// At the limit the click still sounds but nothing moves. Otherwise time and marker change
// together: 0.10 becomes 0.05 and the marker goes 9 units left.
void BluetoothPopup::OnMinus() {
  SoundFx::Play("easy.a.bytes");
  if (bluetoothTime <= INTERVAL_MIN) return;
  bluetoothTime = StepTime(bluetoothTime, -INTERVAL_VALUE);
  ShowTime();
  MoveMarker(-BluetoothSyncView::STEP_UNITS);
}

void BluetoothPopup::OnPlus() {
  SoundFx::Play("easy.a.bytes");
  if (bluetoothTime >= INTERVAL_MAX) return;
  bluetoothTime = StepTime(bluetoothTime, INTERVAL_VALUE);
  ShowTime();
  MoveMarker(BluetoothSyncView::STEP_UNITS);
}

void BluetoothPopup::OnSave() { GameControl::SetBluetoothEarphonesDelayTime(bluetoothTime); }

void BluetoothPopup::SetSyncNoteView(bool play) {
  if (BluetoothSyncView* view = syncNoteView.get()) view->IsBluetoothSettingSound = play;
}

// The popup is only hidden and its strip paused while the question stands, so declining brings it
// back with the edited time intact. Agreeing closes it with isOk false, which skips Save.
void BluetoothPopup::OnExit() {
  SoundFx::Play("cancel.a.bytes");
  Hide();
  SetSyncNoteView(false);
  engine::Ref<BluetoothPopup> self(this);
  ViewControl::OpenLocalePopup(kLeavePopupCode, [self](bool ok) {
    BluetoothPopup* pop = self.get();
    if (!pop || !pop->IsOpened()) return;
    if (ok) {
      pop->SetIsOK(false);
      pop->Close();
      return;
    }
    pop->Show();
    pop->SetSyncNoteView(true);
  });
}

}  // namespace gn
