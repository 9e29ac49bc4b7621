#include "app/ui/popup.h"

namespace gn {

Popup* Popup::Focused() { return nullptr; }
void Popup::CloseAll(bool) {}

}  // namespace gn
