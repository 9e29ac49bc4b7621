#pragma once
// What the game asks before it talks to the game endpoint: the server
// manifest (GET /manifest/<server code>/version/<app version>.txt, in the
// JSON form) and the maintenance page (GET /maintenance/<page>).

#include <functional>
#include <string>

namespace httplib {
class Server;
}

namespace gn::devserver {

struct BootRouteConfig {
  // The server's own address ("http://127.0.0.1:<port>"), asked at each request.
  std::function<std::string()> baseUrl;
  // A manifest text that replaces the default one ("{base}" in it becomes the
  // server's address); empty: the default.
  std::function<std::string()> manifestOverride;
  bool encryptAnswers = true;
};

inline constexpr const char* kManifestPath = "/manifest/";

// The default manifest: the game endpoint of this server, no maintenance, no
// testers, no update.
std::string ManifestText(const std::string& baseUrl, bool encryptAnswers);

void AddBootRoutes(httplib::Server& http, BootRouteConfig config);

}  // namespace gn::devserver
