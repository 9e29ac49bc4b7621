#include "client/network_handler.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <list>
#include <mutex>

#include "client/apply_access_token.h"
#include "client/log_mask.h"
#include "client/response_code.h"
#include "engine/time/clock.h"
#include "foundation/debug_x.h"

namespace gn {

namespace {

struct HandlerValues {
  std::mutex disposeLock;
  std::list<std::shared_ptr<Transfer>> disposeList;
  std::atomic<bool> isDisposed{false};
  bool updateDisposeEnabled = true;
  std::weak_ptr<Client::NetworkHandler> lastCall;
  int32_t lastErrorCode = 0;
};

HandlerValues& H() {
  static HandlerValues values;
  return values;
}

float Now() { return static_cast<float>(engine::Clock::NowSeconds()); }

template <class F>
void Guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Ext::DebugX::LogError(std::string(what) + ": " + e.what());
  } catch (...) {
    Ext::DebugX::LogError(std::string(what) + ": unknown error");
  }
}

void AddParams(rapidjson::Value& list, const Client::NetworkHandler::Request& request,
               rapidjson::Document::AllocatorType& a) {
  if (!request.paramz) return;
  const std::string& token = Client::accessToken();
  const std::string& next = Client::accessTokenNext();
  for (size_t i = 0; i < request.paramz->size(); ++i) {
    const ParamValue& p = (*request.paramz)[i];
    bool secret = std::find(request.credentialParams.begin(), request.credentialParams.end(), i) !=
                  request.credentialParams.end();
    if (const auto* text = std::get_if<std::string>(&p)) {
      if (!text->empty() && (*text == token || *text == next)) secret = true;
    }
    if (secret) {
      list.PushBack(rapidjson::Value(kMaskText.data(), static_cast<rapidjson::SizeType>(kMaskText.size()), a), a);
      continue;
    }
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::nullptr_t>) {
            list.PushBack(rapidjson::Value(), a);
          } else if constexpr (std::is_same_v<T, std::string>) {
            rapidjson::Value s(v.c_str(), static_cast<rapidjson::SizeType>(v.size()), a);
            list.PushBack(s, a);
          } else {
            list.PushBack(rapidjson::Value(v), a);
          }
        },
        p);
  }
}

void AddRequest(rapidjson::Value& object, const Client::NetworkHandler::Request& r, rapidjson::Document::AllocatorType& a) {
  if (r.clazzVersion)
    object.AddMember("clazzVersion", rapidjson::Value(r.clazzVersion->c_str(), a), a);
  else
    object.AddMember("clazzVersion", rapidjson::Value(), a);
  object.AddMember("ignoreAsset", r.ignoreAsset, a);
  object.AddMember("clazz", rapidjson::Value(r.clazz.c_str(), a), a);
  object.AddMember("method", rapidjson::Value(r.method.c_str(), a), a);
  rapidjson::Value params(rapidjson::kArrayType);
  AddParams(params, r, a);
  object.AddMember("paramz", params, a);
}

std::string Indented(const rapidjson::Value& value) {
  std::string compact;
  Json::ToCompactText(value, compact);
  return Json::Indent(compact);
}

}  // namespace

using Handler = Client::NetworkHandler;

Handler::NetworkHandler(Request r) : request(std::move(r)) {}

Handler::~NetworkHandler() {
  if (!www) return;
  HandlerValues& h = H();
  std::lock_guard lock(h.disposeLock);
  h.disposeList.push_back(std::move(www));
  h.isDisposed = true;
}

Client::Handle Handler::setTimer(float waitSec, float disposeSec) {
  waitTimeSec = waitSec < 0 ? timeoutDefaultSec : waitSec;
  disposeTimeSec = (disposeSec < 0 || disposeSec < waitTimeSec) ? waitTimeSec : disposeSec;
  return shared_from_this();
}

Client::Handle Handler::setExternalOption(int32_t flags) {
  externalOptionFlag = flags;
  return shared_from_this();
}

Client::Handle Handler::setCredentialParams(std::vector<size_t> positions) {
  request.credentialParams = std::move(positions);
  return shared_from_this();
}

void Handler::cancel() {
  status = STATUS::Canceled;
  dispose();
}

void Handler::dispose() {
  // Dropping the last reference releases the transfer, finished or not.
  www.reset();
}

void Handler::pauseTimer() {
  if (isPaused) return;
  isPaused = true;
  startPauseTimeSec = Now();
}

void Handler::resumeTimer() {
  if (!isPaused) return;
  isPaused = false;
  pausedTimeSec += Now() - startPauseTimeSec;
}

void Handler::setSuspended(bool suspended) {
  Client::Handle last = lastCall();
  if (!last || last->status != STATUS::None) return;
  if (suspended)
    last->pauseTimer();
  else
    last->resumeTimer();
}

void Handler::updateDispose() {
  HandlerValues& h = H();
  if (!h.isDisposed || !h.updateDisposeEnabled) return;
  std::list<std::shared_ptr<Transfer>> released;
  {
    std::lock_guard lock(h.disposeLock);
    released.swap(h.disposeList);
    h.isDisposed = false;
  }
  released.clear();  // on the main thread
}

bool Handler::updateDisposeEnabled() { return H().updateDisposeEnabled; }
void Handler::SetUpdateDisposeEnabled(bool enabled) { H().updateDisposeEnabled = enabled; }
int32_t Handler::lastErrorCode() { return H().lastErrorCode; }
Client::Handle Handler::lastCall() { return H().lastCall.lock(); }
void Handler::SetLastCall(const Client::Handle& handle) { H().lastCall = handle; }

