// The windowed page engine: each page is a WebKitGTK view in an undecorated
// window of its own, kept over the game window's area within the page's
// margins. GTK's main context is pumped from the game's frame (Pump, a
// bounded number of non-blocking iterations), so every signal arrives on the
// main thread; the signals only queue reports, which are handed to the game
// after the iterations, never inside a GTK signal nor inside the call that
// caused them.
//
// The page bridge: a page posts through
// window.webkit.messageHandlers.<channel>.postMessage(text), or navigates to
// an address whose scheme is a channel name (that navigation is cancelled and
// its address handed over as the message). Whether the page may use the
// bridge is the game's to decide, by the page's current address.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/web_view_module.h"

namespace {

// The reports waiting for the end of the current pump, in arrival order.
struct Report {
  enum class Kind { Message, Started, Finished, Failed } kind;
  std::string text;
  bool canGoBack = false;
};

class GtkPage;

// What the provider and its pages share: the host's window area and the
// pages alive, which the pump visits.
struct Shared {
  GnWebViewHost host{};
  std::vector<GtkPage*> pages;
};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

class GtkPage final : public engine::WebViewPage {
 public:
  GtkPage(std::shared_ptr<Shared> shared, const engine::WebViewSettings& settings, engine::WebViewHandlers handlers)
      : shared_(std::move(shared)), handlers_(std::move(handlers)) {
    for (const std::string& c : settings.channels) channels_.push_back(Lower(c));
    manager_ = webkit_user_content_manager_new();
    for (const std::string& c : settings.channels) {
      const std::string signal = "script-message-received::" + c;
      g_signal_connect(manager_, signal.c_str(), G_CALLBACK(OnScriptMessage), this);
      webkit_user_content_manager_register_script_message_handler(manager_, c.c_str());
    }
    view_ = WEBKIT_WEB_VIEW(webkit_web_view_new_with_user_content_manager(manager_));
    g_object_ref_sink(view_);
    if (!settings.userAgent.empty())
      webkit_settings_set_user_agent(webkit_web_view_get_settings(view_), settings.userAgent.c_str());
    if (settings.transparent) {
      const GdkRGBA clear{0, 0, 0, 0};
      webkit_web_view_set_background_color(view_, &clear);
    }
    g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(OnLoadFailed), this);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(OnDecidePolicy), this);

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g_object_ref_sink(window_);
    gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window_), TRUE);
    gtk_window_set_keep_above(GTK_WINDOW(window_), TRUE);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    gtk_widget_show(GTK_WIDGET(view_));
    shared_->pages.push_back(this);
    Place();
  }

  ~GtkPage() override {
    std::erase(shared_->pages, this);
    g_signal_handlers_disconnect_by_data(view_, this);
    g_signal_handlers_disconnect_by_data(manager_, this);
    gtk_widget_destroy(window_);
    g_object_unref(window_);
    g_object_unref(view_);
    g_object_unref(manager_);
  }

  void SetMargins(int left, int top, int right, int bottom) override {
    left_ = left, top_ = top, right_ = right, bottom_ = bottom;
    Place();
  }
  void Load(const std::string& url) override {
    failed_ = false;
    webkit_web_view_load_uri(view_, url.c_str());
  }
  void SetVisible(bool visible) override {
    visible_ = visible;
    if (visible) {
      Place();
      gtk_widget_show(window_);
    } else {
      gtk_widget_hide(window_);
    }
  }
  bool Visible() const override { return visible_; }
  void Action(std::string_view action) override {
    if (action == "back" && webkit_web_view_can_go_back(view_)) webkit_web_view_go_back(view_);
  }
  std::string CurrentUrl() const override {
    const char* uri = webkit_web_view_get_uri(view_);
    return uri ? uri : "";
  }

  // Follows the game window and hands the queued reports over; a handler may
  // destroy this page, so the caller checks liveness between reports.
  void Place() {
    int x = 0, y = 0, w = 0, h = 0;
    if (!shared_->host.windowArea || !shared_->host.windowArea(shared_->host.context, &x, &y, &w, &h)) return;
    const int px = x + left_, py = y + top_;
    const int pw = std::max(1, w - left_ - right_), ph = std::max(1, h - top_ - bottom_);
    if (px == placed_[0] && py == placed_[1] && pw == placed_[2] && ph == placed_[3]) return;
    placed_[0] = px, placed_[1] = py, placed_[2] = pw, placed_[3] = ph;
    gtk_window_move(GTK_WINDOW(window_), px, py);
    gtk_window_resize(GTK_WINDOW(window_), pw, ph);
  }
  std::vector<Report> TakeReports() { return std::exchange(reports_, {}); }
  void Deliver(const Report& r) {
    switch (r.kind) {
      case Report::Kind::Message:
        if (handlers_.message) handlers_.message(r.text);
        break;
      case Report::Kind::Started:
        if (handlers_.loadStarted) handlers_.loadStarted();
        break;
      case Report::Kind::Finished:
        if (handlers_.loadFinished) handlers_.loadFinished(r.canGoBack);
        break;
      case Report::Kind::Failed:
        if (handlers_.loadFailed) handlers_.loadFailed(r.text);
        break;
    }
  }

 private:
  static void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    auto* self = static_cast<GtkPage*>(data);
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!value || !jsc_value_is_string(value)) return;  // the bridge carries texts only
    gchar* text = jsc_value_to_string(value);
    self->reports_.push_back({Report::Kind::Message, text ? text : "", false});
    g_free(text);
  }
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<GtkPage*>(data);
    if (event == WEBKIT_LOAD_STARTED) {
      self->failed_ = false;
      self->reports_.push_back({Report::Kind::Started, {}, false});
    } else if (event == WEBKIT_LOAD_FINISHED && !self->failed_) {
      // A failed load also finishes: its failure was the report.
      self->reports_.push_back({Report::Kind::Finished, {}, webkit_web_view_can_go_back(view) != FALSE});
    }
  }
  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data) {
    auto* self = static_cast<GtkPage*>(data);
    // A load given up for another (a new address, a bridge navigation) is no failure.
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
        g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))
      return FALSE;
    self->failed_ = true;
    self->reports_.push_back({Report::Kind::Failed, error && error->message ? error->message : "load failed", false});
    return FALSE;
  }
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer data) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
      return FALSE;
    auto* self = static_cast<GtkPage*>(data);
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (!uri) return FALSE;
    std::string address = self->BridgeAddress(uri);
    if (address.empty()) return FALSE;
    webkit_policy_decision_ignore(decision);
    self->reports_.push_back({Report::Kind::Message, std::move(address), false});
    return TRUE;
  }

  // The bridge address a navigation carries, from its channel name on; empty
  // for any other navigation. A channel name with "_" is no valid scheme, so
  // the page engine resolves such an address as a path against the page's
  // own: the name is recognised at the start or right after a "/".
  std::string BridgeAddress(const std::string& uri) const {
    const std::string lower = Lower(uri);
    for (const std::string& c : channels_) {
      const size_t at = lower.find(c + ":");
      if (at == 0 || (at != std::string::npos && lower[at - 1] == '/')) return uri.substr(at);
    }
    return {};
  }

  std::shared_ptr<Shared> shared_;
  engine::WebViewHandlers handlers_;
  std::vector<std::string> channels_;
  WebKitUserContentManager* manager_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkWidget* window_ = nullptr;
  std::vector<Report> reports_;
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  int placed_[4] = {-1, -1, -1, -1};
  bool visible_ = false;
  bool failed_ = false;
};

