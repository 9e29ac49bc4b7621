#pragma once
// The web view's root on the persistent "Game" object: it owns the frame
// (WebviewView) and, while a page is open, the page object of the device's
// page engine. Pages talk back through the bridge channels; their payloads
// are links the game carries out or words that hide the view.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "services/webview/webview_manager.h"

namespace engine {
class WebViewPage;
}

namespace gn {

class WebviewRoot;

class IWebviewCustom {
 public:
  virtual ~IWebviewCustom() = default;
  // [user object id in decimal, access token].
  virtual std::vector<std::string> GetLoginData() = 0;
  virtual void ProcessUriData(WebviewRoot& root, const std::vector<std::string>& array) = 0;
  virtual void SetCustomAction(const std::vector<std::string>& names, std::function<void()> action) = 0;
  virtual void DelCustomAction(const std::vector<std::string>& names) = 0;
};

class WebviewGlintNova : public IWebviewCustom {
 public:
  std::vector<std::string> GetLoginData() override;
  // Each text in order: a custom action by name; "wv://hide" or "wv://close"
  // hides the view; a gn, http or https link goes to the router; anything
  // else is skipped.
  void ProcessUriData(WebviewRoot& root, const std::vector<std::string>& array) override;
  void SetCustomAction(const std::vector<std::string>& names, std::function<void()> action) override;
  void DelCustomAction(const std::vector<std::string>& names) override;
  bool TryCustomAction(const std::string& name);

  std::map<std::string, std::function<void()>> customAction;
};

class WebviewCustom : public WebviewGlintNova {};

class WebviewView;

class WebviewRoot : public engine::ComponentOf<WebviewRoot>, public IWebviewRoot {
 public:
  static constexpr const char* kObjectName = "WebviewRoot";
  static constexpr int kTopMarginUnits = 64;

  // Builds the root and its frame under the parent and registers it.
  static WebviewRoot* Build(engine::GameObject& parent);
  static WebviewRoot* Instance();
  // The page engine chosen by the setting GLINTNOVA_WEBVIEW: "recording" for
  // scripted runs; otherwise the windowed page engine in a window, and none
  // headless (pages go to the system browser).
  static void InstallProvider();
  // Whether a page is one of the game's own: an https page of the web hosts
  // setting (and, in builds with a selectable server, a plain page on this
  // machine whose host the setting names).
  static bool IsOwnPage(std::string_view url);

  void Show(std::string_view uri, std::function<void()> onHide) override;
  void Hide() override;
  void ShowRetry();
  void Back() override;
  bool IsShow() const override;
  bool IsAvailable() const override;
  bool CanGoBack() const override;
  void SetCustomAction(const std::vector<std::string>& names, std::function<void()> action) override;
  void DelCustomAction(const std::vector<std::string>& names) override;

  // The page engine's reports.
  void Callback(const std::string& msg) { CallFromJS(msg); }
  void CallFromJS(const std::string& message);
  void CallOnError(const std::string& message);
  void Error(const std::string&) {}

  // The address to load for a page address: frame keys applied and removed,
  // "req=data" replaced by the login payload for the game's own https pages
  // (and dropped for any other page).
  std::string LoadURI(std::string_view uri);

  void Awake() override;
  void OnDestroy() override;

  engine::Ref<WebviewView> wvView;
  std::shared_ptr<engine::WebViewPage> wvObject;
  std::shared_ptr<IWebviewCustom> wvCustom;
  std::string keepUri;
  std::function<void()> onHide;

 private:
  bool EnsurePage();
  void OpenInBrowser(std::string_view uri);
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace gn
