#include "services/uri_execute_control.h"

#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "app/ui/wait.h"
#include "engine/device/application.h"
#include "engine/device/network.h"
#include "services/webview_manager.h"

namespace gn {

void UriExecuteControl::OpenUrlSafe(std::string url, bool external, float delay,
                                    std::function<void(bool)> resultAction) {
  if (engine::Network::Reachability() == engine::NetworkReachability::NotReachable) {
    ViewControl::OpenNetworkNotConnected_OneBtn_Popup();
    return;
  }
  LoadingIndicator::Active();
  Wait::Active(delay, true, [url = std::move(url), external](WaitData&) {
    LoadingIndicator::Complete();
    if (external)
      engine::Application::OpenURL(url);
    else
      WebviewManager::Show(url, {});
  });
  if (resultAction) resultAction(true);
}

}  // namespace gn
