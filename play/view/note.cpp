/*
 * Keeps the timing, type and judgement of a single note, along with the lane and aim state of a
 * touch. The constructor stores the event's original times and lets Resync derive the shifted
 * ones, then Clear puts the note in its unjudged state. OnJudgement records a result and makes the
 * note its chain's current part; a first miss also spreads to the unjudged rest of the chain.
 */
#include "play/view/note.h"

#include "native/chart_sequencer/qsv_context.h"

namespace gn {

namespace {
constexpr int32_t kLastLane = 12;
size_t Index(Note::JUDGEMENT judge) { return static_cast<size_t>(judge); }
}  // namespace

void IngameTouch::Reset() {
  ClearAutoAim();
  OriginChannelId = -1;
  OldChannelId = -1;
  IsNew = true;
}

void IngameTouch::SetAutoAim(int32_t channelId, float distance, Note* note) {
  AutoAimChannelId = channelId;
  AutoAimDistance = distance;
  AutoAimNote = note;
}

void IngameTouch::ClearAutoAim() { SetAutoAim(-1, 1e9f, nullptr); }

Note::Note(const QSV::QsvContext& context, const QSV::QSVEvent& raw, bool isPlayNote, float noteSyncSec,
           float calibrationSec, NoteDelegate* delegate, int32_t selectMusicCode)
    : Raw(raw), IsPlayNote(isPlayNote), Id(raw.eventId), ChannelId(raw.channelId), delegate_(delegate) {
  // Lanes are mirrored around lane 6: 0 becomes 12 and 3 becomes 9. Channels outside 0 to 12 are
  // left alone, and Raw keeps the unmirrored channel.
  if (selectMusicCode >= kMirroredMusicCode && ChannelId >= 0 && ChannelId <= kLastLane) {
    ChannelId = kLastLane - ChannelId;
  }
  SecOrigin = raw.sec;
  SecEndOrigin = raw.secEnd;
  TickOrigin = raw.tick;
  TickEndOrigin = raw.tickEnd;
  Resync(context, noteSyncSec, calibrationSec);
  Duration = raw.duration;
  ObjectId = raw.objectId;
  Property = raw.property;
  if (!isPlayNote) {
    NoteType = NOTE_TYPE::None;
  } else if (Property == 11 || Property == 21) {
    NoteType = NOTE_TYPE::LongStart;
    IsLongNote = true;
  } else if (Property != 0) {
    NoteType = NOTE_TYPE::Long;
    IsLongNote = true;
  } else {
    NoteType = NOTE_TYPE::Default;
  }
  // Comes after NoteType is set, because Clear asks whether this is a long start.
  Clear();
}

void Note::Resync(const QSV::QsvContext& context, float noteSyncSec, float calibrationSec) {
  Sec = SecOrigin + noteSyncSec;
  SecEnd = SecEndOrigin + noteSyncSec;
  SecCali = SecOrigin + calibrationSec;
  SecCaliEnd = SecEndOrigin + calibrationSec;
  Tick = context.SecToTick(Sec);
  TickEnd = context.SecToTick(SecEnd);
  TickCali = context.SecToTick(SecCali);
  TickEndCali = context.SecToTick(SecCaliEnd);
}

bool Note::IsLongCurrent() const { return LongInfo && LongInfo->Current == this; }

void Note::Clear() {
  JudgeRate = 0;
  JudgeTick = 0;
  Judge = JUDGEMENT::Max;
  IsFirst = true;
  IsEnd = false;
  IsView = false;
  PosOrigin01 = Pos01 = PosAccel01 = PosCali01 = PosCaliAccel01 = 0;
  if (IsLongStart() && LongInfo) LongInfo->Clear();
}

void Note::OnJudgement(std::span<int32_t, 4> judgementCount, float rate, JUDGEMENT judge, int32_t tick) {
  // Must come before Judge is written: only the first judgement is counted, and a later change
  // replaces the result without touching the totals.
  if (IsPlayNote && !IsJudged() && judge != JUDGEMENT::Max) ++judgementCount[Index(judge)];
  JudgeRate = rate;
  JudgeTick = tick;
  Judge = judge;
  IsFirst = false;
  if (!LongInfo) return;
  if (judge == JUDGEMENT::Miss) {
    if (LongInfo->IsMiss) return;
    LongInfo->IsMiss = true;
    LongInfo->IsMissEvenOnce = true;
    LongInfo->Touch = nullptr;
    // This note's Judge is already Miss here, so the walk skips it. In a chain of four with the
    // start hit, missing the second part counts one miss above and two more in the walk.
    MarkMissed(judgementCount, tick);
  }
  LongInfo->Current = this;
}

void Note::MarkMissed(std::span<int32_t, 4> judgementCount, int32_t tick) {
  for (Note* note = LongInfo->Start; note != nullptr; note = note->LongNext) {
    if (note->IsJudged()) continue;
    if (note->IsPlayNote) ++judgementCount[Index(JUDGEMENT::Miss)];
    note->JudgeRate = 0;
    note->JudgeTick = tick;
    note->Judge = JUDGEMENT::Miss;
    note->IsFirst = false;
    // Only viewed notes can have a guide from the view's update, so the others need no call.
    if (note->delegate_ && note->IsView) note->delegate_->HideNoteGuide(*note);
  }
}

}  // namespace gn
