#pragma once
// A signal that long work tests at its safe points, ending quietly once it is
// cancelled: when somebody forced it (Cancel), or when its predicate answers
// true, asked anew at every test. Shared by reference between the starter and
// the work; an absent (null) signal never cancels.
//
// The forced mark is read from worker threads and is atomic. The predicate
// runs on the testing thread.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace gn::Ext::Async {

class CancellableSignal {
 public:
  using BooleanFunction = std::function<bool()>;

  explicit CancellableSignal(BooleanFunction func = {}, std::string comment = {})
      : func(std::move(func)), comment(std::move(comment)) {}

  static std::shared_ptr<CancellableSignal> Create(BooleanFunction func = {}, std::string comment = {}) {
    return std::make_shared<CancellableSignal>(std::move(func), std::move(comment));
  }

  // False for an absent signal; true when forced; else the predicate's answer
  // (false without one).
  static bool IsCanceled(const CancellableSignal* signal);
  static bool IsCanceled(const std::shared_ptr<CancellableSignal>& signal) { return IsCanceled(signal.get()); }
  // Sets the forced mark; nothing for an absent signal.
  static void Cancel(CancellableSignal* signal);
  static void Cancel(const std::shared_ptr<CancellableSignal>& signal) { Cancel(signal.get()); }
  // Clears the forced mark (a predicate's answer stays); nothing for an absent signal.
  static void Reset(CancellableSignal* signal);
  static void Reset(const std::shared_ptr<CancellableSignal>& signal) { Reset(signal.get()); }

  // The comment.
  const std::string& ToString() const { return comment; }

  const BooleanFunction func;
  std::atomic<bool> forceCancel{false};
  const std::string comment;
};

}  // namespace gn::Ext::Async
