#include "play/view/ingame_script_play.h"

#include <algorithm>
#include <cmath>

#include "engine/host/input_script.h"
#include "platform/engine/input/input.h"
#include "platform/engine/time/clock.h"
#include "platform/engine/time/time.h"
#include "play/render/ingame_renderer.h"
#include "play/view/ingame_view.h"

namespace gn {

namespace {

using KIND = IngameScriptPlay::KIND;
using J = Note::JUDGEMENT;

// The fingers' ids: far from the mouse (0), the script's taps (9), the touch
// screen's and the keys' fingers, and the auto touches.
constexpr int32_t kFirstFinger = 200000;
// A late press or an untouched note needs its lane free of other notes this
// long before and after it, so that no other press judges it.
constexpr float kLaneClearBefore = 0.35f;
constexpr float kLaneClearAfter = 0.6f;
// An off-centre press needs no other note starting this near in time.
constexpr float kAloneSec = 0.35f;

// One tap or one long note with every part.
struct Unit {
  const Note* start = nullptr;
  int32_t notes = 1;
};

J JudgementOf(KIND kind) {
  switch (kind) {
    case KIND::Perfect: return J::SuperPerfect;
    case KIND::Great: return J::Perfect;
    case KIND::Good: return J::Good;
    case KIND::Miss: return J::Miss;
  }
  return J::Miss;
}

}  // namespace

IngameScriptPlay& IngameScriptPlay::Scripted() {
  static IngameScriptPlay play;
  return play;
}

void IngameScriptPlay::Install() {
  engine::InputScript::Player player;
  player.start = [](const engine::InputScript::PlayRequest& request, std::string* why) {
    IngameView* view = IngameView::Instance;
    if (view == nullptr || !view->IsLoaded) {
      if (why) *why = "no play is loaded";
      return false;
    }
    using S = IngameView::STATE;
    // A play driven by another controller (the calibration) may move its
    // notes before it runs: it is planned once it runs.
    const bool ready = view->IsCustomMode ? view->State == S::Running
                                          : view->State >= S::Idle && view->State <= S::Running;
    if (!ready || view->PopupGameOverShown) {
      if (why) *why = "the play is not about to run";
      return false;
    }
    return Scripted().Start(*view, {request.mix[0], request.mix[1], request.mix[2], request.mix[3]}, why);
  };
  player.step = [] { return Scripted().Step(); };
  engine::InputScript::SetPlayer(std::move(player));
}

engine::Vector2 IngameScriptPlay::Pixel(int32_t channel, float offset) const {
  return view_->LanePixel(channel, offset);
}

bool IngameScriptPlay::Start(IngameView& view, const std::array<int32_t, 4>& mix, std::string* why) {
  Stop();
  if (view.Notes.empty() || view.TouchTrackRects.empty()) {
    if (why) *why = view.Notes.empty() ? "the play has no notes" : "the play has no lanes";
    return false;
  }
  view_ = &view;
  Plan(mix);
  return true;
}

void IngameScriptPlay::Stop() {
  view_ = nullptr;
  events_.clear();
  units_.clear();
  next_ = 0;
  planned_ = {};
}

void IngameScriptPlay::Plan(const std::array<int32_t, 4>& mix) {
  const IngameView& v = *view_;
  // Notes already behind the chart's second are left to the play.
  const bool running = v.State == IngameView::STATE::Running && v.Sequencer;
  const float from = running ? v.Sequencer->Sec() + 0.05f : -1e9f;

  std::vector<Unit> units;
  units.reserve(v.Notes.size());
  units_.reserve(v.Notes.size());
  // Every play note's judging second by lane, to find a lane's neighbours.
  std::array<std::vector<float>, IngameView::TRACK_MAX_NUM> lanes;
  for (const auto& note : v.Notes) {
    if (!note || !note->IsPlayNote || note->ChannelId < 0 || note->ChannelId >= IngameView::TRACK_MAX_NUM) continue;
    lanes[static_cast<size_t>(note->ChannelId)].push_back(note->SecCali);
    if (note->SecCali < from) continue;
    if (note->NoteType == Note::NOTE_TYPE::Default) {
      units.push_back({note.get(), 1});
    } else if (note->IsLongStart() && note->LongInfo && note->LongInfo->Start == note.get()) {
      int32_t parts = 0;
      for (const Note* part = note.get(); part != nullptr; part = part->LongNext) ++parts;
      units.push_back({note.get(), parts});
    }
  }
  for (auto& lane : lanes) std::sort(lane.begin(), lane.end());
  std::stable_sort(units.begin(), units.end(),
                   [](const Unit& a, const Unit& b) { return a.start->SecCali < b.start->SecCali; });

  // Whether the lane of a note holds no other note near its second.
  auto laneClear = [&](const Note& n) {
    const auto& lane = lanes[static_cast<size_t>(n.ChannelId)];
    const auto lo = std::lower_bound(lane.begin(), lane.end(), n.SecCali - kLaneClearBefore);
    const auto hi = std::upper_bound(lane.begin(), lane.end(), n.SecCali + kLaneClearAfter);
    return hi - lo <= 1;  // the note itself
  };
  // How far off the lane's centre a Great press goes: beyond the
  // SuperPerfect distance, inside the lane where the lane is wide enough;
  // else (narrow lanes) in the neighbour lane but inside the note's touch
  // rectangle, which steers the finger to the note (a tap only: a held
  // finger there would slide into the neighbour lane). 0: no Great press.
  float laneWidth = 1e9f;
  for (const Rect2& r : v.TouchTrackRects) laneWidth = std::min(laneWidth, r.width);
  const float limit = IngameView::RATE_JUDGEMENT_SPERFECT_X_POS_DISTANCE;
  const float laneHalf = laneWidth / 2;
  // The touch rectangle at the judgement line, a frame early (the input
  // step sees the previous frame's rectangles).
  const float touchHalf = v.Renderer ? v.Renderer->NoteScaleMaximum.x * 1.1f / 2 * 0.98f : 0;
  const bool greatInLane = laneHalf - 3 > limit + 1.5f;
  float greatOffset = 0;
  if (greatInLane) {
    greatOffset = (limit + laneHalf) / 2;
  } else if (touchHalf - 1 > limit + 0.5f) {
    greatOffset = (limit + touchHalf) / 2;
  }

  std::vector<KIND> kinds(units.size(), KIND::Perfect);
  std::array<int64_t, 4> done{};
  int64_t total = 0;
  for (size_t u = 0; u < units.size(); ++u) {
    const Unit& unit = units[u];
    const Note& n = *unit.start;
    auto feasible = [&](KIND kind) {
      switch (kind) {
        case KIND::Perfect: return true;
        case KIND::Great: {
          if (greatOffset <= 0) return false;
          // Inside its own lane an off-centre press reaches no other note.
          if (greatInLane) return true;
          // Steered from the neighbour lane: a tap, with no note of the lanes
          // about it near its second.
          if (n.NoteType != Note::NOTE_TYPE::Default) return false;
          for (int32_t c = std::max(0, n.ChannelId - 2); c <= std::min(IngameView::TRACK_MAX_NUM - 1, n.ChannelId + 2); ++c) {
            const auto& lane = lanes[static_cast<size_t>(c)];
            const auto lo = std::lower_bound(lane.begin(), lane.end(), n.SecCali - kAloneSec);
            const auto hi = std::upper_bound(lane.begin(), lane.end(), n.SecCali + kAloneSec);
            if (hi - lo > (c == n.ChannelId ? 1 : 0)) return false;
          }
          return true;
        }
        case KIND::Good: {
          if (!laneClear(n)) return false;
          // A long note's next part must not pass its window before the late press.
          return !(n.LongNext != nullptr && n.LongNext->SecCali - n.SecCali < kLateSec + 0.08f);
        }
        case KIND::Miss: return laneClear(n);
      }
      return false;
    };
    KIND best = KIND::Perfect;
    double bestNeed = -1e18;
    for (int32_t k = 0; k < 4; ++k) {
      if (mix[static_cast<size_t>(k)] <= 0 || !feasible(static_cast<KIND>(k))) continue;
      const double need = mix[static_cast<size_t>(k)] / 100.0 * static_cast<double>(total + unit.notes) -
                          static_cast<double>(done[static_cast<size_t>(k)]);
      if (need > bestNeed) {
        bestNeed = need;
        best = static_cast<KIND>(k);
      }
    }
    kinds[u] = best;
    units_.push_back({unit.start, best, unit.notes});
    done[static_cast<size_t>(best)] += unit.notes;
    total += unit.notes;
  }

  // The fingers' events, in order of their seconds.
  events_.reserve(units.size() * 4 + 16);
  const float frameSec = static_cast<float>(engine::Time::FrameStepMicros()) / 1e6f;
  int32_t finger = kFirstFinger;
  for (size_t u = 0; u < units.size(); ++u) {
    const Note& n = *units[u].start;
    const KIND kind = kinds[u];
    planned_[static_cast<size_t>(JudgementOf(kind))] += units[u].notes;
    if (kind == KIND::Miss) continue;
    const float late = kind == KIND::Good ? kLateSec : 0.0f;
    // Off the centre toward the middle of the field.
    const float offset = kind != KIND::Great ? 0.0f : n.ChannelId <= IngameView::TRACK_MAX_NUM / 2 ? greatOffset : -greatOffset;
    const float down = n.SecCali + late;
    events_.push_back({down, Event::Kind::Down, finger, Pixel(n.ChannelId, offset)});
    if (!n.IsLongStart()) {
      events_.push_back({down + kTapHoldSec, Event::Kind::Up, finger, Pixel(n.ChannelId, offset)});
    } else {
      // Held from the start, slid along the parts on other lanes (a frame
      // apart where parts share a tick), lifted at the end.
      int32_t lane = n.ChannelId;
      float sameTick = 0, at = down;
      const Note* last = &n;
      for (const Note* part = n.LongNext; part != nullptr; last = part, part = part->LongNext) {
        sameTick = part->Tick == last->Tick ? sameTick + frameSec : 0;
        if (part->ChannelId != lane) {
          lane = part->ChannelId;
          at = std::max(at + frameSec, part->SecCali + sameTick);
          events_.push_back({at, Event::Kind::Move, finger, Pixel(lane, offset)});
        }
      }
      events_.push_back({std::max(at + frameSec, last->SecCali + 0.001f), Event::Kind::Up, finger, Pixel(lane, offset)});
    }
    ++finger;
  }
  std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.sec < b.sec; });
}

