#include "app/ui/kit/quarn_web_request_from_json.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "foundation/ascii.h"
#include "foundation/debug_x.h"
#include "foundation/uri_helpers.h"

namespace gn::Ext::Quarn3D {
namespace {
// The address as the log shows it: its query may carry tokens, so it is masked.
std::string WithMaskedQuery(const std::string& url) {
  const size_t query = url.find('?');
  return query == std::string::npos ? url : url.substr(0, query + 1) + "****";
}
}  // namespace

QuarnJsonRequest::ResponseData::ResponseData(int64_t code, bool success, bool timeOut, std::vector<uint8_t> bytes)
    : responseCode(code), isSuccess(success), isTimeOut(timeOut), response_byte(std::move(bytes)) {}

QuarnJsonRequest::RequestData::RequestData(std::string u, std::optional<std::vector<uint8_t>> body,
                                           std::function<void(const ResponseData&)> cb, int32_t t)
    : url(std::move(u)), jsonToBytes(std::move(body)), callBack(std::move(cb)), timeOut(t) {
  if (!callBack || !jsonToBytes || url.empty()) Ext::DebugX::LogError("RequestData data is null");
}

bool QuarnJsonRequest::IsAllowedUrl(const std::string& url) {
  const std::string scheme = LowerAscii(std::string_view(url).substr(0, 8));
  if (scheme.rfind("https://", 0) == 0) return url.size() > 8;
  if (scheme.rfind("http://", 0) != 0) return false;
#if defined(GN_SERVER_SELECTABLE)
  // Builds with a server choice talk to the development server on loopback.
  return IsLoopbackHttpUrl(url);
#else
  return false;
#endif
}

void QuarnJsonRequest::SetRequestHeader(engine::WebRequest& www, HeaderType headerType) {
  switch (headerType) {
    case HeaderType::Normal:
      www.SetRequestHeader("Content-Type", "application/json");
      break;
    case HeaderType::SequentialLogin:
      www.SetRequestHeader("Content-Type", "application/json");
      www.SetRequestHeader("Accept", "application/glintnova.tavrin.v1");
      break;
    case HeaderType::FCM:
      www.SetRequestHeader("Content-Type", "application/json");
      www.SetRequestHeader("Accept", "application/cloudmessaging.v1");
      break;
  }
}

// Only a network failure together with an HTTP error status counts as a
// failure: callers read error statuses (the login queue's 500 to 509) from
// answers that report success.
QuarnJsonRequest::ResponseData QuarnJsonRequest::ResponseOf(const engine::WebRequest& www) {
  const bool isSuccess = !(www.isNetworkError() && www.isHttpError());
  return ResponseData(www.responseCode(), isSuccess, IsTimeOutError(www.error()), www.data());
}

bool QuarnJsonRequest::IsTimeOutError(std::string_view error) {
  return !error.empty() && LowerAscii(error).find("timeout") != std::string::npos;
}

engine::Task QuarnJsonRequest::QuarnWebRequestFromJson(RequestData data, HeaderType headerType) {
  if (!data.callBack || !data.jsonToBytes || !IsAllowedUrl(data.url)) {
    if (!data.url.empty() && !IsAllowedUrl(data.url)) Ext::DebugX::LogError("RequestData url is not allowed: {0}", WithMaskedQuery(data.url));
    co_await engine::NextFrame{};
    if (data.callBack) data.callBack(ResponseData(0, false, false, {}));
    co_return;
  }
  // Raw body; the content type comes with the headers of the kind.
  std::shared_ptr<engine::WebRequest> www = engine::WebRequest::Post(data.url, std::move(*data.jsonToBytes));
  www->SetTimeout(EffectiveTimeOut(data.timeOut));
  www->SetMaxBytes(uint64_t{1} << 20);  // the answer of a JSON post is a small JSON text
  SetRequestHeader(*www, headerType);
  www->Send();
  while (!www->isDone()) co_await engine::NextFrame{};
  data.callBack(ResponseOf(*www));
}

}  // namespace gn::Ext::Quarn3D
