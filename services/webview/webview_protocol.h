#pragma once
// The page bridge's channels. Each channel has a key source per direction
// (app to page: request; page to app: response), a function or a fixed text;
// a direction without one uses plain Base64. A payload is the compact JSON
// array of texts, enciphered with the key (AES-256 over UTF-8, Base64) or
// Base64 of the text, then URI-escaped outside RFC 3986's unreserved set.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gn {

class WebviewProtocol {
 public:
  using KeyFunc = std::function<std::string()>;
  static constexpr const char* kChannel = "gn_protocol_quarn";

  // A new protocol; without a set-up action, the game's channel with the
  // native key text for both directions.
  static std::shared_ptr<WebviewProtocol> Create(std::function<void(WebviewProtocol&)> setAction = {});

  void Add(const std::string& name);
  void AddReq(const std::string& name, KeyFunc func);
  void AddReq(const std::string& name, std::string text);
  void AddRes(const std::string& name, KeyFunc func);
  void AddRes(const std::string& name, std::string text);
  void AddReqRes(const std::string& name, KeyFunc req, KeyFunc res);

  const std::vector<std::string>& nameList() const { return nameList_; }
  std::optional<std::string> GetKeyReqToString(const std::string& name) const;
  std::optional<std::string> GetKeyResToString(const std::string& name) const;
  std::optional<std::vector<uint8_t>> GetKeyReq(const std::string& name) const;
  std::optional<std::vector<uint8_t>> GetKeyRes(const std::string& name) const;

  // Encodes a payload with the channel's request key.
  std::string StringArrayToThat(const std::vector<std::string>& array, const std::string& name) const;
  // Unescapes and decodes with the channel's response key; none on any failure.
  std::optional<std::vector<std::string>> ThatToStringArray(std::string_view that, const std::string& name) const;

  // Percent-encodes every byte outside A-Z a-z 0-9 "-" "." "_" "~".
  static std::string EscapeDataString(std::string_view text);

 private:
  static std::optional<std::string> KeyOf(const std::map<std::string, KeyFunc>& byFunc,
                                          const std::map<std::string, std::string>& byString, const std::string& name);
  std::vector<std::string> nameList_;
  std::map<std::string, KeyFunc> keyReqDictByFunc_, keyResDictByFunc_;
  std::map<std::string, std::string> keyReqDictByString_, keyResDictByString_;
};

}  // namespace gn
