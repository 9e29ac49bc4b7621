#pragma once
// Test helper of the collection toolkit: runs a call that must fail and reports
// the failure's kind and message, so tables can hold the expected pair.

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace gn::Ext::Collection::test_support {

// The message of the failure of kind E raised by call; a failure of another
// kind, or none, fails the test.
template <class E>
std::string FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const E& e) {
    return e.what();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "unexpected failure kind: " << e.what();
    return "";
  }
  ADD_FAILURE() << "no failure";
  return "";
}

}  // namespace gn::Ext::Collection::test_support
