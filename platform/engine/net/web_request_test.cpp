/*
 * Runs web requests against a real HTTP server that lives on a thread of the same process. A test
 * starts its own server, sets up a request, sends it, and then polls on its own thread until the
 * request is done or a polling limit runs out; only an abort is expected to finish without a poll.
 * The delays and sizes in the server's routes are matched to the caps and time-outs in the tests,
 * so they have to be changed together. The count of active transfers belongs to the whole process,
 * so a transfer left behind by one test would upset the exact counts checked in another.
 */
#include "engine/net/web_request.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace engine {
namespace {

// A gzip stream of about 1 MB that inflates to 1 GiB of zeros: one flushed
// block of a MiB of zeros, repeated (each block stands alone after a full flush).
std::string GzipBomb() {
  z_stream z{};
  // Window bits 31 is 15 + 16: the largest window, with a gzip header and trailer instead of
  // zlib's.
  deflateInit2(&z, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY);
  std::vector<unsigned char> zeros(1 << 20, 0);
  std::string out;
  auto deflateOnce = [&](int flush) {
    z.next_in = zeros.data();
    // Finishing passes no input, so that call only closes the stream and adds no zeros.
    z.avail_in = flush == Z_FINISH ? 0 : static_cast<uInt>(zeros.size());
    std::string chunk;
    unsigned char buffer[1 << 16];
    // A completely filled buffer means deflate may hold more output, so it is called again until
    // it leaves room.
    do {
      z.next_out = buffer;
      z.avail_out = sizeof buffer;
      deflate(&z, flush);
      chunk.append(reinterpret_cast<char*>(buffer), sizeof buffer - z.avail_out);
    } while (z.avail_out == 0);
    return chunk;
  };
  out = deflateOnce(Z_FULL_FLUSH);
  // The first output begins with the gzip header, so it cannot be repeated; the second is a bare
  // block and can.
  const std::string block = deflateOnce(Z_FULL_FLUSH);
  for (int i = 2; i < 1024; ++i) out += block;
  std::string end = deflateOnce(Z_FINISH);
  deflateEnd(&z);
  // The trailer: CRC-32 and length of the whole GiB.
  uLong crc = crc32(0, nullptr, 0);
  for (int i = 0; i < 1024; ++i) crc = crc32(crc, zeros.data(), static_cast<uInt>(zeros.size()));
  // The deflater's own trailer covers only the input it was given, not the repeated blocks, so its
  // 8 bytes are cut off and written anew.
  end.resize(end.size() - 8);
  // Both values go low byte first, as gzip stores them: 1 << 30 becomes 00 00 00 40.
  for (uint32_t v : {static_cast<uint32_t>(crc), uint32_t{1} << 30})
    for (int k = 0; k < 4; ++k) end.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
  return out + end;
}

// A real HTTP server on a loopback port chosen at run time.
class LoopbackServer {
 public:
  // Routes are registered and the port is bound before the thread starts, so Url() is valid as
  // soon as the constructor returns.
  LoopbackServer() {
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      std::string order;
      // A header that did not arrive leaves an empty place, as in "1,,3,".
      for (const auto& name : {"X-First", "X-Second", "X-Third"}) order += req.get_header_value(name) + ",";
      res.set_header("X-Order", order);
      res.set_content(req.body, "application/octet-stream");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // Longer than the 1 s time-out and the 2.4 s bound used by the tests, so a request that ends
      // within those cannot have received this answer.
      std::this_thread::sleep_for(std::chrono::milliseconds(2500));
      res.set_content("late", "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(200000, 'z'), "text/plain");
    });
    server_.Get("/bomb", [](const httplib::Request&, httplib::Response& res) {
      // Built once, at the first request for it; the client waits for its first byte meanwhile.
      static const std::string bomb = GzipBomb();
      res.set_header("Content-Encoding", "gzip");
      res.set_content(bomb, "application/octet-stream");
    });
    // Sends a byte every 100 ms, for ever (until the client goes).
    server_.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
      // The provider is called again for as long as it returns true; once the client is gone the
      // write fails and ends the answer. One byte per 100 ms is about 10 bytes a second, far below
      // the 1000 the stall test asks for.
      res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return sink.write("x", 1);
      });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    // listen_after_bind() blocks until stop(), so it needs a thread of its own.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() before the listen loop runs would leave it running for ever.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The join must follow stop(), and it also waits for running handlers: one still asleep in /slow
  // holds up the end of its test.
  ~LoopbackServer() {
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// Gives up after 2000 rounds of 5 ms, so at least 10 s. The ASSERT returns only from this helper:
// a test whose request never finished carries on with its own checks.
void PollUntilDone(const std::shared_ptr<WebRequest>& request) {
  for (int i = 0; i < 2000 && !request->isDone(); ++i) {
    WebRequest::PollAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(request->isDone());
}

TEST(WebRequest, PostSendsBodyAndHeadersInOrder) {
  LoopbackServer server;
  // The zero byte and 0xff show that the body is carried by length, not as text that ends at the
  // first zero.
  std::vector<uint8_t> body = {'a', 0, 'b', 0xff};
  auto request = WebRequest::Post(server.Url("/echo"), body, "application/octet-stream");
  request->SetRequestHeader("X-First", "1");
  request->SetRequestHeader("X-Second", "2");
  request->SetRequestHeader("X-Third", "3");
  request->Send();
  EXPECT_FALSE(request->isDone()) << "a transfer never completes inside the call that started it";
  PollUntilDone(request);
  EXPECT_EQ(request->result(), WebRequest::Result::Success);
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->data(), body);
  EXPECT_EQ(request->GetResponseHeader("x-order"), "1,2,3,");
  EXPECT_FALSE(request->isNetworkError());
  EXPECT_FALSE(request->isHttpError());
}

TEST(WebRequest, ErrorsAreFlaggedByKind) {
  LoopbackServer server;
  auto missing = WebRequest::Get(server.Url("/missing"));
  missing->Send();
  PollUntilDone(missing);
  EXPECT_TRUE(missing->isHttpError());
  EXPECT_EQ(missing->responseCode(), 404);
  // The body of an HTTP error is kept, unlike that of an answer over the cap.
  EXPECT_EQ(missing->text(), "not here");

  // Relies on nothing listening on port 1 of the loopback address, so that the connection is
  // refused.
  auto refused = WebRequest::Get("http://127.0.0.1:1/nothing");
  refused->Send();
  PollUntilDone(refused);
  EXPECT_TRUE(refused->isNetworkError());
  EXPECT_FALSE(refused->error().empty());

  auto slow = WebRequest::Get(server.Url("/slow"));
  slow->SetTimeout(1);
  slow->Send();
  PollUntilDone(slow);
  EXPECT_TRUE(slow->isNetworkError());
  EXPECT_TRUE(slow->isTimedOut());

  auto ftp = WebRequest::Get("ftp://127.0.0.1/file");
  ftp->Send();
  PollUntilDone(ftp);
  EXPECT_TRUE(ftp->isNetworkError()) << "only http, https and file addresses are fetched";
}

TEST(WebRequest, EveryTransferIsBoundedInSizeAndSpeed) {
  LoopbackServer server;
  // A gzip answer of 1 MB that inflates to 1 GiB stops at the default cap.
  auto bomb = WebRequest::Get(server.Url("/bomb"));
  bomb->Send();
  PollUntilDone(bomb);
  // Passing the cap counts as a network error although the server answered; isTooLarge() tells it
  // apart.
  EXPECT_TRUE(bomb->isNetworkError());
  EXPECT_TRUE(bomb->isTooLarge());
  EXPECT_TRUE(bomb->data().empty());
  EXPECT_EQ(bomb->error(), "The answer is larger than " + std::to_string(WebRequest::kDefaultMaxBytes) + " bytes");

  // A cap of its own, in memory and to a file (which is then not left behind).
  auto dir = std::filesystem::temp_directory_path() / ("gn_web_cap_" + std::to_string(::getpid()));
  // /big sends 200000 bytes, twice the cap. Neither the target nor its partial file may remain.
  for (bool toFile : {false, true}) {
    auto big = WebRequest::Get(server.Url("/big"));
    big->SetMaxBytes(100000);
    if (toFile) big->SetDownloadFile((dir / "big.bin").string());
    big->Send();
    PollUntilDone(big);
    EXPECT_TRUE(big->isTooLarge()) << toFile;
    EXPECT_FALSE(std::filesystem::exists(dir / "big.bin"));
    EXPECT_FALSE(std::filesystem::exists(dir / "big.bin.part"));
  }
  std::filesystem::remove_all(dir);

  // A server that says nothing, or trickles, ends as timed out.
  for (const char* path : {"/slow", "/trickle"}) {
    auto stalled = WebRequest::Get(server.Url(path));
    // Under 1000 bytes a second for 1 s is a stall: /slow sends nothing in that time and /trickle
    // about 10 bytes.
    stalled->SetLowSpeedLimit(1000, 1);
    const auto start = std::chrono::steady_clock::now();
    stalled->Send();
    PollUntilDone(stalled);
    EXPECT_TRUE(stalled->isNetworkError()) << path;
    EXPECT_TRUE(stalled->isTimedOut()) << path;
    // The bound lies below the 2500 ms of /slow, so the limit must have ended the transfer, not
    // the late answer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2400)) << path;
  }
}

TEST(WebRequest, DownloadsToFileOnlyWhenComplete) {
  LoopbackServer server;
  auto dir = std::filesystem::temp_directory_path() / ("gn_web_" + std::to_string(::getpid()));
  // The test creates neither directory, so success shows that the download makes the missing
  // parents.
  auto target = dir / "sub" / "big.bin";
  auto request = WebRequest::Get(server.Url("/big"));
  request->SetDownloadFile(target.string());
  request->Send();
  PollUntilDone(request);
  EXPECT_EQ(request->result(), WebRequest::Result::Success);
  EXPECT_EQ(std::filesystem::file_size(target), 200000u);
  EXPECT_FALSE(std::filesystem::exists(target.string() + ".part"));

  // The 404 carries a body, which must not end up under the target name or the partial one.
  auto missing = WebRequest::Get(server.Url("/missing"));
  auto notThere = dir / "missing.bin";
  missing->SetDownloadFile(notThere.string());
  missing->Send();
  PollUntilDone(missing);
  EXPECT_FALSE(std::filesystem::exists(notThere));
  EXPECT_FALSE(std::filesystem::exists(notThere.string() + ".part"));

  // The path is absolute, so the address has three slashes. It reads the file downloaded above, so
  // the clean-up has to come last.
  auto local = WebRequest::Get("file://" + target.string());
  local->Send();
  PollUntilDone(local);
  EXPECT_EQ(local->result(), WebRequest::Result::Success);
  EXPECT_EQ(local->data().size(), 200000u);
  std::filesystem::remove_all(dir);
}

TEST(WebRequest, DroppedOnAnotherThreadIsReleasedAtTheNextPoll) {
  LoopbackServer server;
  auto request = WebRequest::Get(server.Url("/slow"));
  request->Send();
  WebRequest::PollAll();
  EXPECT_EQ(WebRequest::ActiveCount(), 1);
  // The move leaves the lambda with the test's only reference, so the request is dropped on that
  // thread; the join makes sure this has happened before the count is read.
  std::thread([r = std::move(request)]() mutable { r.reset(); }).join();
  EXPECT_EQ(WebRequest::ActiveCount(), 1) << "nothing is released off the main thread";
  WebRequest::PollAll();
  EXPECT_EQ(WebRequest::ActiveCount(), 0);
}

TEST(WebRequest, AbortCompletesAtOnce) {
  LoopbackServer server;
  auto request = WebRequest::Get(server.Url("/slow"));
  request->Send();
  // There is no poll between here and the checks: both the result and the active count must change
  // inside Abort().
  request->Abort();
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), WebRequest::Result::Aborted);
  EXPECT_EQ(WebRequest::ActiveCount(), 0);
}

}  // namespace
}  // namespace engine
