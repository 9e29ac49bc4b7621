// Touch input and judgement of the play view: the touch pool, the lane hit
// test with its steering towards nearby notes, the lane state machine, the
// timing windows, misses and hold combos.

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/input/input.h"
#include "platform/engine/time/clock.h"
#include "play/render/ingame_renderer.h"
#include "play/view/ingame_view.h"

namespace gn {

namespace {

using TS = IngameView::TrackInfo::TRACK_STATE;
using PHASE = IngameTouch::PHASE;
using J = Note::JUDGEMENT;

// The left and bottom edges are inside, the right and top edges outside, so a point on the border
// of two adjoining lanes belongs to one lane. With x 0 and width 10, 0 is inside and 10 is not.
bool Contains(const Rect2& r, engine::Vector2 p) {
  return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

bool IsHeld(TS state) { return state == TS::UseBegan || state == TS::UseMoved || state == TS::Use; }

float Distance(engine::Vector2 a, engine::Vector2 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// A channel of -1 (no lane) or beyond the array is ignored. On End the lane drops its touch but
// still takes the lift's EventSec, which UpdateNoteJudgement reads afterwards.
void IngameView::SetTrack(int32_t channel, TS state, IngameTouch* touch) {
  if (channel < 0 || channel >= TRACK_MAX_NUM) return;
  TrackInfo& track = TrackInfos[static_cast<size_t>(channel)];
  track.State = state;
  track.Touch = state == TS::End ? nullptr : touch;
  if (touch != nullptr) track.EventSec = touch->EventSec;
}

// An End set in the same frame outranks Lost, because the lift has its own second to be judged at.
// EventSec stays as it was.
void IngameView::ReleaseTrack(int32_t channel) {
  if (channel < 0 || channel >= TRACK_MAX_NUM) return;
  TrackInfo& track = TrackInfos[static_cast<size_t>(channel)];
  if (track.State != TS::End) track.State = TS::Lost;
  track.Touch = nullptr;
}

void IngameView::RaiseRehearsalCount(J judge) {
  if (!IsRehearsalPanelShown) return;
  const auto index = static_cast<size_t>(judge);
  if (index < 4 && Renderer) Renderer->SetComboCount(static_cast<int32_t>(index));
}

// Call once per frame before the lanes are judged. The order matters: old one-frame states are
// cleared, the touch pool is refreshed from the devices, and then each touch is matched to a lane
// and moves that lane's state.
void IngameView::UpdateInput(bool trackEnabled, float sec) {
  if (!trackEnabled) {
    for (TrackInfo& track : TrackInfos) {
      if (track.State == TS::None) continue;
      track.State = (track.State == TS::End || track.State == TS::Lost) ? TS::Idle : TS::Lost;
    }
    TouchTrackJudgement.fill(0);
    return;
  }
  // End and Lost last for one input pass. They fall back to Idle before the touches write this
  // frame's states, so a lift is not seen twice.
  for (TrackInfo& track : TrackInfos) {
    if (track.State == TS::End || track.State == TS::Lost) track.State = TS::Idle;
  }
  TouchTrackJudgement.fill(0);
  MakeIngameTouches(sec);
  for (int32_t i = 0; i < Touches.Count(); ++i) {
    IngameTouch& touch = *Touches[i];
    // The aimed note may have moved since the last frame, so its distance is measured anew before
    // ContainsTrack compares other notes with it.
    if (touch.AutoAimNote != nullptr) touch.AutoAimDistance = Distance(touch.AutoAimNote->Pos2d, touch.Pos);
    if (ContainsTrack(touch, sec)) {
      UpdateInputParse(touch);
    } else {
      ContainsGUI(touch);
    }
    touch.IsNew = false;
  }
  // The auto touches pressed their lanes for one frame: they lift now.
  if (IsAutoPlay) {
    for (IngameTouch* autoTouch : {&AutoL, &AutoR}) {
      autoTouch->Phase = PHASE::Ended;
      // With old and current channel equal, the parse sets End on one lane. The channel is cleared
      // after the parse, which still needs it to find that lane.
      autoTouch->OldChannelId = autoTouch->ChannelId();
      UpdateInputParse(*autoTouch);
      autoTouch->OriginChannelId = -1;
      autoTouch->IsNew = false;
    }
  }
}

// A mode other than 7 or 13 keys, Unknown included, gets the four-key row. The lists are static,
// so the returned reference stays valid.
const std::vector<engine::KeyCode>& IngameView::LaneKeys(MODE mode) {
  using K = engine::KeyCode;
  static const std::vector<K> k4{K::D, K::F, K::J, K::K};
  static const std::vector<K> k7{K::S, K::D, K::F, K::Space, K::J, K::K, K::L};
  static const std::vector<K> k13{K::Q, K::W, K::E, K::R, K::T, K::Y, K::U,
                                  K::I, K::O, K::P, K::LeftBracket, K::RightBracket, K::Backslash};
  return mode == MODE::_13K ? k13 : mode == MODE::_7K ? k7 : k4;
}

engine::Vector2 IngameView::LanePixel(int32_t channel, float offset) const {
  // Channels are spread over the 13 positions by the stride: with a stride of 2, channel 6 is lane
  // 3. The lower bound of 1 prevents a division by zero.
  const size_t lane = static_cast<size_t>(channel / std::max(1, TouchTrackStride));
  float y = TouchTrackArea.y;
  if (lane < TouchTrackRects.size()) y = TouchTrackRects[lane].y + TouchTrackRects[lane].height / 2;
  const float x = TouchTrackCenter13Positions[static_cast<size_t>(std::clamp(channel, 0, TRACK_MAX_NUM - 1))] + offset;
  // Inverse of local = pixel * scale + origin: with scale 2 and origin -100, local 0 is pixel 50.
  // Neither scale component may be 0.
  return {(x - PixelToLocalOrigin.x) / PixelToLocalScale.x, (y - PixelToLocalOrigin.y) / PixelToLocalScale.y};
}

// Needs Mode, the lane rectangles, the stride, the centres and the pixel mapping to be set first.
// It stops at the shorter of the key row and the lane list, so without rectangles it registers no
// keys.
void IngameView::SetKeyLanes() {
  std::array<engine::Input::KeyFinger, TRACK_MAX_NUM> fingers{};
  const std::vector<engine::KeyCode>& keys = LaneKeys(Mode);
  int32_t count = 0;
  for (size_t i = 0; i < keys.size() && i < TouchTrackRects.size(); ++i)
    fingers[static_cast<size_t>(count++)] = {keys[i], LanePixel(static_cast<int32_t>(i) * TouchTrackStride)};
  engine::Input::SetKeyFingers(fingers.data(), count);
}

void IngameView::UpdateAutoPlay(Note& note, int32_t tick, float sec) {
  if (note.IsJudged() || note.Tick > tick) return;
  if (!(note.NoteType == Note::NOTE_TYPE::Default || note.IsLongStart() || note.IsLongMiddle())) return;
  const int32_t channel = note.ChannelId;
  if (channel < 0 || channel >= TRACK_MAX_NUM || TrackInfos[static_cast<size_t>(channel)].State == TS::None) return;
  // A lane an auto touch already pressed in this frame keeps it.
  const TrackInfo& lane = TrackInfos[static_cast<size_t>(channel)];
  // A second note on the same lane in this frame must not take up the other auto touch.
  if (lane.State == TS::UseBegan && (lane.Touch == &AutoL || lane.Touch == &AutoR)) return;
  // A touch in phase Began is already pressing a lane, so at most two lanes can be pressed until
  // UpdateInput lifts them. A further note is passed over in this call.
  IngameTouch* free = AutoL.Phase != PHASE::Began ? &AutoL : AutoR.Phase != PHASE::Began ? &AutoR : nullptr;
  if (free == nullptr) return;
  free->ClearAutoAim();
  free->Phase = PHASE::Began;
  free->OriginChannelId = channel;
  free->OldChannelId = channel;
  // Must be set before SetTrack, which copies it to the lane as the second of the press.
  free->EventSec = sec;
  if (static_cast<size_t>(channel) < TouchTrackRects13Key.size()) {
    free->Pos = TouchTrackRects13Key[static_cast<size_t>(channel)].Position;
  } else {
    // Placed on the lane's centre, the touch is at distance 0 in CheckJudgementByPosition.
    free->Pos = {TouchTrackCenter13Positions[static_cast<size_t>(channel)], TouchTrackArea.y};
  }
  SetTrack(channel, TS::UseBegan, free);
}

// Works by mark and sweep: every record is marked for erasure, those whose finger is still
// reported are unmarked, and the rest are cancelled or removed at the end.
void IngameView::MakeIngameTouches(float sec) {
  // The event second of a touch: the frame's second moved back by the time
  // since its event, kept inside this frame's interval.
  const int64_t now = engine::Clock::NowMicros();
  // Without a usable previous frame time the interval shrinks to now, and every event gets the
  // frame's own second.
  const int64_t from = framePrevMicros > 0 && framePrevMicros <= now ? framePrevMicros : now;
  auto eventSec = [&](int64_t micros) {
    const int64_t at = std::clamp(micros, from, now);
    // An event 8000 microseconds before now, in a frame at second 10, is placed at 9.992.
    return sec - static_cast<float>(static_cast<double>(now - at) / 1e6);
  };
  auto toLocal = [&](engine::Vector2 pixel) {
    return engine::Vector2{pixel.x * PixelToLocalScale.x + PixelToLocalOrigin.x,
                           pixel.y * PixelToLocalScale.y + PixelToLocalOrigin.y};
  };

  const int32_t liveAtStart = Touches.Count();
  for (int32_t i = 0; i < liveAtStart; ++i) Touches[i]->EraseMask = true;

  const int32_t count = engine::Input::TouchCount();
  for (int32_t t = 0; t < count; ++t) {
    const engine::Touch& device = engine::Input::GetTouch(t);
    IngameTouch* found = nullptr;
    // A new press takes a new record even if its finger id is still in the pool. The old record
    // stays marked and is swept below.
    if (device.phase != engine::TouchPhase::Began) {
      for (int32_t i = 0; i < liveAtStart; ++i) {
        if (Touches[i]->Id == device.fingerId) {
          found = Touches[i].get();
          break;
        }
      }
    }
    if (found != nullptr) {
      found->Pos = toLocal(device.position);
      // The cast relies on both phase enums having the same numeric values.
      found->Phase = static_cast<PHASE>(device.phase);
      found->EventSec = eventSec(device.timeMicros);
      found->EraseMask = false;
      continue;
    }
    if (Touches.Count() >= Touches.Capacity()) continue;  // all records in use: ignored
    IngameTouch& fresh = *Touches.Alloc();
    fresh.Reset();
    fresh.Id = device.fingerId;
    fresh.Pos = toLocal(device.position);
    // A finger without a record enters as Began whatever phase it reports, so one ignored while
    // the pool was full can still press once a record is free.
    fresh.Phase = PHASE::Began;
    fresh.EventSec = eventSec(device.timeMicros);
    fresh.EraseMask = false;
  }

  // Walking backwards keeps the indices still to be visited valid after a removal.
  for (int32_t i = Touches.Count() - 1; i >= 0; --i) {
    IngameTouch& touch = *Touches[i];
    if (!touch.EraseMask) continue;
    if (touch.Phase == PHASE::Ended || touch.Phase == PHASE::Canceled) {
      // Its lanes must not keep a record that another finger takes next.
      for (TrackInfo& track : TrackInfos) {
        if (track.Touch == &touch) track.Touch = nullptr;
      }
      for (auto& info : LongNotes) {
        // ContainsTrack compares this pointer to tell which finger holds a long note, so a reused
        // record would pass for the old holder.
        if (info && info->Touch == &touch) info->Touch = nullptr;
      }
      Touches.RemoveAt(i);
    } else {
      // A finger that vanished without an end is kept for one more pass as Canceled, so that
      // UpdateInputParse can end its lane. The next sweep removes it.
      touch.Phase = PHASE::Canceled;
      touch.EventSec = sec;
    }
  }
}

bool IngameView::ContainsTrack(IngameTouch& touch, float sec) {
  // Saved before aim or lane change, because UpdateInputParse compares it with the new channel to
  // detect a slide.
  touch.OldChannelId = touch.ChannelId();
  if (!Contains(TouchTrackArea, touch.Pos)) {
    touch.ClearAutoAim();
    touch.OriginChannelId = -1;
    return false;
  }

  bool steered = false;
  // Gives the touch a note to steer to. The present aim is replaced when it is absent, ended or
  // judged, when the new note is nearer, or, for presses, when the new note has the larger Pos01.
  auto aimAt = [&](Note& note, bool byProgress) {
    if (touch.AutoAimNote == &note) {
      steered = true;
      return;
    }
    const float d = Distance(touch.Pos, note.Pos2d);
    const Note* aimed = touch.AutoAimNote;
    if (aimed == nullptr || aimed->IsEnd || aimed->IsJudged() || (byProgress && aimed->Pos01 < note.Pos01) ||
        d < touch.AutoAimDistance) {
      touch.SetAutoAim(note.ChannelId, d, &note);
      steered = true;
    }
  };
  if (!BottomNotes.empty()) {
    if (touch.Phase == PHASE::Began) {
      for (Note* note : BottomNotes) {
        if (note->IsJudged() || !(note->NoteType == Note::NOTE_TYPE::Default || note->IsLongStart())) continue;
        if (Contains(note->TouchRect2d, touch.Pos)) aimAt(*note, true);
      }
    } else if (touch.Phase == PHASE::Moved || touch.Phase == PHASE::Stationary) {
      // A finger already down is steered solely along the long note it holds: to the current part,
      // or to the next one once that part's 0.2 second window is open.
      for (Note* note : BottomNotes) {
        if (note->IsJudged() || !note->IsLongMiddle() || !note->LongInfo) continue;
        const LongNoteInfo& info = *note->LongInfo;
        if (info.IsMiss || info.Touch != &touch) continue;
        const Note* current = info.Current;
        const bool isCurrent = current == note;
        const bool isNext = current != nullptr && current->LongNext == note &&
                            GetRateLong(sec, current->LongNext->SecCali) > 0;
        if (!isCurrent && !isNext) continue;
        if (Contains(note->TouchRect2d, touch.Pos)) aimAt(*note, false);
      }
    }
  }

  int32_t channel = -1;
  for (size_t i = 0; i < TouchTrackRects.size(); ++i) {
    if (Contains(TouchTrackRects[i], touch.Pos)) {
      channel = static_cast<int32_t>(i) * TouchTrackStride;
      break;
    }
  }
  // The side rectangles catch fingers beyond the outer lanes and count them as channel 0 or 12.
  if (channel == -1) {
    if (Contains(TouchTrackSideRects[0], touch.Pos)) {
      channel = 0;
    } else if (Contains(TouchTrackSideRects[1], touch.Pos)) {
      channel = TRACK_MAX_NUM - 1;
    }
  }

  // An aim survives while the finger stays over the lane it had before. Once it crosses into
  // another without a note steering it in this call, the aim is dropped and the real lane counts.
  if (touch.IsAlreadyAutoAim()) {
    if (channel == touch.OriginChannelId) return steered || channel != -1;
    if (!steered) touch.ClearAutoAim();
  }
  touch.OriginChannelId = channel;
  return steered || channel != -1;
}

void IngameView::UpdateInputParse(IngameTouch& touch) {
  const int32_t now = touch.ChannelId();
  const int32_t old = touch.OldChannelId;
  auto stateOf = [&](int32_t channel) {
    return channel >= 0 && channel < TRACK_MAX_NUM ? TrackInfos[static_cast<size_t>(channel)].State : TS::None;
  };
  switch (touch.Phase) {
    case PHASE::Began:
      if (now != -1) SetTrack(now, TS::UseBegan, &touch);
      if (old != now && old != -1) ReleaseTrack(old);
      break;
    case PHASE::Moved:
    case PHASE::Stationary:
      if (now != -1) {
        // A finger can slide into a lane if it comes from a held one or the lane is already in
        // Use; otherwise it has to press. Pressing lane 4, resting, then sliding to 6 gives
        // UseBegan, Use, then UseMoved on 6 and Lost on 4.
        if (stateOf(now) == TS::Use || (old != -1 && IsHeld(stateOf(old)))) {
          SetTrack(now, now == old ? TS::Use : TS::UseMoved, &touch);
          if (old != now && old != -1) ReleaseTrack(old);
        } else if (now != old && old != -1) {
          ReleaseTrack(old);
        }
      } else if (old != -1) {
        ReleaseTrack(old);
      }
      break;
    case PHASE::Ended:
    case PHASE::Canceled:
      if (now != -1) SetTrack(now, TS::End, &touch);
      if (old != now && old != -1) SetTrack(old, TS::End, &touch);
      break;
  }
}

void IngameView::ContainsGUI(const IngameTouch& touch) {
  // Just a new press counts, so sliding onto the pause button does not pause.
  if (touch.Phase != PHASE::Began) return;
  if (!BtnPauseShown || !BtnPauseEnabled || !Contains(BtnPauseCode, touch.Pos)) return;
  BtnPausePressed = true;
  OnPauseButton();
}

// The rate is 1 on the note's second, 0 at the window's edge and negative outside. With 0.3 second
// windows, 0.1 off gives about 0.67 (Perfect) and 0.2 off about 0.33 (Good).
float IngameView::GetRate(float sec, float noteSec, float frontSec, float rearSec) {
  const float window = sec < noteSec ? frontSec : rearSec;
  return 1.0f - std::abs(sec - noteSec) / window;
}

// J::Max stands for no judgement. SuperPerfect does not come from timing; UpdateNoteJudgement
// grants it by position.
Note::JUDGEMENT IngameView::CheckJudgementByTiming(float rate) {
  if (rate >= RATE_JUDGEMENTS[1]) return J::Perfect;
  if (rate >= RATE_JUDGEMENTS[0]) return J::Good;
  return J::Max;
}

bool IngameView::CheckJudgementByPosition(int32_t channelId, const TrackInfo& trackInfo) const {
  if (trackInfo.Touch == nullptr || channelId < 0 || channelId >= TRACK_MAX_NUM) return false;
  return std::abs(TouchTrackCenter13Positions[static_cast<size_t>(channelId)] - trackInfo.Touch->Pos.x) <
         RATE_JUDGEMENT_SPERFECT_X_POS_DISTANCE;
}

// Returns true once the note has been judged. The lane state must first suit the kind of note,
// then the lane must still be free in this frame, and then the rate decides.
bool IngameView::UpdateNoteJudgement(int32_t tick, float sec, Note& note) {
  if (note.ChannelId < 0 || note.ChannelId >= TRACK_MAX_NUM) return false;
  TrackInfo& track = TrackInfos[static_cast<size_t>(note.ChannelId)];
  const TS state = track.State;
  LongNoteInfo* info = note.LongInfo.get();
  const bool laterPart = note.IsLongMiddle() && info != nullptr;
  const bool isLast = laterPart && note.LongNext == nullptr;

  // A press, a slide in or a lift is judged at the second of its event; a
  // held or lost lane at the frame's second.
  const float s = (state == TS::UseBegan || state == TS::UseMoved || state == TS::End) ? track.EventSec : sec;

  // Lane gate by note kind.
  if (!laterPart) {
    // A long start also accepts a finger sliding in, while a plain note needs a fresh press.
    if (note.IsLongStart() ? !(state == TS::UseBegan || state == TS::UseMoved) : state != TS::UseBegan) return false;
  } else if (info->IsMiss) {
    return false;
  } else if (info->IsReleased) {
    const bool held = !note.IsJudged() && IsHeld(state);
    const bool liftedAtEnd = state == TS::End && isLast && note.SecCali - s <= 0.75f * SEC_JUDGEMENT_FRONT_LONGEND;
    if (!held && !liftedAtEnd) return false;
  } else if (!(IsHeld(state) || state == TS::Lost)) {
    return false;
  }
  // One judgement per lane and frame, so a single press cannot hit two close notes. UpdateInput
  // clears the marks.
  if (TouchTrackJudgement[static_cast<size_t>(note.ChannelId)] != 0) return false;

  float rate = isLast ? GetRateLongEnd(s, note.SecCali) : laterPart ? GetRateLong(s, note.SecCali) : GetRate(s, note.SecCali);
  bool forced = false;
  if ((laterPart || note.IsLongSlide) && info != nullptr && rate > 0) {
    if (state == TS::End) {
      info->IsReleased = true;
      info->IsReleasedEvenOnce = true;
      rate = 0.1f;
    } else {
      // A hold that was ever missed or released is worth a fixed 0.1 from then on. An unbroken
      // hold passes on the rate of its previous part: a start at 0.8 gives 0.8 here, however the
      // frames fall.
      if (info->IsMissEvenOnce || info->IsReleasedEvenOnce) {
        forced = true;
        rate = 0.1f;
      } else if (note.LongPrev != nullptr && note.LongPrev->IsJudged()) {
        rate = note.LongPrev->JudgeRate;
      }
      info->IsReleased = false;
    }
  }
  if (rate <= 0) return false;
  J timing = J::Good;
  if (!forced) {
    timing = CheckJudgementByTiming(rate);
    if (timing == J::Max) return false;
  }
  // Ties the long note to the finger that ContainsTrack will steer. A lost or ended lane has no
  // touch, so this also unties it.
  if (info != nullptr) info->Touch = track.Touch;
  TouchTrackJudgement[static_cast<size_t>(note.ChannelId)] = 1;

  J judge = timing;
  // A later part inherits the previous part's judgement without a position check of its own. If
  // that part was not judged, this one is Good at most.
  if (laterPart && note.LongPrev != nullptr) {
    if (forced) {
      judge = J::Good;
      rate = 0.1f;
    } else if (note.LongPrev->IsJudged()) {
      judge = note.LongPrev->Judge;
    } else {
      judge = J::Good;
      if (timing != J::Good) rate = 0.1f;
    }
  } else if (judge == J::Perfect && CheckJudgementByPosition(note.ChannelId, track)) {
    judge = J::SuperPerfect;
    rate = 1.0f;
  }
  // A judgement at the event's second needs the tick of that second, since the frame's tick would
  // be slightly late.
  const int32_t judgeTick = (s == sec || !Context) ? tick : Context->SecToTick(s);
  note.OnJudgement(JudgementCount, rate, judge, judgeTick);
  RaiseRehearsalCount(judge);
  return true;
}

void IngameView::OnMiss(Note& note, int32_t tick, bool isEffect) {
  // Read before OnJudgement so that it reflects the state before this miss. Further parts of a
  // long note already marked missed cost no more life.
  const bool counts = !note.IsLongNote || !note.LongInfo || !note.LongInfo->IsMiss;
  note.OnJudgement(JudgementCount, 0, J::Miss, tick);
  RaiseRehearsalCount(J::Miss);
  ComboCount = 0;
  ++RehearsalMissCount;
  // Without effects the miss is still tallied and still breaks the combo, but life and display
  // stay untouched.
  if (!isEffect) return;
  if (Renderer) Renderer->HideNoteGuide(note);
  if (!counts) return;
  if (EnableRaveAndGauge) CalcLifeAndFeverState(J::Miss);
  if (EnableMiss && EnableJudgement && Renderer) Renderer->RenderJudgement(note, ComboCount, true);
  if (EnableMiss && Renderer) Renderer->PlayMissShake();
  if (EnableRaveAndGauge) RenderFeverAndLifeGauge();
}

// Returns -1 when no pooled touch is on a held lane, otherwise the number of combos earned in this
// frame, which may be 0.
int32_t IngameView::UpdateLongTouch(int32_t /*tick*/, float /*sec*/, float deltaSec, LongNoteInfo& longInfo) {
  bool held = false;
  for (int32_t i = 0; i < Touches.Count() && !held; ++i) {
    const int32_t channel = Touches[i]->ChannelId();
    held = channel >= 0 && channel < TRACK_MAX_NUM && IsHeld(TrackInfos[static_cast<size_t>(channel)].State);
  }
  if (!held) return -1;
  // ComboDivision is the seconds per combo and must not be 0. At 0.25, frames of 0.1 seconds add
  // 0.4 each: the third reaches 1.2, returns 1 and carries 0.2 over. A long frame can return
  // several at once.
  longInfo.ComboDuration += deltaSec / ComboDivision;
  if (longInfo.ComboDuration > 1) {
    const float whole = std::floor(longInfo.ComboDuration);
    longInfo.ComboDuration -= whole;
    return static_cast<int32_t>(whole);
  }
  return 0;
}

}  // namespace gn
