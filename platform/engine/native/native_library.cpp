#include "engine/native/native_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace engine {
namespace {

// The folder of the running executable, read through /proc/self/exe.
std::filesystem::path ExecutableFolder() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return exe.parent_path();
}

}  // namespace

NativeNotSupported::NativeNotSupported(const std::string& library, const std::string& entry)
    : std::runtime_error("not supported: " + library + (entry.empty() ? std::string() : "." + entry)),
      library_(library),
      entry_(entry) {}

NativeLibrary::NativeLibrary(std::string name) : name_(std::move(name)) {}

NativeLibrary::~NativeLibrary() {
  // The library stays mapped: entry points handed out earlier, threads the
  // library runs and callbacks it registered must not point into freed code.
}

std::string NativeLibrary::FileName(std::string_view name) { return "lib" + std::string(name) + ".so"; }

bool NativeLibrary::Load() {
  std::lock_guard lock(mutex_);
  if (tried_) return handle_ != nullptr;
  tried_ = true;
  std::string file = FileName(name_);
  auto folder = ExecutableFolder();
  if (!folder.empty()) {
    auto beside = (folder / file).string();
    handle_ = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ != nullptr) path_ = beside;
  }
  if (handle_ == nullptr) {
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ != nullptr) path_ = file;
  }
  return handle_ != nullptr;
}

std::string NativeLibrary::Path() {
  Load();
  std::lock_guard lock(mutex_);
  return path_;
}

void* NativeLibrary::Find(const char* entry) {
  if (!Load() || entry == nullptr) return nullptr;
  return dlsym(handle_, entry);
}

}  // namespace engine
