/*
 * Shows web pages inside the game and acts on the messages they send. Show rewrites the address
 * and loads it into a page object made on demand, or uses the system browser when no provider is
 * installed. Page events arrive at CallFromJS or CallOnError: the view takes the loading states,
 * and other messages are decoded by the protocol and run by ProcessUriData. Awake must come before
 * Show, since it creates wvCustom and registers the root. Hide releases the page object, while
 * keepUri stays for ShowRetry.
 */
#include "services/webview/webview_root.h"

#include <utility>

#include "app/shell/screen_ex.h"
#include "app/ui/view_control.h"
#include "client/client.h"
#include "engine/core/game_object.h"
#include "engine/device/application.h"
#include "engine/services/web_view.h"
#include "engine/ui/ui_builder.h"
#include "foundation/absolute_uri.h"
#include "foundation/debug_x.h"
#include "foundation/errors.h"
#include "foundation/local_settings.h"
#include "foundation/ascii.h"
#include "foundation/uri_helpers.h"
#include "services/uri/uri_execute_control.h"
#include "services/webview/webview_protocol.h"
#include "services/webview/webview_view.h"

namespace gn {

namespace {
engine::Ref<WebviewRoot>& InstanceRef() {
  static engine::Ref<WebviewRoot> instance;
  return instance;
}
bool& NotAvailableLogged() {
  static bool logged = false;
  return logged;
}

// The address's host alone, for the log.
std::string HostOf(std::string_view url) {
  // The query and fragment are cut off before parsing, so what they carry does not reach the log.
  const auto parsed = AbsoluteUri::TryParse(url.substr(0, url.find_first_of("?#")));
  return parsed ? parsed->Host() : std::string("(no host)");
}

// A query read in the order written; values unescaped.
std::vector<std::pair<std::string, std::string>> OrderedPairs(std::string_view query) {
  // A repeated key keeps its first place and takes the last value: "a=1&b=2&a=3" gives a=3, b=2.
  // Pieces without '=' are dropped, and keys are left as written.
  std::vector<std::pair<std::string, std::string>> pairs;
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view piece = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    const size_t eq = piece.find('=');
    if (eq == std::string_view::npos) continue;
    std::string key(piece.substr(0, eq));
    std::string value = Ext::String::UriQuery::UnescapeDataString(piece.substr(eq + 1));
    bool repeated = false;
    for (auto& [k, v] : pairs)
      if (k == key) repeated = true, v = value;
    if (!repeated) pairs.emplace_back(std::move(key), std::move(value));
  }
  return pairs;
}
}  // namespace

// LoadURI asks this before giving out login data and CallFromJS before accepting a message, so a
// change here affects both directions.
bool WebviewRoot::IsOwnPage(std::string_view url) {
  if (ViewControl::IsGameWebAddress(url)) return true;
#if defined(GN_SERVER_SELECTABLE)
  // The stand-in server's plain pages on this machine, while the hosts setting names them.
  if (IsLoopbackHttpUrl(url)) {
    std::string host = HostOf(url);
    if (host.front() != '[') host = host.substr(0, host.find(':'));
    for (const std::string& allowed : ViewControl::WebHosts)
      if (!allowed.empty() && LowerAscii(allowed) == host) return true;
  }
#endif
  return false;
}

// ---- the page bridge's game side

std::vector<std::string> WebviewGlintNova::GetLoginData() {
  return {std::to_string(Client::userObjectID()), Client::accessToken()};
}

bool WebviewGlintNova::TryCustomAction(const std::string& name) {
  const auto it = customAction.find(name);
  if (it == customAction.end()) return false;
  // A name registered with an empty action still counts as handled, so its text goes no further.
  if (it->second) it->second();
  return true;
}

void WebviewGlintNova::ProcessUriData(WebviewRoot& root, const std::vector<std::string>& array) {
  for (const std::string& text : array) {
    if (TryCustomAction(text)) continue;
    if (text == "wv://hide" || text == "wv://close") {
      // Hiding does not end the loop: later texts of the same array still run.
      root.Hide();
      continue;
    }
    const auto link = UriExecuteControl::ParseLink(text);
    if (!link) continue;  // not a link: skipped
    if (link->scheme == "gn" || link->scheme == "http" || link->scheme == "https")
      UriExecuteControl::OpenUri(text, false);
  }
}

void WebviewGlintNova::SetCustomAction(const std::vector<std::string>& names, std::function<void()> action) {
  // Each name holds its own copy of the action, and registering a name again replaces the earlier
  // one.
  for (const std::string& name : names) customAction[name] = action;
}
void WebviewGlintNova::DelCustomAction(const std::vector<std::string>& names) {
  for (const std::string& name : names) customAction.erase(name);
}

// ---- the root

WebviewRoot* WebviewRoot::Build(engine::GameObject& parent) {
  using namespace engine;
  auto* object = GameObject::Create(kObjectName, parent.transform());
  Canvas* canvas = ui::MakeCanvasRoot(*object, 900);
  canvas->SetOverrideSorting(true);
  WebviewView* view = WebviewView::Build(*object);
  auto* root = object->AddComponent<WebviewRoot>();
  root->wvView = view;
  // wvView has to be set before this call, because Awake wires the back and close buttons through
  // it.
  root->Awake();
  return root;
}

