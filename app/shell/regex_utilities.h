#pragma once
// Checks of texts the player types.

#include <optional>
#include <string_view>

namespace gn {

class RegexUtilities {
 public:
  // Whether `email` reads as an e-mail address. The domain (everything after
  // the first "@") is first turned into its ASCII form by the IDNA rules
  // (Punycode for non-ASCII labels); a domain those rules reject answers
  // false. The local part is a quoted text ending in an unescaped quote, or
  // letters, digits and the signs !#$%&'*+/=?^`{}|~_- with single dots,
  // starting and ending with a letter or digit; the domain is an IPv4 address
  // in square brackets or dot-separated labels whose last label has 2 to 24
  // characters. Case is ignored. None, empty or blank texts answer false.
  static bool IsValidEmail(std::optional<std::string_view> email);
};

}  // namespace gn