class GtkProvider final : public engine::WebViewProvider {
 public:
  explicit GtkProvider(const GnWebViewHost& host) : shared_(std::make_shared<Shared>()) { shared_->host = host; }

  std::unique_ptr<engine::WebViewPage> Create(const engine::WebViewSettings& settings,
                                              engine::WebViewHandlers handlers) override {
    return std::make_unique<GtkPage>(shared_, settings, std::move(handlers));
  }

  void Pump() override {
    // Bounded: a busy page never holds the game's frame.
    for (int i = 0; i < kIterationsPerFrame && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
    // The pages' reports, each page's in order; a handler may destroy any
    // page, so each one is looked up again before its reports go out.
    const std::vector<GtkPage*> pages = shared_->pages;
    for (GtkPage* page : pages) {
      if (std::find(shared_->pages.begin(), shared_->pages.end(), page) == shared_->pages.end()) continue;
      page->Place();
      for (const Report& r : page->TakeReports()) {
        page->Deliver(r);
        if (std::find(shared_->pages.begin(), shared_->pages.end(), page) == shared_->pages.end()) break;
      }
    }
  }

 private:
  static constexpr int kIterationsPerFrame = 64;
  std::shared_ptr<Shared> shared_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) engine::WebViewProvider* gn_webview_gtk_create(
    const GnWebViewHost* host) {
  if (!host || !gtk_init_check(nullptr, nullptr)) return nullptr;
  return new GtkProvider(*host);
}
