/*
 * Routes a link by its scheme: web addresses go to OpenUrlSafe, "gn" links go to a handler looked
 * up by host, and the rest is cancelled. A handler gets the query and a reference to the callback,
 * which it either finishes at once or moves into a closure given to the screen it opens. Link
 * results pass through Finish, which empties the callback before calling it.
 */
#include "services/uri_execute_control.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "app/shell/scene_control.h"
#include "features/lobby/message_assist.h"
#include "features/store/popup_list_store_assist.h"
#include "features/store/store_assist.h"

#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "app/ui/wait.h"
#include "engine/device/application.h"
#include "engine/device/network.h"
#include "services/webview_manager.h"

namespace gn {

// Offline, the call ends with the popup and resultAction is not called. Otherwise true reports the
// start of the wait, not that a page was shown.
void UriExecuteControl::OpenUrlSafe(std::string url, bool external, float delay,
                                    std::function<void(bool)> resultAction) {
  if (engine::Network::Reachability() == engine::NetworkReachability::NotReachable) {
    ViewControl::OpenNetworkNotConnected_OneBtn_Popup();
    return;
  }
  LoadingIndicator::Active();
  // The closure owns the address, because the caller's string may be gone by the time the delay is
  // over.
  Wait::Active(delay, true, [url = std::move(url), external](WaitData&) {
    LoadingIndicator::Complete();
    if (external)
      engine::Application::OpenURL(url);
    else
      WebviewManager::Show(url, {});
  });
  if (resultAction) resultAction(true);
}

namespace {

using Result = UriExecuteControl::URI_RESULT;
using Command = void (*)(const std::string& query, UriExecuteControl::ResultCallback& callback);

void Finish(UriExecuteControl::ResultCallback& callback, Result result) {
  // The exchange empties the callback before the call, so a second Finish on the same object does
  // nothing, even from inside the callback.
  if (callback) std::exchange(callback, nullptr)(result);
}

void OpenSelectMusic(const std::string&, UriExecuteControl::ResultCallback& callback) {
  SceneControl::OpenScene(SCENE_TYPE::SelectMusic);
  Finish(callback, Result::Ok);
}
void OpenMailBox(const std::string&, UriExecuteControl::ResultCallback& callback) {
  // The closure is mutable because Finish changes the captured callback. Ok is reported when
  // MessageAssist runs the closure, not when the box is asked to open.
  MessageAssist::Open([callback = std::move(callback)]() mutable { Finish(callback, Result::Ok); });
}
void OpenPopupStore(const std::string&, UriExecuteControl::ResultCallback& callback) {
  PopupListStoreAssist::Open([callback = std::move(callback)]() mutable { Finish(callback, Result::Ok); }, false);
}
void OpenStore(const std::string&, UriExecuteControl::ResultCallback& callback) {
  StoreAssist::Open(2, [callback = std::move(callback)]() mutable { Finish(callback, Result::Ok); });
}
void OpenBanner(const std::string& query, UriExecuteControl::ResultCallback& callback) {
  UriExecuteControl::OpenEventBannerPopup(query, std::move(callback));
}

struct CommandRow {
  std::string_view host;
  Command run;
};
// Hosts must be written in lower case, since FindCommand compares exactly and its callers lower
// the text first. Several hosts may share a handler, as "postbox" and "messagelist" do.
constexpr std::array<CommandRow, 7> kCommands = {{
    {"popupbanner", &OpenBanner},
    {"selectmusic", &OpenSelectMusic},
    {"leaguetip", &OpenSelectMusic},
    {"postbox", &OpenMailBox},
    {"messagelist", &OpenMailBox},
    {"popupstore", &OpenPopupStore},
    {"store", &OpenStore},
}};

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

const CommandRow* FindCommand(const std::string& host) {
  for (const CommandRow& row : kCommands)
    if (row.host == host) return &row;
  return nullptr;
}

}  // namespace

bool UriExecuteControl::IsKnownCommand(const std::string& host) { return FindCommand(Lower(host)) != nullptr; }

void UriExecuteControl::OpenEventBannerPopup(const std::string&, ResultCallback callback) {
  // The event-banner popup is not built yet: it has nothing to show.
  Finish(callback, Result::Ok);
}

void UriExecuteControl::OpenUri(const std::string& uri, bool external, ResultCallback callback) {
  const size_t colon = uri.find("://");
  if (colon == std::string::npos) {
    Finish(callback, Result::Cancel);
    return;
  }
  const std::string scheme = Lower(std::string_view(uri).substr(0, colon));
  if (scheme == "http" || scheme == "https") {
    // The in-app web view only for the game's own hosts.
    const bool inApp = !external && ViewControl::IsGameWebAddress(uri);
    OpenUrlSafe(uri, !inApp, 0.5f);
    Finish(callback, Result::Ok);
    return;
  }
  if (scheme != "gn") {
    Finish(callback, Result::Cancel);
    return;
  }
  std::string_view rest = std::string_view(uri).substr(colon + 3);
  const size_t q = rest.find('?');
  // The host ends at the first '/' or '?'. An absent character gives npos, the largest value, so
  // min picks the nearer one: "MessageList?x=1" has q = 11, host "MessageList" and query "x=1".
  std::string_view hostPart = rest.substr(0, std::min(q, rest.find('/')));
  const std::string query = q == std::string_view::npos ? std::string() : std::string(rest.substr(q + 1));
  const CommandRow* row = FindCommand(Lower(hostPart));
  if (!row) {
    Finish(callback, Result::Cancel);
    return;
  }
  row->run(query, callback);
}

}  // namespace gn
