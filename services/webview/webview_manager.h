#pragma once
// The in-app web view's entry: the root registered by the frame when it
// wakes, and the page bridge's protocol made with the first root. Without a
// root the operations do nothing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gn {

class WebviewProtocol;

// What the shell and the screens ask of the web view's root.
class IWebviewRoot {
 public:
  virtual ~IWebviewRoot() = default;
  virtual bool IsShow() const = 0;
  // Whether pages can show in the game here (a page engine exists).
  virtual bool IsAvailable() const { return true; }
  virtual bool CanGoBack() const = 0;
  virtual void Back() = 0;
  virtual void Hide() = 0;
  // Shows the page; onHide runs when the web view is hidden.
  virtual void Show(std::string_view uri, std::function<void()> onHide) = 0;
  virtual void SetCustomAction(const std::vector<std::string>& names, std::function<void()> action) { (void)names, (void)action; }
  virtual void DelCustomAction(const std::vector<std::string>& names) { (void)names; }
};

class WebviewManager {
 public:
  static IWebviewRoot* Root();
  static IWebviewRoot* GetRoot() { return Root(); }
  // Registers a root (null removes it). The first one also makes the protocol.
  static void SetRoot(IWebviewRoot* root);
  static const std::shared_ptr<WebviewProtocol>& GetProtocol();
  static void Show(std::string_view uri, std::function<void()> onHide);
  static void Hide();
  static void SetCustomAction(const std::vector<std::string>& names, std::function<void()> action);
  static void DelCustomAction(const std::vector<std::string>& names);
  static void OnClose() {}
  // The address without its "req" pair: what the system browser is given.
  static std::string WithoutLoginRequest(std::string_view uri);
};

}  // namespace gn
