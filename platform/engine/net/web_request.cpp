/*
 * Runs HTTP transfers without blocking, on one shared libcurl multi handle. Send builds an easy
 * handle and puts its Transfer on the active list; PollAll then drives all transfers, and the
 * callbacks collect body, headers and progress in the Transfer. When one ends, Complete moves the
 * results into the request and Finish drops its Transfer. Nothing advances unless PollAll is
 * called. The multi handle and the active list have no lock, so Send, Abort and PollAll belong on
 * the main thread; only the released list is guarded, for requests destroyed elsewhere.
 */
#include "engine/net/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace engine {

// What libcurl writes into while a transfer runs. Touched only on the main
// thread (inside PollAll); the request reads it there too.
struct WebRequest::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  // Weak, so a running transfer does not keep a request alive that its users have dropped.
  std::weak_ptr<WebRequest> owner;
  std::vector<uint8_t> data;
  std::vector<std::pair<std::string, std::string>> responseHeaders;
  std::FILE* file = nullptr;
  std::string filePath;
  bool writeFailed = false;
  uint64_t maxBytes = 0;
  uint64_t kept = 0;
  bool tooLarge = false;
  curl_off_t downloaded = 0, downloadTotal = 0, uploaded = 0, uploadTotal = 0;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  // True while the easy handle is attached to the multi handle; it must be detached before it is
  // cleaned up.
  bool live = false;

  // Frees the easy handle before the header list, because libcurl uses the list without copying
  // it. Each pointer is nulled, so a second call does nothing; a transfer can come here twice,
  // once on completion and once from the released list.
  void Cleanup() {
    if (easy) curl_easy_cleanup(easy);
    easy = nullptr;
    if (headers) curl_slist_free_all(headers);
    headers = nullptr;
    if (file) std::fclose(file);
    file = nullptr;
  }
};

struct WebRequestAccess {
  static void Complete(WebRequest& request, WebRequest::Transfer& t, CURLcode code);
};

namespace {

struct NetState {
  CURLM* multi = nullptr;
  std::vector<std::shared_ptr<WebRequest::Transfer>> active;
  std::mutex releaseMutex;
  std::vector<std::shared_ptr<WebRequest::Transfer>> released;  // handed over from any thread

  NetState() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
  }
  ~NetState() {
    for (auto& t : active) {
      curl_multi_remove_handle(multi, t->easy);
      t->Cleanup();
    }
    curl_multi_cleanup(multi);
  }
};

NetState& State() {
  static NetState state;
  return state;
}

size_t OnWrite(char* ptr, size_t size, size_t count, void* user) {
  auto* t = static_cast<WebRequest::Transfer*>(user);
  size_t n = size * count;
  // kept never exceeds maxBytes, so the subtraction cannot wrap, while kept + n could. With a cap
  // of 10 and 8 kept, 2 more bytes pass and 3 are refused. Returning less than n makes libcurl
  // fail the transfer with a write error; the flags tell Complete the reason.
  if (n > t->maxBytes - t->kept) {
    t->tooLarge = true;  // stops the transfer before anything past the cap is kept
    return 0;
  }
  t->kept += n;
  if (t->file) {
    if (std::fwrite(ptr, 1, n, t->file) != n) {
      t->writeFailed = true;
      return 0;
    }
  } else {
    t->data.insert(t->data.end(), ptr, ptr + n);
  }
  return n;
}

size_t OnHeader(char* ptr, size_t size, size_t count, void* user) {
  auto* t = static_cast<WebRequest::Transfer*>(user);
  size_t n = size * count;
  std::string_view line(ptr, n);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    t->responseHeaders.clear();  // a new response (after a redirect or a 100 Continue)
    return n;
  }
  // Splits at the first colon, so colons inside the value, as in a URL, stay. The blank line that
  // ends the headers has no colon and is skipped.
  auto colon = line.find(':');
  if (colon == std::string_view::npos) return n;
  std::string_view name = line.substr(0, colon), value = line.substr(colon + 1);
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  t->responseHeaders.emplace_back(std::string(name), std::string(value));
  return n;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
  auto* t = static_cast<WebRequest::Transfer*>(user);
  t->downloadTotal = dlTotal;
  t->downloaded = dlNow;
  t->uploadTotal = ulTotal;
  t->uploaded = ulNow;
  return 0;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Pass a separate shared_ptr, not a reference to an element of active: the erase moves the
