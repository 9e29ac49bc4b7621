/*
 * Links the parts of a long note into one chain and keeps the state its parts share. Create walks
 * outward from a start note, and Chain appends each matching part, so that all of them point to
 * the same LongNoteInfo. Parts on the same tick first go through SlideBuffer, from which
 * CollectSlide links them by rising Property. That buffer is shared by all chains, so only one
 * chain can be built at a time. Note ids are used as indices into the span, so each id must equal
 * its note's position there.
 */
#include <algorithm>

#include "foundation/format.h"
#include "play/view/note.h"

namespace gn {

std::vector<LongNoteInfo::SlideOrderBuffer> LongNoteInfo::SlideBuffer(kSlideBufferSize);

// A start with property 11 takes parts up to 20, any other start takes parts from 20 up: 15 goes
// with 11, and 25 with 21.
bool LongNoteInfo::InFamily(int32_t startProperty, int32_t property) {
  return startProperty == 11 ? property <= 20 : property >= 20;
}

// A part that already has a chain is refused, so where two starts could claim it, the one created
// first gets it.
bool LongNoteInfo::Matches(const Note& note, int32_t startProperty) {
  return note.IsLongNote && !note.LongInfo && !note.IsLongStart() && InFamily(startProperty, note.Property);
}

// Must run before Buffer, which writes at bufferCount_ without a bounds check.
void LongNoteInfo::EnsureSlideBuffer(size_t size) {
  // Chains are built while loading; a play never grows the buffer.
  if (SlideBuffer.size() < size) SlideBuffer.resize(size);
}

// Resets only the state of a play. Start, Last and the links stay, so the chain can be played
// again without another Create.
void LongNoteInfo::Clear() {
  Current = nullptr;
  ComboDuration = 0;
  IsMiss = IsMissEvenOnce = IsReleased = IsReleasedEvenOnce = false;
  Touch = nullptr;
}

// Last must already be set, which Create ensures by pointing it at the start. The links are plain
// pointers and own nothing, while each part shares ownership of the info.
void LongNoteInfo::Chain(Note& note, const std::shared_ptr<LongNoteInfo>& self) {
  Last->LongNext = &note;
  note.LongPrev = Last;
  Last = &note;
  note.LongInfo = self;
}

void LongNoteInfo::Buffer(const Note& note) {
  auto& record = SlideBuffer[static_cast<size_t>(bufferCount_)];
  record.Id = note.Id;
  record.Property = note.Property;
  record.Use = true;
  record.BufferIdx = bufferCount_;
  ++bufferCount_;
}

void LongNoteInfo::CollectSlide(std::span<const std::shared_ptr<Note>> notes,
                                const std::shared_ptr<LongNoteInfo>& self) {
  for (int32_t n = 0; n < bufferCount_; ++n) {
    // Each round uses up one record and there are as many rounds as records, so best is never
    // null. Properties buffered as 14, 12, 13 are linked as 12, 13, 14.
    SlideOrderBuffer* best = nullptr;
    for (int32_t i = 0; i < bufferCount_; ++i) {
      auto& record = SlideBuffer[static_cast<size_t>(i)];
      if (record.Use && (!best || record.Property < best->Property)) best = &record;
    }
    best->Use = false;
    Chain(*notes[static_cast<size_t>(best->Id)], self);
  }
  bufferCount_ = 0;
}

// Both ends of a step that takes no time are marked: with ticks 100, 200, 200, 300 the second and
// third parts are slides.
void LongNoteInfo::MarkSetSlide() {
  for (Note* note = Start; note && note->LongNext; note = note->LongNext) {
    if (note->Tick == note->LongNext->Tick) note->IsLongSlide = note->LongNext->IsLongSlide = true;
  }
}

void LongNoteInfo::Create(Note& start, std::span<const std::shared_ptr<Note>> notes) {
  if (start.LongInfo) return;
  auto info = std::make_shared<LongNoteInfo>();
  info->Start = info->Last = &start;
  start.LongInfo = info;
  const int32_t property = start.Property;
  const auto count = static_cast<int32_t>(notes.size());
  const int32_t at = start.Id;

  // Notes before the start at its tick slide into it.
  {
    int32_t group = 0;
    // Counts every note on the tick, matching or not, which is an upper bound for what the next
    // loop can buffer.
    for (int32_t i = at - 1; i >= 0 && notes[static_cast<size_t>(i)]->Tick == start.Tick; --i) ++group;
    EnsureSlideBuffer(static_cast<size_t>(group));
    for (int32_t i = at - 1; i >= 0; --i) {
      const Note& note = *notes[static_cast<size_t>(i)];
      if (note.Tick != start.Tick) break;
      if (Matches(note, property)) info->Buffer(note);
    }
    info->CollectSlide(notes, info);
  }

  for (int32_t i = at + 1; i < count; ++i) {
    Note& note = *notes[static_cast<size_t>(i)];
    // Only a start of the same property closes the chain, so a long note of the other family may
    // begin and run alongside.
    if (note.IsLongStart() && note.Property == property) break;
    if (!Matches(note, property)) continue;
    // The rest of the tick is examined before linking, because the next start may stand later in
    // the list on the same tick.
    int32_t end = i + 1;
    while (end < count && notes[static_cast<size_t>(end)]->Tick == note.Tick) ++end;
    EnsureSlideBuffer(static_cast<size_t>(end - i));
    bool ended = false;
    for (int32_t j = i + 1; j < end; ++j) {
      const Note& other = *notes[static_cast<size_t>(j)];
      if (other.IsLongStart() && other.Property == property) {
        ended = true;
        break;
      }
      // A part already chained (property 20 belongs to both families) stays
      // with its long note: a note has one successor, so chaining it again
      // would splice this chain into the other.
      if (Matches(other, property)) info->Buffer(other);
    }
    if (ended) {
      // The parts of this tick belong to the next start, whose own Create picks them up in its
      // backward scan.
      info->bufferCount_ = 0;
      break;
    }
    if (info->bufferCount_ > 0) {
      info->Buffer(note);
      info->CollectSlide(notes, info);
    } else {
      info->Chain(note, info);
    }
  }
  info->MarkSetSlide();
}

std::string LongNoteInfo::SlideOrderBuffer::ToString() const {
  return Format("id:{0}, p:{1}, u:{2}, bidx:{3}", Id, Property, Use, BufferIdx);
}

std::string LongNoteInfo::ToString() const {
  auto id = [](const Note* note) { return note ? std::to_string(note->Id) : std::string("null"); };
  return Format("{{s:{0}, l:{1}, c:{2}, comboDur:{3}, miss:{4}, missEvenOnce:{5}, released:{6}, relEvenOnce:{7}}}",
                id(Start), id(Last), id(Current), ComboDuration, IsMiss, IsMissEvenOnce, IsReleased,
                IsReleasedEvenOnce);
}

}  // namespace gn
