#include "engine/services/web_view.h"

#include <utility>

#include "engine/services/main_thread_queue.h"

namespace engine {

namespace {
std::unique_ptr<WebViewProvider>& Installed() {
  static std::unique_ptr<WebViewProvider> provider;
  return provider;
}

// Runs a report on a later frame while the page still exists.
template <typename F>
void Later(const RecordingWebViewProvider::Page& page, F f) {
  MainThreadQueue::Post([alive = std::weak_ptr<bool>(page.alive), f = std::move(f)] {
    if (auto a = alive.lock(); a && *a) f();
  });
}
}  // namespace

WebViewProvider* WebViewProvider::Current() { return Installed().get(); }
void WebViewProvider::Install(std::unique_ptr<WebViewProvider> provider) { Installed() = std::move(provider); }

void RecordingWebViewProvider::Page::Load(const std::string& url) {
  loads.push_back(url);
  history.push_back(url);
}

void RecordingWebViewProvider::Page::Action(std::string_view action) {
  actions.emplace_back(action);
  if (action == "back" && history.size() > 1) {
    history.pop_back();
    ReportStarted();
    ReportFinished();
  }
}

void RecordingWebViewProvider::Page::PostMessage(const std::string& text) {
  Later(*this, [this, text] {
    if (handlers.message) handlers.message(text);
  });
}
void RecordingWebViewProvider::Page::ReportStarted() {
  Later(*this, [this] {
    if (handlers.loadStarted) handlers.loadStarted();
  });
}
void RecordingWebViewProvider::Page::ReportFinished() {
  Later(*this, [this] {
    if (handlers.loadFinished) handlers.loadFinished(history.size() > 1);
  });
}
void RecordingWebViewProvider::Page::ReportFailed(const std::string& error) {
  Later(*this, [this, error] {
    if (handlers.loadFailed) handlers.loadFailed(error);
  });
}
void RecordingWebViewProvider::Page::Navigate(const std::string& url) {
  history.push_back(url);
  ReportStarted();
  ReportFinished();
}

std::unique_ptr<WebViewPage> RecordingWebViewProvider::Create(const WebViewSettings& settings,
                                                              WebViewHandlers handlers) {
  auto page = std::make_unique<Page>();
  page->settings = settings;
  page->handlers = std::move(handlers);
  ++created;
  last_ = page.get();
  lastAlive_ = page->alive;
  return page;
}

RecordingWebViewProvider::Page* RecordingWebViewProvider::LastPage() const {
  auto alive = lastAlive_.lock();
  return alive && *alive ? last_ : nullptr;
}

}  // namespace engine