// elements while it still compares them with t.
void RemoveTransfer(NetState& state, const std::shared_ptr<WebRequest::Transfer>& t) {
  if (t->live) {
    curl_multi_remove_handle(state.multi, t->easy);
    t->live = false;
  }
  t->Cleanup();
  std::erase(state.active, t);
}

}  // namespace

// Needs the easy handle still alive, for the status code and error text. Status and headers are
// set before the result is judged, so a failed request can have them too.
void WebRequestAccess::Complete(WebRequest& request, WebRequest::Transfer& t, CURLcode code) {
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  request.responseCode_ = status;
  request.responseHeaders_ = std::move(t.responseHeaders);
  request.downloaded_ = static_cast<uint64_t>(t.downloaded);
  request.uploaded_ = static_cast<uint64_t>(t.uploaded);
  // Remembered here because the file pointer is nulled below. The file is closed before it is
  // removed or renamed, so buffered bytes are written out first.
  bool toFile = t.file != nullptr;
  if (t.file) {
    std::fclose(t.file);
    t.file = nullptr;
  }
  std::error_code ec;
  if (code != CURLE_OK) {
    if (toFile) std::filesystem::remove(t.filePath, ec);
    // The total, connect and low-speed limits all end with this one code.
    if (code == CURLE_OPERATION_TIMEDOUT) request.timedOut_ = true;
    std::string text = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      request.tooLarge_ = true;
      request.Finish(WebRequest::Result::DataProcessingError,
                     "The answer is larger than " + std::to_string(t.maxBytes) + " bytes");
    } else if (t.writeFailed) {
      request.Finish(WebRequest::Result::DataProcessingError, "Failed to write the downloaded data");
    } else {
      request.Finish(WebRequest::Result::ConnectionError, request.timedOut_ ? "Request timeout" : text);
    }
    return;
  }
  // Reached only by a transfer that ran to its end, so a partial body is never handed out. A 404
  // without a download file still keeps its error body in data_.
  request.data_ = std::move(t.data);
  if (status >= 400) {
    if (toFile) std::filesystem::remove(t.filePath, ec);
    request.Finish(WebRequest::Result::ProtocolError, "HTTP/1.1 " + std::to_string(status));
    return;
  }
  if (toFile) {
    // The finished file replaces the target in one step; until then an older file of that name
    // stays as it was.
    std::filesystem::rename(t.filePath, request.downloadFile_, ec);
    if (ec) {
      std::filesystem::remove(t.filePath, ec);
      request.Finish(WebRequest::Result::DataProcessingError, "Failed to move the downloaded file into place");
      return;
    }
  }
  request.Finish(WebRequest::Result::Success, "");
}

