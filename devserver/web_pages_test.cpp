// The stand-in's web pages over HTTP: the sample event's name and banner,
// the login data deciphered and checked against the token in force, the
// buttons' bridge payloads read back with the shared key, the page posting
// a button's message on load, and the second page.
#include "devserver/web_pages.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "devserver/dev_server.h"
#include "devserver/player_state.h"

namespace gn::devserver {
namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only

// Starts the server on a real port and fetches pages over HTTP, so the handlers' query parsing and
// unescaping are tested along with the page text.
class WebPages : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("gn_web_pages_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_);
    DevServerConfig config;
    config.passwordIterations = 1000;
    config.key = kKey;
    config.encryptAnswers = false;
    // The master data is the sample content, which the expected names and codes below depend on;
    // the server's own data goes into the temporary folder.
    config.masterFolder = GN_CONTENT_DATA_DIR;
    config.dataFolder = root_.string();
    server_ = std::make_unique<DevServer>(config);
    me_ = server_->State().CreatePlayer();
    // A nickname with tags in it, to show that the page escapes it.
    server_->State().SetNickname(me_.objectId, "<b>Rin</b>");
    server_->Start();
  }
  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(root_);
  }
  // The result is empty when the request itself fails, which is why tests assert it before reading
  // the page.
  httplib::Result Get(const std::string& path) {
    httplib::Client client("127.0.0.1", server_->port());
    return client.Get(path);
  }
  // The payload the page's button of that id carries.
  static std::string ButtonPayload(const std::string& html, const std::string& id) {
    std::smatch m;
    // The payload is whatever stands between the single quotes, which works because escaped
    // payloads contain none. An unknown id gives empty text.
    const std::regex button("<button id=\"" + id + "\" onclick=\"bridge\\('([^']*)'\\)\"");
    return std::regex_search(html, m, button) ? m[1].str() : std::string();
  }
  // The client's login data: [object id, token], sealed and escaped.
  std::string Login(const std::string& token) const {
    // Made by the same function as the buttons' payloads and already escaped, so it can be put
    // into a query as it is.
    return BridgePayload(kKey, {std::to_string(me_.objectId), token});
  }

  std::filesystem::path root_;
  std::unique_ptr<DevServer> server_;
  PlayerRow me_;
};

TEST_F(WebPages, TheEventPageNamesTheEventAndWhoIsSignedIn) {
  // "tit" and "x" stand for query keys the page does not use; they must not disturb the answer.
  const auto page = Get("/web/event?code=3&tit=News&req=" + Login(me_.accessToken) + "&x=1");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(page->body.find("<h1 id=\"name\">ムーンライトミッション</h1>"), std::string::npos) << page->body;
  // The "cdn:" prefix has become this server's address, and the version after '?' is kept.
  EXPECT_NE(page->body.find("src=\"http://127.0.0.1:" + std::to_string(server_->port()) +
                            "/cdn/image/eventMission/3_ja.i.bytes?1\""),
            std::string::npos);
  // The nickname is the player's text, never markup.
  EXPECT_NE(page->body.find("Signed in: &lt;b&gt;Rin&lt;/b&gt; (" + std::to_string(me_.objectId) + ")"),
            std::string::npos);

  // Without the login data, with another token, with a payload that does not
  // decipher, or once the token is no longer in force: nobody.
  server_->State().SetNickname(me_.objectId, "Rin");
  // The wrong token is sealed properly and gets as far as the token check; the other three cases
  // are turned away before it.
  for (const std::string& req : {std::string(), Login("not-the-token"), std::string("%41%41%41%41"),
                                 BridgePayload("another key, 32 bytes long......", {"1", me_.accessToken})}) {
    const auto other = Get("/web/event?code=3" + (req.empty() ? std::string() : "&req=" + req));
    ASSERT_TRUE(other);
    EXPECT_NE(other->body.find("not signed in"), std::string::npos) << req;
    EXPECT_EQ(other->body.find("Rin"), std::string::npos) << req;
  }
  // The same login data was accepted above, so this shows the token is checked anew on each
  // request.
  server_->State().ExpireAccessToken(me_.objectId);
  EXPECT_NE(Get("/web/event?code=3&req=" + Login(me_.accessToken))->body.find("not signed in"), std::string::npos);

  const auto missing = Get("/web/event?code=999");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  // Text that is no number must not fall back to the first event, as a request without a code
  // does.
  EXPECT_EQ(Get("/web/event?code=abc")->status, 404);
  EXPECT_EQ(Get("/web/event")->status, 200) << "no code: the first event";
}

TEST_F(WebPages, TheButtonsCarryPayloadsTheGameReadsWithTheSharedKey) {
  const auto page = Get("/web/event?code=1");
  ASSERT_TRUE(page);
  // The song and event numbers come from the sample data: its first MusicData row and its first
  // event of type 2, whatever event the page itself shows.
  const struct {
    const char* id;
    std::vector<std::string> texts;
  } rows[] = {
      {"postbox", {"gn://postbox"}},
      {"close", {"wv://close"}},
      {"music", {"gn://selectmusic?music=101"}},  // the catalogue's first song
      {"mission", {"gn://event?eventType=2&eventCode=31"}},
  };
  for (const auto& row : rows) {
    const std::string payload = ButtonPayload(page->body, row.id);
    ASSERT_FALSE(payload.empty()) << row.id;
    // These are the Base64 characters that have a meaning of their own in a query.
    EXPECT_EQ(payload.find_first_of("+/="), std::string::npos) << "escaped outside the unreserved set";
    // Undoes the escaping first, as ReadBridgePayload expects; false keeps a '+' from being read
    // as a blank.
    EXPECT_EQ(ReadBridgePayload(kKey, httplib::detail::decode_url(payload, false)), row.texts) << row.id;
  }
  EXPECT_FALSE(ReadBridgePayload(kKey, httplib::detail::decode_url(ButtonPayload(page->body, "broken"), false)));
  EXPECT_NE(page->body.find("href=\"https://outside.example/\""), std::string::npos);
  EXPECT_NE(page->body.find("href=\"/web/second\""), std::string::npos);
  EXPECT_NE(page->body.find("window.webkit.messageHandlers.gn_protocol_quarn"), std::string::npos);
  // Without a post parameter the page holds no load script at all.
  EXPECT_EQ(page->body.find("addEventListener('load'"), std::string::npos) << "nothing posted unasked";

  const auto posting = Get("/web/event?code=1&post=postbox");
  ASSERT_TRUE(posting);
  // The payload is taken from the button of the same page, so the script must post exactly what a
  // touch would.
  EXPECT_NE(posting->body.find("bridge('" + ButtonPayload(posting->body, "postbox") + "'); });"), std::string::npos);
  const auto leaving = Get("/web/event?code=1&post=second");
  ASSERT_TRUE(leaving);
  EXPECT_NE(leaving->body.find("if (history.length < 2) location.href = '/web/second'; }, 0);"), std::string::npos)
      << "follows its link once, so that back stays on the event page";

  const auto second = Get("/web/second");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->status, 200);
  // The second page seals its own close message, which must read back to the same text as the
  // event page's.
  EXPECT_EQ(ReadBridgePayload(kKey, httplib::detail::decode_url(ButtonPayload(second->body, "close"), false)),
            std::vector<std::string>{"wv://close"});
}

}  // namespace
}  // namespace gn::devserver
