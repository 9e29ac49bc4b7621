#pragma once
// A running engine with the persistent UI, the frame-task host and the popup
// templates, for the popup and overlay tests.

#include <gtest/gtest.h>

#include "app/ui/loading_indicator.h"
#include "app/ui/popup.h"
#include "app/ui/popup_templates.h"
#include "app/ui/wait.h"
#include "engine/engine.h"
#include "foundation/broadcast_keys.h"
#include "foundation/coroutine_task_manager.h"

namespace gn::ui_test {

// Records the values announced under one screen-lock key.
class LockRecorder {
 public:
  explicit LockRecorder(int32_t key) : key_(key) { IntBoolTunnel::Add(key_, Receiver()); }
  ~LockRecorder() { IntBoolTunnel::Remove(key_, Receiver()); }
  void Notice(const bool& value) { values.push_back(value); }
  std::vector<bool> values;

 private:
  IntBoolTunnel::Receiver Receiver() { return IntBoolTunnel::Receiver::Of<&LockRecorder::Notice>(this); }
  int32_t key_;
};

class PersistentUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject::Create("Game")->AddComponent<CoroutineTaskManager>();
    RegisterPopupTemplates();
    ui = CreatePersistentUI();
  }
  void TearDown() override {
    Popup::Purge();
    LoadingIndicator::Complete();
    LoadingIndicator::CompleteTwo();
  }
  void Frame(int n = 1) { engine_.RunFrames(n); }

  engine::ManualEngine engine_;
  engine::GameObject* ui = nullptr;
};

}  // namespace gn::ui_test
