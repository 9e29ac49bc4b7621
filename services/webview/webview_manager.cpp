/*
 * Forwards web view requests to the registered root and drops them while there is none. The root
 * is a borrowed pointer, so its owner must unregister it before it dies. The protocol is made
 * once, with the first root, and stays when the root is removed or replaced.
 */
#include "services/webview/webview_manager.h"

#include "app/shell/screen_ex.h"
#include "services/webview/webview_protocol.h"

namespace gn {
namespace {
struct ManagerState {
  IWebviewRoot* root = nullptr;
  std::shared_ptr<WebviewProtocol> protocol;
};
ManagerState& S() {
  static ManagerState state;
  return state;
}
}  // namespace

IWebviewRoot* WebviewManager::Root() { return S().root; }

void WebviewManager::SetRoot(IWebviewRoot* root) {
  if (root && !S().protocol) {
    ScreenEx::Init();
    S().protocol = WebviewProtocol::Create();
  }
  S().root = root;
}

const std::shared_ptr<WebviewProtocol>& WebviewManager::GetProtocol() { return S().protocol; }

// Drops "req" pairs whatever their value, and empty pieces too: "p?req=data&a=1&&b" becomes
// "p?a=1&b". The separator stays '?' until a piece is kept, so dropping the first pair still
// leaves a well-formed query.
std::string WebviewManager::WithoutLoginRequest(std::string_view uri) {
  const size_t q = uri.find('?');
  if (q == std::string_view::npos) return std::string(uri);
  std::string out(uri.substr(0, q));
  char sep = '?';
  std::string_view rest = uri.substr(q + 1);
  while (!rest.empty()) {
    const size_t amp = rest.find('&');
    const std::string_view piece = rest.substr(0, amp);
    if (piece.substr(0, piece.find('=')) != "req" && !piece.empty()) {
      out += sep;
      out += piece;
      sep = '&';
    }
    rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
  }
  return out;
}

void WebviewManager::Show(std::string_view uri, std::function<void()> onHide) {
  // Without a root, onHide is discarded and does not run.
  if (IWebviewRoot* root = S().root) root->Show(uri, std::move(onHide));
}

void WebviewManager::Hide() {
  if (IWebviewRoot* root = S().root) root->Hide();
}
void WebviewManager::SetCustomAction(const std::vector<std::string>& names, std::function<void()> action) {
  if (IWebviewRoot* root = S().root) root->SetCustomAction(names, std::move(action));
}
void WebviewManager::DelCustomAction(const std::vector<std::string>& names) {
  if (IWebviewRoot* root = S().root) root->DelCustomAction(names);
}

}  // namespace gn
