/*
 * Keeps one set of note slots for the whole program, built at first use. Open fills it, Close
 * replaces it with an empty state, and NoteList hands out the array itself, so changes by callers
 * stay.
 */
#include "features/result/records/result_control.h"

namespace gn {
namespace {

struct ResultState {
  bool opened = false;
  Ext::Collection::AntiGC::FastArray<ResultControl::Note> notes;
};

ResultState& S() {
  static ResultState state;
  return state;
}

}  // namespace

void ResultControl::Open() {
  Close();
  S().opened = true;
  S().notes = Ext::Collection::AntiGC::FastArray<Note>(NOTE_COUNT);
  for (int32_t i = 0; i < NOTE_COUNT; ++i) S().notes.Add(Note{i, 0});
}

void ResultControl::Close() {
  if (!S().opened) return;
  S() = ResultState{};
}

bool ResultControl::IsOpened() { return S().opened; }

void ResultControl::ClearNoteList() {
  auto& notes = S().notes;
  for (int32_t i = 0; i < notes.Count(); ++i) notes[i].Count = 0;
  // Callers can reorder the array through NoteList; sorting by Index puts slot i back at position
  // i.
  notes.Sort([](const Note& l, const Note& r) { return l.Index < r.Index ? -1 : (l.Index > r.Index ? 1 : 0); });
}

Ext::Collection::AntiGC::FastArray<ResultControl::Note>& ResultControl::NoteList() { return S().notes; }

}  // namespace gn
