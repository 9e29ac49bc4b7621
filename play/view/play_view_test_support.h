#pragma once
// The play screen's lanes for the play view's tests: a 13-lane fan whose
// bottom lane centres are the lane centres, the colliders of the three key
// modes laid on it, and a screen of 960 x 640 pixels whose centre is the
// local origin.

#include <cmath>

#include "play/render/ingame_renderer.h"
#include "play/render/perspective2d_settings.h"
#include "play/view/ingame_view.h"

namespace gn::playtest {

inline constexpr float kJudgeLineY = -250;
inline constexpr float kFanTop = 500;

inline void MakeFan(Perspective2dSettings& fan) {
  fan.Top = kFanTop;
  fan.Bottom = kJudgeLineY;
  fan.Degree = 60;
  fan.Count = 14;
  fan.Acceleration = 1;
  fan.Reset();
}

inline void LayOutLanes(IngameView& view, const Perspective2dSettings& fan) {
  const float laneWidth = fan.BottomCenPos[1].x - fan.BottomCenPos[0].x;
  // A collider centred on a lane channel, `lanes` lanes wide.
  auto collider = [&](int32_t channel, float lanes) {
    return IngameView::LaneCollider{{fan.BottomCenPos[static_cast<size_t>(channel)].x, kJudgeLineY},
                                    {laneWidth * lanes, 140}};
  };
  view.TouchTrackRects13Key.clear();
  view.TouchTrackRects7Key.clear();
  view.TouchTrackRects4Key.clear();
  for (int32_t i = 0; i < 13; ++i) view.TouchTrackRects13Key.push_back(collider(i, 1));
  for (int32_t i = 0; i < 13; i += 2) view.TouchTrackRects7Key.push_back(collider(i, 2));
  for (int32_t i = 0; i < 13; i += 4) view.TouchTrackRects4Key.push_back(collider(i, 4));
  const float outer = fan.BottomCenPos[12].x + laneWidth * 2;
  const IngameView::LaneCollider left{{-outer - 40, kJudgeLineY}, {80, 140}};
  const IngameView::LaneCollider right{{outer + 40, kJudgeLineY}, {80, 140}};
  view.TouchTrackRects13KeySide = view.TouchTrackRects7KeySide = view.TouchTrackRects4KeySide = {left, right};
  view.TouchTrackArea = {-outer - 80, kJudgeLineY - 70, 2 * (outer + 80), 400};
  for (size_t i = 0; i < 13; ++i) view.TouchTrackCenter13Positions[i] = fan.BottomCenPos[i].x;
  view.PixelToLocalScale = {1, 1};
  view.PixelToLocalOrigin = {-480, -320};
  view.BtnPauseCode = {400, 250, 60, 60};
}

// A point of the screen in pixels for a local position.
inline engine::Vector2 ToPixels(const IngameView& view, engine::Vector2 local) {
  return {local.x - view.PixelToLocalOrigin.x, local.y - view.PixelToLocalOrigin.y};
}

}  // namespace gn::playtest
