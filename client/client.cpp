/*
 * Turns calls into queued handles and serves them from one coroutine loop, transactionPoll, which
 * enqueue and requestRetry start through startTask. A fresh handle goes to startRequest, which
 * builds the JSON envelope, encrypts it and creates the transfer; a handle that still has a
 * transfer goes straight to wait, which resends it. Both paths end in wait, which polls the
 * transfer frame by frame and hands the outcome to the handle. Listeners, tokens, endpoint and
 * other client-wide values sit in one static struct behind V(), while the queue and the loop flags
 * belong to the Client singleton. A flag set by a scope guard in the loop keeps a second loop from
 * starting.
 */
#include "client/client.h"

#include <openssl/rand.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <exception>
#include <stdexcept>

#include "client/cipher.h"
#include "engine/device/preferences.h"
#include "engine/time/clock.h"
#include "foundation/ascii.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/debug_x.h"
#include "foundation/json/json.h"
#include "foundation/uri_helpers.h"

namespace gn {

namespace detail {

// Post-increment on the atomic returns the old value, so the first id is 1, the next 2, and two
// threads cannot get the same one.
ListenerId NextListenerId() {
  static std::atomic<ListenerId> next{1};
  return next++;
}

}  // namespace detail

namespace {

// The development server the client talks to before the manifest names the
// real one: the stand-in server on this machine.
constexpr const char* kDevelopmentEndpoint = "http://127.0.0.1:18080/api";

// The HTTP transfer's own time-out is only a backstop: the wait task enforces
// the handle's wait time itself, so a wait set after the command call counts.
constexpr int kTransportTimeoutSec = 600;

// The initial values here are those of a fresh client: ResetForTests assigns a new ClassValues
// over the old one, so a field added here is reset with no further code. An empty transferFactory
// selects the engine's web transfer.
struct ClassValues {
  std::string endpoint = kDevelopmentEndpoint;
  bool isEncrypted = true;
  bool isDecrypted = false;
  int32_t apiVersion = 8;
  std::string accessToken;
  std::string accessTokenNext;
  bool isRefreshAccessToken = false;
  int32_t sessionID = 0;
  int16_t starNoteCount = 0;
  bool isNewMessage = false;
  bool isComebackAttendance = false;
  int32_t diamondPaid = 0;
  int32_t diamondFree = 0;
  int32_t selectCardCode = -1;
  ClientObserver<std::string, const rapidjson::Value&> invokeListener;
  ClientObserverSimple<const Client::Handle&> exceptionHandler;
  TransferFactory transferFactory;
};

// Built on first use, so it works whatever the initialization order of other statics. The
// reference is mutable, and the setters write straight through it.
ClassValues& V() {
  static ClassValues values;
  return values;
}

float Now() { return static_cast<float>(engine::Clock::NowSeconds()); }

std::string NormalizeEndpoint(const std::string& address) { return SecureServerAddress(address); }

// Writes the parameter by the type it holds. An int64_t goes out as an integer and not by way of a
// double, so 9007199254740993 keeps its last digit.
void WriteParam(Json::Writer& w, const ParamValue& value) {
  std::visit(
      [&w](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // if constexpr discards the branches that do not match; with a plain if, v.c_str() would
        // have to compile for bool and the numbers too.
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          w.Null();
        } else if constexpr (std::is_same_v<T, bool>) {
          w.Bool(v);
        } else if constexpr (std::is_same_v<T, int64_t>) {
          w.Int64(v);
        } else if constexpr (std::is_same_v<T, double>) {
          Json::detail::WriteDouble(w, v);
        } else {
          // The explicit size keeps a string with an embedded zero byte whole.
          w.String(v.c_str(), static_cast<rapidjson::SizeType>(v.size()));
        }
      },
      value);
}

// The envelope {"class":..,"method":..,"params":[..]}, compact.
std::string EnvelopeText(const Client::NetworkHandler::Request& request) {
  // A null paramz still yields an array: class Test, method ok gives
  // {"class":"Test","method":"ok","params":[]}.
  rapidjson::StringBuffer out;
  Json::Writer w(out);
  w.StartObject();
  w.Key("class");
  w.String(request.clazz.c_str(), static_cast<rapidjson::SizeType>(request.clazz.size()));
  w.Key("method");
  w.String(request.method.c_str(), static_cast<rapidjson::SizeType>(request.method.size()));
  w.Key("params");
  w.StartArray();
  if (request.paramz)
    for (const ParamValue& p : *request.paramz) WriteParam(w, p);
  w.EndArray();
  w.EndObject();
  return std::string(out.GetString(), out.GetSize());
}

// The factory is looked up per transfer, so a newly set one also applies to the resend of an older
// handle.
std::shared_ptr<Transfer> MakeTransfer(const std::string& url, std::vector<uint8_t> body, const HeaderList& headers) {
  const TransferFactory& factory = V().transferFactory;
  return factory ? factory(url, std::move(body), headers) : MakeWebTransfer(url, std::move(body), headers);
}

}  // namespace

