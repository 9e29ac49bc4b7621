/*
 * Keeps one process-wide flag that the first Open sets and later calls leave as it is.
 */
#include "native/link_port_cs.h"

namespace gn {
namespace {
struct LinkPortState {
  bool opened = false;
};
LinkPortState& State() {
  static LinkPortState state;
  return state;
}
}  // namespace

void LinkPortCS::Open() {
  if (State().opened) return;
  State().opened = true;
}

bool LinkPortCS::lnkp_is_opened() { return State().opened; }

}  // namespace gn