WebRequest::WebRequest(Method method, std::string url) : method_(method), url_(std::move(url)) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::shared_ptr<WebRequest>(new WebRequest(Method::Get, std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<uint8_t> body, std::string contentType) {
  auto request = std::shared_ptr<WebRequest>(new WebRequest(Method::Post, std::move(url)));
  request->body_ = std::move(body);
  if (!contentType.empty()) request->SetRequestHeader("Content-Type", std::move(contentType));
  return request;
}

WebRequest::~WebRequest() {
  // The active list holds a second reference, so the Transfer outlives this request until the main
  // thread detaches it.
  if (transfer_ && !isDone()) {
    // May run on any thread: hand the transfer to the main thread's next poll.
    auto& state = State();
    std::lock_guard lock(state.releaseMutex);
    state.released.push_back(std::move(transfer_));
  }
}

// Names match without regard to case, and a repeated name replaces the value in its old place:
// setting "content-type" after "Content-Type" leaves one header, spelled the first way.
void WebRequest::SetRequestHeader(std::string name, std::string value) {
  for (auto& [n, v] : requestHeaders_) {
    if (EqualsIgnoreCase(n, name)) {
      v = std::move(value);
      return;
    }
  }
  requestHeaders_.emplace_back(std::move(name), std::move(value));
}

bool WebRequest::HasRequestHeader(std::string_view name) const {
  for (auto& [n, v] : requestHeaders_)
    if (EqualsIgnoreCase(n, name)) return true;
  return false;
}

void WebRequest::SetTimeout(int seconds) { timeout_ = std::max(0, seconds); }

void WebRequest::SetMaxBytes(uint64_t bytes) { maxBytes_ = bytes; }

// At least 1, since libcurl takes 0 as its own default connect timeout, not as no wait.
void WebRequest::SetConnectTimeout(int seconds) { connectTimeout_ = std::max(1, seconds); }

// A transfer slower than this rate for this many seconds is ended. Both are at least 1 because 0
// would switch the check off.
void WebRequest::SetLowSpeedLimit(int bytesPerSecond, int seconds) {
  lowSpeedBytes_ = std::max(1, bytesPerSecond);
  lowSpeedTime_ = std::max(1, seconds);
}

void WebRequest::SetDownloadFile(std::string path) { downloadFile_ = std::move(path); }

// Works once per request; later calls return at once. It reads the settings here, so setters
// called afterwards don't change the running transfer. Failures before the handle is attached
// finish the request inside this call, without a poll.
void WebRequest::Send() {
  if (sent_) return;
  sent_ = true;
  auto& state = State();
  auto t = std::make_shared<Transfer>();
  t->easy = curl_easy_init();
  if (!t->easy) {
    Finish(Result::ConnectionError, "Failed to create the transfer");
    return;
  }
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // A file URL works when asked for directly, but not as the target of a redirect.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 32L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnWrite);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  const bool hasBody = method_ == Method::Post || method_ == Method::Put;
  // A body goes out as it is: the transport asks for no encoded answer there.
  if (!hasBody) curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  if (timeout_ > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(timeout_));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, static_cast<long>(connectTimeout_));
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(lowSpeedBytes_));
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(lowSpeedTime_));
  // A cap of 0 means the default, which depends on whether the answer goes to memory or to a file.
  t->maxBytes = maxBytes_ != 0 ? maxBytes_ : downloadFile_.empty() ? kDefaultMaxBytes : kDefaultMaxFileBytes;
  // A declared length past the cap is refused before any byte arrives.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->maxBytes));
  switch (method_) {
    case Method::Get: break;
    case Method::Head: curl_easy_setopt(e, CURLOPT_NOBODY, 1L); break;
    case Method::Post:
    case Method::Put:
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      // libcurl keeps this pointer and does not copy the bytes, so body_ must stay unchanged while
      // the transfer runs. The explicit size lets the body contain zero bytes.
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, body_.data());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
      if (method_ == Method::Put) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
      break;
    case Method::Delete: curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
  }
  // Headers go out in the order they were set. A body is sent bare: besides
  // the caller's headers only Host and Content-Length go with it. An empty
  // "Name:" line keeps libcurl from adding that header of its own: the form
  // content type (a form-decoding server would read '+' as a space), "Accept"
  // and "Expect" (which would wait for a 100 Continue on larger posts).
  for (auto& [name, value] : requestHeaders_) {
    std::string line = name + ": " + value;
    t->headers = curl_slist_append(t->headers, line.c_str());
  }
  if (hasBody) {
    for (const char* name : {"Content-Type", "Accept"}) {
      if (!HasRequestHeader(name)) t->headers = curl_slist_append(t->headers, (std::string(name) + ":").c_str());
    }
    t->headers = curl_slist_append(t->headers, "Expect:");
  }
  if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  if (!downloadFile_.empty()) {
    std::error_code ec;
    auto parent = std::filesystem::path(downloadFile_).parent_path();
    // An error here is not checked, because the fopen below then fails and reports it.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    t->filePath = downloadFile_ + ".part";
    t->file = std::fopen(t->filePath.c_str(), "wb");
    if (!t->file) {
      t->Cleanup();
      Finish(Result::DataProcessingError, "Cannot open the download file");
      return;
    }
  }
  if (curl_multi_add_handle(state.multi, e) != CURLM_OK) {
    t->Cleanup();
    Finish(Result::ConnectionError, "Failed to start the transfer");
    return;
  }
  t->live = true;
  t->owner = weak_from_this();
  transfer_ = t;
  state.active.push_back(std::move(t));
}

