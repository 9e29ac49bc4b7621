#include "app/ui/fade.h"

namespace gn {
namespace {
bool& ActiveState() {
  static bool active = false;
  return active;
}
}  // namespace

bool Fade::IsActive() { return ActiveState(); }
void Fade::SetActive(bool active) { ActiveState() = active; }

}  // namespace gn
