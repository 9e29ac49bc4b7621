#pragma once
// The wireless-earphone delay: a popup that edits the delay from 0 to 1 s in
// steps of 0.05 s while a test strip of notes scrolls past a marker, a tick
// sounding each time a note touches it. The marker stands 9 units right of
// its zero place per step, so the player moves it until the tick heard
// matches the picture. OK stores the value; the back key asks first whether
// to leave without saving.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/kit/managed_component.h"
#include "app/ui/popup.h"
#include "engine/ui/physics2d.h"

namespace gn {

class BluetoothAssist {
 public:
  using CompleteCallback = std::function<void(bool isOk)>;
  static constexpr const char* kPopup = "Custom/Popup_BluetoothTiming";

  // Answers once when the popup has closed: true when the value was saved.
  // A second Open answers the earlier caller false first.
  static void Open(CompleteCallback callback);
  static void Close();
  static bool IsOpened();
};

// The test strip. Its own object is the marker with the contact area the
// notes touch; `contents` holds the note copies and moves left.
class BluetoothSyncView : public engine::ComponentOf<BluetoothSyncView, Ext::Quarn3D::ManagedComponent>,
                          public engine::ContactHandler2D {
 public:
  static constexpr float NOTE_START_TRANSFORM_X = -27;
  static constexpr float NOTE_PADDING = 194;
  static constexpr float MOVE_SPEED = 0.065f;
  static constexpr int32_t INIT_COUNT = 15;
  static constexpr float START_STAY_UPDATE = 1;
  static constexpr float LOOP_LIMIT_MOVE = 13.29f;
  static constexpr float LOOP_START_MOVE = 3.34f;
  // The marker's move per step of delay.
  static constexpr float STEP_UNITS = 9;
  static constexpr const char* kNoteTag = "Note";
  static constexpr const char* kTickSound = "bluetooth_sync.a.bytes";

  engine::Ref<engine::GameObject> note;
  engine::Ref<engine::GameObject> contents;
  std::vector<engine::Ref<engine::GameObject>> active;
  float move = 0;
  float percent = 0;
  engine::Vector3 startTransform{0, 0, 0};
  engine::Vector3 endTransform{-3000, 0, 0};
  bool IsBluetoothSettingSound = false;

  engine::GameObject* Contents() const { return contents.get(); }
  // Makes the note copies and places the marker for the stored delay.
  void Init(int32_t count);
  // One frame of the test: `deltaTime` seconds more.
  void Step(float deltaTime);

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::BoxCollider2D& other) override;
  void VisitRefs(engine::RefVisitor& v) override { v(note, contents, active); }
};

class BluetoothPopup : public engine::ComponentOf<BluetoothPopup, Popup> {
 public:
  enum class EventType : int32_t { Save = 0 };
  struct Params : Popup::Params {
    float bluetoothTime = 0;
    std::string contentsText;
  };
  static constexpr float INTERVAL_MIN = 0;
  static constexpr float INTERVAL_MAX = 1;
  static constexpr float INTERVAL_VALUE = 0.05f;
  // The question asked when leaving with the back key.
  static constexpr int32_t kLeavePopupCode = 62;

  engine::Ref<engine::Text> timeLabel;
  engine::Ref<engine::Text> contentsLabel;
  engine::Ref<BluetoothSyncView> syncNoteView;
  engine::Ref<engine::Button> minusButton;
  engine::Ref<engine::Button> plusButton;
  float bluetoothTime = 0;

  void OnAwake() override;
  void OnBuild() override;
  void OnBack() override { OnExit(); }
  void OnMinus();
  void OnPlus();
  void OnSave();
  void OnExit();
  void SetSyncNoteView(bool play);
  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(timeLabel, contentsLabel, syncNoteView, minusButton, plusButton);
  }

 private:
  void ShowTime();
  void MoveMarker(float units);
};

void RegisterSettingsTemplates();

}  // namespace gn