void WebRequest::Abort() {
  if (!transfer_ || isDone()) return;
  auto& state = State();
  // This copy keeps the Transfer alive while it is erased from the active list and Finish resets
  // transfer_.
  auto t = transfer_;
  if (t->file) {
    std::fclose(t->file);
    t->file = nullptr;
    std::error_code ec;
    std::filesystem::remove(t->filePath, ec);
  }
  RemoveTransfer(state, t);
  Finish(Result::Aborted, "Request aborted");
}

void WebRequest::Finish(Result result, std::string error) {
  result_ = result;
  error_ = std::move(error);
  transfer_.reset();
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
  for (auto& [n, v] : responseHeaders_)
    if (EqualsIgnoreCase(n, name)) return v;
  return {};
}

float WebRequest::downloadProgress() const {
  if (isDone()) return 1.0f;
  // The total stays 0 while the length is unknown, so progress reads 0 until the end. With 50 of
  // 200 bytes it is 0.25.
  if (!transfer_ || transfer_->downloadTotal <= 0) return 0.0f;
  return static_cast<float>(transfer_->downloaded) / static_cast<float>(transfer_->downloadTotal);
}

float WebRequest::uploadProgress() const {
  if (isDone()) return 1.0f;
  if (!transfer_ || transfer_->uploadTotal <= 0) return 0.0f;
  return static_cast<float>(transfer_->uploaded) / static_cast<float>(transfer_->uploadTotal);
}

void WebRequest::PollAll() {
  auto& state = State();
  std::vector<std::shared_ptr<Transfer>> released;
  {
    std::lock_guard lock(state.releaseMutex);
    // Swapping keeps the lock short; the cleanup then runs on the local list.
    released.swap(state.released);
  }
  for (auto& t : released) {
    if (t->file) {
      std::fclose(t->file);
      t->file = nullptr;
      std::error_code ec;
      std::filesystem::remove(t->filePath, ec);
    }
    RemoveTransfer(state, t);
  }
  if (state.active.empty()) return;
  int running = 0;
  curl_multi_perform(state.multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(state.multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = std::find_if(state.active.begin(), state.active.end(),
                           [&](const auto& t) { return t->easy == msg->easy_handle; });
    if (it == state.active.end()) continue;
    std::shared_ptr<Transfer> t = *it;
    // The message is no longer valid once its handle is removed, so the code is copied first.
    CURLcode code = msg->data.result;
    curl_multi_remove_handle(state.multi, t->easy);
    t->live = false;
    // The owner is held while its results are filled in, so it cannot be
    // destroyed on another thread meanwhile.
    std::shared_ptr<WebRequest> owner = t->owner.lock();
    if (owner) {
      WebRequestAccess::Complete(*owner, *t, code);
    } else if (t->file) {
      std::fclose(t->file);
      t->file = nullptr;
      std::error_code ec;
      std::filesystem::remove(t->filePath, ec);
    }
    t->Cleanup();
    std::erase(state.active, t);
  }
}

// Counts a dropped request too, until a poll has cleared its transfer.
int WebRequest::ActiveCount() { return static_cast<int>(State().active.size()); }

}  // namespace engine
