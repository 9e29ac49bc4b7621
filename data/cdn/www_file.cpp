#include "data/cdn/www_file.h"

namespace gn {
namespace {
struct WWWFileState {
  int32_t capacity = 256;
  int64_t memoryCapacity = 32 * 1024 * 1024;
  int32_t builtInVersion = 0;
};
WWWFileState& State() {
  static WWWFileState state;
  return state;
}
}  // namespace

int32_t WWWFile::Capacity() { return State().capacity; }
void WWWFile::SetCapacity(int32_t entries) { State().capacity = entries; }
int64_t WWWFile::MemoryCapacity() { return State().memoryCapacity; }
void WWWFile::SetMemoryCapacity(int64_t bytes) { State().memoryCapacity = bytes; }
void WWWFile::Update() {}
void WWWFile::Terminate() {}
void WWWFile::RemoveUnusedRamCacheAll() {}
int32_t WWWFile::Location::BuiltInVersion() { return State().builtInVersion; }
void WWWFile::Location::SetBuiltInVersion(int32_t version) { State().builtInVersion = version; }

}  // namespace gn
