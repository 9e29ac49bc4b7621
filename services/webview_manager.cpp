/*
 * Holds one shared, non-owning pointer to the web view's root and forwards Show to it, dropping
 * the call while none is set.
 */
#include "services/webview_manager.h"

namespace gn {
namespace {
WebviewRoot*& RootState() {
  static WebviewRoot* root = nullptr;
  return root;
}
}  // namespace

WebviewRoot* WebviewManager::Root() { return RootState(); }
void WebviewManager::SetRoot(WebviewRoot* root) { RootState() = root; }
void WebviewManager::Show(std::string_view uri, std::function<void()> onHide) {
  if (WebviewRoot* root = RootState()) root->Show(uri, std::move(onHide));
}

}  // namespace gn
