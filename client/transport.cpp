#include "client/transport.h"

#include <algorithm>

#include "engine/net/web_request.h"

namespace gn {

namespace {

// A server answer is one enciphered JSON envelope: the largest (the whole
// asset list, a ranking) are some hundred kilobytes.
constexpr uint64_t kMaxAnswerBytes = uint64_t{16} << 20;

class WebTransfer final : public Transfer {
 public:
  WebTransfer(const std::string& url, std::vector<uint8_t> body, const HeaderList& headers)
      : request_(engine::WebRequest::Post(url, std::move(body))), headers_(headers) {
    for (const auto& [name, value] : headers_) request_->SetRequestHeader(name, value);
  }

  void Send(int timeoutSeconds) override {
    request_->SetTimeout(timeoutSeconds);
    request_->SetMaxBytes(kMaxAnswerBytes);
    // The handle's own wait time decides when a silent server has failed:
    // the low-speed limit never ends a transfer sooner than the time-out.
    request_->SetLowSpeedLimit(engine::WebRequest::kDefaultLowSpeedBytesPerSec,
                               std::max(timeoutSeconds, engine::WebRequest::kDefaultLowSpeedTimeSec));
    request_->Send();
  }
  void Abort() override { request_->Abort(); }
  bool isDone() const override { return request_->isDone(); }
  bool isNetworkError() const override { return request_->isNetworkError(); }
  bool isHttpError() const override { return request_->isHttpError(); }
  std::string error() const override { return request_->error(); }
  int64_t responseCode() const override { return request_->responseCode(); }
  const std::vector<uint8_t>& data() const override { return request_->data(); }
  const std::vector<uint8_t>& uploadData() const override { return request_->uploadData(); }
  const HeaderList& requestHeaders() const override { return headers_; }

 private:
  std::shared_ptr<engine::WebRequest> request_;
  HeaderList headers_;
};

}  // namespace

std::shared_ptr<Transfer> MakeWebTransfer(const std::string& url, std::vector<uint8_t> body, const HeaderList& headers) {
  return std::make_shared<WebTransfer>(url, std::move(body), headers);
}

}  // namespace gn
