#include "features/store/popup_list_store_assist.h"

namespace gn {

void PopupListStoreAssist::Open(std::function<void()> callback, bool /*notice*/) {
  if (callback) callback();
}

}  // namespace gn
