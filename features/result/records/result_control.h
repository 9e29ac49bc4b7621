#pragma once
// The four judgement note-count slots of the result screen: 0 super
// perfect, 1 perfect, 2 good, 3 miss. Opened with the master data.

#include <cstdint>

#include "foundation/fast_array.h"

namespace gn {

class ResultControl {
 public:
  struct Note {
    int32_t Index = 0;
    int32_t Count = 0;
  };
  static constexpr int32_t NOTE_COUNT = 4;

  // Closes, then four notes with the indexes 0 to 3 and count 0.
  static void Open();
  static void Close();
  static bool IsOpened();
  // Every count 0 and the slots back in index order.
  static void ClearNoteList();
  // Empty while closed.
  static Ext::Collection::AntiGC::FastArray<Note>& NoteList();
};

}  // namespace gn