bool IngameScriptPlay::HasEnded() const {
  if (view_ == nullptr || IngameView::Instance != view_) return true;
  using S = IngameView::STATE;
  const IngameView& v = *view_;
  return v.State == S::Stopped || v.State == S::EndingRaveFinal || v.State == S::Ending || v.PopupGameOverShown ||
         v.IsGameOver;
}

bool IngameScriptPlay::Step() {
  if (HasEnded()) {
    // Fingers still down lift (a play that ended under them).
    const int64_t now = engine::Clock::NowMicros();
    for (; next_ < events_.size(); ++next_)
      if (events_[next_].kind == Event::Kind::Up) engine::Input::InjectTouchUp(events_[next_].finger, events_[next_].pixel, now);
    view_ = nullptr;
    return true;
  }
  const IngameView& v = *view_;
  // The chart moves only while it runs.
  if (v.State != IngameView::STATE::Running || !v.Sequencer || !v.Sequencer->IsPlaying() || v.IsPaused) return false;
  const int64_t now = engine::Clock::NowMicros();
  const float since = v.framePrevMicros > 0 && now > v.framePrevMicros
                          ? static_cast<float>(static_cast<double>(now - v.framePrevMicros) / 1e6)
                          : 0.0f;
  InjectUpTo(v.Sequencer->Sec() + since, static_cast<float>(engine::Time::FrameStepMicros()) / 1e6f);
  return false;
}

void IngameScriptPlay::InjectUpTo(float chartNow, float frameSec) {
  const int64_t now = engine::Clock::NowMicros();
  size_t seen = 0;
  for (; next_ < events_.size() && events_[next_].sec <= chartNow + frameSec; ++next_) {
    const Event& e = events_[next_];
    // A finger moves at most once a frame (a frame sees only its last
    // position): its second event, and all after it, wait a frame.
    if (std::find(seen_.begin(), seen_.begin() + static_cast<std::ptrdiff_t>(seen), e.finger) !=
        seen_.begin() + static_cast<std::ptrdiff_t>(seen))
      break;
    if (seen == seen_.size()) break;
    seen_[seen++] = e.finger;
    const int64_t at = now + static_cast<int64_t>(std::llround(static_cast<double>(e.sec - chartNow) * 1e6));
    switch (e.kind) {
      case Event::Kind::Down: engine::Input::InjectTouchDown(e.finger, e.pixel, at); break;
      case Event::Kind::Move: engine::Input::InjectTouchMove(e.finger, e.pixel, at); break;
      case Event::Kind::Up: engine::Input::InjectTouchUp(e.finger, e.pixel, at); break;
    }
  }
}

}  // namespace gn
