#pragma once
// Counts of changes to what the object tree shows. The structure count
// moves when objects are made, destroyed, switched on or off or moved in the
// tree, and when components are added, enabled, disabled or removed; the
// change count moves with it and with every setter of a transform, a UI
// graphic or a canvas that gives a new value. Work that follows from the
// tree alone (a canvas's layout and its walk for touches) is skipped while
// the change count stands still, and what follows from its shape alone
// (which objects a layout visits) is kept while the structure count does.
// The engine's objects live on the main thread, so plain counters serve.

#include <cstdint>

namespace engine {

class ChangeCount {
 public:
  static uint64_t Now() { return count_; }
  static uint64_t StructureNow() { return structure_; }
  static void Note() { ++count_; }
  static void NoteStructure() {
    ++structure_;
    ++count_;
  }

  // Sets a field and notes a change only when the value is new, so setting
  // what is already there (a layout placing a child where it stands) keeps
  // the count still.
  template <class T, class U>
  static void Assign(T& field, U&& value) {
    if (field == value) return;
    field = static_cast<U&&>(value);
    Note();
  }

 private:
  static inline uint64_t count_ = 0;
  static inline uint64_t structure_ = 0;
};

}  // namespace engine
