#include "play/view/ingame_screen_template.h"

#include "app/sprite_ui/core/ui_root.h"
#include "play/loading/ingame_loading_scene.h"
#include "play/render/ingame_screen_layout.h"
#include "play/view/ingame_popup_panel.h"

namespace gn {

IngameRenderer* IngameScreenTemplate::Build(engine::GameObject& sceneRoot) {
  // The kit root shows the design height whatever the screen's pixels; the
  // scene is drawn by the main UI camera, which the scene switch turns on for
  // the play scene.
  engine::GameObject* go = engine::GameObject::Create("UI Root", sceneRoot.transform());
  auto* root = go->AddComponent<UIRoot>();
  root->minimumHeight = static_cast<int32_t>(kDesignHeight);
  root->maximumHeight = static_cast<int32_t>(kDesignHeight);
  root->manualHeight = static_cast<int32_t>(kDesignHeight);
  // The play screen draws with the atlas of the play's resource scene, into
  // which the loading copied the deck's pictures; a play opened without a
  // loading draws with the plain play atlas.
  UIAtlas* atlas = IngameLoadingScene::Datas.LoadedIngameAtlas4.get();
  if (!atlas) atlas = IngameScreenLayout::LoadPlayAtlas();
  IngameRenderer* renderer = IngameScreenLayout::Build(root->transform(), atlas);
  IngamePopupPanel::Build(renderer->transform(), atlas);
  return renderer;
}

void IngameScreenTemplate::LayOutLanes(IngameView& view, const Perspective2dSettings& fan,
                                       engine::Vector2 screenPixels) {
  const float judgeLineY = fan.Bottom;
  const float laneWidth = fan.BottomCenPos[1].x - fan.BottomCenPos[0].x;
  // A collider centred on a lane channel, `lanes` lanes wide.
  auto collider = [&](int32_t channel, float lanes) {
    return IngameView::LaneCollider{{fan.BottomCenPos[static_cast<size_t>(channel)].x, judgeLineY},
                                    {laneWidth * lanes, kColliderHeight}};
  };
  view.TouchTrackRects13Key.clear();
  view.TouchTrackRects7Key.clear();
  view.TouchTrackRects4Key.clear();
  for (int32_t i = 0; i < 13; ++i) view.TouchTrackRects13Key.push_back(collider(i, 1));
  for (int32_t i = 0; i < 13; i += 2) view.TouchTrackRects7Key.push_back(collider(i, 2));
  for (int32_t i = 0; i < 13; i += 4) view.TouchTrackRects4Key.push_back(collider(i, 4));
  const float outer = fan.BottomCenPos[12].x + laneWidth * 2;
  const IngameView::LaneCollider left{{-outer - 40, judgeLineY}, {80, kColliderHeight}};
  const IngameView::LaneCollider right{{outer + 40, judgeLineY}, {80, kColliderHeight}};
  view.TouchTrackRects13KeySide = view.TouchTrackRects7KeySide = view.TouchTrackRects4KeySide = {left, right};
  view.TouchTrackArea = {-outer - 80, judgeLineY - kColliderHeight / 2, 2 * (outer + 80), 400};
  for (size_t i = 0; i < 13; ++i) view.TouchTrackCenter13Positions[i] = fan.BottomCenPos[i].x;

  // The screen's height shows the design height, its centre the local origin.
  const float scale = screenPixels.y > 0 ? kDesignHeight / screenPixels.y : 1.0f;
  const float halfWidth = screenPixels.x * scale / 2;
  view.PixelToLocalScale = {scale, scale};
  view.PixelToLocalOrigin = {-halfWidth, -kDesignHeight / 2};
  view.BtnPauseCode = {halfWidth - 80, 250, 60, 60};
}

}  // namespace gn
