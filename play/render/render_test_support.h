#pragma once
// Test helpers of the play-field renderer: a kit scene with an atlas of
// digits and named blocks, and makers of the small objects the renderer's
// handles point at.

#include <string>
#include <vector>

#include "app/sprite_ui/core/kit_test_support.h"
#include "app/sprite_ui/sprites/ui_number.h"

namespace gn::render_test {

class RenderKitTest : public kit_test::KitTest {
 protected:
  RenderKitTest(int width = 400, int height = 300) : KitTest(width, height) {}

  // The root, a panel, and an atlas of the digits "d0" to "d9" plus `names`,
  // each an 8 × 8 block.
  void MakeScene(const std::vector<std::string>& names) {
    MakeRoot();
    panel_ = MakePanel();
    std::vector<Block> blocks;
    int slot = 0;
    auto add = [&](const std::string& name) {
      blocks.push_back({name, engine::Rect(static_cast<float>(slot % 32) * 8, static_cast<float>(slot / 32) * 8, 8, 8),
                        {255, 255, 255, 255}});
      ++slot;
    };
    for (int i = 0; i < 10; ++i) add("d" + std::to_string(i));
    for (const std::string& n : names) add(n);
    atlas_ = MakeAtlas("render", 256, 256, blocks);
  }
  engine::GameObject* Object(const char* name, engine::GameObject* parent = nullptr) {
    return engine::GameObject::Create(name, parent ? parent->transform() : panel_->transform());
  }
  engine::GameObject* SpriteObject(const char* name, const char* sprite, engine::GameObject* parent = nullptr) {
    return MakeSprite(parent ? parent->transform() : panel_->transform(), atlas_, sprite, {0, 0}, {8, 8}, name)
        ->gameObject();
  }
  // A number of `digits` digit sprites.
  UINumber* Number(const char* name, int digits = 8, engine::GameObject* parent = nullptr) {
    engine::GameObject* go = Object(name, parent);
    go->SetActive(false);
    for (int place = 0; place < digits; ++place) {
      auto* child = engine::GameObject::Create(std::to_string(place), go->transform());
      child->transform()->SetLocalPosition({static_cast<float>(-10 * place), 0, 0});
      child->transform()->SetLocalScale({8, 8, 1});
      child->AddComponent<UISprite>()->SetAtlas(atlas_);
    }
    auto* n = go->AddComponent<UINumber>();
    n->NumberSpriteNamePrefix = "d";
    go->SetActive(true);
    return n;
  }

  UIPanel* panel_ = nullptr;
  UIAtlas* atlas_ = nullptr;
};

}  // namespace gn::render_test

#include "play/chart_test_support.h"
#include "play/render/ingame_screen_layout.h"
#include "play/view/ingame_screen_template.h"

namespace gn::render_test {

// Charts turned into notes, and the real play screen built on a headless
// 1136 × 640 screen (kit units are design pixels) with the content tool's
// atlas.
class PlayScreenWorld : public playtest::ChartWorld {
 protected:
  static constexpr int kWidth = 1136, kHeight = 640;

  void SetUp() override {
    ChartWorld::SetUp();
    engine::RenderPipeline::Reset();
    engine::Input::Reset();
    engine::Screen::Reset();
    engine::Screen::SetSize(kWidth, kHeight);
    engine::RenderPipeline::SetDevice(engine::RenderDevice::CreateHeadless(kWidth, kHeight));
    KRTXPosition::Reset();
    UICamera::ResetStatics();
    engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { engine::Input::NewFrame(); }, 0);
    engine_ = std::make_unique<engine::ManualEngine>();

    // The game's play screen under a scene root, seen by a kit camera as
    // the game's main UI camera sees it.
    engine::GameObject* scene = engine::GameObject::Create("Ingame");
    engine::GameObject* camGo = engine::GameObject::Create("Camera", scene->transform());
    engine::Camera* cam = camGo->AddComponent<engine::Camera>();
    cam->SetOrthographicSize(1);
    cam->SetNearClipPlane(-2);
    cam->SetFarClipPlane(2);
    cam->SetBackgroundColor(engine::Color(0, 0, 0, 1));
    camGo->AddComponent<UICamera>();
    renderer_ = IngameScreenTemplate::Build(*scene);
    root_ = scene->GetComponentInChildren<UIRoot>();
    atlas_ = IngameScreenLayout::LoadPlayAtlas();
  }
  void TearDown() override {
    engine_.reset();
    engine::RenderPipeline::Reset();
    engine::Input::Reset();
    engine::Screen::Reset();
    KRTXPosition::Reset();
    UICamera::ResetStatics();
    ChartWorld::TearDown();
  }
  void RunFrames(int n = 1) { engine_->RunFrames(n); }

  // The frame's draw list: the sorter's items in drawing order.
  const std::vector<UIBatchSprite::IBatchSpritable*>& DrawList() const {
    return *renderer_->NoteBatchSorter->SpriteRenderOrder();
  }

  std::unique_ptr<engine::ManualEngine> engine_;
  UIRoot* root_ = nullptr;
  UIAtlas* atlas_ = nullptr;
  IngameRenderer* renderer_ = nullptr;
};

}  // namespace gn::render_test
