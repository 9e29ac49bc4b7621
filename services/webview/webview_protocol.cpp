/*
 * Encodes text arrays for a page and decodes the arrays it sends back, with a key picked by
 * channel name and direction. Outgoing data becomes JSON, then cipher text or Base64, then percent
 * escapes; incoming data goes through the reverse steps with the response key. Key texts are
 * fetched anew for each payload. Channels are registered through the Add methods beforehand,
 * because a name without a key takes the plain Base64 path.
 */
#include "services/webview/webview_protocol.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include <openssl/crypto.h>

#include "client/base64.h"
#include "client/cipher_simple.h"
#include "foundation/json/json.h"
#include "foundation/uri_helpers.h"
#include "native/bridge/link_port_cs.h"

namespace gn {

namespace {
// Key texts are wiped once used, so they do not linger in freed memory.
void Wipe(std::string& text) {
  // OPENSSL_cleanse is used because the compiler may drop an ordinary overwrite of memory that is
  // not read again. It must run before clear(), after which the size is zero and nothing would be
  // wiped.
  if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
  text.clear();
}
void Wipe(std::vector<uint8_t>& bytes) {
  if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
  bytes.clear();
}
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Any text that decodes to valid percent escapes; a stray "%" fails.
std::optional<std::string> Unescape(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    // An escape needs two hex digits after the '%': "%41" passes, while "%4" and "%zz" make the
    // whole text fail.
    if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
      return std::nullopt;
  }
  return Ext::String::UriQuery::UnescapeDataString(text);
}
}  // namespace

std::shared_ptr<WebviewProtocol> WebviewProtocol::Create(std::function<void(WebviewProtocol&)> setAction) {
  auto protocol = std::make_shared<WebviewProtocol>();
  // A set-up action replaces the default channel instead of adding to it.
  if (setAction) {
    setAction(*protocol);
  } else {
    KeyFunc native = [] { return LinkPortCS::CopyStringManaged(3549345, 64); };
    // The key source is only stored here; it is called each time a payload is encoded or decoded.
    protocol->AddReqRes(kChannel, native, native);
  }
  return protocol;
}

void WebviewProtocol::Add(const std::string& name) {
  // AddReqRes registers the same name twice, so duplicates are filtered here. The list keeps the
  // order of first registration.
  if (std::find(nameList_.begin(), nameList_.end(), name) == nameList_.end()) nameList_.push_back(name);
}
void WebviewProtocol::AddReq(const std::string& name, KeyFunc func) {
  Add(name);
  keyReqDictByFunc_[name] = std::move(func);
}
void WebviewProtocol::AddReq(const std::string& name, std::string text) {
  Add(name);
  keyReqDictByString_[name] = std::move(text);
}
void WebviewProtocol::AddRes(const std::string& name, KeyFunc func) {
  Add(name);
  keyResDictByFunc_[name] = std::move(func);
}
void WebviewProtocol::AddRes(const std::string& name, std::string text) {
  Add(name);
  keyResDictByString_[name] = std::move(text);
}
void WebviewProtocol::AddReqRes(const std::string& name, KeyFunc req, KeyFunc res) {
  AddReq(name, std::move(req));
  AddRes(name, std::move(res));
}

// A function wins over a fixed text, and a registered but empty function falls through to the
// text. The result is a separate string, so a caller can wipe it and the stored text still serves
// the next call.
std::optional<std::string> WebviewProtocol::KeyOf(const std::map<std::string, KeyFunc>& byFunc,
                                                  const std::map<std::string, std::string>& byString,
                                                  const std::string& name) {
  if (auto it = byFunc.find(name); it != byFunc.end() && it->second) return it->second();
  if (auto it = byString.find(name); it != byString.end()) return it->second;
  return std::nullopt;
}

std::optional<std::string> WebviewProtocol::GetKeyReqToString(const std::string& name) const {
  return KeyOf(keyReqDictByFunc_, keyReqDictByString_, name);
}
std::optional<std::string> WebviewProtocol::GetKeyResToString(const std::string& name) const {
  return KeyOf(keyResDictByFunc_, keyResDictByString_, name);
}
// The text form is wiped here; wiping the returned bytes is left to the caller, as
// StringArrayToThat does.
std::optional<std::vector<uint8_t>> WebviewProtocol::GetKeyReq(const std::string& name) const {
  auto text = GetKeyReqToString(name);
  if (!text) return std::nullopt;
  std::vector<uint8_t> bytes = Bytes(*text);
  Wipe(*text);
  return bytes;
}
std::optional<std::vector<uint8_t>> WebviewProtocol::GetKeyRes(const std::string& name) const {
  auto text = GetKeyResToString(name);
  if (!text) return std::nullopt;
  std::vector<uint8_t> bytes = Bytes(*text);
  Wipe(*text);
  return bytes;
}

std::string WebviewProtocol::EscapeDataString(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += ch;
    } else {
      out += '%';
      // The high four bits give the first digit and the low four the second: '+' is 0x2B, so the
      // indexes are 2 and 11 and the output is "%2B".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Exceptions from the cipher are not caught here; WebviewRoot::LoadURI catches them and opens the
// page without the login data.
std::string WebviewProtocol::StringArrayToThat(const std::vector<std::string>& array, const std::string& name) const {
  const std::string json = Json::Write(array);
  auto key = GetKeyReq(name);
  std::string base64 = key ? CipherSimple::encrypt(json, *key) : Base64Encode(json);
  if (key) Wipe(*key);
  // Escaping comes last because Base64 can contain '+', '/' and '=', which have their own meaning
  // in a query.
  return EscapeDataString(base64);
}

std::optional<std::vector<std::string>> WebviewProtocol::ThatToStringArray(std::string_view that,
                                                                           const std::string& name) const {
  // The text comes from a page and may be malformed, so exceptions raised while decoding become an
  // empty result and do not reach the message handler.
  try {
    const auto base64 = Unescape(that);
    if (!base64) return std::nullopt;
    std::optional<std::string> json;
    if (auto key = GetKeyRes(name)) {
      json = CipherSimple::decryptForBase64(*base64, *key);
      Wipe(*key);
    } else {
      const std::vector<uint8_t> bytes = Base64Decode(*base64);
      json = std::string(bytes.begin(), bytes.end());
    }
    if (!json) return std::nullopt;
    std::vector<std::string> array;
    if (!Json::TryRead(*json, array)) return std::nullopt;
    return array;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace gn