WebviewRoot* WebviewRoot::Instance() { return InstanceRef().get(); }

void WebviewRoot::InstallProvider() {
  // A provider that is already installed is kept, whatever the local setting says.
  if (engine::WebViewProvider::Current()) return;
  if (ReadLocalSetting("GLINTNOVA_WEBVIEW") == "recording") {
    engine::WebViewProvider::Install(std::make_unique<engine::RecordingWebViewProvider>());
    return;
  }
  // In a window the page engine shows the pages; elsewhere none is there and
  // pages go to the system browser.
  engine::WebViewProvider::InstallWindowed();
}

void WebviewRoot::Awake() {
  // A repeated call on the registered root stops here; otherwise it would replace wvCustom and
  // lose the actions registered in it.
  if (InstanceRef().get() == this) return;
  InstanceRef() = this;
  wvCustom = std::make_shared<WebviewCustom>();
  WebviewManager::SetRoot(this);
  if (WebviewView* view = wvView.get()) {
    view->SetBtnBackAction([this] { Back(); });
    view->SetBtnCloseAction([this] { Hide(); });
  }
}

void WebviewRoot::OnDestroy() {
  // Both registrations are cleared only if they still point at this root, so a newer root that has
  // taken over stays registered.
  if (InstanceRef().get() == this) InstanceRef() = nullptr;
  if (WebviewManager::Root() == this) WebviewManager::SetRoot(nullptr);
  *alive_ = false;
  // The page goes after the alive flag is cleared, so events raised during its release are
  // ignored. The hide action below is dropped without being run.
  wvObject.reset();
  keepUri.clear();
  onHide = nullptr;
}

// Makes the page object on first need and returns true at once while one exists. False means that
// no provider is installed: Show then turns to the browser, and ShowRetry does nothing.
bool WebviewRoot::EnsurePage() {
  if (wvObject) return true;
  engine::WebViewProvider* provider = engine::WebViewProvider::Current();
  if (!provider) return false;
  if (WebviewView* view = wvView.get()) view->Init();
  engine::WebViewSettings settings;
  if (const auto& protocol = WebviewManager::GetProtocol()) settings.channels = protocol->nameList();
  engine::WebViewHandlers handlers;
  // The handlers hold a raw this, so each checks the flag that OnDestroy sets to false. The weak
  // pointer covers the case where the flag itself is already gone.
  std::weak_ptr<bool> alive = alive_;
  handlers.message = [this, alive](const std::string& message) {
    if (auto a = alive.lock(); a && *a) CallFromJS(message);
  };
  handlers.loadStarted = [this, alive] {
    if (auto a = alive.lock(); a && *a) CallFromJS("ls");
  };
  handlers.loadFinished = [this, alive](bool canGoBack) {
    // Load events are turned into short messages so that they take the same path as page messages;
    // "lecb" is sent instead of "le" when the page can go back.
    if (auto a = alive.lock(); a && *a) CallFromJS(canGoBack ? "lecb" : "le");
  };
  handlers.loadFailed = [this, alive](const std::string& error) {
    if (auto a = alive.lock(); a && *a) CallOnError(error);
  };
  wvObject = provider->Create(settings, std::move(handlers));
  const int top = static_cast<int>(kTopMarginUnits * ScreenEx::Ratio());
  wvObject->SetMargins(0, top, 0, 0);
  return true;
}

void WebviewRoot::OpenInBrowser(std::string_view uri) {
  // The exchange returns the earlier value, so this is logged once per run however many pages are
  // opened.
  if (!std::exchange(NotAvailableLogged(), true))
    Ext::DebugX::Log("WebviewRoot: the in-app web view is not available here; pages open in the system browser");
  engine::Application::OpenURL(WebviewManager::WithoutLoginRequest(uri));
}

// Builds the address that is really loaded. On an own page "p?tit=A&x=1&req=data" becomes
// "p?x=1&req=" plus the encoded login data, with tit handed to the view; on another page it
// becomes "p?x=1".
std::string WebviewRoot::LoadURI(std::string_view uri) {
  const size_t q = uri.find('?');
  std::string out(uri.substr(0, q));
  auto pairs = OrderedPairs(q == std::string_view::npos ? std::string_view{} : uri.substr(q + 1));
  std::map<std::string, std::string> frameKeys;
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (it->first == "tit" || it->first == "tic" || it->first == "bgc" || it->first == "bc" || it->first == "pc") {
      frameKeys.insert(*it);
      it = pairs.erase(it);
    } else {
      ++it;
    }
  }
  if (WebviewView* view = wvView.get()) view->SetViewByQuery(frameKeys);
  for (auto it = pairs.begin(); it != pairs.end();) {
    // Only the exact pair req=data asks for login data; a "req" with another value passes through
    // unchanged.
    if (it->first != "req" || it->second != "data") {
      ++it;
      continue;
    }
    // The login data goes only to the game's own pages.
    std::string payload;
    const auto& protocol = WebviewManager::GetProtocol();
    if (protocol && WebviewRoot::IsOwnPage(uri)) {
      try {
        payload = protocol->StringArrayToThat(wvCustom->GetLoginData(), WebviewProtocol::kChannel);
      } catch (const std::exception&) {
        Ext::DebugX::LogWarning("WebviewRoot: the login data could not be enciphered; the page opens without it");
      }
    }
    // The payload is empty when the page is not an own page, no protocol exists or enciphering
    // failed. The pair is then removed, so the page does not receive the bare request.
    if (payload.empty()) {
      it = pairs.erase(it);
    } else {
      it->second = std::move(payload);
      ++it;
    }
  }
  char sep = '?';
  for (const auto& [key, value] : pairs) {
    out += sep;
    out += key;
    out += '=';
    out += value;
    sep = '&';
  }
  return out;
}

