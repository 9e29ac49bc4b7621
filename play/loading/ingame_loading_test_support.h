#pragma once
// The loading tests' check of a loading's gauge as it was seen at the end of
// every frame: each step's target is the pacing target of its queue entry at
// the frame in which the step began, the gauge never moves back nor past its
// target, and it ends at 1.0.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "play/loading/ingame_loading_scene.h"

namespace gn::loadingtest {

// The gauge at the end of one frame.
struct GaugeFrame {
  float time = 0;    // the frame's time
  float target = 0;  // the leg's end (progressNext)
  float shown = 0;   // Progress()
};

inline GaugeFrame GaugeOf(const IngameLoadingScene& scene, float time) {
  return {time, scene.progress.progressNext, scene.Progress()};
}

// The pacing target of a step that begins at `now`, as the loading computes
// it: the step's end, held back while the work runs ahead of the minimum
// duration's timeline.
inline float PacingTarget(float setUp, float now, float delay, float end, float previous) {
  const float t = std::min(1.0f, std::max(0.0f, 1.0f - ((now - setUp) / delay) / end));
  return end + (previous - end) * t;
}

// Checks `frames` (the frames before the set-up, whose target is 0, are
// skipped) against the queue of a play of `mode`. Answers the queue entries
// whose targets were seen, in order, for further checks.
inline std::vector<float> ExpectGaugeFollowsTheSteps(const std::vector<GaugeFrame>& frames,
                                                     GameControl::PLAYMODE_TYPE mode) {
  constexpr float kEps = 1e-4f;
  const std::vector<IngameLoadingScene::LoadingData> queue = IngameLoadingScene::MakeLoadingQueue(mode);
  const auto first = std::find_if(frames.begin(), frames.end(), [](const GaugeFrame& f) { return f.target > 0; });
  EXPECT_NE(first, frames.end()) << "the loading never began";
  if (first == frames.end()) return {};
  const float setUp = first->time;
  std::vector<float> seen;
  size_t next = 0;  // the queue entry the next change of target belongs to (or a later one)
  float previous = IngameLoadingScene::kStartAtsValue;
  float lastTarget = -1, lastShown = 0, lastChange = setUp;
  bool ended = false;
  std::string trail = "set-up at " + std::to_string(setUp) + " s;";  // the targets seen, for a failure's message
  for (auto f = first; f != frames.end(); ++f) {
    const std::string where = "frame at " + std::to_string(f->time) + " s, target " + std::to_string(f->target) +
                              ", shown " + std::to_string(f->shown);
    EXPECT_GE(f->shown, lastShown - kEps) << "the gauge moved back: " << where;
    EXPECT_LE(f->shown, f->target + kEps) << "the gauge ran past its leg: " << where;
    lastShown = f->shown;
    if (f->target == lastTarget) continue;
    lastTarget = f->target;
    trail += " " + std::to_string(f->time) + ": " + std::to_string(f->target) + ";";
    if (next == queue.size()) {
      // After the last step the gauge's last leg ends at 1.0.
      EXPECT_FLOAT_EQ(f->target, 1.0f) << where;
      ended = true;
      continue;
    }
    // The steps that began in this frame (those that take no frame of their
    // own, then the one the frame ended in) all aimed from this frame's time.
    // Before them may lie steps that began in an earlier frame without
    // moving the target (at the set-up, or on a leg that already reached
    // their end): those aimed at the target already seen.
    bool matched = false;
    auto target = [&](size_t i, float now, float from) {
      const bool last = i + 1 == queue.size();
      return PacingTarget(setUp, now, IngameLoadingScene::kDelayManual, queue[i].progressEnd, last ? 0.95f : from);
    };
    for (size_t start = next; start < queue.size() && !matched; ++start) {
      if (start > next && std::fabs(target(start - 1, lastChange, previous) - previous) >= kEps) break;
      float from = previous;
      for (size_t i = start; i < queue.size() && !matched; ++i) {
        from = target(i, f->time, from);
        if (std::fabs(from - f->target) < kEps) {
          matched = true;
          seen.push_back(queue[i].progressEnd);
          next = i + 1;
          previous = from;
        }
      }
    }
    lastChange = f->time;
    EXPECT_TRUE(matched) << "no step's pacing target: " << where << " (" << trail << ")";
    if (!matched) return seen;
  }
  EXPECT_TRUE(ended) << "the gauge's last leg was never seen";
  EXPECT_FLOAT_EQ(frames.back().shown, 1.0f);
  return seen;
}

}  // namespace gn::loadingtest
