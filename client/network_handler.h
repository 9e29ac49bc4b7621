#pragma once
// The handle of one server request: what is sent, the transfer, the timers
// and the outcome. Made by Client::request; shared by the queue, the serve
// loop, the caller and the failure listeners.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/client.h"
#include "client/response.h"

namespace gn {

class Client::NetworkHandler : public std::enable_shared_from_this<Client::NetworkHandler> {
 public:
  enum class STATUS : int32_t {
    None = 0,
    Succeed = 1,
    FailedAPI = 2,
    FailedHttp = 3,
    FailedTimeout = 4,
    FailedTimeoutAndDispose = 5,
    HttpDataError = 6,
    Canceled = 7,
  };

  // What is sent; fixed at creation. The parameter array is shared with the
  // caller and with any retry.
  struct Request {
    Callback callback;
    std::optional<std::string> clazzVersion;
    bool ignoreAsset = false;
    std::string clazz;
    std::string method;
    SharedParams paramz;
    // Positions in paramz that hold credentials; masked in every text form.
    std::vector<size_t> credentialParams;

    // Indented JSON for logs, credentials masked.
    std::string ToString() const;
  };

  static constexpr float timeoutDefaultSec = 20.0f;
  static constexpr float disposeDefaultSec = 120.0f;

  explicit NetworkHandler(Request request);
  // Releasing a handle that still holds a transfer hands the transfer to the
  // main thread (updateDispose); it may happen on any thread.
  ~NetworkHandler();
  NetworkHandler(const NetworkHandler&) = delete;
  NetworkHandler& operator=(const NetworkHandler&) = delete;

  // A negative wait becomes 20 s; a dispose time that is negative or below the
  // wait becomes the wait.
  Handle setTimer(float waitSec, float disposeSec);
  Handle setExternalOption(int32_t flags);
  // Names the parameter positions that hold credentials (masked in logs).
  Handle setCredentialParams(std::vector<size_t> positions);
  void cancel();
  void dispose();
  void pauseTimer();
  void resumeTimer();
  static void setSuspended(bool suspended);
  // Releases, on the main thread, the transfers of handles released elsewhere.
  static void updateDispose();
  static bool updateDisposeEnabled();
  static void SetUpdateDisposeEnabled(bool enabled);
  static int32_t lastErrorCode();
  static Handle lastCall();
  static void SetLastCall(const Handle& handle);

  float getRequestRealDeltaTimeSec() const;
  float getWaitDeltaTimeSec() const;

  bool isDone() const { return status != STATUS::None; }
  bool isSucceed() const { return status == STATUS::Succeed; }
  bool isFailed() const { return static_cast<int32_t>(status) > static_cast<int32_t>(STATUS::Succeed); }
  bool isCanceled() const { return status == STATUS::Canceled; }
  bool isDoneWWW() const { return !www || www->isDone(); }
  bool isRetry() const;
  // The result code that follows from the status.
  int32_t code() const;

  // Sets the response and the status from its code.
  void setResponse(Response answer);
  // Decodes the answer of a clean transfer with a body, then dispatches.
  void onComplete(const std::vector<uint8_t>& iv, float latency);
  // The time-out outcome, then dispatch.
  void onTimeout(float latency);
  // Applies the pushed invocations, confirms a pushed token, then calls the
  // callback (success) or the failure listeners. Errors of listeners and of the
  // callback are logged and contained.
  void dispatch();

  // Indented JSON for logs, without the transfer and the callback; credentials masked.
  std::string ToString() const;

  // The members of the handle.
  std::shared_ptr<Transfer> www;
  STATUS status = STATUS::None;
  std::optional<Response> response;
  std::string httpError;
  std::string httpErrorStatus;
  Request request;
  float requestStartTimeSec = 0;
  float disposeTimeSec = disposeDefaultSec;
  float latencyTimeSec = 0;
  float waitStartTimeSec = 0;
  float waitTimeSec = timeoutDefaultSec;
  bool isPaused = false;
  float startPauseTimeSec = 0;
  float pausedTimeSec = 0;
  int32_t externalOptionFlag = 0;
  // The IV bytes of this handle's transfer; its answer is deciphered with them.
  std::vector<uint8_t> iv;

 private:
  void continueDispatch();
};

}  // namespace gn
