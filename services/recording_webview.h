#pragma once
// A recording web view for tests: it notes every page it is asked to show and
// stays shown until the test hides it, which runs the page's hide handler.
// Install() makes it the web view's root; the destructor takes it out again.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/webview/webview_manager.h"

namespace gn::test {

class RecordingWebview final : public IWebviewRoot {
 public:
  RecordingWebview() { WebviewManager::SetRoot(this); }
  ~RecordingWebview() override {
    if (WebviewManager::Root() == this) WebviewManager::SetRoot(nullptr);
  }
  RecordingWebview(const RecordingWebview&) = delete;
  RecordingWebview& operator=(const RecordingWebview&) = delete;

  bool IsShow() const override { return shown_; }
  bool CanGoBack() const override { return false; }
  void Back() override {}
  void Hide() override {
    if (!shown_) return;
    shown_ = false;
    if (auto onHide = std::exchange(onHide_, nullptr)) onHide();
  }
  void Show(std::string_view uri, std::function<void()> onHide) override {
    pages_.emplace_back(uri);
    shown_ = true;
    onHide_ = std::move(onHide);
  }

  const std::vector<std::string>& pages() const { return pages_; }

 private:
  bool shown_ = false;
  std::function<void()> onHide_;
  std::vector<std::string> pages_;
};

}  // namespace gn::test
