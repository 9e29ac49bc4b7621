#include "app/shell/regex_utilities.h"

#include <idn2.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/shell/email_pattern.h"
#include "foundation/regex.h"
#include "foundation/utf16.h"

namespace gn {

namespace {

// Compiled once; a pattern that does not compile is a programming error.
Regex Compiled(std::string_view pattern, bool ignoreCase) {
  std::string error;
  std::optional<Regex> regex = Regex::Compile(pattern, Regex::Options{ignoreCase}, &error);
  if (!regex) throw std::logic_error("RegexUtilities: pattern does not compile: " + error);
  return *std::move(regex);
}

const Regex& EmailRegex() {
  static const Regex regex = Compiled(kEmailPattern, true);
  return regex;
}

const Regex& DomainRegex() {
  // Everything after the first "@" of the last line, taken at once.
  static const Regex regex = Compiled("(@)(.++)$", false);
  return regex;
}

// The ASCII form of a domain; false when the IDNA rules reject it.
bool ToAsciiDomain(std::string_view domain, std::string& out) {
  const std::string input(domain);
  char* ascii = nullptr;
  const int rc = idn2_to_ascii_8z(input.c_str(), &ascii, IDN2_NONTRANSITIONAL);
  const bool ok = rc == IDN2_OK && ascii != nullptr;
  if (ok) out = ascii;
  idn2_free(ascii);
  return ok;
}

}  // namespace

bool RegexUtilities::IsValidEmail(std::optional<std::string_view> email) {
  if (!email || Utf16::Trim(*email).empty()) return false;

  bool rejected = false;
  const std::string converted = DomainRegex().Replace(*email, [&](const std::vector<std::string_view>& groups) {
    std::string ascii;
    if (!ToAsciiDomain(groups[2], ascii)) {
      rejected = true;
      return std::string(groups[0]);
    }
    return std::string(groups[1]) + ascii;
  });
  if (rejected) return false;
  return EmailRegex().IsMatch(converted);
}

}  // namespace gn
