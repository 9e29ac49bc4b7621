/*
 * Builds the web view's pages as HTML strings and registers them with the HTTP server. An event
 * request finds its row, reads the login data for the player and language, then fills in the name,
 * banner and buttons. BridgePayload and ReadBridgePayload are the two directions of the page
 * bridge: the first seals and escapes, the second wants its text already unescaped. Event names,
 * nicknames and banner addresses pass through Html on their way into the markup, while payloads go
 * in directly because their escaping leaves no quotes.
 */
#include "devserver/web_pages.h"

#include <httplib.h>
#include <rapidjson/document.h>

#include <charconv>
#include <utility>

#include "devserver/json_text.h"
#include "devserver/master_data.h"
#include "devserver/player_state.h"
#include "devserver/wire_crypto.h"

namespace gn::devserver {

namespace {

// Each byte outside the unreserved set becomes '%' and two hex digits: '+' is 0x2B, so c >> 4
// gives 2 and c & 15 gives 11, which makes "%2B". The byte is read as unsigned char to keep both
// indexes within 0 to 15.
std::string EscapeUnreserved(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// Escapes both kinds of quotes too, since the result also goes into attributes such as the
// banner's src. Other bytes, UTF-8 sequences among them, pass unchanged.
std::string Html(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// A missing member or one of another type reads as empty text, and as 0 in IntMember, so
// incomplete master data still gives a page.
std::string TextMember(const rapidjson::Value& row, const char* name) {
  const auto it = row.FindMember(name);
  return it != row.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString()) : std::string();
}

int64_t IntMember(const rapidjson::Value& row, const char* name) {
  const auto it = row.FindMember(name);
  return it != row.MemberEnd() && it->value.IsInt64() ? it->value.GetInt64() : 0;
}

// The locale text as the game shows it: the esES column for that language
// (2), the enUS one for any other.
std::string LocaleText(const MasterData& master, int64_t code, int32_t language) {
  const rapidjson::Value* row = master.Find("LocaleData", code);
  if (!row) return {};
  return TextMember(*row, language == 2 ? "esES" : "enUS");
}

// "cdn:<path>?<version>" as the CDN's address on this server.
std::string CdnAddress(const std::string& base, const std::string& text) {
  if (!text.starts_with("cdn:")) return text;
  return base + "/cdn/" + text.substr(4);
}

// Holds copies of the player's fields, so the page can be built after ReadLogin has released the
// lock.
struct SignedIn {
  int64_t objectId = 0;
  std::string nickname;
  int32_t language = 0;
};

// The player the login data names, when its token is the one in force.
std::optional<SignedIn> ReadLogin(const WebPageConfig& config, const std::string& loginData) {
  if (loginData.empty() || !config.state) return std::nullopt;
  // Deciphering and parsing need no player state, so they are done before the lock is taken.
  const auto texts = ReadBridgePayload(config.key, loginData);
  if (!texts || texts->size() != 2) return std::nullopt;
  int64_t id = 0;
  const std::string& idText = (*texts)[0];
  const auto [end, error] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
  // The id must be a number to its last character: "12x" stops at the x and is refused, as is an
  // empty text.
  if (error != std::errc() || end != idText.data() + idText.size()) return std::nullopt;
  // Starts out owning no mutex, so a null config.lock means running unlocked. Otherwise it is held
  // until the return, over both the token check and the row lookup.
  std::unique_lock<std::mutex> lock;
  if (config.lock) lock = std::unique_lock(*config.lock);
  if (!config.state->CheckToken(id, (*texts)[1])) return std::nullopt;
  const auto row = config.state->Find(id);
  if (!row) return std::nullopt;
  return SignedIn{id, row->nickname, row->language};
}

// Posts through the WebKit message handler when there is one and otherwise navigates to the same
// address. The channel name is spelled out here, so it must change together with kWebChannel.
constexpr const char* kBridgeScript =
    "<script>\n"
    "function bridge(p) {\n"
    "  var m = 'gn_protocol_quarn://bridge?gn_protocol_quarn=' + p;\n"
    "  var h = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.gn_protocol_quarn;\n"
    "  if (h) h.postMessage(m); else location.href = m;\n"
    "}\n"
    "</script>\n";

// Leaves the body open; each page adds its content and the closing tags.
std::string Head(const std::string& title) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + Html(title) +
         "</title>\n<style>body{font-family:sans-serif;margin:16px;background:#1c2340;color:#fff}"
         "button,a{display:block;margin:10px 0;font-size:22px;color:#fff}img{max-width:100%}</style>\n" +
         kBridgeScript + "</head><body>\n";
}

}  // namespace

std::string BridgePayload(std::string_view key, const std::vector<std::string>& texts) {
  JsonText json;
  json.w().StartArray();
  for (const std::string& t : texts) json.String(t);
  json.w().EndArray();
  const auto sealed = SealText(key, json.Text());
  // Escaping turns the '+', '/' and '=' of Base64 into "%2B", "%2F" and "%3D". A failed sealing
  // gives an empty payload.
  return sealed ? EscapeUnreserved(*sealed) : std::string();
}

std::optional<std::vector<std::string>> ReadBridgePayload(std::string_view key, std::string_view payload) {
  const auto plain = OpenText(key, payload);
  if (!plain) return std::nullopt;
  rapidjson::Document doc;
  doc.Parse(plain->data(), plain->size());
  if (doc.HasParseError() || !doc.IsArray()) return std::nullopt;
  std::vector<std::string> out;
  for (const auto& v : doc.GetArray()) {
    // One element that is no text rejects the whole list instead of being left out, so positions
    // such as [id, token] cannot shift.
    if (!v.IsString()) return std::nullopt;
    out.emplace_back(v.GetString(), v.GetStringLength());
  }
  return out;
}

WebPage EventPage(const WebPageConfig& config, std::optional<int64_t> eventRow, const std::string& loginData,
                  const std::string& post) {
  // The master data must be set, whereas state and lock may be null.
  const MasterData& master = *config.master;
  const rapidjson::Value* event = nullptr;
  // A given code that matches no row leaves event null and ends in the 404; the first row stands
  // in just when no code was given.
  if (eventRow) {
    event = master.Find("EventManagementData", *eventRow);
  } else if (const auto rows = master.Rows("EventManagementData"); !rows.empty()) {
    event = rows.front();
  }
  if (!event) return {404, Head("No event") + "<p id=\"error\">There is no such event.</p>\n</body></html>\n"};

  const std::optional<SignedIn> user = ReadLogin(config, loginData);
  // Without a login the language is 1, for which LocaleText picks the enUS column.
  const int32_t language = user ? user->language : 1;
  const std::string name = LocaleText(master, IntMember(*event, "eventNameLocale"), language);
  std::string banner;
  // The array is tested for being empty before its first element is read, as RapidJSON does not
  // allow an index past the end.
  if (const auto it = event->FindMember("eventImageMain"); it != event->MemberEnd() && it->value.IsArray() &&
                                                            !it->value.Empty() && it->value[0].IsString())
    banner = CdnAddress(config.baseUrl(), it->value[0].GetString());

  // The links the buttons carry out: the first song of the catalogue and the
  // first mission event (type 2) of the master data.
  int64_t song = 0;
  // Without a song or mission event the numbers stay 0 and the links carry 0.
  if (const auto rows = master.Rows("MusicData"); !rows.empty()) song = IntMember(*rows.front(), "code");
  int64_t missionEvent = 0;
  for (const rapidjson::Value* row : master.Rows("EventManagementData"))
    if (IntMember(*row, "eventType") == 2) {
      missionEvent = IntMember(*row, "eventCode");
      break;
    }
  // The last entry is not sealed, so that the reader's handling of an undecipherable message can
  // be tried.
  const struct {
    const char* id;
    const char* label;
    std::string payload;
  } buttons[] = {
      {"postbox", "Mail box", BridgePayload(config.key, {"gn://postbox"})},
      {"close", "Close", BridgePayload(config.key, {"wv://close"})},
      {"music", "Play the song", BridgePayload(config.key, {"gn://selectmusic?music=" + std::to_string(song)})},
      {"mission", "Missions",
       BridgePayload(config.key, {"gn://event?eventType=2&eventCode=" + std::to_string(missionEvent)})},
      {"broken", "A broken message", "not%20a%20payload"},
  };

  std::string html = Head(name);
  html += "<h1 id=\"name\">" + Html(name) + "</h1>\n";
  if (!banner.empty()) html += "<img id=\"banner\" src=\"" + Html(banner) + "\">\n";
  html += user ? "<p id=\"user\">Signed in: " + Html(user->nickname) + " (" + std::to_string(user->objectId) + ")</p>\n"
               : std::string("<p id=\"user\">not signed in</p>\n");
  std::string posted;
  for (const auto& b : buttons) {
    // The payload stands in a single-quoted script string inside a double-quoted attribute, so it
    // may contain neither quote.
    html += "<button id=\"" + std::string(b.id) + "\" onclick=\"bridge('" + b.payload + "')\">" + b.label +
            "</button>\n";
    // The request's text is compared with the ids and not copied into the page; an unknown id
    // posts nothing.
    if (post == b.id) posted = b.payload;
  }
  // This link is not among the buttons, so post=second leaves posted empty and gets its own script
  // below.
  html += "<a id=\"second\" href=\"" + std::string(kWebPath) + "second\">Next page</a>\n";
  html += "<a id=\"outside\" href=\"https://outside.example/\">A page of another site</a>\n";
  if (!posted.empty())
    html += "<script>window.addEventListener('load', function () { bridge('" + posted + "'); });</script>\n";
  // "second": the page follows its link to the second page once, as a player
  // would; after its load has ended, so that the page stays in the history.
  if (post == "second")
    html += "<script>window.addEventListener('load', function () { setTimeout(function () {"
            " if (history.length < 2) location.href = '" +
            std::string(kWebPath) + "second'; }, 0); });</script>\n";
  html += "</body></html>\n";
  return {200, std::move(html)};
}

WebPage SecondPage(const WebPageConfig& config) {
  std::string html = Head("Second page");
  html += "<h1 id=\"name\">Second page</h1>\n<p>Back returns to the event page.</p>\n";
  html += "<button id=\"close\" onclick=\"bridge('" + BridgePayload(config.key, {"wv://close"}) + "')\">Close</button>\n";
  html += "</body></html>\n";
  return {200, std::move(html)};
}

void AddWebPages(httplib::Server& http, WebPageConfig config) {
  // Each handler keeps its own copy of the config, but the master, state and lock it points to
  // must live as long as the server handles requests.
  http.Get(std::string(kWebPath) + "event", [config](const httplib::Request& req, httplib::Response& res) {
    std::optional<int64_t> row;
    if (req.has_param("code")) {
      const std::string text = req.get_param_value("code");
      int64_t code = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
      // An unreadable code becomes -1 instead of staying unset, because an unset row would show
      // the first event. "abc", "12x" and an empty code all take this way.
      row = error == std::errc() && end == text.data() + text.size() ? code : -1;
    }
    // An absent parameter reads as empty text, which means no login and nothing to post.
    const WebPage page = EventPage(config, row, req.get_param_value("req"), req.get_param_value("post"));
    res.status = page.status;
    res.set_content(page.html, "text/html; charset=utf-8");
  });
  http.Get(std::string(kWebPath) + "second", [config](const httplib::Request&, httplib::Response& res) {
    res.set_content(SecondPage(config).html, "text/html; charset=utf-8");
  });
}

}  // namespace gn::devserver