// ---- instance and queue ----

Client& Client::instance() {
  static Client client;  // created once, thread-safe
  return client;
}

namespace {

// A null paramz is replaced by MakeParams(), and a nullopt clazzVersion means that no class
// version header is sent.
Client::Handle MakeHandle(Client::Callback callback, std::optional<std::string> clazzVersion, bool ignoreAsset,
                          std::string clazz, std::string method, SharedParams paramz) {
  return std::make_shared<Client::NetworkHandler>(Client::NetworkHandler::Request{
      std::move(callback), std::move(clazzVersion), ignoreAsset, std::move(clazz), std::move(method),
      paramz ? std::move(paramz) : MakeParams(), {}});
}

}  // namespace

Client::Handle Client::request(Callback callback, bool ignoreAsset, std::string clazz, std::string method,
                               SharedParams paramz) {
  return enqueue(MakeHandle(std::move(callback), std::nullopt, ignoreAsset, std::move(clazz), std::move(method),
                            std::move(paramz)),
                 false);
}

Client::Handle Client::request(Callback callback, std::string clazzVersion, bool ignoreAsset, std::string clazz,
                               std::string method, SharedParams paramz) {
  return enqueue(MakeHandle(std::move(callback), std::move(clazzVersion), ignoreAsset, std::move(clazz),
                            std::move(method), std::move(paramz)),
                 false);
}

Client::Handle Client::requestFront(Callback callback, bool ignoreAsset, std::string clazz, std::string method,
                                    SharedParams paramz) {
  return enqueue(MakeHandle(std::move(callback), std::nullopt, ignoreAsset, std::move(clazz), std::move(method),
                            std::move(paramz)),
                 true);
}

Client::Handle Client::requestFront(Callback callback, std::string clazzVersion, bool ignoreAsset, std::string clazz,
                                    std::string method, SharedParams paramz) {
  return enqueue(MakeHandle(std::move(callback), std::move(clazzVersion), ignoreAsset, std::move(clazz),
                            std::move(method), std::move(paramz)),
                 true);
}

// The handle must be in the queue before startTask, because a loop that finds the queue empty ends
// at once. The loop may run up to its first suspension inside this call, so a request that fails
// while being built can be dispatched before the caller has the returned handle.
Client::Handle Client::enqueue(Handle handle, bool front) {
  if (front)
    handlerQueue_.push_front(handle);
  else
    handlerQueue_.push_back(handle);
  startTask();
  return handle;
}

// Either way the handle goes to the front, ahead of requests already waiting. Callers must go on
// with the returned handle, which may not be the one passed in.
Client::Handle Client::requestRetry(const Handle& handle) {
  Handle next = handle;
  if (!handle->isRetry()) {
    // Same callback, flags and parameter array object; default timers, no options.
    next = std::make_shared<NetworkHandler>(handle->request);
    // If the old handle is still queued, the serve loop skips it as canceled, so the request is
    // not served twice.
    handle->cancel();
  } else {
    // The kept transfer is resent as it is.
    handle->status = NetworkHandler::STATUS::None;
    handle->response.reset();
  }
  handlerQueue_.push_front(next);
  startTask();
  return next;
}

Client::Handle Client::requestFake(Callback callback, bool ignoreAsset, std::string clazz, std::string method,
                                   SharedParams paramz) {
  Handle handle = MakeHandle(std::move(callback), std::nullopt, ignoreAsset, std::move(clazz), std::move(method),
                             std::move(paramz));
  Response made;
  made.code = 1000;
  handle->setResponse(std::move(made));
  // Runs the callback inside this call; the queue, the pause flag and the serve loop play no part.
  handle->dispatch();
  return handle;
}

void Client::stopAll() {
  isWork_ = false;
  std::list<Handle> queued;
  // Emptied by swap first, so the loop below walks a local list that nothing reached through
  // cancel() can change.
  queued.swap(handlerQueue_);
  for (const Handle& h : queued) h->cancel();
}

