#pragma once
// Opens one of the native libraries by its short name ("tuneweave" opens
// libtuneweave.so) and binds its C entry points lazily, at their first call.
// The library is looked for in the folder of the running executable first,
// then through the normal dynamic-loader search. A missing library or entry
// point is a NativeNotSupported error for the caller, never a crash.

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// The not-supported error: names the library and the entry that is missing.
class NativeNotSupported : public std::runtime_error {
 public:
  NativeNotSupported(const std::string& library, const std::string& entry);
  const std::string& Library() const { return library_; }
  const std::string& Entry() const { return entry_; }

 private:
  std::string library_;
  std::string entry_;
};

class NativeLibrary {
 public:
  explicit NativeLibrary(std::string name);
  ~NativeLibrary();
  NativeLibrary(const NativeLibrary&) = delete;
  NativeLibrary& operator=(const NativeLibrary&) = delete;

  const std::string& Name() const { return name_; }
  // The file name of the library on this platform ("lib" + name + ".so").
  static std::string FileName(std::string_view name);

  // Loads the library on first use; true when it is there.
  bool Load();
  // Where the library was found, or "" when it is not loaded.
  std::string Path();
  // The address of an entry point, or null when the library or the entry is missing.
  void* Find(const char* entry);

 private:
  std::string name_;
  std::mutex mutex_;
  bool tried_ = false;
  void* handle_ = nullptr;
  std::string path_;
};

// One entry point of a library, bound at its first call and kept for the rest
// of the run. Call() throws NativeNotSupported when the entry is missing;
// IsSupported() asks without throwing.
template <typename Signature>
class NativeEntry;

template <typename R, typename... Args>
class NativeEntry<R(Args...)> {
 public:
  using Function = R (*)(Args...);

  NativeEntry(NativeLibrary& library, const char* name) : library_(library), name_(name) {}

  bool IsSupported() { return Bind() != nullptr; }

  R operator()(Args... args) {
    Function f = Bind();
    if (f == nullptr) throw NativeNotSupported(library_.Name(), name_);
    return f(args...);
  }

  const char* Name() const { return name_; }

 private:
  Function Bind() {
    Function f = address_.load(std::memory_order_acquire);
    if (f == nullptr) {
      f = reinterpret_cast<Function>(library_.Find(name_));
      if (f != nullptr) address_.store(f, std::memory_order_release);
    }
    return f;
  }

  NativeLibrary& library_;
  const char* name_;
  std::atomic<Function> address_{nullptr};
};

}  // namespace engine
