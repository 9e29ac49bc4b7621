#pragma once
// The play screen's lanes for the play view's tests: a 13-lane fan whose
// bottom lane centres are the lane centres, with the game's colliders of the
// three key modes laid on it for a screen of 960 x 640 pixels.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/input/input.h"
#include "platform/engine/time/clock.h"

#include "play/render/ingame_renderer.h"
#include "play/render/perspective2d_settings.h"
#include "play/view/ingame_screen_template.h"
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

// The production lane layout on a 960 x 640 pixel screen.
inline void LayOutLanes(IngameView& view, const Perspective2dSettings& fan) {
  IngameScreenTemplate::LayOutLanes(view, fan, {960, 640});
}

// A point of the screen in pixels for a local position.
inline engine::Vector2 ToPixels(const IngameView& view, engine::Vector2 local) {
  return {(local.x - view.PixelToLocalOrigin.x) / view.PixelToLocalScale.x,
          (local.y - view.PixelToLocalOrigin.y) / view.PixelToLocalScale.y};
}

// A finger's event at a chart second, at a lane's centre on the judgement line.
struct ScriptedTouch {
  float sec;
  enum Kind { Down, Move, Up } kind;
  int32_t finger;
  int32_t channel;
};

// Fingers that hit every play note of the view at its judging time: a tap is
// pressed and lifted 50 ms later; a long note is held from its start, slid
// along its parts on other lanes (one lane a frame where parts share a tick)
// and lifted at its end.
inline std::vector<ScriptedTouch> ScriptEveryNote(const IngameView& view, float frameSec = 1.0f / 60) {
  std::vector<ScriptedTouch> script;
  int32_t finger = 100;
  for (const auto& note : view.Notes) {
    if (!note->IsPlayNote) continue;
    if (note->NoteType == Note::NOTE_TYPE::Default) {
      script.push_back({note->SecCali, ScriptedTouch::Down, finger, note->ChannelId});
      script.push_back({note->SecCali + 0.05f, ScriptedTouch::Up, finger, note->ChannelId});
      ++finger;
    } else if (note->IsLongStart()) {
      script.push_back({note->SecCali, ScriptedTouch::Down, finger, note->ChannelId});
      int32_t lane = note->ChannelId;
      float sameTick = 0;
      const Note* last = note.get();
      for (const Note* part = note->LongNext; part != nullptr; last = part, part = part->LongNext) {
        sameTick = part->Tick == last->Tick ? sameTick + frameSec : 0;
        if (part->ChannelId != lane) {
          lane = part->ChannelId;
          script.push_back({part->SecCali + sameTick, ScriptedTouch::Move, finger, lane});
        }
      }
      script.push_back({last->SecCali + 0.001f, ScriptedTouch::Up, finger, lane});
      ++finger;
    }
  }
  std::stable_sort(script.begin(), script.end(),
                   [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.sec < b.sec; });
  return script;
}

// Injects the script's events of the coming frame (chart seconds up to
// chartNow + frameSec) at their engine-clock times; chartNow is the chart's
// second at the engine's current time. A finger moves at most once a frame
// (a frame sees only a finger's last position): its second event, and all
// after it, wait for the next frame.
inline void InjectScript(const IngameView& view, const std::vector<ScriptedTouch>& script, size_t& next,
                         float chartNow, float frameSec) {
  const int64_t now = engine::Clock::NowMicros();
  const size_t first = next;
  for (; next < script.size() && script[next].sec <= chartNow + frameSec; ++next) {
    const ScriptedTouch& e = script[next];
    const bool fingerSeen = std::any_of(script.begin() + static_cast<std::ptrdiff_t>(first),
                                        script.begin() + static_cast<std::ptrdiff_t>(next),
                                        [&e](const ScriptedTouch& earlier) { return earlier.finger == e.finger; });
    if (fingerSeen) break;
    const int64_t at = now + static_cast<int64_t>(std::llround((e.sec - chartNow) * 1e6));
    const engine::Vector2 pixel =
        ToPixels(view, {view.TouchTrackCenter13Positions[static_cast<size_t>(e.channel)], kJudgeLineY});
    switch (e.kind) {
      case ScriptedTouch::Down: engine::Input::InjectTouchDown(e.finger, pixel, at); break;
      case ScriptedTouch::Move: engine::Input::InjectTouchMove(e.finger, pixel, at); break;
      case ScriptedTouch::Up: engine::Input::InjectTouchUp(e.finger, pixel, at); break;
    }
  }
}

}  // namespace gn::playtest