void Client::pause(bool paused) { isPaused_ = paused; }

// isWork_ says that serving is wanted, loopAlive_ that a loop's coroutine frame exists. They can
// differ: after stopAll a live loop has isWork_ false, and when the task host is destroyed isWork_
// stays true with no loop left. Hence both are tested before returning early.
void Client::startTask() {
  if (isWork_ && loopAlive_) return;
  isWork_ = true;
  // A loop that is still finishing the handle in flight (after stopAll) goes
  // on with the queue: there is never more than one.
  if (loopAlive_) return;
  // isWork_ has to be true by now, since the loop tests it first and would end immediately.
  engine::TaskHandle task = CoroutineTaskManager::AddTask(transactionPoll());
  if (!task) {
    // Cleared so that the next request tries again to start a loop, which then also serves what is
    // waiting here.
    isWork_ = false;
    Ext::DebugX::LogError("CLIENT: no task host; the request waits in the queue");
  }
}

// ---- the serve loop ----

namespace {

// Ties the flag to the life of the coroutine frame. The destructor also runs when a suspended loop
// is destroyed with its host, where an assignment at the end of the loop would not be reached.
struct LoopAlive {
  bool& flag;
  explicit LoopAlive(bool& f) : flag(f) { flag = true; }
  ~LoopAlive() { flag = false; }
};

}  // namespace

engine::Task Client::transactionPoll() {
  Client& self = instance();
  LoopAlive alive(self.loopAlive_);
  for (;;) {
    if (self.handlerQueue_.empty() || !self.isWork_) {
      self.isWork_ = false;
      co_return;
    }
    if (self.isPaused_) {
      // Yields a frame instead of ending, so the queue stays served after the pause. isWork_ is
      // tested again on the next turn, so stopAll also ends a paused loop.
      co_await engine::EndOfFrame{};
      continue;
    }
    Handle handle = self.handlerQueue_.front();
    // Taken off before it is served: stopAll then leaves the handle in flight alone, and a
    // requestFront made meanwhile is next in line.
    self.handlerQueue_.pop_front();
    if (handle->isCanceled()) continue;
    bool failed = false;
    std::string why;
    try {
      // A transfer already present marks a resend; a fresh handle gets its transfer in
      // startRequest.
      if (handle->www)
        co_await wait(handle, true);
      else
        co_await startRequest(handle);
    } catch (const std::exception& e) {
      failed = true;
      // Copied, because the text behind what() may go away with the exception.
      why = e.what();
    } catch (...) {
      failed = true;
      why = "unknown error";
    }
    // A request that could not be built or sent fails alone; the loop goes on.
    if (failed) failBuild(handle, why.c_str());
  }
}

void Client::failBuild(const Handle& handle, const char* what) {
  Ext::DebugX::LogError(std::string("CLIENT:SEND_ERROR:") + handle->request.clazz + "." + handle->request.method + ": " +
                        what);
  // An exception can arrive after the handle was finished or canceled; it must not be dispatched a
  // second time.
  if (handle->isCanceled() || handle->isDone()) return;
  // Without a transfer, the serve loop would build this request anew instead of resending it.
  handle->www.reset();
  handle->status = NetworkHandler::STATUS::HttpDataError;
  handle->dispatch();
}

// Bytes 0 to 233 hold each letter exactly nine times, so dropping the other 22 values keeps the
// letters uniform. Byte 27 gives 27 % 26 = 1, a B. A length of zero or less gives an empty string
// without drawing bytes.
std::string Client::randomString(int length) {
  std::string out;
  out.reserve(static_cast<size_t>(std::max(0, length)));
  unsigned char buffer[64];
  while (static_cast<int>(out.size()) < length) {
    if (RAND_bytes(buffer, sizeof buffer) != 1) throw std::runtime_error("no secure random source");
    for (unsigned char b : buffer) {
      // 234 = 9 * 26: values above it would favour the first letters.
      if (b >= 234) continue;
      out.push_back(static_cast<char>('A' + b % 26));
      if (static_cast<int>(out.size()) == length) break;
    }
  }
  return out;
}

// The caller gets a copy, so a later request that overwrites keepV_ leaves the IV in an earlier
// handle as it was.
std::vector<uint8_t> Client::v(const std::string& text) {
  keepV_.assign(text.begin(), text.end());
  return keepV_;
}

