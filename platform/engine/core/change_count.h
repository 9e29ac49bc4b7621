#pragma once
// A count of changes to what the object tree shows: objects made, destroyed,
// switched on or off, moved in the tree, components added, enabled or
// removed, and every setter of a transform, a UI graphic or a canvas that
// gives a new value. Work that follows from the tree alone (a canvas's
// layout and its walk for touches) is skipped while the count stands still.
// The engine's objects live on the main thread, so a plain counter serves.

#include <cstdint>

namespace engine {

class ChangeCount {
 public:
  static uint64_t Now() { return count_; }
  static void Note() { ++count_; }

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
};

}  // namespace engine