void WebviewRoot::Show(std::string_view uri, std::function<void()> hideAction) {
  if (uri.empty()) return;
  // The browser path does not keep hideAction, so it will not run.
  if (!EnsurePage()) return OpenInBrowser(uri);
  onHide = std::move(hideAction);
  // The rewritten address is kept, so ShowRetry reloads it without building the login data again.
  keepUri = LoadURI(uri);
  Ext::DebugX::Log("WebviewRoot: shows a page of " + HostOf(keepUri));
  wvObject->Load(keepUri);
  if (WebviewView* view = wvView.get()) view->SetActiveRoot(true);
  wvObject->SetVisible(true);
}

void WebviewRoot::ShowRetry() {
  // This works after Hide too: keepUri is still set and EnsurePage makes a new page object.
  if (keepUri.empty() || !EnsurePage()) return;
  wvObject->Load(keepUri);
  if (WebviewView* view = wvView.get()) view->SetActiveRoot(true);
  wvObject->SetVisible(true);
}

void WebviewRoot::Hide() {
  if (WebviewView* view = wvView.get()) view->SetActiveRoot(false);
  if (!wvObject) return;
  wvObject->SetVisible(false);
  // The action is taken out before it runs, so a nested or repeated Hide does not run it twice.
  if (auto action = std::exchange(onHide, nullptr)) action();
  wvObject.reset();
}

void WebviewRoot::Back() {
  if (wvObject) wvObject->Action("back");
}

bool WebviewRoot::IsAvailable() const { return engine::WebViewProvider::Current() != nullptr; }

bool WebviewRoot::IsShow() const { return wvObject && wvObject->Visible(); }

bool WebviewRoot::CanGoBack() const {
  const WebviewView* view = wvView.get();
  // The answer comes from the view's back button, not from the page object, and is false without a
  // view.
  return view && view->BackInteractable();
}

void WebviewRoot::SetCustomAction(const std::vector<std::string>& names, std::function<void()> action) {
  if (wvCustom) wvCustom->SetCustomAction(names, std::move(action));
}
void WebviewRoot::DelCustomAction(const std::vector<std::string>& names) {
  if (wvCustom) wvCustom->DelCustomAction(names);
}

void WebviewRoot::CallOnError(const std::string&) {
  if (WebviewView* view = wvView.get()) view->CheckStateLoadingFail();
}

void WebviewRoot::CallFromJS(const std::string& message) {
  WebviewView* view = wvView.get();
  // The view looks at the message before the address check, so loading states are handled for
  // pages of any host.
  if (view && view->CheckStateMessage(message)) return;
  // The bridge answers only the game's own pages: a page that went elsewhere loses it.
  const std::string current = wvObject ? wvObject->CurrentUrl() : std::string();
  // The check uses the page's current address, not keepUri, because the page may have navigated
  // since it was loaded.
  if (!WebviewRoot::IsOwnPage(current)) {
    Ext::DebugX::LogWarning("WebviewRoot: a page message from " + HostOf(current) + " was dropped");
    return;
  }
  std::map<std::string, std::string> pairs;
  const size_t q = message.find('?');
  try {
    // A repeated key raises ArgumentError and drops the whole message, unlike OrderedPairs, where
    // the last value wins.
    Ext::String::UriQuery::ParseQueryText(
        q == std::string::npos ? std::string_view{} : std::string_view(message).substr(q + 1), pairs);
  } catch (const ArgumentError&) {
    Ext::DebugX::LogWarning("WebviewRoot: a page message repeats a key and was dropped");
    return;
  }
  const auto& protocol = WebviewManager::GetProtocol();
  if (!protocol || !wvCustom) return;
  // Channels run in registration order, not in the order of the message, and keys that name no
  // channel are ignored. A payload that fails to decode is skipped and the other channels still
  // run.
  for (const std::string& name : protocol->nameList()) {
    const auto it = pairs.find(name);
    if (it == pairs.end()) continue;
    if (auto array = protocol->ThatToStringArray(it->second, name)) wvCustom->ProcessUriData(*this, *array);
  }
}

}  // namespace gn
