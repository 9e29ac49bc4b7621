/*
 * Keeps the application's state in one process-wide object and passes device events on to
 * listeners. Each Notify call records the new state and then calls a copy of the matching list,
 * while native messages take a slower path: queued under a lock by the sender, then swapped out
 * and given to the sink when the main thread asks for delivery. Addresses to open are recorded and
 * logged, and go to a separate process only if launching is enabled and the scheme is allowed.
 */
#include "engine/device/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <thread>
#include <utility>

#include "engine/device/catch_failure.h"
#include "engine/log/logger.h"

extern char** environ;

namespace engine {
namespace {

constexpr const char* kTag = "Application";

template <typename Fn>
struct Entry {
  Application::ListenerId id;
  Fn fn;
};

// Only queue is shared between threads. Everything else here, delivering included, is used without
// the lock and belongs to the main thread.
struct ApplicationState {
  bool paused = false;
  bool focused = true;
  bool quitRequested = false;
  bool launchExternal = false;
  // One counter serves all three listener lists, so an id is unique across them and RemoveListener
  // needs no kind. Ids start at 1, so 0 is free to mean "no listener".
  Application::ListenerId nextId = 1;
  std::vector<Entry<Application::PauseListener>> pause;
  std::vector<Entry<Application::FocusListener>> focus;
  std::vector<Entry<Application::QuitListener>> quit;
  Application::MessageSink sink;
  // Holds full addresses, query included, and grows with each OpenURL until Reset.
  std::vector<std::string> opened;

  std::mutex queueMutex;  // guards queue only: messages come from any thread
  std::vector<NativeMessage> queue;
  std::vector<NativeMessage> delivering;
};

// Built on first use. The language makes that step thread-safe, which matters because a sender on
// another thread may be the first to get here.
ApplicationState& State() {
  static ApplicationState state;
  return state;
}

// Calls every listener of a copy of the list, so listeners may add or remove
// listeners while being called.
template <typename Fn, typename... Args>
void CallAll(const std::vector<Entry<Fn>>& list, const char* what, Args... args) {
  // Because of the copy, a listener removed during a notice is still called in that round, and one
  // added during it first hears the next notice.
  std::vector<Entry<Fn>> copy = list;
  for (auto& entry : copy) {
    if (auto failure = CatchFailure([&] { entry.fn(args...); })) {
      Logger::Log(LogType::Exception, kTag, std::string(what) + " listener failed: " + *failure);
    }
  }
}

template <typename Fn>
bool RemoveFrom(std::vector<Entry<Fn>>& list, Application::ListenerId id) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->id == id) {
      list.erase(it);
      return true;
    }
  }
  return false;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The address as it may appear in a log: no query or fragment, which can
// carry tokens.
std::string LoggedForm(std::string_view url) {
  // Cuts at whichever mark comes first: "page?x=1#top" is logged as "page?...", and a text with
  // neither mark is kept whole.
  size_t cut = url.find_first_of("?#");
  return std::string(url.substr(0, cut)) + (cut == std::string_view::npos ? "" : "?...");
}

void LaunchExternal(const std::string& url) {
  // The check also keeps out texts that start with a dash, which xdg-open would read as an option.
  if (!StartsWith(url, "http://") && !StartsWith(url, "https://") && !StartsWith(url, "mailto:")) {
    Logger::Log(LogType::Warning, kTag, "not launched (scheme not allowed): " + LoggedForm(url));
    return;
  }
  // One argument vector, no shell: the address cannot become a command.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so any nonzero value is a failure and there is
  // no child to wait for.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Logger::Log(LogType::Warning, kTag, "xdg-open could not be started");
    return;
  }
  // Reaped off the main thread: the frame never waits for the browser.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}

}  // namespace

Application::ListenerId Application::AddPauseListener(PauseListener listener) {
  auto& s = State();
  s.pause.push_back({s.nextId, std::move(listener)});
  return s.nextId++;
}

Application::ListenerId Application::AddFocusListener(FocusListener listener) {
  auto& s = State();
  s.focus.push_back({s.nextId, std::move(listener)});
  return s.nextId++;
}

Application::ListenerId Application::AddQuitListener(QuitListener listener) {
  auto& s = State();
  s.quit.push_back({s.nextId, std::move(listener)});
  return s.nextId++;
}

void Application::RemoveListener(ListenerId id) {
  auto& s = State();
  // Stops at the first list that held the id; an unknown or already removed id changes nothing.
  if (!RemoveFrom(s.pause, id) && !RemoveFrom(s.focus, id)) RemoveFrom(s.quit, id);
}

void Application::NotifyPause(bool paused) {
  // Stored before the listeners run, so IsPaused() already gives the new state inside them.
  State().paused = paused;
  CallAll(State().pause, "pause", paused);
}

void Application::NotifyFocus(bool focused) {
  State().focused = focused;
  CallAll(State().focus, "focus", focused);
}

bool Application::IsPaused() { return State().paused; }
bool Application::IsFocused() { return State().focused; }

void Application::Quit() { State().quitRequested = true; }
bool Application::IsQuitRequested() { return State().quitRequested; }
void Application::NotifyQuitting() { CallAll(State().quit, "quit"); }

void Application::SendNativeMessage(std::string_view objectName, std::string_view methodName, std::string_view text) {
  auto& s = State();
  std::lock_guard lock(s.queueMutex);
  // The texts are copied into the queue, so the sender's buffers need not outlive the call.
  s.queue.push_back({std::string(objectName), std::string(methodName), std::string(text)});
}

void Application::SetMessageSink(MessageSink sink) { State().sink = std::move(sink); }

void Application::DeliverNativeMessages() {
  auto& s = State();
  if (!s.sink) return;
  {
    std::lock_guard lock(s.queueMutex);
    if (s.queue.empty()) return;
    // The swap keeps the lock short and lets the sink run without it; a sink that posts a message
    // would otherwise lock the same mutex twice. delivering must be empty here, or its old
    // messages would go back into the queue.
    s.delivering.swap(s.queue);
  }
  for (const NativeMessage& message : s.delivering) {
    // A message whose sink call throws is logged and dropped, not tried again.
    if (auto failure = CatchFailure([&] { s.sink(message); })) {
      Logger::Log(LogType::Exception, kTag, "message to " + message.objectName + "." + message.methodName + " failed: " + *failure);
    }
  }
  // Clearing keeps the vector's capacity, and the next swap hands that storage to the queue for
  // reuse.
  s.delivering.clear();
}

size_t Application::PendingNativeMessages() {
  auto& s = State();
  std::lock_guard lock(s.queueMutex);
  return s.queue.size();
}

void Application::OpenURL(std::string_view url) {
  auto& s = State();
  s.opened.emplace_back(url);
  Logger::Log(LogType::Log, kTag, "OpenURL " + LoggedForm(url));
  // Passes the stored string rather than url, since a string_view need not end in the zero byte
  // that the argument vector needs.
  if (s.launchExternal) LaunchExternal(s.opened.back());
}

const std::vector<std::string>& Application::OpenedURLs() { return State().opened; }
void Application::SetLaunchExternal(bool launch) { State().launchExternal = launch; }

// nextId keeps counting, so an id handed out before the reset can never remove a listener added
// after it.
void Application::Reset() {
  auto& s = State();
  s.paused = false;
  s.focused = true;
  s.quitRequested = false;
  s.launchExternal = false;
  s.pause.clear();
  s.focus.clear();
  s.quit.clear();
  s.sink = nullptr;
  s.opened.clear();
  std::lock_guard lock(s.queueMutex);
  s.queue.clear();
}

}  // namespace engine
