#include "app/ui/toast.h"

namespace gn {
namespace {
bool& ActiveState() {
  static bool active = false;
  return active;
}
}  // namespace

bool Toast::IsActive() { return ActiveState(); }
void Toast::SetActive(bool active) { ActiveState() = active; }

}  // namespace gn
