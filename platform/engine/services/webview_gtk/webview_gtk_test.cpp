// The windowed page engine on a real display (the one there, or Xvfb):
// pages from files post bridge messages and navigate to a channel's scheme,
// the second page's load reports that it can go back, "back" goes back, and
// every report reaches the handlers from the pump, never from the call that
// caused it. Each run is a child process bounded to 30 s (GTK starts once per
// process and must never start in the other tests).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/native/native_library.h"
#include "engine/render/virtual_display.h"
#include "engine/services/web_view_module.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Plays the host's part without a game window: a fixed area of 320 by 240 at the screen's origin,
// with 1 for "known".
int FixedArea(void*, int* x, int* y, int* w, int* h) {
  *x = 0, *y = 0, *w = 320, *h = 240;
  return 1;
}

// The temporary stream closes at the end of the statement, so the file is complete before a page
// loads it.
void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

int Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  return 1;
}

// The child: 0 when every step held, 2 when the page engine cannot start
// here, 1 (with the step on stderr) otherwise.
int RunPages(const fs::path& folder) {
  // These texts are later compared with CurrentUrl(), so they must be spelled as the page engine
  // reports them.
  const std::string first = "file://" + (folder / "first.html").string();
  const std::string second = "file://" + (folder / "second.html").string();
  Write(folder / "first.html",
        "<html><body>first<script>\n"
        "window.webkit.messageHandlers.gn_protocol_quarn.postMessage("
        "'gn_protocol_quarn://bridge?gn_protocol_quarn=posted');\n"
        "</script></body></html>");
  Write(folder / "second.html",
        "<html><body>second<script>\n"
        "setTimeout(function () { location.href = 'gn_protocol_quarn://bridge?gn_protocol_quarn=navigated'; }, 50);\n"
        "</script></body></html>");

  // Declared before the provider and the page, so it is destroyed after them, and their
  // destructors still find their code loaded.
  NativeLibrary module(kWebViewModuleName);
  auto create = reinterpret_cast<GnWebViewCreate>(module.Find(kWebViewModuleEntry));
  if (create == nullptr) return Fail("the module or its entry point is missing");
  const GnWebViewHost host{nullptr, &FixedArea};
  std::unique_ptr<WebViewProvider> provider(create(&host));
  if (!provider) return 2;

  std::vector<std::string> messages, reports;
  // inCall is true only around calls into the page. A handler that runs in that time sets
  // reportedInCall, which is checked once near the end.
  bool inCall = false, reportedInCall = false;
  auto note = [&](std::string r) {
    if (inCall) reportedInCall = true;
    reports.push_back(std::move(r));
  };
  WebViewHandlers handlers;
  handlers.message = [&](const std::string& m) {
    note("message");
    messages.push_back(m);
  };
  handlers.loadStarted = [&] { note("ls"); };
  // "lecb" is a finished load that can go back, "le" one that cannot. The first page must give
  // "le", the second "lecb", and the return to the first "le" again.
  handlers.loadFinished = [&](bool canGoBack) { note(canGoBack ? "lecb" : "le"); };
  handlers.loadFailed = [&](const std::string&) { note("lf"); };
  WebViewSettings settings;
  settings.channels = {"gn_protocol_quarn"};
  std::unique_ptr<WebViewPage> page = provider->Create(settings, handlers);
  // With the fixed area this places the page at y 40 with a height of 200, leaving the top strip
  // uncovered.
  page->SetMargins(0, 40, 0, 0);

  // One deadline serves all the waits together. It ends before the parent's 30 s, so a stuck step
  // can still print its own message instead of being killed silently.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(25);
  // The condition is tested before the first pump, so one that already holds returns at once;
  // false means the time ran out.
  auto pumpUntil = [&](auto done) {
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      provider->Pump();
      usleep(5000);
    }
    return true;
  };
  auto has = [&](const std::vector<std::string>& list, const std::string& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
  };

  inCall = true;
  page->Load(first);
  page->SetVisible(true);
  inCall = false;
  if (!page->Visible()) return Fail("the page is not visible");
  // The page posts while it is being parsed, so the message may come before the finish; the wait
  // needs both, in either order.
  if (!pumpUntil([&] { return has(reports, "le") && !messages.empty(); }))
    return Fail("the first page neither finished nor posted");
  if (messages.front() != "gn_protocol_quarn://bridge?gn_protocol_quarn=posted") return Fail("the posted text differs");
  if (reports.front() != "ls") return Fail("the load did not report its start first");

  // Only the reports are cleared. The messages stay, so the second page's text is expected at
  // index 1 and the wait asks for two.
  reports.clear();
  inCall = true;
  page->Load(second);
  inCall = false;
  if (!pumpUntil([&] { return has(reports, "lecb") && messages.size() >= 2; })) {
    for (const std::string& r : reports) std::fprintf(stderr, "report %s\n", r.c_str());
    for (const std::string& m : messages) std::fprintf(stderr, "message %s\n", m.c_str());
    return Fail("the second page did not report that it can go back, or its navigation was not handed over");
  }
  if (messages[1] != "gn_protocol_quarn://bridge?gn_protocol_quarn=navigated")
    return Fail("the navigation to the channel's scheme was not handed over as it stood");
  // Ignoring the navigation can raise a policy error, which OnLoadFailed filters out, so no "lf"
  // may appear.
  if (has(reports, "lf")) return Fail("the cancelled bridge navigation was reported as a failure");
  if (page->CurrentUrl() != second) return Fail("the bridge navigation left the page");

  reports.clear();
  inCall = true;
  page->Action("back");
  inCall = false;
  if (!pumpUntil([&] { return has(reports, "le"); })) return Fail("back did not reach the first page");
  if (page->CurrentUrl() != first) return Fail("back went elsewhere");

  page->SetVisible(false);
  if (page->Visible()) return Fail("the page is still visible");
  if (reportedInCall) return Fail("a report arrived inside the call that caused it");
  page.reset();
  provider->Pump();  // nothing reaches a destroyed page
  return 0;
}

TEST(WebViewGtkTest, PagesPostAndNavigateToTheBridgeAndGoBack) {
  test::VirtualDisplay xvfb;
  std::string display;
  const char* existing = std::getenv("DISPLAY");
  if (existing && *existing) {
    display = existing;
  } else {
    if (!xvfb.Start("1024x768x24")) GTEST_SKIP() << "no display and no Xvfb to start one";
    display = xvfb.display();
  }
  // The process id keeps runs at the same time apart. The path is fixed before the fork, so the
  // child writes where the parent later removes.
  const fs::path folder = fs::temp_directory_path() / ("gn-webview-gtk-" + std::to_string(getpid()));
  fs::create_directories(folder);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Set in the child alone, leaving the parent's environment as it was, and before RunPages
    // opens the module that starts GTK.
    setenv("DISPLAY", display.c_str(), 1);
    setenv("GDK_BACKEND", "x11", 1);
    // No GPU in the test process: the page engine draws in software.
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // Hands RunPages' result to the parent as the exit status, without running the exit handlers
    // and static destructors inherited from the test process.
    _exit(RunPages(folder));
  }
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  pid_t done = 0;
  while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) usleep(20000);
  // Zero means the child was still running at the deadline. After the kill, the blocking wait
  // collects it, so it has ended before its folder is removed.
  if (done == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    fs::remove_all(folder);
    FAIL() << "the page engine did not finish within 30 s";
  }
  fs::remove_all(folder);
  // The exit status has a meaning only after a normal exit; a child ended by a signal fails here.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "the page engine cannot open " << display;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace engine
