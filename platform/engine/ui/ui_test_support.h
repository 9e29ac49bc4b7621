#pragma once
// Test helpers of the canvas UI: an engine on the manual clock drawing into a
// headless frame, with input and the event system each frame.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/render_pipeline.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace engine::ui_test {

class UiTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;

  void SetUp() override {
    RenderPipeline::Reset();
    EventSystem::Reset();
    Input::Reset();
    Screen::Reset();
    Screen::SetSize(kWidth, kHeight);
    RenderPipeline::SetDevice(RenderDevice::CreateHeadless(kWidth, kHeight));
    Engine::AddFrameHook(FramePhase::Early, [] { Input::NewFrame(); }, 0);
  }
  void TearDown() override {
    RenderPipeline::Reset();
    EventSystem::Reset();
    Input::Reset();
    Screen::Reset();
  }

  // A screen canvas scaled by expanding a 640 × 360 reference (scale 0.5 here).
  GameObject* MakeCanvas(int sortingOrder = 0, const char* name = "Canvas") {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({640, 360});
    scaler->SetScreenMatchMode(ScreenMatchMode::Expand);
    return go;
  }

  // A child rect of the given size at a position from the parent's centre (canvas units).
  GameObject* MakeRect(GameObject* parent, const char* name, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return go;
  }

  Color32 Pixel(int x, int y) { return RenderPipeline::device()->ReadPixels()->GetPixel(x, y); }

  void Frame(int n = 1) { engine_.RunFrames(n); }
  // A touch at canvas units from the canvas centre (scale 0.5: pixels = units / 2 + centre).
  static Vector2 At(Vector2 units) { return {kWidth / 2 + units.x / 2, kHeight / 2 + units.y / 2}; }

  ManualEngine engine_;
};

}  // namespace engine::ui_test
