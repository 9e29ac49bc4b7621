#pragma once
// The game's one connection to its game server. Every server call becomes a
// request handle (Client::NetworkHandler) that is queued and returned at once;
// one serve loop, a frame task, sends the handles from the front of the queue
// strictly one at a time, waits for each transfer, classifies its outcome and
// dispatches it (pushed invocations, the token confirmation, then the
// caller's callback or the failure listeners) before it takes the next.
//
// Main thread only, except the release of a handle (see NetworkHandler).

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "client/client_observer.h"
#include "client/param_value.h"
#include "client/transport.h"
#include "engine/tasks/task.h"

namespace gn {

class Client {
 public:
  class NetworkHandler;
  using Handle = std::shared_ptr<NetworkHandler>;
  using Callback = std::function<void(const Handle&)>;
  // A listener of a pushed invocation gets its parameter array.
  using InvokeListener = std::function<void(const rapidjson::Value&)>;
  using ExceptionListener = std::function<void(const Handle&)>;

  static constexpr int kIvLength = 16;

  static Client& instance();

  // Queues a request at the back (request) or the front (requestFront) and
  // starts the serve loop when none runs; a request queued while the client
  // is idle is sent before the call returns.
  Handle request(Callback callback, bool ignoreAsset, std::string clazz, std::string method, SharedParams paramz);
  Handle request(Callback callback, std::string clazzVersion, bool ignoreAsset, std::string clazz, std::string method,
                 SharedParams paramz);
  Handle requestFront(Callback callback, bool ignoreAsset, std::string clazz, std::string method, SharedParams paramz);
  Handle requestFront(Callback callback, std::string clazzVersion, bool ignoreAsset, std::string clazz,
                      std::string method, SharedParams paramz);
  // Sends a failed handle again: the same transfer when it is kept, else a new
  // handle of the same request. Answers the handle that will be sent.
  Handle requestRetry(const Handle& handle);
  // Sends nothing: the handle gets the answer {code 1000, no result} and is
  // dispatched at once.
  Handle requestFake(Callback callback, bool ignoreAsset, std::string clazz, std::string method, SharedParams paramz);

  // Cancels every queued handle; the one being served still completes.
  void stopAll();
  // Holds the serve loop between handles.
  void pause(bool paused);
  bool isPaused() const { return isPaused_; }
  bool isWork() const { return isWork_; }
  size_t queuedCount() const { return handlerQueue_.size(); }

  // `length` capital letters, uniform, from the secure random source.
  static std::string randomString(int length);
  // The UTF-8 bytes of the text, kept as the IV of the request started last.
  std::vector<uint8_t> v(const std::string& text);
  const std::vector<uint8_t>& keepV() const { return keepV_; }

  // Pushed invocations and failure listeners.
  static ListenerId registInvokeListener(const std::string& name, InvokeListener listener);
  static bool unregistInvokeListener(const std::string& name, ListenerId id);
  static bool unregistInvokeListenerAllByName(const std::string& name);
  static void unregistInvokeListenerAll();
  static void notifyInvoke(const std::string& name, const rapidjson::Value& paramz);
  static ListenerId registExceptionHandler(ExceptionListener listener);
  static bool unregistExceptionHandler(ListenerId id);
  static void unregistExceptionHandlerAll();
  static void notifyException(const Handle& handle);
  static size_t exceptionHandlerCount();

  // Client-wide values.
  static const std::string& endpoint();
  // An address without a scheme gets "https://"; plain "http://" is kept only
  // for a loopback host or the development server, otherwise it becomes https.
  static void SetEndpoint(const std::string& address);
  static bool isEncrypted();
  static bool isDecrypted();
  static void SetIsDecrypted(bool value);
  static int32_t apiVersion();
  static const std::string& accessToken();
  static void SetAccessToken(std::string token);
  static const std::string& accessTokenNext();
  static void SetAccessTokenNext(std::string token);
  static bool isRefreshAccessToken();
  static void SetIsRefreshAccessToken(bool value);
  static int32_t sessionID();
  static void SetSessionID(int32_t value);
  static int16_t starNoteCount();
  static void SetStarNoteCount(int16_t value);
  static bool isNewMessage();
  static void SetIsNewMessage(bool value);
  static bool isComebackAttendance();
  static void SetIsComebackAttendance(bool value);
  static int32_t diamondPaid();
  static int32_t diamondFree();
  static void SetDiamonds(int32_t paid, int32_t free);
  static int32_t selectCardCode();
  static void SetSelectCardCode(int32_t value);

  // Kept in the preference store, read and written on every access.
  static int32_t assetVersion();
  static void SetAssetVersion(int32_t value);
  static int64_t userObjectID();
  static void SetUserObjectID(int64_t value);
  static bool IsExistUserObjectID() { return userObjectID() > 0; }

  // The transport of new transfers; an empty factory puts back the engine's
  // web requests.
  static void SetTransferFactory(TransferFactory factory);
  // Drops the queue, every listener and every client-wide value (tests, and a
  // fresh start of the client).
  static void ResetForTests();

 private:
  Client() = default;
  Handle enqueue(Handle handle, bool front);
  void startTask();
  static engine::Task transactionPoll();
  static engine::Task startRequest(Handle handle);
  static engine::Task wait(Handle handle, bool isRetry);
  static void failBuild(const Handle& handle, const char* what);

  friend class NetworkHandler;
  std::list<Handle> handlerQueue_;
  bool isWork_ = false;
  bool isPaused_ = false;
  bool loopAlive_ = false;  // a serve loop's frame still exists
  std::vector<uint8_t> keepV_;
};

}  // namespace gn

#include "client/network_handler.h"
