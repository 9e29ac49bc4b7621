#pragma once
// The HTTP transfer of one request as the client sees it. The game's transfers
// are engine web requests (WebTransfer); tests may put in a transport of their
// own where a case needs a forced transport failure. A transfer never
// completes inside the call that sends it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace gn {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

class Transfer {
 public:
  virtual ~Transfer() = default;

  // Starts the transfer with a time-out in whole seconds.
  virtual void Send(int timeoutSeconds) = 0;
  // Ends an unfinished transfer; it reads as finished afterwards.
  virtual void Abort() = 0;

  virtual bool isDone() const = 0;
  virtual bool isNetworkError() const = 0;
  virtual bool isHttpError() const = 0;
  virtual std::string error() const = 0;
  virtual int64_t responseCode() const = 0;
  virtual const std::vector<uint8_t>& data() const = 0;

  // What was (or will be) sent.
  virtual const std::vector<uint8_t>& uploadData() const = 0;
  virtual const HeaderList& requestHeaders() const = 0;
};

// Makes a POST transfer of the body with the headers in order (not yet sent).
using TransferFactory =
    std::function<std::shared_ptr<Transfer>(const std::string& url, std::vector<uint8_t> body, const HeaderList& headers)>;

// The engine's web requests.
std::shared_ptr<Transfer> MakeWebTransfer(const std::string& url, std::vector<uint8_t> body, const HeaderList& headers);

}  // namespace gn
