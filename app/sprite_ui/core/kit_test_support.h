#pragma once
// Test helpers of the sprite kit: an engine on the manual clock drawing into a
// headless frame with input each frame, and a kit scene: a root, its touch
// camera (1 kit unit per device pixel around the screen's centre) and panels,
// atlases generated in memory, and a recorder of kit messages.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/sprite_ui/core/krtx_position.h"
#include "app/sprite_ui/core/ui_camera.h"
#include "app/sprite_ui/core/ui_panel.h"
#include "app/sprite_ui/core/ui_root.h"
#include "app/sprite_ui/core/ui_sprite.h"
#include "engine/core/game_object.h"
#include "engine/device/screen.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_pipeline.h"

namespace gn::kit_test {

// Records "<label>.<message>(<argument>)" for every kit message it receives.
class MessageRecorder : public engine::ComponentOf<MessageRecorder>, public UIMessageReceiver {
 public:
  MessageRecorder() = default;
  MessageRecorder(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void OnUIMessage(std::string_view name, const UIMessageArg& arg) override {
    if (!journal_) return;
    std::string line = label_ + "." + std::string(name) + "(";
    switch (arg.kind) {
      case UIMessageArg::Kind::Bool: line += arg.boolValue ? "true" : "false"; break;
      case UIMessageArg::Kind::Object: line += arg.object ? arg.object->name() : "none"; break;
      case UIMessageArg::Kind::Vector2: line += "drag"; break;
      case UIMessageArg::Kind::Key: line += std::to_string(static_cast<int>(arg.key)); break;
      case UIMessageArg::Kind::Text: line += arg.text == "\b" ? std::string("backspace") : std::string(arg.text); break;
      default: break;
    }
    journal_->push_back(line + ")");
  }

 private:
  std::vector<std::string>* journal_ = nullptr;
  std::string label_;
};

class KitTest : public ::testing::Test {
 protected:
  KitTest(int width = 400, int height = 300) : width_(width), height_(height) {}

  void SetUp() override {
    engine::RenderPipeline::Reset();
    engine::Input::Reset();
    engine::Screen::Reset();
    engine::Screen::SetSize(width_, height_);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(width_, height_));
    KRTXPosition::Reset();
    UICamera::ResetStatics();
    engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { engine::Input::NewFrame(); }, 0);
  }
  void TearDown() override {
    engine::RenderPipeline::Reset();
    engine::Input::Reset();
    engine::Screen::Reset();
    KRTXPosition::Reset();
    UICamera::ResetStatics();
  }

  // The root (scaled so that the screen's height spans 2 world units) with its
  // touch camera at the centre of the screen.
  UIRoot* MakeRoot() {
    engine::GameObject* go = engine::GameObject::Create("UI Root");
    root_ = go->AddComponent<UIRoot>();
    root_->minimumHeight = 2;
    root_->maximumHeight = 4096;
    engine::GameObject* camGo = engine::GameObject::Create("Camera", go->transform());
    engine::Camera* cam = camGo->AddComponent<engine::Camera>();
    cam->SetOrthographicSize(1);
    cam->SetNearClipPlane(-2);
    cam->SetFarClipPlane(2);
    cam->SetBackgroundColor(engine::Color(0, 0, 0, 1));
    camera_ = camGo->AddComponent<UICamera>();
    return root_;
  }

  UIPanel* MakePanel(const char* name = "Panel", engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, parent ? parent : root_->transform());
    return go->AddComponent<UIPanel>();
  }

  // An atlas of a generated texture: each sprite a solid block of its colour.
  struct Block {
    std::string name;
    engine::Rect rect;  // pixels, y downwards from the top
    engine::Color32 color;
  };
  UIAtlas* MakeAtlas(const char* materialName, int texWidth, int texHeight, const std::vector<Block>& blocks) {
    auto tex = std::make_shared<engine::Texture>(texWidth, texHeight);
    tex->SetFilterMode(engine::FilterMode::Point);
    for (const Block& b : blocks)
      for (int y = static_cast<int>(b.rect.yMin()); y < static_cast<int>(b.rect.yMax()); ++y)
        for (int x = static_cast<int>(b.rect.xMin()); x < static_cast<int>(b.rect.xMax()); ++x)
          tex->SetPixel(x, texHeight - 1 - y, b.color);  // texture rows count from the bottom
    tex->Apply();
    auto mat = std::make_shared<engine::Material>("Unlit/Transparent Colored");
    mat->SetName(materialName);
    mat->SetMainTexture(tex);
    engine::GameObject* go = engine::GameObject::Create(std::string("Atlas ") + materialName);
    UIAtlas* atlas = go->AddComponent<UIAtlas>();
    atlas->SetSpriteMaterial(mat);
    for (const Block& b : blocks) {
      UIAtlas::Sprite s;
      s.name = b.name;
      s.outer = b.rect;
      s.inner = b.rect;
      atlas->AddSprite(s);
    }
    return atlas;
  }

  // A sprite of size w × h pixels at a kit position below a parent.
  UISprite* MakeSprite(engine::Transform* parent, UIAtlas* atlas, const char* spriteName, engine::Vector2 pos,
                       engine::Vector2 size, const char* name = "Sprite") {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition({pos.x, pos.y, 0});
    go->transform()->SetLocalScale({size.x, size.y, 1});
    UISprite* s = go->AddComponent<UISprite>();
    s->SetAtlas(atlas);
    s->SetSpriteName(spriteName);
    return s;
  }

  void RunFrames(int n = 1) { engine_.RunFrames(n); }

  int width_;
  int height_;
  engine::ManualEngine engine_;
  UIRoot* root_ = nullptr;
  UICamera* camera_ = nullptr;
};

// A root with one panel and an atlas of one white sprite, for tests of the
// components that sit on widgets.
class KitPanelTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    MakeRoot();
    panel_ = MakePanel();
    atlas_ = MakeAtlas("ui", 8, 8, {{"white", {0, 0, 8, 8}, {255, 255, 255, 255}}});
  }
  // A 10 × 10 white sprite at the parent's origin (the panel by default).
  UISprite* Sprite(const char* name, engine::Transform* parent = nullptr) {
    return MakeSprite(parent ? parent : panel_->transform(), atlas_, "white", {0, 0}, {10, 10}, name);
  }

  UIPanel* panel_ = nullptr;
  UIAtlas* atlas_ = nullptr;
};

}  // namespace gn::kit_test
