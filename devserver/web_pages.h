#pragma once
// The stand-in's web pages for the game's in-app web view (GET /web/<page>),
// made from its state and the master data:
//   /web/event?code=N  the event of EventManagementData row N (the first row
//                      without a code): its name, its banner, who is signed in
//                      and buttons whose bridge payloads the server enciphers;
//   /web/second        a second page reached from the first, to go back from.
// The login data ("req") is the page bridge's payload of [object id, access
// token]: deciphered with the shared key and checked against the token in
// force; anything else reads "not signed in". "post=<button id>" makes the
// page post that button's message once it has loaded (a page that answers
// without a touch). Other query keys are the game's and are ignored.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace httplib {
class Server;
}

namespace gn::devserver {

class MasterData;
class PlayerState;

inline constexpr const char* kWebPath = "/web/";
// The page bridge's channel: the message a page posts is
// "<channel>://bridge?<channel>=<payload>".
inline constexpr const char* kWebChannel = "gn_protocol_quarn";

struct WebPageConfig {
  std::function<std::string()> baseUrl;  // "http://127.0.0.1:<port>"
  std::string key;                       // the shared 32-byte cipher key text
  const MasterData* master = nullptr;
  PlayerState* state = nullptr;
  std::mutex* lock = nullptr;  // the server's one-command-at-a-time lock
};

// The bridge payload of a list of texts: the compact JSON array enciphered
// (AES-256-ECB, Base64) and escaped outside RFC 3986's unreserved set.
std::string BridgePayload(std::string_view key, const std::vector<std::string>& texts);
// The texts of a payload already unescaped; none when it does not decipher or
// is no JSON array of texts.
std::optional<std::vector<std::string>> ReadBridgePayload(std::string_view key, std::string_view payload);

// Page bodies (status 200, or 404 for an unknown event).
struct WebPage {
  int status = 200;
  std::string html;
};
WebPage EventPage(const WebPageConfig& config, std::optional<int64_t> eventRow, const std::string& loginData,
                  const std::string& post);
WebPage SecondPage(const WebPageConfig& config);

void AddWebPages(httplib::Server& http, WebPageConfig config);

}  // namespace gn::devserver
