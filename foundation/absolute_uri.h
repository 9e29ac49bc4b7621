#pragma once
// An absolute link read strictly: "scheme://host[/path][?query][#fragment]".
// The scheme is a letter followed by letters, digits, '+', '-' or '.'; the
// host holds no space, control character or '\\'. Anything else is refused
// with UriFormatError, so a link that cannot be read is never half-used.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gn {

class UriFormatError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class AbsoluteUri {
 public:
  // Throws UriFormatError for a text that is not such a link.
  explicit AbsoluteUri(std::string_view text);
  // None for a text that is not such a link.
  static std::optional<AbsoluteUri> TryParse(std::string_view text);

  const std::string& OriginalString() const { return original_; }
  // In lower case, as links compare them.
  const std::string& Scheme() const { return scheme_; }
  const std::string& Host() const { return host_; }
  const std::string& Path() const { return path_; }
  // Without the leading '?'; empty when none.
  const std::string& Query() const { return query_; }

 private:
  AbsoluteUri() = default;
  std::string original_, scheme_, host_, path_, query_;
};

}  // namespace gn
