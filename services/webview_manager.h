#pragma once
// The in-app web view. Its root exists once the web view is set up; until
// then Root() is absent and Show does nothing.

#include <functional>
#include <string_view>

namespace gn {

class WebviewRoot {
 public:
  virtual ~WebviewRoot() = default;
  virtual bool IsShow() const = 0;
  virtual bool CanGoBack() const = 0;
  virtual void Back() = 0;
  virtual void Hide() = 0;
  // Shows the page; onHide runs when the web view is hidden.
  virtual void Show(std::string_view uri, std::function<void()> onHide) = 0;
};

class WebviewManager {
 public:
  static WebviewRoot* Root();
  // Installs the root (the web view's set-up; null removes it).
  static void SetRoot(WebviewRoot* root);
  static void Show(std::string_view uri, std::function<void()> onHide);
};

}  // namespace gn