// The handle is taken by value so that the coroutine frame owns a reference across suspensions. An
// exception thrown here reaches transactionPoll, which fails this handle.
engine::Task Client::startRequest(Handle handle) {
  Client& self = instance();
  NetworkHandler::SetLastCall(handle);
  if (handle->isCanceled()) co_return;

  // These letters serve both as the encryption IV and as the header value; they must match or the
  // server cannot decrypt the body.
  const std::string ivText = randomString(kIvLength);
  handle->iv = self.v(ivText);
  const std::string json = EnvelopeText(handle->request);
  const std::string bodyText = isEncrypted() ? Cipher::encrypt(handle->iv, json) : json;

  HeaderList headers;
  headers.emplace_back("X-GlintNova-AES-IV", ivText);
  headers.emplace_back("X-GlintNova-API-Version", std::to_string(apiVersion()));
  if (handle->request.clazzVersion) headers.emplace_back("X-GlintNova-Class-Version", *handle->request.clazzVersion);
  headers.emplace_back("X-GlintNova-Asset-Version", std::to_string(assetVersion()));
  headers.emplace_back("X-GlintNova-Asset-Ignore", handle->request.ignoreAsset ? "true" : "false");

  // The endpoint is read when sending, so a change made while the request was queued applies to
  // it.
  handle->www = MakeTransfer(endpoint(), std::vector<uint8_t>(bodyText.begin(), bodyText.end()), headers);
  handle->requestStartTimeSec = Now();
  co_await wait(handle, false);
}

engine::Task Client::wait(Handle handle, bool isRetry) {
  // Both are set anew for each attempt; otherwise a resend would begin with the time of the one
  // before.
  handle->pausedTimeSec = 0;
  handle->waitStartTimeSec = Now();
  if (isRetry) {
    // The kept headers and bytes are reused together because the body was encrypted with the IV
    // named in those headers. Only the endpoint is read afresh.
    std::shared_ptr<Transfer> old = handle->www;
    HeaderList headers;
    for (const auto& header : old->requestHeaders()) {
      if (header.first == "X-GlintNova-Class-Version" && header.second.empty()) continue;
      headers.push_back(header);
    }
    handle->www = MakeTransfer(endpoint(), old->uploadData(), headers);
    handle->requestStartTimeSec = Now();
  }
  handle->www->Send(kTransportTimeoutSec);

  // An answer that arrived counts before the wait time is tested.
  auto overdue = [&handle] { return !handle->www->isDone() && handle->getWaitDeltaTimeSec() >= handle->waitTimeSec; };
  bool ownTimeout = false;
  while (!handle->www->isDone()) {
    co_await engine::NextFrame{};
    if (handle->isCanceled()) co_return;
    if ((ownTimeout = overdue())) break;
    // Polls every frame for the first second, then about once a second: at 0.5 s the loop goes on
    // to the next frame, at 1.2 s it sleeps first. A paused handle stays with frame polling.
    if (!handle->isPaused && !handle->www->isDone() && handle->getWaitDeltaTimeSec() > 1.0f) {
      co_await engine::WaitForSecondsRealtime(1.0f);
      // The handle may have been canceled during the sleep; it then ends without a dispatch.
      if (handle->isCanceled()) co_return;
      if ((ownTimeout = overdue())) break;
    }
  }

  const float realDelta = handle->getRequestRealDeltaTimeSec();
  const float waitDelta = handle->getWaitDeltaTimeSec();
  if (ownTimeout) {
    // The transfer is ended but kept: a retry resends its bytes.
    handle->www->Abort();
    handle->onTimeout(waitDelta);
    co_return;
  }
  const Transfer& www = *handle->www;
  const bool isTimeout = LowerAscii(www.error()).find("timeout") != std::string::npos;
  const bool clean = !www.isNetworkError() && !www.isHttpError();
  if (!clean) {
    // What the failure router shows with an HTTP-error popup.
    handle->httpError = www.error();
    handle->httpErrorStatus = www.responseCode() == 0 ? "STATUS NOT FOUND" : std::to_string(www.responseCode());
  }
  const bool hasBody = !www.data().empty();
  // An error-free answer with a body is complete. An error with a body, such as status 500 with
  // text, takes the timeout path, as does a timeout error without one. What remains, such as
  // status 200 with an empty body, is a data error.
  if (clean && hasBody) {
    handle->onComplete(handle->iv, realDelta);
  } else if (isTimeout || hasBody) {
    handle->onTimeout(waitDelta);
  } else {
    handle->status = NetworkHandler::STATUS::HttpDataError;
    handle->dispatch();
  }
}

