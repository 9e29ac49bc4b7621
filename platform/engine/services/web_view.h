#pragma once
// The in-app web view of the device: a page object that loads addresses,
// sits over the game's screen within margins and talks back through named
// channels. Its reports (messages posted by the page, load start, end and
// failure) arrive on the main thread, never inside the call that caused them.
//
// Providers: none is installed by default (the desktop without a page
// engine); in a window with a display the windowed page engine's module
// (InstallWindowed); the recording provider stands in for tests and scripted
// runs: it records what the game asks and lets the script play a page's loads
// and messages.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct WebViewSettings {
  // The channel names a page may post to (and navigate to as schemes).
  std::vector<std::string> channels;
  bool transparent = false;
  std::string userAgent;  // empty: the engine's default
};

struct WebViewHandlers {
  std::function<void(const std::string& message)> message;
  std::function<void()> loadStarted;
  std::function<void(bool canGoBack)> loadFinished;
  std::function<void(const std::string& error)> loadFailed;
};

class WebViewPage {
 public:
  virtual ~WebViewPage() = default;
  virtual void SetMargins(int left, int top, int right, int bottom) = 0;
  virtual void Load(const std::string& url) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool Visible() const = 0;
  // A page action by name: "back" goes back in the page's history.
  virtual void Action(std::string_view action) = 0;
  // The address the page shows now (after its own navigations).
  virtual std::string CurrentUrl() const = 0;
};

class WebViewProvider {
 public:
  virtual ~WebViewProvider() = default;
  virtual std::unique_ptr<WebViewPage> Create(const WebViewSettings& settings, WebViewHandlers handlers) = 0;
  // Once a frame, early: a provider with its own event loop runs it here.
  virtual void Pump() {}

  // The installed provider; null where no in-app web view exists.
  static WebViewProvider* Current();
  static void Install(std::unique_ptr<WebViewProvider> provider);
  // Opens the windowed page engine's module by name and installs its
  // provider; only while the game draws into a window. False (nothing
  // installed) where it cannot run: headless, no module, no display for it.
  static bool InstallWindowed();
  // The installed provider's frame work (the engine's frame calls it).
  static void PumpCurrent();
};

// Records pages and plays a script of their reports. The script's reports are
// handed over on the next frame, as a real page engine would.
class RecordingWebViewProvider : public WebViewProvider {
 public:
  class Page : public WebViewPage {
   public:
    void SetMargins(int left, int top, int right, int bottom) override { margins = {left, top, right, bottom}; }
    void Load(const std::string& url) override;
    void SetVisible(bool v) override { visible = v; }
    bool Visible() const override { return visible; }
    void Action(std::string_view action) override;
    std::string CurrentUrl() const override { return history.empty() ? std::string() : history.back(); }

    // The script: a page posting a message, starting, finishing or failing a
    // load, or navigating by itself (a link followed inside the page).
    void PostMessage(const std::string& text);
    void ReportStarted();
    void ReportFinished();
    void ReportFailed(const std::string& error);
    void Navigate(const std::string& url);

    WebViewSettings settings;
    WebViewHandlers handlers;
    std::vector<int> margins;
    std::vector<std::string> loads;    // every address the game loaded
    std::vector<std::string> history;  // the page's own history
    std::vector<std::string> actions;
    bool visible = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    ~Page() override { *alive = false; }
  };

  std::unique_ptr<WebViewPage> Create(const WebViewSettings& settings, WebViewHandlers handlers) override;
  // The last page made (null once it is destroyed).
  Page* LastPage() const;
  int created = 0;

 private:
  std::weak_ptr<bool> lastAlive_;
  Page* last_ = nullptr;
};

}  // namespace engine
