#pragma once
// A registry of disposable objects grouped under a text tag, so that a whole
// group (every table of the master data, every table of the logged-in player)
// closes with one call. Main thread only; no lock.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gn {

// What the dispose map can dispose.
class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

class DisposeMap {
 public:
  using Object = std::shared_ptr<IDisposable>;

  // Appends the object to the tag's list (made for a new tag); an object
  // registered twice is held twice.
  static void AddObject(const std::string& tag, Object object);
  // Removes the first occurrence of this very object; false when the tag has
  // no list or the object is not in it.
  static bool RemoveObject(const std::string& tag, const IDisposable* object);
  // Detaches the tag's list, then disposes its objects in registration order.
  // False when the tag has no list.
  static bool DisposeAllByTag(const std::string& tag);
  // Disposes every object of every tag; registrations made meanwhile go to the
  // new, empty registry.
  static void DisposeAll();
  // Forgets every registration, disposing nothing.
  static void Reset();

  // The tag's list length, or -1 when the tag has no list.
  static int CountOf(const std::string& tag);
};

}  // namespace gn