// ---- listeners ----

ListenerId Client::registInvokeListener(const std::string& name, InvokeListener listener) {
  return V().invokeListener.regist(name, std::move(listener));
}
bool Client::unregistInvokeListener(const std::string& name, ListenerId id) { return V().invokeListener.unregist(name, id); }
bool Client::unregistInvokeListenerAllByName(const std::string& name) { return V().invokeListener.unregistAllByKey(name); }
void Client::unregistInvokeListenerAll() { V().invokeListener.unregistAll(); }
void Client::notifyInvoke(const std::string& name, const rapidjson::Value& paramz) { V().invokeListener.notify(name, paramz); }
ListenerId Client::registExceptionHandler(ExceptionListener listener) {
  return V().exceptionHandler.regist(std::move(listener));
}
bool Client::unregistExceptionHandler(ListenerId id) { return V().exceptionHandler.unregist(id); }
void Client::unregistExceptionHandlerAll() { V().exceptionHandler.unregistAll(); }
void Client::notifyException(const Handle& handle) { V().exceptionHandler.notifyAll(handle); }
size_t Client::exceptionHandlerCount() { return V().exceptionHandler.count(); }

// ---- client-wide values ----

const std::string& Client::endpoint() { return V().endpoint; }
// Normalized when stored, so readers need no check of their own; the built-in default is stored as
// written.
void Client::SetEndpoint(const std::string& address) { V().endpoint = NormalizeEndpoint(address); }
bool Client::isEncrypted() { return V().isEncrypted; }
bool Client::isDecrypted() { return V().isDecrypted; }
void Client::SetIsDecrypted(bool value) { V().isDecrypted = value; }
int32_t Client::apiVersion() { return V().apiVersion; }
const std::string& Client::accessToken() { return V().accessToken; }
void Client::SetAccessToken(std::string token) { V().accessToken = std::move(token); }
const std::string& Client::accessTokenNext() { return V().accessTokenNext; }
void Client::SetAccessTokenNext(std::string token) { V().accessTokenNext = std::move(token); }
bool Client::isRefreshAccessToken() { return V().isRefreshAccessToken; }
void Client::SetIsRefreshAccessToken(bool value) { V().isRefreshAccessToken = value; }
int32_t Client::sessionID() { return V().sessionID; }
void Client::SetSessionID(int32_t value) { V().sessionID = value; }
int16_t Client::starNoteCount() { return V().starNoteCount; }
void Client::SetStarNoteCount(int16_t value) { V().starNoteCount = value; }
bool Client::isNewMessage() { return V().isNewMessage; }
void Client::SetIsNewMessage(bool value) { V().isNewMessage = value; }
bool Client::isComebackAttendance() { return V().isComebackAttendance; }
void Client::SetIsComebackAttendance(bool value) { V().isComebackAttendance = value; }
int32_t Client::diamondPaid() { return V().diamondPaid; }
int32_t Client::diamondFree() { return V().diamondFree; }
void Client::SetDiamonds(int32_t paid, int32_t free) {
  V().diamondPaid = paid;
  V().diamondFree = free;
}
int32_t Client::selectCardCode() { return V().selectCardCode; }
void Client::SetSelectCardCode(int32_t value) { V().selectCardCode = value; }

int32_t Client::assetVersion() { return engine::Preferences::GetInt("assetVersion", 0); }
void Client::SetAssetVersion(int32_t value) { engine::Preferences::SetInt("assetVersion", value); }

// The whole text must be one number that fits in 64 bits. Empty text, "12x" or an overflowing
// number gives 0, which IsExistUserObjectID takes as no user.
int64_t Client::userObjectID() {
  const std::string text = engine::Preferences::GetString("zindcvv7u4n5", "0");
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}
void Client::SetUserObjectID(int64_t value) { engine::Preferences::SetString("zindcvv7u4n5", std::to_string(value)); }

void Client::SetTransferFactory(TransferFactory factory) { V().transferFactory = std::move(factory); }

// Preferences are left alone, so the asset version and the user object id survive. A handle in
// flight is not canceled by stopAll and may still complete afterwards, against the fresh values.
void Client::ResetForTests() {
  Client& self = instance();
  self.stopAll();
  self.isPaused_ = false;
  self.keepV_.clear();
  V() = ClassValues{};
  NetworkHandler::SetLastCall(nullptr);
}

}  // namespace gn
