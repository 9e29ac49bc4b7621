#pragma once
// Web requests over libcurl's multi interface, polled once per frame on the
// main thread: GET and POST (raw body, headers in order), whole-second
// time-outs, bounded size, connection time-out and low-speed limit, progress, network-error and HTTP-error flags, status, response
// bytes and headers, downloads to a file, and file:// addresses.
//
// A request is shared (std::shared_ptr). Its last reference may be dropped on
// any thread: the transfer is then only handed over, under a lock, to a list
// the main thread empties at the next poll, so libcurl is only ever touched on
// the main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  enum class Method { Get, Post, Head, Put, Delete };
  enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError, Aborted };

  static std::shared_ptr<WebRequest> Get(std::string url);
  static std::shared_ptr<WebRequest> Post(std::string url, std::vector<uint8_t> body, std::string contentType = {});

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Every transfer is bounded; these are the bounds unless set otherwise.
  // Bytes kept of an answer (counted after any content decoding, so a
  // compressed answer stops once it has inflated past the cap):
  static constexpr uint64_t kDefaultMaxBytes = uint64_t{128} << 20;      // in memory
  static constexpr uint64_t kDefaultMaxFileBytes = uint64_t{2} << 30;    // to a download file
  static constexpr int kDefaultConnectTimeoutSec = 15;
  // A transfer slower than this many bytes a second for that many seconds
  // (waiting for the first byte included) ends as timed out.
  static constexpr int kDefaultLowSpeedBytesPerSec = 32;
  static constexpr int kDefaultLowSpeedTimeSec = 20;

  // Set before Send().
  void SetRequestHeader(std::string name, std::string value);
  bool HasRequestHeader(std::string_view name) const;
  void SetTimeout(int seconds);  // 0: no time-out of the whole transfer
  void SetMaxBytes(uint64_t bytes);  // 0: the default for memory or file
  void SetConnectTimeout(int seconds);
  void SetLowSpeedLimit(int bytesPerSecond, int seconds);
  // Write the downloaded bytes to this file instead of keeping them in memory.
  // The file is written under "<path>.part" and renamed only when complete.
  void SetDownloadFile(std::string path);

  // Starts the transfer; it progresses at each PollAll(). Sending twice is ignored.
  void Send();
  // Stops the transfer; it completes with Result::Aborted at once.
  void Abort();

  const std::string& url() const { return url_; }
  Method method() const { return method_; }
  const std::vector<std::pair<std::string, std::string>>& requestHeaders() const { return requestHeaders_; }
  const std::vector<uint8_t>& uploadData() const { return body_; }
  int timeout() const { return timeout_; }

  bool isSent() const { return sent_; }
  bool isDone() const { return result_ != Result::InProgress; }
  Result result() const { return result_; }
  bool isNetworkError() const { return result_ == Result::ConnectionError || result_ == Result::DataProcessingError; }
  bool isHttpError() const { return result_ == Result::ProtocolError; }
  bool isTimedOut() const { return timedOut_; }
  // The answer passed the byte cap (the transfer stopped there, nothing kept).
  bool isTooLarge() const { return tooLarge_; }
  int64_t responseCode() const { return responseCode_; }
  const std::string& error() const { return error_; }
  const std::vector<uint8_t>& data() const { return data_; }
  std::string text() const { return std::string(data_.begin(), data_.end()); }
  // Response headers in the order received (names as sent by the server).
  const std::vector<std::pair<std::string, std::string>>& responseHeaders() const { return responseHeaders_; }
  std::string GetResponseHeader(std::string_view name) const;  // case-insensitive; "" when absent
  float downloadProgress() const;
  float uploadProgress() const;
  uint64_t downloadedBytes() const { return downloaded_; }
  uint64_t uploadedBytes() const { return uploaded_; }

  // Drives every live transfer; the frame driver calls it once per frame, and
  // it also releases transfers whose requests were dropped on other threads.
  static void PollAll();
  // Number of transfers in flight (tests).
  static int ActiveCount();

 // Implementation detail of the transfer (opaque to callers).
  struct Transfer;

 private:
  friend struct WebRequestAccess;
  WebRequest(Method method, std::string url);
  void Finish(Result result, std::string error);

  Method method_;
  std::string url_;
  std::vector<std::pair<std::string, std::string>> requestHeaders_;
  std::vector<uint8_t> body_;
  int timeout_ = 0;
  uint64_t maxBytes_ = 0;
  int connectTimeout_ = kDefaultConnectTimeoutSec;
  int lowSpeedBytes_ = kDefaultLowSpeedBytesPerSec;
  int lowSpeedTime_ = kDefaultLowSpeedTimeSec;
  bool tooLarge_ = false;
  std::string downloadFile_;
  bool sent_ = false;
  bool timedOut_ = false;
  Result result_ = Result::InProgress;
  int64_t responseCode_ = 0;
  std::string error_;
  std::vector<uint8_t> data_;
  std::vector<std::pair<std::string, std::string>> responseHeaders_;
  uint64_t downloaded_ = 0, downloadTotal_ = 0, uploaded_ = 0;
  std::shared_ptr<Transfer> transfer_;
};

}  // namespace engine
