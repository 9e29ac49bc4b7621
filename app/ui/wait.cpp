#include "app/ui/wait.h"

namespace gn {
namespace {
bool& ActiveState() {
  static bool active = false;
  return active;
}
}  // namespace

bool Wait::IsActive() { return ActiveState(); }
void Wait::SetActive(bool active) { ActiveState() = active; }

}  // namespace gn
