#pragma once
// Failure kinds raised by the collection toolkit. Each kind is its own type so
// that callers can tell them apart; each derives from the standard exception of
// the same meaning, so a caller may also catch the broader kind. The message is
// carried unchanged. Where the foundation has a failure of the same meaning
// that carries any message, the kind derives from it.

#include <stdexcept>
#include <string>

#include "foundation/errors.h"

namespace gn::Ext::Collection {

// Growth of a fixed container, or a pool that has no room left.
class OverflowException : public std::overflow_error {
 public:
  using std::overflow_error::overflow_error;
};

// An argument outside the range the operation accepts.
class ArgumentOutOfRangeException : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// An index outside the backing storage.
class IndexOutOfRangeException : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// An argument that is wrong for another reason than its range.
class ArgumentException : public ArgumentError {
 public:
  using ArgumentError::ArgumentError;
};

// An argument that must be given was absent.
class ArgumentNullException : public ArgumentException {
 public:
  using ArgumentException::ArgumentException;
};

// The operation is not valid in the object's current state.
class InvalidOperationException : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Use of an absent reference or callable.
class NullReferenceException : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace gn::Ext::Collection
