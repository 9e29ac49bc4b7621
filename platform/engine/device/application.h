#pragma once
// The application's life as the device tells it: pause (going to the
// background and back), focus, the quit request and quitting; text messages
// that the native side sends to a named object; and the system browser, which
// also opens "mailto:" addresses.
//
// Listeners run inside the Notify call, on the main thread; one that throws is
// logged and does not stop the others. Native messages may be posted from any
// thread; they are delivered on the main thread by DeliverNativeMessages()
// (Device::Update runs it every frame), through the sink the engine's core
// installs, which finds the object by name and calls the method with the text.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct NativeMessage {
  std::string objectName;
  std::string methodName;
  std::string text;
};

class Application {
 public:
  using ListenerId = uint64_t;
  using PauseListener = std::function<void(bool paused)>;
  using FocusListener = std::function<void(bool focused)>;
  using QuitListener = std::function<void()>;
  using MessageSink = std::function<void(const NativeMessage& message)>;

  static ListenerId AddPauseListener(PauseListener listener);
  static ListenerId AddFocusListener(FocusListener listener);
  static ListenerId AddQuitListener(QuitListener listener);
  static void RemoveListener(ListenerId id);

  // Called by the backend when the app goes to the background (true) or comes
  // back (false), and when it gains or loses focus. Repeated notices of the
  // same state are passed on as they come; the game counts them itself.
  static void NotifyPause(bool paused);
  static void NotifyFocus(bool focused);
  static bool IsPaused();
  static bool IsFocused();

  // The game asks to quit; the frame driver reads the flag and ends the loop.
  static void Quit();
  static bool IsQuitRequested();
  // Called by the frame driver once, when the app is about to end.
  static void NotifyQuitting();

  // Queues a message for the named object's method (any thread).
  static void SendNativeMessage(std::string_view objectName, std::string_view methodName, std::string_view text);
  // The core's delivery; without a sink, messages wait in the queue.
  static void SetMessageSink(MessageSink sink);
  // Hands the queued messages to the sink, in order; messages posted meanwhile
  // wait for the next call. Allocates nothing when the queue is empty.
  static void DeliverNativeMessages();
  static size_t PendingNativeMessages();

  // Opens an address in the system browser (or mail for "mailto:"). On the
  // desktop the address is recorded and logged without its query; only when
  // external launching is switched on, and only for http, https and mailto
  // addresses, is it handed to xdg-open as one argument (no shell).
  static void OpenURL(std::string_view url);
  static const std::vector<std::string>& OpenedURLs();
  static void SetLaunchExternal(bool launch);

  // Back to the start state: not paused, focused, no quit request, no
  // listeners, no sink, empty queue and record, external launching off.
  static void Reset();
};

}  // namespace engine
