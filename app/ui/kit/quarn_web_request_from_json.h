#pragma once
// Plain JSON POST calls to side services: one frame task posts a body to an
// address with a time-out and the headers of a kind, waits frame by frame for
// the answer and hands the outcome to a callback once.
//
// Only https addresses are sent; plain http is allowed for loopback hosts (the
// development server) in builds with a server choice. A request without an allowed address, body or callback
// sends nothing; its callback (if any) hears response code 0, not successful,
// not a time-out.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/web_request.h"
#include "engine/tasks/task.h"

namespace gn::Ext::Quarn3D {

// Members of the helper library QuarnExtension that make JSON POST calls.
struct QuarnJsonRequest {
  enum class HeaderType : int32_t { Normal = 0, SequentialLogin = 1, FCM = 2 };

  struct ResponseData {
    ResponseData(int64_t responseCode, bool isSuccess, bool isTimeOut, std::vector<uint8_t> response_byte);
    int64_t responseCode = 0;
    bool isSuccess = false;
    bool isTimeOut = false;
    std::vector<uint8_t> response_byte;
  };

  struct RequestData {
    RequestData(std::string url, std::optional<std::vector<uint8_t>> jsonToBytes,
                std::function<void(const ResponseData&)> callBack, int32_t timeOut);
    std::string url;
    std::optional<std::vector<uint8_t>> jsonToBytes;
    std::function<void(const ResponseData&)> callBack;
    int32_t timeOut = -1;
  };

  // The task that posts `data`; it does nothing until started on the
  // frame-task host.
  static engine::Task QuarnWebRequestFromJson(RequestData data, HeaderType headerType);
  static void SetRequestHeader(engine::WebRequest& www, HeaderType headerType);

  // The outcome of a finished transfer (see the .cpp for the success rule).
  static ResponseData ResponseOf(const engine::WebRequest& www);
  // True when a transfer's error text tells of a time-out, in any case.
  static bool IsTimeOutError(std::string_view error);
  // True for https addresses and, in builds with a server choice, for http
  // addresses of loopback hosts.
  static bool IsAllowedUrl(const std::string& url);
  // Seconds the transfer may take: the given value when at least 1, else 10.
  static int EffectiveTimeOut(int32_t timeOut) { return timeOut >= 1 ? timeOut : 10; }
};

}  // namespace gn::Ext::Quarn3D
