// Arbitrary bytes as one HTTP request to the stand-in server on loopback: the
// server's request reading and every route behind it (the manifest, the CDN's
// paths, the game endpoint, the ranking files, the failed-play reports, the
// login queue, the web pages). The request's sending side is closed after the
// bytes, so the server never waits for more; every request ends with an
// answer or a closed connection, and the server keeps serving.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "devserver/dev_server.h"

namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only

gn::devserver::DevServer& Server() {
  static std::unique_ptr<gn::devserver::DevServer> server = [] {
    const auto folder = std::filesystem::temp_directory_path() / ("gn_fuzz_http_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "content" / "image");
    std::ofstream(folder / "content" / "assets.json") << R"({"version":1,"context":{}})";
    std::ofstream(folder / "content" / "image" / "a.i.bytes") << "picture";
    gn::devserver::DevServerConfig config;
    config.key = kKey;
    config.contentFolder = (folder / "content").string();
    config.passwordIterations = 1;
    config.queueAdmissionMs = 0;
    auto s = std::make_unique<gn::devserver::DevServer>(config);
    s->Start();
    return s;
  }();
  return *server;
}

// Sends the bytes on a fresh connection, closes the sending side and reads
// until the server closes (bounded in time).
bool Exchange(int port, const uint8_t* data, size_t size) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    std::perror("socket");
    return false;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The fuzzer's timers send signals: an interrupted call is resumed, and an
  // interrupted connect completes on its own, so its outcome is waited for.
  int connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  if (connected != 0 && errno == EINTR) {
    pollfd writable{fd, POLLOUT, 0};
    int ready;
    while ((ready = ::poll(&writable, 1, 10000)) < 0 && errno == EINTR) {
    }
    int error = 0;
    socklen_t length = sizeof error;
    connected = ready > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0 ? 0 : -1;
    if (connected != 0 && error != 0) errno = error;
  }
  if (connected != 0) {
    std::perror("connect to the server");
    ::close(fd);
    return false;
  }
  for (size_t sent = 0; sent < size;) {
    const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  ::shutdown(fd, SHUT_WR);
  char buffer[4096];
  pollfd readable{fd, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&readable, 1, 10000);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
  }
  ::close(fd);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gn::devserver::DevServer& server = Server();
  if (size > (64u << 10)) return 0;
  Exchange(server.port(), data, size);
  // Still serving: a plain request is answered.
  static const std::string probe = "GET /cdn/image/a.i.bytes HTTP/1.1\r\nHost: x\r\n\r\n";
  if (!Exchange(server.port(), reinterpret_cast<const uint8_t*>(probe.data()), probe.size())) std::abort();
  return 0;
}
