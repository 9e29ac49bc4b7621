#pragma once
// One entry point of a native library as the game's bridges declare it: bound
// by name at its first call (engine::NativeEntry, which throws
// engine::NativeNotSupported when the library lacks it), with a seam for tests:
// Override(f) routes every later call to a plain function instead, Restore()
// goes back to the library. Each bridge keeps its entries in one table
// struct, so a test can replace exactly the entries a case needs.

#include "engine/native/native_library.h"

namespace gn {

template <typename Signature>
class PlugEntry;

template <typename R, typename... Args>
class PlugEntry<R(Args...)> {
 public:
  using Function = R (*)(Args...);

  PlugEntry(engine::NativeLibrary& library, const char* name) : native_(library, name) {}

  R operator()(Args... args) {
    if (Function f = override_) return f(args...);
    return native_(args...);
  }

  // True when a call would reach a function (an override or the library's entry).
  bool IsSupported() { return override_ != nullptr || native_.IsSupported(); }

  void Override(Function f) { override_ = f; }
  void Restore() { override_ = nullptr; }
  const char* Name() const { return native_.Name(); }

 private:
  Function override_ = nullptr;
  engine::NativeEntry<R(Args...)> native_;
};

}  // namespace gn
