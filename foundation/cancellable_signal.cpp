/*
 * Tests, sets and clears the forced mark, pairing release stores with an acquire load so that a
 * thread seeing the mark also sees what was written before Cancel.
 */
#include "foundation/cancellable_signal.h"

namespace gn::Ext::Async {

bool CancellableSignal::IsCanceled(const CancellableSignal* signal) {
  if (!signal) return false;
  if (signal->forceCancel.load(std::memory_order_acquire)) return true;
  return signal->func ? signal->func() : false;
}

void CancellableSignal::Cancel(CancellableSignal* signal) {
  if (signal) signal->forceCancel.store(true, std::memory_order_release);
}

void CancellableSignal::Reset(CancellableSignal* signal) {
  if (signal) signal->forceCancel.store(false, std::memory_order_release);
}

}  // namespace gn::Ext::Async