float Handler::getRequestRealDeltaTimeSec() const { return Now() - requestStartTimeSec; }
float Handler::getWaitDeltaTimeSec() const {
  float paused = pausedTimeSec + (isPaused ? Now() - startPauseTimeSec : 0.0f);
  return Now() - waitStartTimeSec - paused;
}

bool Handler::isRetry() const {
  return www && (www->isDone() || getRequestRealDeltaTimeSec() < disposeTimeSec);
}

int32_t Handler::code() const {
  switch (status) {
    case STATUS::Succeed:
    case STATUS::FailedAPI:
      return response ? response->code : 0;
    case STATUS::FailedHttp:
      return ResponseCode::HTTP_ERROR;
    case STATUS::FailedTimeout:
      return ResponseCode::TIMEOUT;
    case STATUS::FailedTimeoutAndDispose:
      return ResponseCode::TIMEOUT_AND_DISPOSE;
    case STATUS::HttpDataError:
      return ResponseCode::HTTP_DATA_ERROR;
    case STATUS::None:
    case STATUS::Canceled:
      return 0;
  }
  return 0;
}

void Handler::setResponse(Response answer) {
  status = answer.code < 0 ? STATUS::FailedAPI : STATUS::Succeed;
  response = std::move(answer);
}

void Handler::onComplete(const std::vector<uint8_t>& ivBytes, float latency) {
  latencyTimeSec = latency;
  const std::vector<uint8_t> body = www ? www->data() : std::vector<uint8_t>{};
  DecodedAnswer decoded = AnswerDecoder::Decode(body, ivBytes, Client::isDecrypted());
  switch (decoded.kind) {
    case DecodedAnswer::Kind::Parsed:
      setResponse(std::move(decoded.response));
      break;
    case DecodedAnswer::Kind::Unreadable:
      if (!decoded.error.empty()) Ext::DebugX::LogWarning(std::string_view(decoded.error));
      Ext::DebugX::LogWarning(std::string_view("CLIENT:DECRIPT_ERROR:MISSMATCH_KEY.(FORCE 2003)"));
      setResponse(std::move(decoded.response));
      break;
    case DecodedAnswer::Kind::NotResponse:
      Ext::DebugX::LogError(std::string_view(decoded.error));
      status = STATUS::None;
      response.reset();
      break;
  }
  dispose();
  dispatch();
}

void Handler::onTimeout(float latency) {
  latencyTimeSec = latency;
  Guarded("CLIENT:TIMEOUT log failed", [&] {
    Ext::DebugX::LogWarning("CLIENT:TIMEOUT:{0}, LATENCY:{1}", getWaitDeltaTimeSec(), latencyTimeSec);
  });
  status = getRequestRealDeltaTimeSec() > disposeTimeSec ? STATUS::FailedTimeoutAndDispose : STATUS::FailedTimeout;
  dispatch();
}

void Handler::dispatch() {
  Client::Handle self = shared_from_this();
  if (response && response->invoke) {
    for (const Invoke& inv : *response->invoke) {
      Guarded("CLIENT:INVOKE failed", [&] {
        rapidjson::Document params;
        std::string error;
        if (!Json::ParseDocument(inv.paramz.text, params, &error) || !params.IsArray())
          throw std::runtime_error("invocation parameters are not an array: " + inv.method);
        Client::notifyInvoke(inv.method, params);
      });
    }
  }
  Guarded("CLIENT:DISPATCH failed", [&] {
    ApplyAccessToken([self](const Client::Handle&) { self->continueDispatch(); });
  });
}

void Handler::continueDispatch() {
  Client::Handle self = shared_from_this();
  if (status != STATUS::Succeed) {
    H().lastErrorCode = code();
    if (Client::exceptionHandlerCount() > 0) {
      Client::notifyException(self);
    } else if (request.callback) {
      // Nobody routes failures (the shell's router is closed): the caller
      // still gets its one callback, with the failed handle.
      Guarded("CLIENT:CALLBACK failed", [&] { request.callback(self); });
    }
  } else if (request.callback) {
    Guarded("CLIENT:CALLBACK failed", [&] { request.callback(self); });
  }
}

std::string Handler::Request::ToString() const {
  rapidjson::Document doc;
  doc.SetObject();
  AddRequest(doc, *this, doc.GetAllocator());
  return Indented(doc);
}

std::string Handler::ToString() const {
  rapidjson::Document doc;
  doc.SetObject();
  auto& a = doc.GetAllocator();
  doc.AddMember("status", static_cast<int32_t>(status), a);
  doc.AddMember("code", code(), a);
  if (response) {
    rapidjson::Document r(&a);
    if (Json::ParseDocument(response->ToString(), r)) doc.AddMember("response", rapidjson::Value(r, a), a);
  } else {
    doc.AddMember("response", rapidjson::Value(), a);
  }
  doc.AddMember("httpError", rapidjson::Value(httpError.c_str(), a), a);
  doc.AddMember("httpErrorStatus", rapidjson::Value(httpErrorStatus.c_str(), a), a);
  rapidjson::Value req(rapidjson::kObjectType);
  AddRequest(req, request, a);
  doc.AddMember("request", req, a);
  doc.AddMember("requestStartTimeSec", requestStartTimeSec, a);
  doc.AddMember("disposeTimeSec", disposeTimeSec, a);
  doc.AddMember("latencyTimeSec", latencyTimeSec, a);
  doc.AddMember("waitStartTimeSec", waitStartTimeSec, a);
  doc.AddMember("waitTimeSec", waitTimeSec, a);
  doc.AddMember("isPaused", isPaused, a);
  doc.AddMember("startPauseTimeSec", startPauseTimeSec, a);
  doc.AddMember("pausedTimeSec", pausedTimeSec, a);
  doc.AddMember("externalOptionFlag", externalOptionFlag, a);
  return Indented(doc);
}

}  // namespace gn
