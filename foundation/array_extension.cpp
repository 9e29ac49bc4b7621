/*
 * Turns a runtime type into readable text for the search failure messages and draws the list
 * shuffle's indexes from one generator shared by every call.
 */
#include "foundation/array_extension.h"

#include <cxxabi.h>

#include <chrono>
#include <cstdlib>
#include <random>

namespace gn::Ext::Collection {
namespace {

// The list shuffle's own generator, seeded from the clock at first use.
struct ListShuffleState {
  std::mt19937 rng{static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count())};
};

ListShuffleState& State() {
  static ListShuffleState state;
  return state;
}

}  // namespace

std::string ArrayExtension::TypeNameOf(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
  // The text is already copied, and free accepts the null of a failed demangling.
  std::free(demangled);
  return name;
}

int32_t ArrayExtension::NextListIndex(int32_t bound) {
  return std::uniform_int_distribution<int32_t>(0, bound - 1)(State().rng);
}

}  // namespace gn::Ext::Collection
