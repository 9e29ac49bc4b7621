/*
 * Keeps the one installed web view provider, brings in the windowed page engine from its module,
 * and plays scripted pages for tests. InstallWindowed asks the module for a provider and passes it
 * to Install; PumpCurrent then gives it its time in each frame. The recording pages instead queue
 * their reports on MainThreadQueue, and a report is dropped when its page is gone by the time it
 * runs.
 */
#include "engine/services/web_view.h"

#include <utility>

#include <SDL.h>

#include "engine/log/logger.h"
#include "engine/native/native_library.h"
#include "engine/render/render_device.h"
#include "engine/render/render_pipeline.h"
#include "engine/services/main_thread_queue.h"
#include "engine/services/web_view_module.h"

namespace engine {

namespace {
// A static inside the function is made on first use, so Install works at any point of startup.
// Installing another provider destroys the former one.
std::unique_ptr<WebViewProvider>& Installed() {
  static std::unique_ptr<WebViewProvider> provider;
  return provider;
}

// Runs a report on a later frame while the page still exists.
template <typename F>
void Later(const RecordingWebViewProvider::Page& page, F f) {
  // The callback carries a bare page pointer, so the flag is tested first; the weak pointer does
  // not prolong the flag's life.
  MainThreadQueue::Post([alive = std::weak_ptr<bool>(page.alive), f = std::move(f)] {
    if (auto a = alive.lock(); a && *a) f();
  });
}
}  // namespace

WebViewProvider* WebViewProvider::Current() { return Installed().get(); }
void WebViewProvider::Install(std::unique_ptr<WebViewProvider> provider) { Installed() = std::move(provider); }

void WebViewProvider::PumpCurrent() {
  if (WebViewProvider* provider = Current()) provider->Pump();
}

namespace {
// The game window's client area on the screen.
int GameWindowArea(void*, int* x, int* y, int* width, int* height) {
  RenderDevice* device = RenderPipeline::device();
  SDL_Window* window = device ? device->sdlWindow() : nullptr;
  // Returning 0 leaves the outputs unset, and the GTK page then keeps its last placement.
  if (window == nullptr) return 0;
  SDL_GetWindowPosition(window, x, y);
  SDL_GetWindowSize(window, width, height);
  return 1;
}
}  // namespace

bool WebViewProvider::InstallWindowed() {
  RenderDevice* device = RenderPipeline::device();
  if (device == nullptr || !device->isWindow()) return false;
  // Static, so the library object outlives this call: the installed provider runs code from that
  // module.
  static NativeLibrary module(kWebViewModuleName);
  auto create = reinterpret_cast<GnWebViewCreate>(module.Find(kWebViewModuleEntry));
  if (create == nullptr) {
    Logger::Log(LogType::Warning, std::string("web view: the page engine's module ") + kWebViewModuleName +
                                      " is not there");
    return false;
  }
  static const GnWebViewHost host{nullptr, &GameWindowArea};
  std::unique_ptr<WebViewProvider> provider(create(&host));
  if (!provider) {
    Logger::Log(LogType::Warning, "web view: the page engine could not open the display");
    return false;
  }
  Install(std::move(provider));
  return true;
}

void RecordingWebViewProvider::Page::Load(const std::string& url) {
  loads.push_back(url);
  history.push_back(url);
}

void RecordingWebViewProvider::Page::Action(std::string_view action) {
  actions.emplace_back(action);
  // With history {a, b}, back leaves {a} and the finish reports false for going back. With a
  // single entry the action is recorded but nothing moves.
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
    // The history is measured when the report runs, so a Load made after queuing it still counts.
    if (handlers.loadFinished) handlers.loadFinished(history.size() > 1);
  });
}
void RecordingWebViewProvider::Page::ReportFailed(const std::string& error) {
  Later(*this, [this, error] {
    if (handlers.loadFailed) handlers.loadFailed(error);
  });
}
void RecordingWebViewProvider::Page::Navigate(const std::string& url) {
  // Goes into history but not into loads, which holds the game's own requests.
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
  // The caller owns the page; last_ only points at it, and lastAlive_ tells LastPage whether that
  // pointer may still be used.
  last_ = page.get();
  lastAlive_ = page->alive;
  return page;
}

RecordingWebViewProvider::Page* RecordingWebViewProvider::LastPage() const {
  auto alive = lastAlive_.lock();
  return alive && *alive ? last_ : nullptr;
}

}  // namespace engine
