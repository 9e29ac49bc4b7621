#pragma once
// A note of the play, made from one chart event. It keeps its chart time
// twice: as sequencer ticks for drawing and as seconds for judging. Long-note
// events are chained into a LongNoteInfo; IngameTouch is one finger of a frame.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "native/chart_sequencer/qsv.h"
#include "platform/engine/core/math.h"

namespace gn {

namespace QSV {
class QsvContext;
}

class Note;
class LongNoteInfo;

// Hides the guide of a note; the play view implements it.
class NoteDelegate {
 public:
  virtual ~NoteDelegate() = default;
  virtual void HideNoteGuide(Note& note) = 0;
};

struct Rect2 {
  float x = 0, y = 0, width = 0, height = 0;
};

class IngameTouch {
 public:
  enum class PHASE : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

  IngameTouch() { Reset(); }

  engine::Vector2 Pos;
  int32_t Id = 0;
  PHASE Phase = PHASE::Began;
  int32_t AutoAimChannelId = -1;
  float AutoAimDistance = 1e9f;
  Note* AutoAimNote = nullptr;  // not owned: a note of the play's list
  bool IsNew = true;
  int32_t OriginChannelId = -1;
  int32_t OldChannelId = -1;
  bool EraseMask = false;
  // Chart second of the device event that gave the touch its phase.
  float EventSec = 0;

  int32_t ChannelId() const { return AutoAimChannelId != -1 ? AutoAimChannelId : OriginChannelId; }
  bool IsAlreadyAutoAim() const { return AutoAimChannelId != -1; }
  bool IsChannelMoved() const { return ChannelId() != OriginChannelId; }

  void Reset();
  void SetAutoAim(int32_t channelId, float distance, Note* note);
  void ClearAutoAim();
};

class Note {
 public:
  // Indexes every per-judgement array; Max means not judged.
  enum class JUDGEMENT : int32_t { Miss = 0, Good = 1, Perfect = 2, SuperPerfect = 3, Max = 4 };
  enum class NOTE_TYPE : int32_t { None = -1, Default = 0, LongStart = 1, Long = 2 };
  enum class SPECIAL_TYPE : int32_t { CollectEvent = 0, Glintnova = 1, Max = 2 };

  // Music codes from this one up play with their lanes mirrored.
  static constexpr int32_t kMirroredMusicCode = 20000;

  Note(const QSV::QsvContext& context, const QSV::QSVEvent& raw, bool isPlayNote, float noteSyncSec,
       float calibrationSec, NoteDelegate* delegate, int32_t selectMusicCode);

  QSV::QSVEvent Raw{};
  bool IsPlayNote = false;
  bool IsFirst = true;
  bool IsEnd = false;
  float JudgeRate = 0;
  int32_t JudgeTick = 0;
  JUDGEMENT Judge = JUDGEMENT::Max;
  int32_t Id = 0;
  int32_t ChannelId = 0;
  int32_t TickOrigin = 0, TickEndOrigin = 0;
  float Sec = 0, SecEnd = 0;
  int32_t Tick = 0, TickEnd = 0;
  float SecCali = 0, SecCaliEnd = 0;
  int32_t TickCali = 0, TickEndCali = 0;
  float SecOrigin = 0, SecEndOrigin = 0;
  bool IsView = false;
  int32_t Duration = 0, ObjectId = 0, Property = 0;
  float PosOrigin01 = 0, Pos01 = 0, PosAccel01 = 0, PosCali01 = 0, PosCaliAccel01 = 0;
  engine::Vector2 Pos2d, PosCali2d, Size2d, RenderSize2d, TouchSize2d;
  Rect2 Rect2d, TouchRect2d;
  // Shared by every note of its chain.
  std::shared_ptr<LongNoteInfo> LongInfo;
  // Chain neighbours; not owned (notes of the play's list, which never move).
  Note* LongPrev = nullptr;
  Note* LongNext = nullptr;
  bool IsLongNote = false;
  bool IsLongSlide = false;
  SPECIAL_TYPE SpecialType = SPECIAL_TYPE::Max;
  NOTE_TYPE NoteType = NOTE_TYPE::None;

  bool IsJudged() const { return Judge != JUDGEMENT::Max; }
  bool IsLongStart() const { return NoteType == NOTE_TYPE::LongStart; }
  bool IsLongMiddle() const { return NoteType == NOTE_TYPE::Long; }
  bool IsLongEnd() const { return IsLongNote && LongNext == nullptr; }
  bool IsLongCurrent() const;
  bool HasLongLine() const { return IsLongNote && LongNext != nullptr; }
  bool IsSpecial() const { return SpecialType != SPECIAL_TYPE::Max; }

  void Clear();
  void SetSpecial(SPECIAL_TYPE specialType) { SpecialType = specialType; }
  void Resync(const QSV::QsvContext& context, float noteSyncSec, float calibrationSec);
  // Records a judgement; a play note is counted once, by its first judgement.
  // A miss of a long note misses every open note of its chain.
  void OnJudgement(std::span<int32_t, 4> judgementCount, float rate, JUDGEMENT judge, int32_t tick);
  void SetJudgement(std::span<int32_t, 4> judgementCount, float rate, JUDGEMENT judge, int32_t tick) {
    OnJudgement(judgementCount, rate, judge, tick);
  }
  void End() {
    IsFirst = false;
    IsEnd = true;
  }

 private:
  void MarkMissed(std::span<int32_t, 4> judgementCount, int32_t tick);

  NoteDelegate* delegate_ = nullptr;  // not owned: the play view
};

class LongNoteInfo {
 public:
  struct SlideOrderBuffer {
    int32_t Id = 0;
    int32_t Property = 0;
    bool Use = false;
    int32_t BufferIdx = 0;
    std::string ToString() const;
  };
  // Room for one slide group; grown only while chains are built.
  static constexpr int32_t kSlideBufferSize = 16;
  static std::vector<SlideOrderBuffer> SlideBuffer;

  Note* Start = nullptr;
  Note* Last = nullptr;
  Note* Current = nullptr;
  float ComboDuration = 0;
  bool IsMiss = false;
  bool IsMissEvenOnce = false;
  bool IsReleased = false;
  bool IsReleasedEvenOnce = false;
  IngameTouch* Touch = nullptr;  // not owned: the touch pool's

  // Chains a long start with the later notes of `notes` (index = event id).
  static void Create(Note& start, std::span<const std::shared_ptr<Note>> notes);
  void Clear();
  std::string ToString() const;

 private:
  static bool InFamily(int32_t startProperty, int32_t property);
  static bool Matches(const Note& note, int32_t startProperty);
  static void EnsureSlideBuffer(size_t size);
  void Chain(Note& note, const std::shared_ptr<LongNoteInfo>& self);
  void Buffer(const Note& note);
  void CollectSlide(std::span<const std::shared_ptr<Note>> notes, const std::shared_ptr<LongNoteInfo>& self);
  void MarkSetSlide();

  int32_t bufferCount_ = 0;
};

}  // namespace gn
