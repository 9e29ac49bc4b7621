#pragma once
// Signals for work that must run once per name: every new start of a name
// cancels the signals of its older starts. Thread-safe: one lock guards the
// map of names to the stamp of their newest start.

#include <memory>
#include <string>
#include <string_view>

#include "foundation/cancellable_signal.h"

namespace gn {

class SingleTaskHelper {
 public:
  using CancellableSignal = Ext::Async::CancellableSignal;

  // A signal without comment that is cancelled once funcAdditional (when
  // given) answers true, the name is cancelled, or a newer start of the name
  // has replaced this one. The start's stamp is the real time since the app
  // started, in seconds as a 32-bit float; starts with an equal stamp are one.
  static std::shared_ptr<CancellableSignal> GenerateSignal(std::string taskName,
                                                           CancellableSignal::BooleanFunction funcAdditional = {});
  // Cancels every signal of the name made so far; answers whether it was known.
  static bool Cancel(std::string_view taskName);
  static void CancelAll();
};

}  // namespace gn
