// Lanes, note timing and the song of the play view: the key modes and lane
// rectangles, the drawing and judging offsets, the visible-note step that
// moves, judges, misses and ends the notes of the window and starts the song,
// and the correction that keeps the song with the chart.

#include <algorithm>
#include <cmath>

#include "features/settings/setting.h"
#include "play/render/ingame_renderer.h"
#include "play/session/game_control.h"
#include "play/view/ingame_view.h"

namespace gn {

namespace {

using TS = IngameView::TrackInfo::TRACK_STATE;
using J = Note::JUDGEMENT;
using TW = TuneWeaveCS;

// A collider is stored by its centre, while the hit tests want a corner and a size: centre (100,
// 50) with size (40, 20) gives the corner (80, 40).
Rect2 Centred(const IngameView::LaneCollider& c) {
  return {c.Position.x - c.Size.x / 2, c.Position.y - c.Size.y / 2, c.Size.x, c.Size.y};
}

// The left and top edges count as inside and the right and bottom edges do not, so a point on the
// border of two touching rectangles belongs to just one of them.
bool Contains(const Rect2& r, engine::Vector2 p) {
  return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

bool IsPlayingState(int32_t state) {
  return state == TW::TNWV_STATE_PLAYING || state == 104 || state == 105;  // playing, buffer empty, preparing
}

}  // namespace

// One step of the setting moves the notes by 0.04 seconds, so a setting of 3 adds 0.12 seconds to
// the default.
float IngameView::NoteSyncSec() { return DefaultNoteSyncSec + static_cast<float>(Setting::NoteSync()) * 0.04f; }
float IngameView::CalibrationSec() { return Setting::Calibration() + DefaultCalibrationSec; }

// This is the position the song should have reached: chart time less the chart time at which the
// song begins. It means something only once StartSong has set AudioStartSec.
float IngameView::AudioSyncSec() const { return (Sequencer ? Sequencer->Sec() : 0.0f) - AudioStartSec; }

// The 4 key rectangles are the starting choice, so a SequenceType that is neither 13 nor 7 keys
// falls back to 4 keys. The stride spreads the lanes over the channels: with stride 4, rectangle 2
// belongs to channel 8; with stride 2, to channel 4.
void IngameView::LoadTrackInfo(int32_t /*startTick*/) {
  const std::vector<LaneCollider>* rects = &TouchTrackRects4Key;
  const std::array<LaneCollider, 2>* sides = &TouchTrackRects4KeySide;
  if (SequenceType == static_cast<int32_t>(MODE::_13K)) {
    Mode = MODE::_13K;
    rects = &TouchTrackRects13Key;
    sides = &TouchTrackRects13KeySide;
    TouchTrackStride = 1;
  } else if (SequenceType == static_cast<int32_t>(MODE::_7K)) {
    Mode = MODE::_7K;
    rects = &TouchTrackRects7Key;
    sides = &TouchTrackRects7KeySide;
    TouchTrackStride = 2;
  } else {
    Mode = MODE::_4K;
    TouchTrackStride = 4;
  }
  // All tracks are reset first, so channels that lie between the lanes of this mode keep no state
  // from a mode loaded earlier.
  for (TrackInfo& track : TrackInfos) track = TrackInfo{};
  TouchTrackRects.clear();
  for (size_t i = 0; i < rects->size(); ++i) {
    const auto channel = static_cast<size_t>(static_cast<int32_t>(i) * TouchTrackStride);
    // A channel past the end of TrackInfos gets no state, but its rectangle is still stored, so
    // the indices of TouchTrackRects keep matching the source list.
    if (channel < TrackInfos.size()) TrackInfos[channel].State = TS::Idle;
    TouchTrackRects.push_back(Centred((*rects)[i]));
  }
  TouchTrackSideRects = {Centred((*sides)[0]), Centred((*sides)[1])};
}

void IngameView::LoadViewDuration() {
  float f = 5.0f;
  if (Difficult == DIFFICULT_MODE::Normal) f = 4.25f;
  if (Difficult == DIFFICULT_MODE::Hard) f = 3.5f;
  // The window is held in ticks and shrinks as Speed grows, so Speed must not be zero. At 960
  // ticks per second, Hard and speed 2 it is 960 * 3.5 / 2 = 1680 ticks.
  ViewDuration = static_cast<int32_t>(Tempo.tickPerSec * f / Speed);
  ComboDivision = static_cast<float>(Tempo.secPerBeat / 6.0);
}

void IngameView::ResyncNotes() {
  if (!Context) return;
  const float sync = NoteSyncSec(), cali = CalibrationSec();
  for (auto& note : Notes) note->Resync(*Context, sync, cali);
}

// Moves the song's start note earlier by the delay, or the first note if no note has the music
// channel. The origin seconds move too, so a later ResyncNotes keeps the shift, and StartSong,
// which reads SecOrigin, begins the song sooner. Ticks stay as they were until that resync, and
// each call subtracts again.
void IngameView::ApplyBluetoothShift(float delaySec) {
  if (Notes.empty()) return;
  Note* start = Notes.front().get();
  for (auto& note : Notes) {
    if (note->Raw.channelId == MUSIC_START_ID) {
      start = note.get();
      break;
    }
  }
  start->Sec -= delaySec;
  start->SecCali -= delaySec;
  start->SecCaliEnd -= delaySec;
  start->SecEnd -= delaySec;
  start->SecEndOrigin -= delaySec;
  start->SecOrigin -= delaySec;
}

float IngameView::RearWindow(const Note& note) const {
  if (note.IsLongMiddle() && note.LongInfo) return note.LongNext == nullptr ? SEC_JUDGEMENT_REAR_LONGEND : SEC_JUDGEMENT_REAR_LONG;
  return SEC_JUDGEMENT_REAR;
}

// A chain is judged in order: only its start, its current part and the part right after that are
// open. With A, B and C linked and A current, B may be judged, but C waits until B has become
// current.
bool IngameView::IsLongPartEligible(const Note& note) const {
  const LongNoteInfo* info = note.LongInfo.get();
  if (info == nullptr) return true;
  return info->Start == &note || info->Current == &note || (info->Current != nullptr && info->Current->LongNext == &note);
}

void IngameView::EndNote(Note& note) {
  note.End();
  // The front id moves only when the note standing at it ends. If the front is 3 and note 4 ends
  // first, the front stays at 3; UpdateViewNotes steps over the ended note 4 once the front gets
  // there.
  if (note.Id == BeforePlayStartEventId) ++BeforePlayStartEventId;
}

void IngameView::StartSong(const Note& note, float sec) {
  // Set before the early return, so a chart without audio, or a start beyond the end of the song,
  // is tried once and not on every frame.
  IsAudioPlayStart = true;
  AudioStartSec = note.SecOrigin;
  // The song starts as far in as the chart already is: with the note at 2.0 and the chart at 12.5
  // seconds, playback begins at 10.5. SecOrigin is used so that the note offsets do not shift the
  // song.
  const float from = sec - note.SecOrigin;
  if (!Audio || from >= Audio->SetTimeTotal()) return;
  if (AudioHandle < 0) {
    AudioHandle = Audio->Play(1.0f, 0.5f, from, false);
    if (AudioHandle >= 0) Clock.SongStarted(from);
  } else if (TW::GetState(AudioHandle) == TW::TNWV_STATE_PAUSED) {
    // The seek comes before the resume, so playback continues from the new position and not from
    // where it was paused.
    TW::SetSecTime(AudioHandle, from);
    TW::Resume(AudioHandle);
    Clock.SongStarted(from);
  }
  // While the view is suspended or a popup is open the song is still started and positioned, then
  // paused at once, which leaves a valid handle to resume.
  if (AudioHandle >= 0 && (IsSuspended || PopupPanelShown)) TW::Pause(AudioHandle);
}

// Runs in two passes: the notes of the window are judged, missed or ended one by one, then the
// long chains whose last part has ended are closed as a whole. With isSeek set, overdue notes are
// still missed, but nothing is judged by touch or drawn.
void IngameView::UpdateViewNotes(int32_t tick, float tickReal, int32_t /*tickRound*/, float sec, float deltaSec,
                                 float beat01, bool isSeek) {
  if (!Sequencer) return;
  BottomNotes.clear();
  LongL.reset();
  LongR.reset();
  bool hold = false, scored = false;

  // Emptied before asking, so a frame without an answer draws no notes of an earlier frame.
  RenderNoteBuffer.clear();
  if (Sequencer->ViewEvent(0, tick + ViewDuration, false, BeforePlayStartEventId) && Sequencer->ViewEventList()) {
    const auto& list = *Sequencer->ViewEventList();
    for (int32_t k = 0; k < list.Count(); ++k) {
      const int32_t id = list[k];
      if (id < 0 || static_cast<size_t>(id) >= Notes.size()) continue;
      Note& note = *Notes[static_cast<size_t>(id)];
      if (note.IsEnd) {
        // This note ended earlier, out of order, while the front was still at a lower id; the
        // front catches up here.
        if (id == BeforePlayStartEventId) ++BeforePlayStartEventId;
        continue;
      }
      bool finished = false;
      if (note.IsPlayNote) {
        LongNoteInfo* info = note.LongInfo.get();
        // A chain enters LongNotes once, normally with its start. If a middle part shows up before
        // its start was ever viewed, it brings the chain in and marks the start as viewed, so that
        // the start does not add the chain again.
        if (!note.IsView) {
          note.IsView = true;
          if (note.IsLongStart() && info) {
            LongNotes.push_back(note.LongInfo);
          } else if (note.IsLongMiddle() && info && info->Start && !info->Start->IsView) {
            info->Start->IsView = true;
            LongNotes.push_back(note.LongInfo);
          }
        }
        if (IsAutoPlay && !IsPaused) UpdateAutoPlay(note, tick, sec);
        // Lateness is measured from the calibrated time, not from the drawing time. Auto play has
        // its turn before this test, which skips notes that are already judged.
        if (!note.IsJudged() && sec > note.SecCali + RearWindow(note)) {
          OnMiss(note, tick, !isSeek);
          finished = true;
        } else if (!isSeek) {
          if (Renderer) Renderer->UpdateNotePosition(note, tickReal + static_cast<float>(ViewDuration), ViewDuration);
          // The buffer never grows during play: notes beyond its capacity are left out of this
          // frame's drawing but are judged all the same.
          if (RenderNoteBuffer.size() < RenderNoteBuffer.capacity()) RenderNoteBuffer.push_back(&note);
          // Both values must be read before judging, because Note::OnJudgement clears IsFirst and
          // overwrites Judge.
          const bool first = note.IsFirst;
          const J before = note.Judge;
          const bool eligible = before != J::Miss && IsLongPartEligible(note) && note.PosCali01 > 0.7f;
          if (eligible) {
            int32_t c = 0;
            bool judgedNow = false;
            if (note.IsJudged()) {
              if (note.IsLongCurrent() && note.Judge != J::Miss) {
                // A negative result means the part is not held, zero means held with nothing to
                // count yet, and a positive result is the number of combos to add.
                c = UpdateLongTouch(tick, sec, deltaSec, *info);
                if (c >= 0) hold = true;
                if (hold) {
                  if (!LongL) {
                    LongL = note.LongInfo;
                  } else if (!LongR) {
                    LongR = note.LongInfo;
                  }
                }
              }
            } else if (UpdateNoteJudgement(tick, sec, note)) {
              judgedNow = true;
              if (note.Judge != J::Miss && note.IsLongNote) hold = true;
              if (note.SpecialType == Note::SPECIAL_TYPE::CollectEvent && Score) {
                ++Score->collectNoteCount;
                if (Renderer) Renderer->SetCollectCount(Score->collectNoteCount);
              }
              if (note.IsSpecial()) {
                ++SpecialJudgementCount[static_cast<size_t>(note.SpecialType)][static_cast<size_t>(note.Judge)];
              }
              c = 1;
            }
            const bool changed = note.Judge != before;
            // A held part that gave no combo and kept its judgement falls through to the branch
            // below, which does nothing for judged notes.
            if (judgedNow || changed || (c >= 1 && note.IsLongCurrent())) {
              if (!note.IsLongMiddle() && Renderer) Renderer->HideNoteGuide(note);
              if (c >= 1) {
                const J judge = note.Judge;
                const bool counts = IsComboCounted(note, before != J::Max, before);
                if (counts) {
                  AddCombo(static_cast<uint32_t>(c));
                  if (before != J::Max && hold) {
                    ++LongNoteCombo[static_cast<size_t>(judge)];
                    RaiseRehearsalCount(judge);
                  }
                }
                // Score is added at the first judgement only; the later steps of a hold raise the
                // combo but not the score.
                if (first && Score) Score->AddScore(judge);
                if (EnableRaveFx && Renderer && Score && CurrentFeverState > FEVER::Begin) {
                  Renderer->SetTopRaveBonus(static_cast<uint32_t>(std::max(Score->CurrentRaveBonus(), 1)));
                }
                if (judgedNow || changed || judge != J::Miss) {
                  if (counts && EnableJudgement && Renderer) Renderer->RenderJudgement(note, ComboCount, first);
                  if (first) {
                    if (EnableCardBonus && Renderer) {
                      Renderer->RenderCardBonus(note, static_cast<uint32_t>(Score ? Score->CurrentCardBonus() : 0));
                    }
                    if (EnableRaveAndGauge) {
                      CalcLifeAndFeverState(judge);
                      RenderFeverAndLifeGauge();
                    }
                  }
                  if (judge != J::Miss) {
                    if (EnableCoolbomb && Renderer) Renderer->RenderCoolbomb(note, first);
                    // A successful judgement revives a missed chain, which changes how its line is
                    // drawn and how its open parts are settled at the end. IsMissEvenOnce keeps
                    // the memory of the miss.
                    if (info) info->IsMiss = false;
                  }
                }
                scored = true;
              }
            } else if (!note.IsJudged()) {
              if (EnableNoteGuide && !note.IsLongMiddle() && Renderer) Renderer->RenderNoteGuide(note);
              if (Contains(TouchTrackArea, note.Pos2d)) BottomNotes.push_back(&note);
            }
            if (judgedNow) finished = true;
          }
        }
      } else if (note.TickEnd < tick) {
        finished = true;
      }

      // This comes before EndNote, so a song note whose end tick has already passed still starts
      // the song in the frame that finishes it.
      if (note.ObjectId == 1 && !IsAudioPlayStart && sec >= note.SecOrigin) StartSong(note, sec);

      // The last part of a chain ends by position: at 1.03 a judged one ends, while an unjudged
      // one stays open until it passes 1.5 and is missed. Its end is what lets the pass below
      // close the chain.
      if (note.IsLongMiddle() && note.LongInfo && note.LongNext == nullptr) {
        if (!note.IsJudged() && note.Pos01 > 1.5f) {
          OnMiss(note, tick, !isSeek);
          EndNote(note);
        } else if (note.IsJudged() && note.Pos01 > 1.025f) {
          EndNote(note);
        }
      } else if (finished && !(note.IsLongNote && note.LongInfo)) {
        EndNote(note);
      }
    }

    for (size_t i = 0; i < LongNotes.size();) {
      LongNoteInfo* info = LongNotes[i].get();
      if (info == nullptr) {
        LongNotes.erase(LongNotes.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      if (info->Last != nullptr && info->Last->IsEnd) {
        const bool missed = info->IsMiss;
        // Parts still unjudged when the chain closes take a Miss if the chain is missed at that
        // moment, otherwise a Good at rate 0.1, counted in LongExceptCount. IsMiss is already set
        // in the first case, so OnJudgement counts just that one part.
        for (Note* part = info->Start; part != nullptr; part = part->LongNext) {
          if (!part->IsJudged()) {
            if (missed) {
              part->OnJudgement(JudgementCount, 0, J::Miss, tick);
              if (GameControl::RehearsalModeState()) ++RehearsalMissCount;
              RaiseRehearsalCount(J::Miss);
            } else {
              part->OnJudgement(JudgementCount, 0.1f, J::Good, tick);
              ++LongExceptCount;
              RaiseRehearsalCount(J::Good);
            }
          }
          EndNote(*part);
        }
        LongNotes.erase(LongNotes.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      if (!isSeek && Renderer) {
        // Drawing stops at the first part not yet viewed. HasLongLine may hold only for a part
        // with a successor, since LongNext is dereferenced.
        for (Note* part = info->Start; part != nullptr && part->IsView && part->HasLongLine(); part = part->LongNext) {
          Renderer->RenderLongLine(*part, *part->LongNext, beat01, info->IsMiss);
        }
      }
      ++i;
    }
  }

  // The notes of the frame, the last placed first; then the hold bursts of
  // the held lanes.
  if (!isSeek && Renderer) {
    for (size_t i = RenderNoteBuffer.size(); i-- > 0;) Renderer->RenderNote(*RenderNoteBuffer[i], beat01);
    if (EnableCoolbombLong) {
      auto lane = [](const std::shared_ptr<LongNoteInfo>& held) {
        return held && held->Touch ? held->Touch->ChannelId() : -1;
      };
      Renderer->RenderLongCoolbomb(hold, lane(LongL), lane(LongR));
    }
  }
  if (!isSeek && scored && EnableTopScore) RenderTopScore();
}

// The song is moved only after 21 frames in a row with a gap of at least 0.05 seconds; one closer
// frame, or a song that is not playing, restarts the count. A single late reading therefore causes
// no audible jump.
void IngameView::UpdateAudioSync() {
  if (AudioHandle >= 0 && IsPlayingState(TW::GetState(AudioHandle))) {
    const float a = TW::GetSecTime(AudioHandle);
    const float c = AudioSyncSec();
    const float gap = std::abs(a - c);
    if (gap >= 0.05f) {
      if (++AudioSyncCheckFrame >= 21) {
        AudioSyncCheckFrame = 0;
        // A song ahead of the chart is set to chart time; one that lags is set past it by half the
        // gap. With the chart at 10.0, a song at 10.2 goes to 10.0 and a song at 9.8 goes to 10.1.
        TW::SetSecTime(AudioHandle, a > c ? c : c + gap / 2);
      }
      return;
    }
  }
  AudioSyncCheckFrame = 0;
}

}  // namespace gn
