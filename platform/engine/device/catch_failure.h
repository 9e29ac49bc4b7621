#pragma once
// Runs a listener or callback of the device services and catches what it
// throws, so that one failing receiver does not stop the others or the caller.

#include <exception>
#include <optional>
#include <string>

namespace engine {

// The failure's text, or nothing when fn returned normally.
template <typename Fn>
std::optional<std::string> CatchFailure(Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    return std::string(e.what());
  } catch (...) {
    return std::string("unknown failure");
  }
  return std::nullopt;
}

}  // namespace engine
