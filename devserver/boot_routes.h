#pragma once
// What the game asks before it talks to the game endpoint: the server
// manifest (GET /manifest/<server code>/version/<app version>.txt, in the
// JSON form) and the maintenance page (GET /maintenance/<page>).

#include <string>

namespace httplib {
class Server;
}

namespace gn::devserver {

struct BootRouteConfig {
  // The server's own address ("http://127.0.0.1:<port>"), asked at each request.
  std::string (*baseUrl)(const void* owner) = nullptr;
  const void* owner = nullptr;
  bool encryptAnswers = true;
};

inline constexpr const char* kManifestPath = "/manifest/";

// The manifest text for one server code and app version.
std::string ManifestText(const std::string& baseUrl, bool encryptAnswers);

void AddBootRoutes(httplib::Server& http, BootRouteConfig config);

}  // namespace gn::devserver
